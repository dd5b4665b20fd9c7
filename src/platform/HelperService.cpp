/*
 * Holds the program-wide services behind one object: a settings file, a message service, and a
 * cipher created on first use. Message, input and progress calls are forwarded to the message
 * service. The status bar and progress bar hand-offs reach it only when it is the on-screen
 * GuiMessageService. A settings write that fails, or comes before openSettings, is reported
 * through showMessage. The static helpers cover text normalisation, date formatting, fading out
 * windows, opening files or addresses through the desktop, and the two checks on system settings.
 */
#include "HelperService.h"

#include "Cipher.h"
#include "Dates.h"
#include "GuiMessageService.h"
#include "Session.h"
#include "SettingsFile.h"

#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QThread>
#include <QUrl>
#include <QWidget>

namespace qlts {

HelperService::HelperService(std::unique_ptr<MessageService> messages) : m_messages(std::move(messages))
{
    // A null argument falls back to the on-screen service, so m_messages is never null and the
    // forwarding calls can dereference it directly.
    if (!m_messages)
        m_messages = std::make_unique<GuiMessageService>();
}

HelperService::~HelperService() = default;

void HelperService::setMessageService(std::unique_ptr<MessageService> messages)
{
    // Same rule as the constructor: passing null restores the on-screen service rather than
    // leaving none.
    m_messages = messages ? std::move(messages) : std::make_unique<GuiMessageService>();
}

// ---- settings file

void HelperService::openSettings(const QString &path)
{
    // Replaces any file opened before. Until the first call, reads return the default and every
    // write is reported as failed.
    m_settings = std::make_unique<SettingsFile>(path);
}

QString HelperService::settingsPath() const
{
    return m_settings ? m_settings->path() : QString();
}

QString HelperService::readSetting(const QString &section, const QString &key, const QString &defaultValue) const
{
    return m_settings ? m_settings->read(section, key, defaultValue) : defaultValue;
}

void HelperService::writeSetting(const QString &section, const QString &key, const QString &value)
{
    // With no settings file open, the message names an empty path.
    if (m_settings && m_settings->write(section, key, value))
        return;
    // The session may not exist yet during startup; the box then has no caption.
    const QString caption = Session::exists() ? Session::current().messageCaption() : QString();
    showMessage(QStringLiteral("Không ghi được tệp thiết lập ") + settingsPath(), caption, StyleError);
}

// ---- messages and progress

int HelperService::showMessage(const QString &text, const QString &caption, int style, bool convert)
{
    if (convert)
        return m_messages->showMessage(toDisplayText(text), toDisplayText(caption), style);
    return m_messages->showMessage(text, caption, style);
}

QString HelperService::inputBox(const QString &prompt, const QString &title, const QString &defaultText, int maxLength)
{
    return m_messages->inputBox(prompt, title, defaultText, maxLength);
}

void HelperService::setProgressArea(QProgressBar *bar)
{
    // Other message services, such as a test recorder, have no bar to draw in, so the call does
    // nothing for them.
    if (auto *gui = dynamic_cast<GuiMessageService *>(m_messages.get()))
        gui->setProgressArea(bar);
}

void HelperService::setStatusArea(QStatusBar *bar)
{
    if (auto *gui = dynamic_cast<GuiMessageService *>(m_messages.get()))
        gui->setStatusArea(bar);
}

void HelperService::showStatus(const QString &text)
{
    m_messages->showStatus(text);
}

void HelperService::beginProgress(int total, const QString &caption)
{
    m_messages->beginProgress(total, caption);
}
void HelperService::advanceProgress(const QString &text)
{
    m_messages->advanceProgress(text);
}
void HelperService::endProgress()
{
    m_messages->endProgress();
}

Cipher &HelperService::cipher()
{
    // Created lazily, on the first call; every later call returns the same object.
    if (!m_cipher)
        m_cipher = std::make_unique<Cipher>();
    return *m_cipher;
}

// ---- text

QString HelperService::toDisplayText(const QString &text)
{
    // Both directions are the same NFC pass, so a base letter followed by combining marks becomes
    // one precomposed letter, for example "e" with a circumflex and a dot below becomes "ệ".
    return text.normalized(QString::NormalizationForm_C);
}

QString HelperService::fromDisplayText(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QString HelperService::formatDate(const QDate &date)
{
    return qlts::formatDate(date);
}

// ---- windows, files and the shell

void HelperService::fadeClose(QWidget *window, int step, int speed)
{
    if (!window)
        return;
    // The step is clamped to 1 to 100 percent, so a step of 10 lowers the opacity through 0.9, 0.8
    // and so on towards 0.
    const double delta = qBound(1, step, 100) / 100.0;
    // The loop stops early if the window is hidden by something else while fading.
    for (double opacity = 1.0 - delta; window->isVisible() && opacity > 0.0; opacity -= delta) {
        window->setWindowOpacity(opacity);
        // Only repaints are processed; clicks and keys wait until the fade is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The delay is clamped to 0 to 100 ms and blocks the calling thread on each step.
        QThread::msleep(qBound(0, speed, 100));
    }
    window->close();
    // Opacity is restored after closing, so a window shown again later is fully opaque.
    window->setWindowOpacity(1.0);
}

bool HelperService::fileExists(const QString &path)
{
    // Empty paths, folders and missing paths all give false.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool HelperService::shellOpen(const QString &target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return false;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QDesktopServices::openUrl(QUrl::fromUserInput(text));
    const QUrl url(text, QUrl::StrictMode);
    // A scheme of one letter is a Windows drive ("C:\..."), not a web address.
    if (url.isValid() && url.scheme().size() > 1 && !url.isLocalFile())
        return QDesktopServices::openUrl(url);
    // A file: URL is turned into its local path; anything else, such as "C:\docs\a.pdf", is tried
    // as a path as typed.
    const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : text);
    // A path that does not exist is refused rather than handed to the desktop.
    if (!file.exists())
        return false;
    // The path is made absolute so that a relative path is resolved against the current directory.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

// ---- system-settings checks

bool HelperService::systemCheckDates()
{
    // Day 5 and month 3 differ, so a format that swaps day and month fails the comparison.
    const QDate probe(2024, 3, 5);
    const QString text = formatDate(probe);
    // The date must both print as dd/MM/yyyy and parse back to the same date.
    return text == QLatin1String("05/03/2024") && parseTypedDate(text) == probe;
}

bool HelperService::systemCheckNumbers()
{
    // Without a GUI application there are no fonts to check.
    if (!qGuiApp)
        return false;
    const QFontMetrics metrics(QGuiApplication::font());
    bool applicationFontHasThem = true;
    for (const char32_t letter : {U'ệ', U'ữ', U'Đ', U'ơ', U'ắ'})
        applicationFontHasThem = applicationFontHasThem && metrics.inFontUcs4(letter);
    // The check also passes when the application font lacks one of the five letters but some
    // installed font family supports Vietnamese.
    return applicationFontHasThem || !QFontDatabase::families(QFontDatabase::Vietnamese).isEmpty();
}

} // namespace qlts
