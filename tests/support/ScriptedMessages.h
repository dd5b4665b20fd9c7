#pragma once

#include "platform/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qlts::test {

// Records every message, question, input box and progress call, and answers questions and input
// boxes from a script. With the script empty a question is answered No and an input box cancelled.
class ScriptedMessages : public MessageService {
public:
    struct Shown {
        QString text;
        QString caption;
        int style;
    };

    int showMessage(const QString &text, const QString &caption, int style) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, int maxLength) override;
    void beginProgress(int total, const QString &caption) override;
    void advanceProgress(const QString &text) override;
    void endProgress() override;
    void showStatus(const QString &text) override { statuses.append(text); }

    // Script
    void answer(int code) { answers.append(code); }
    void answerYes() { answer(AnswerYes); }
    void answerNo() { answer(AnswerNo); }
    void type(const QString &text) { typed.append(text); }

    // What was shown
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<int> answers;
    QStringList typed;
    QStringList prompts;
    QStringList statuses; // status-bar lines, in order
    int progressDepth = 0;
    int progressShown = 0; // how many times a progress display began
    int progressSteps = 0;
};

} // namespace qlts::test
