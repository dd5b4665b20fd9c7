#pragma once

#include "MessageService.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressBar;
class QProgressDialog;
class QStatusBar;

namespace qlts {

// The width a window needs for its title bar to show `title` whole: the caption in the bold face
// window managers use, beside the bar's icon and buttons.
int titleBarWidth(const QString &title);

// The message service the program shows on screen: modal message boxes with the icon and buttons
// the style asks for, a text input box, and a progress bar drawn in the main window's status bar
// (or, before the main window is there, in a small progress window).
class GuiMessageService : public MessageService {
public:
    GuiMessageService();
    ~GuiMessageService() override;

    // The style is the sum of a button set (0 OK, 1 OK and Cancel, 3 Yes, No and Cancel, 4 Yes and
    // No), an icon (16 error, 32 question, 48 warning, 64 information) and the default button
    // (0, 256 second, 512 third). Yes and No read "Có" and "Không". A box is at least as wide as its
    // caption needs.
    int showMessage(const QString &text, const QString &caption, int style) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, int maxLength) override;

    // The main window hands over its status-bar progress bar; null goes back to the progress window.
    void setProgressArea(QProgressBar *bar);
    // The bar (or window) appears only once the work has taken `progressDelayMs`: a listing that
    // is done sooner is not slowed by drawing it, nor does it flash on screen.
    void beginProgress(int total, const QString &caption) override;
    void advanceProgress(const QString &text) override;
    void endProgress() override;
    void setProgressDelay(int ms) { m_delayMs = ms; }
    static constexpr int DefaultProgressDelayMs = 300;

    // The main window hands over its status bar for showStatus(); null drops what is said.
    void setStatusArea(QStatusBar *bar);
    void showStatus(const QString &text) override;
    static constexpr int StatusShownMs = 5000;

private:
    void keepWindowAlive();
    void showProgress();

    QPointer<QProgressBar> m_area;
    QPointer<QProgressDialog> m_dialog;
    QPointer<QStatusBar> m_status;
    QElapsedTimer m_sinceEvents;
    static constexpr int ProgressSteps = 200;
    QElapsedTimer m_begun;
    QString m_caption;
    QString m_text; // the last step's text while the progress is not shown yet
    int m_done = 0;
    int m_total = 1;
    int m_delayMs = DefaultProgressDelayMs;
    bool m_shown = false;
};

} // namespace qlts
