#include "GuiMessageService.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStatusBar>
#include <QPushButton>

namespace qlts {

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    QString text;
    QMessageBox::ButtonRole role;
    int answer;
};

QList<ButtonSpec> buttonsOf(int style)
{
    const ButtonSpec ok{QStringLiteral("Đồng ý"), QMessageBox::AcceptRole, AnswerOk};
    const ButtonSpec cancel{QStringLiteral("Hủy bỏ"), QMessageBox::RejectRole, AnswerCancel};
    const ButtonSpec yes{QStringLiteral("Có"), QMessageBox::YesRole, AnswerYes};
    const ButtonSpec no{QStringLiteral("Không"), QMessageBox::NoRole, AnswerNo};
    switch (style & 0x0F) {
    case 1:
        return {ok, cancel};
    case 3:
        return {yes, no, cancel};
    case 4:
        return {yes, no};
    default:
        return {ok};
    }
}

// Long loops call advanceProgress() for every row; the window is repainted this often, not more.
constexpr qint64 eventIntervalMs = 50;

// The title bar's icon and its minimise, maximise and close buttons.
constexpr int TitleBarButtons = 140;

// A message box sizes itself to its text: a short text left "Quản lý tà..." of the caption.
void widenForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int titleBarWidth(const QString &title)
{
    QFont caption = QApplication::font();
    caption.setBold(true);
    return QFontMetrics(caption).horizontalAdvance(title) + TitleBarButtons;
}

GuiMessageService::GuiMessageService() = default;

GuiMessageService::~GuiMessageService()
{
    delete m_dialog;
}

int GuiMessageService::showMessage(const QString &text, const QString &caption, int style)
{
    QMessageBox box(iconOf(style), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    const QList<ButtonSpec> specs = buttonsOf(style);
    QList<QAbstractButton *> buttons;
    for (const ButtonSpec &spec : specs)
        buttons.append(box.addButton(spec.text, spec.role));
    const int defaultIndex = qBound(0, (style >> 8) & 3, int(buttons.size()) - 1);
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(defaultIndex)));
    // Escape and the close box give Cancel where there is one, else No, else OK.
    const qsizetype escapeIndex = specs.size() == 1 ? 0 : specs.size() - 1;
    box.setEscapeButton(buttons.at(escapeIndex));
    widenForTitle(box);
    box.exec();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return specs.at(chosen >= 0 ? chosen : escapeIndex).answer;
}

QString GuiMessageService::inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                    int maxLength)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setOkButtonText(QStringLiteral("Đồng ý"));
    dialog.setCancelButtonText(QStringLiteral("Hủy bỏ"));
    if (auto *edit = dialog.findChild<QLineEdit *>(); edit && maxLength > 0)
        edit->setMaxLength(maxLength);
    dialog.setTextValue(maxLength > 0 ? defaultText.left(maxLength) : defaultText);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

void GuiMessageService::setProgressArea(QProgressBar *bar)
{
    m_area = bar;
}

void GuiMessageService::setStatusArea(QStatusBar *bar)
{
    m_status = bar;
}

void GuiMessageService::showStatus(const QString &text)
{
    if (QStatusBar *bar = m_status.data())
        bar->showMessage(text, StatusShownMs);
}

void GuiMessageService::beginProgress(int total, const QString &caption)
{
    m_done = 0;
    m_total = qMax(total, 1);
    m_caption = caption;
    m_text.clear();
    m_shown = false;
    m_begun.start();
    if (m_delayMs <= 0)
        showProgress();
}

void GuiMessageService::showProgress()
{
    const QString caption = m_text.isEmpty() ? m_caption : m_text;
    if (QProgressBar *bar = m_area.data()) {
        bar->setRange(0, m_total);
        bar->setValue(m_done);
        bar->setFormat(caption.isEmpty() ? QStringLiteral("%p%") : caption + QStringLiteral(" %p%"));
        bar->show();
    } else {
        if (!m_dialog) {
            m_dialog = new QProgressDialog(QApplication::activeWindow());
            m_dialog->setCancelButton(nullptr);
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
        }
        m_dialog->setWindowTitle(m_caption);
        m_dialog->setLabelText(caption);
        m_dialog->setRange(0, m_total);
        m_dialog->setValue(m_done);
        m_dialog->show();
    }
    m_shown = true;
    keepWindowAlive();
}

void GuiMessageService::advanceProgress(const QString &text)
{
    m_done = qMin(m_done + 1, m_total);
    if (!m_shown) {
        if (!text.isEmpty())
            m_text = text;
        if (m_begun.isValid() && m_begun.elapsed() >= m_delayMs)
            showProgress();
        return;
    }
    // A listing steps once per row: the bar is told only when its drawing would change (each
    // half percent) or a text comes, as setting it costs more than a row.
    const bool barMoves = qint64(m_done) * ProgressSteps / m_total != qint64(m_done - 1) * ProgressSteps / m_total;
    if (barMoves || !text.isEmpty() || m_done == m_total) {
        if (QProgressBar *bar = m_area.data()) {
            bar->setValue(m_done);
            if (!text.isEmpty())
                bar->setFormat(text + QStringLiteral(" %p%"));
        } else if (m_dialog) {
            m_dialog->setValue(m_done);
            if (!text.isEmpty())
                m_dialog->setLabelText(text);
        }
    }
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= eventIntervalMs)
        keepWindowAlive();
}

void GuiMessageService::endProgress()
{
    if (m_shown) {
        if (QProgressBar *bar = m_area.data()) {
            bar->reset();
            bar->hide();
        }
        if (m_dialog)
            m_dialog->hide();
    }
    m_shown = false;
    m_begun.invalidate();
    m_sinceEvents.invalidate();
}

// Repaints the windows while a long loop runs. Clicks and keys wait until the loop is over, so that
// the user cannot start a second save, or close the window, in the middle of the first.
void GuiMessageService::keepWindowAlive()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceEvents.start();
}

} // namespace qlts
