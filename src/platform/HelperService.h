#pragma once

#include "MessageService.h"

#include <QString>
#include <memory>

class QDate;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace qlts {

class Cipher;
class SettingsFile;

// The services every part of the program shares: the settings file, messages, progress, input box,
// text conversion, shell open, the system-settings checks and amounts in words. One instance lives
// in the session for the whole run.
class HelperService {
public:
    // Without a message service the on-screen one (GuiMessageService) is used.
    explicit HelperService(std::unique_ptr<MessageService> messages);
    ~HelperService();

    // Settings file (INI with sections). Reads never fail: a missing file or key gives the default.
    // A write is stored at once; when it cannot be stored the user is told ("Không ghi được tệp
    // thiết lập " + path) and the file stays as it was.
    void openSettings(const QString &path);
    QString settingsPath() const;
    QString readSetting(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    void writeSetting(const QString &section, const QString &key, const QString &value);

    // Messages: `convert` runs the text through toDisplayText first.
    int showMessage(const QString &text, const QString &caption, int style, bool convert = true);
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText = {}, int maxLength = 50);
    MessageService &messages() { return *m_messages; }
    void setMessageService(std::unique_ptr<MessageService> messages);

    // Progress display. The main window hands over its status-bar progress bar (only the on-screen
    // message service draws in it; null goes back to a small progress window).
    void setProgressArea(QProgressBar *bar);
    void setStatusArea(QStatusBar *bar);
    // A short line in the status bar for a few seconds ("Đã lưu 3 dòng").
    void showStatus(const QString &text);
    void beginProgress(int total, const QString &caption = {});
    void advanceProgress(const QString &text = {});
    void endProgress();

    // The cipher for the secret kept in the settings file (the database password), created on first use.
    Cipher &cipher();

    // Text conversions. The program's texts are Unicode already: both directions normalise to NFC.
    static QString toDisplayText(const QString &text);
    static QString fromDisplayText(const QString &text);
    // Text whose characters stand for codes of the single-byte TCVN3 (TCVN 5712) encoding, as text
    // pasted from an old document arrives: each code of a Vietnamese letter becomes that letter,
    // every other character is copied through.
    static QString tcvn3ToUnicode(const QString &text);

    // Dates as the program shows and prints them: dd/MM/yyyy.
    static QString formatDate(const QDate &date);

    // Fades a window out in steps of `step` percent, `speed` milliseconds apart, and closes it; the
    // window is closed on return.
    static void fadeClose(QWidget *window, int step = 10, int speed = 3);

    static bool fileExists(const QString &path);
    // Opens a file or a web address in its associated program.
    static bool shellOpen(const QString &target);

    // The two system-settings checks: true when the system setting is acceptable.
    static bool systemCheckDates();
    static bool systemCheckNumbers();

    // The amount spelled in Vietnamese ("1500000" -> "Một triệu năm trăm nghìn đồng"). Spaces may
    // group the digits; a leading minus reads "Âm"; a fraction after a '.' rounds to the nearest
    // whole đồng. Anything else (a comma, letters) is not a number and gives empty text.
    static QString amountInWords(const QString &number);

private:
    std::unique_ptr<MessageService> m_messages;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<Cipher> m_cipher;
};

} // namespace qlts
