/*
 * Stands in for the message service in tests: each call is logged in order, and questions and
 * input boxes take the next scripted answer or text.
 */
#include "ScriptedMessages.h"

namespace qlts::test {

int ScriptedMessages::showMessage(const QString &text, const QString &caption, int style)
{
    shown.append({text, caption, style});
    // Only questions consume an answer; plain messages return Ok and leave the script for the next
    // question.
    if (style == StyleQuestion || style == StyleQuestionCancel)
        return answers.isEmpty() ? AnswerNo : answers.takeFirst();
    return AnswerOk;
}

QString ScriptedMessages::inputBox(const QString &prompt, const QString &, const QString &, int)
{
    prompts.append(prompt);
    return typed.isEmpty() ? QString() : typed.takeFirst();
}

void ScriptedMessages::beginProgress(int, const QString &)
{
    ++progressDepth;
    ++progressShown;
}
void ScriptedMessages::advanceProgress(const QString &)
{
    ++progressSteps;
}
void ScriptedMessages::endProgress()
{
    // Resets to zero rather than counting down, so nested begins all end together.
    progressDepth = 0;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out.append(s.text);
    return out;
}

} // namespace qlts::test
