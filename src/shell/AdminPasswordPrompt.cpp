/*
 * Loops a modal two-field password dialog until the user cancels or types the same text twice,
 * which may be empty.
 */
#include "AdminPasswordPrompt.h"

#include "platform/Access.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace qlts {

std::optional<QString> askAdminPassword()
{
    for (;;) {
        // A fresh dialog on each pass starts both fields empty after a mismatch; its child widgets
        // go with it at the end of the pass.
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Tạo cơ sở dữ liệu"));
        auto *form = new QFormLayout(&dialog);
        form->addRow(new QLabel(QStringLiteral("Mật khẩu cho tài khoản ADMIN (có thể để trống):"), &dialog));
        auto *password = new QLineEdit(&dialog);
        password->setEchoMode(QLineEdit::Password);
        auto *repeat = new QLineEdit(&dialog);
        repeat->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("Mật khẩu:"), password);
        form->addRow(QStringLiteral("Gõ lại:"), repeat);
        auto *buttons = new QDialogButtonBox(&dialog);
        buttons->addButton(QStringLiteral("Đồng ý"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Hủy bỏ"), QDialogButtonBox::RejectRole);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Two empty fields match, which gives ADMIN an empty password.
        if (password->text() == repeat->text())
            return password->text();
        showError(QStringLiteral("Mật khẩu mới gõ bị sai"));
    }
}

} // namespace qlts
