#pragma once

#include <QString>

namespace qlts {

// Message box styles and answers, with the values the windows have always used.
// StyleQuestionCancel asks with Yes, No and Cancel.
enum MessageStyle {
    StyleError = 16,
    StyleQuestion = 36,
    StyleQuestionCancel = 35,
    StyleInformation = 64,
    StylePlain = 0
};
enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Everything that reaches the user as a message, a question, an input box or a progress bar goes
// through this interface. The program shows Qt dialogs; the tests record the texts and answer from
// a script.
class MessageService {
public:
    virtual ~MessageService() = default;

    // A modal box; returns the answer code (AnswerYes for Yes).
    virtual int showMessage(const QString &text, const QString &caption, int style) = 0;
    // The typed text, empty when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                             int maxLength) = 0;
    virtual void beginProgress(int total, const QString &caption) = 0;
    virtual void advanceProgress(const QString &text) = 0;
    virtual void endProgress() = 0;
    // A short line that says a step is done ("Đã lưu 3 dòng"): shown in the status bar for a few
    // seconds, never a box to click away.
    virtual void showStatus(const QString &text) = 0;
};

} // namespace qlts
