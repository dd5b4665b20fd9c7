#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qlts {

// The login dialog: the account and password of a staff record, checked against the stored
// password hash on a fresh main connection. It reports once through checkPass: true after a
// successful login, false when the user gives up.
class udeLogin : public QDialog {
    Q_OBJECT
public:
    explicit udeLogin(QWidget *owner = nullptr);

    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *serverButton() const { return m_server; }

    // "Đăng nhập": true when the user is logged in (checkPass(true) has been raised).
    bool login();
    // "Hủy bỏ".
    void cancel();
    // "Máy chủ": the connection settings dialog, modal.
    void openServerSettings();
    // When the stored server password could not be read: says so and opens the connection settings
    // for it to be typed again. True when something had to be asked.
    bool askLostPassword();

signals:
    void checkPass(bool ok);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    bool checkAccount(const QString &account);
    void readColourScheme(const QString &account);
    // The display masks of the configuration store, into the session.
    void readDisplayMasks();

    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_server;
    QPushButton *m_login;
    QPushButton *m_cancel;
    bool m_reported = false;
    QString m_passwordError; // why the stored server password could not be read
};

} // namespace qlts
