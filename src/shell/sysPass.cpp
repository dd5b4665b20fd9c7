/*
 * Password change dialog for the session's user. changePassword checks that the new entry matches
 * the repeat, finds the account, verifies the old password against its stored hash, hashes the new
 * one and saves it, stopping at the first failure with a message.
 */
#include "sysPass.h"

#include "AccountStore.h"
#include "ColourScheme.h"
#include "data/ActivityLog.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "platform/Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qlts {

sysPass::sysPass(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("sysPass"));
    setWindowTitle(QStringLiteral("Đổi mật khẩu"));
    auto *form = new QFormLayout;
    auto addField = [&](const QString &caption) {
        auto *edit = new QLineEdit(this);
        edit->setEchoMode(QLineEdit::Password);
        form->addRow(caption, edit);
        return edit;
    };
    m_old = addField(QStringLiteral("Mật khẩu cũ"));
    m_new = addField(QStringLiteral("Mật khẩu mới"));
    m_repeat = addField(QStringLiteral("Gõ lại"));
    m_hint = new QLabel(this);
    m_hint->setStyleSheet(QStringLiteral("color: #b00000"));
    m_hint->hide();
    form->addRow(QString(), m_hint);

    auto *ok = new QPushButton(QStringLiteral("&Chấp nhận"), this);
    ok->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("&Hủy"), this);
    cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &sysPass::changePassword);
    connect(cancelButton, &QPushButton::clicked, this, &sysPass::cancel);
    // The mismatch hint disappears as soon as the user retypes the repeat.
    connect(m_repeat, &QLineEdit::textEdited, m_hint, &QLabel::hide);
    applyColourScheme(this);
    // Deferred to the event loop so the old-password field gets focus once the dialog is shown.
    QTimer::singleShot(0, m_old, qOverload<>(&QWidget::setFocus));
}

QString sysPass::hint() const
{
    return m_hint->isHidden() ? QString() : m_hint->text();
}

bool sysPass::changePassword()
{
    // On a mismatch both new fields are cleared and focus returns to the first, so the pair is
    // typed again together.
    if (m_new->text() != m_repeat->text()) {
        m_hint->setText(QStringLiteral("Mật khẩu mới gõ bị sai"));
        m_hint->show();
        m_new->clear();
        m_repeat->clear();
        m_new->setFocus();
        return false;
    }
    m_hint->hide();
    Session &s = Session::current();
    auto found = findAccount(*s.db, s.user);
    if (!found)
        showReadError(found.error());
    // A read error shows its own message and then the generic unknown-user one; a missing account
    // shows only the latter.
    if (!found || !found.value()) {
        showError(QStringLiteral("Không xác định được người sử dụng"));
        return false;
    }
    if (!verifyPassword(found.value()->passwordHash, m_old->text())) {
        showInfo(QStringLiteral("Mật khẩu cũ không đúng"));
        return false;
    }
    const QString stored = hashPassword(m_new->text());
    // An empty hash counts as failure only when a new password was typed, so an empty new password
    // stores an empty hash.
    if (!m_new->text().isEmpty() && stored.isEmpty()) {
        showError(QStringLiteral("Không mã hoá được mật khẩu"));
        return false;
    }
    // The stored value is the hash, never the typed text.
    if (Status st = setPasswordHash(*s.db, s.user, stored); !st) {
        showError(st.error().line(QStringLiteral("doimatkhau")));
        return false;
    }
    showInfo(QStringLiteral("Mật khẩu đã được thay đổi"));
    QDialog::accept();
    return true;
}

void sysPass::cancel()
{
    // Cancelling is logged under the window title, then the dialog is rejected.
    writeLog(windowTitle() + QStringLiteral(" -> Hủy"));
    QDialog::reject();
}

} // namespace qlts
