#pragma once

#include "AdminPasswordPrompt.h"
#include "platform/Connection.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qlts {

class Database;

// The connection settings dialog: which database system, server, database, login and password.
// "Đồng ý" keeps them in the session and in section kybServer of the settings file (the password
// enciphered); "Thử kết nối" opens a connection with what is typed and says whether it worked.
// A database without the program's tables (a new, empty server database) is offered them, with a
// password for ADMIN asked twice, as the first run does for the embedded database.
class udeServer : public QDialog {
    Q_OBJECT
public:
    explicit udeServer(QWidget *owner = nullptr);

    QComboBox *backendBox() const { return m_backend; }
    QLineEdit *serverField() const { return m_server; }
    QLineEdit *databaseField() const { return m_database; }
    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }

    // The settings as typed.
    ConnectionSettings typedSettings() const;
    // "Thử kết nối": true when a connection could be opened.
    bool testConnection();
    // "Đồng ý".
    void save();

    // How the password of ADMIN is asked when the tables are created (tests answer it themselves).
    void setAdminPasswordPrompt(AdminPasswordPrompt prompt) { m_askPassword = std::move(prompt); }

private:
    void backendChanged();
    bool checkTables(Database &db);

    QComboBox *m_backend;
    QLineEdit *m_server;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QLineEdit *m_password;
    AdminPasswordPrompt m_askPassword = askAdminPassword;
};

} // namespace qlts
