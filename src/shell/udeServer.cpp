/*
 * Builds the connection dialog: a backend choice and four fields in a form, over test, accept and
 * cancel buttons. The fields start from the session's current connection, and the login fields are
 * enabled only for a server backend. Both testing and accepting read the form through
 * typedSettings and open a connection with the resolved settings. checkTables then offers the
 * program's tables to a database that lacks them, or checks one that has them. Accepting always
 * stores the typed settings in the session, writes them to the settings file, and closes the
 * dialog.
 */
#include "udeServer.h"

#include "ColourScheme.h"
#include "ConnectionSettingsStore.h"
#include "data/Schema.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qlts {

namespace {

// Adds one captioned line edit as a form row. The label is the edit's buddy, so the caption's &
// mnemonic moves focus to the edit.
QLineEdit *field(QWidget *parent, QFormLayout *form, const QString &caption)
{
    auto *edit = new QLineEdit(parent);
    auto *label = new QLabel(caption, parent);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

} // namespace

udeServer::udeServer(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("udeServer"));
    setWindowTitle(QStringLiteral("Cơ sở dữ liệu"));
    setModal(true);

    auto *form = new QFormLayout;
    // Each item carries its Backend value as int data, so findData and currentData translate
    // between the combo and ConnectionSettings::backend.
    m_backend = new QComboBox(this);
    m_backend->addItem(QStringLiteral("Tệp trên máy này (SQLite)"), int(Backend::Sqlite));
    m_backend->addItem(QStringLiteral("PostgreSQL"), int(Backend::Postgres));
    m_backend->addItem(QStringLiteral("SQL Server"), int(Backend::SqlServer));
    auto *backendLabel = new QLabel(QStringLiteral("&Loại CSDL:"), this);
    backendLabel->setBuddy(m_backend);
    form->addRow(backendLabel, m_backend);
    m_server = field(this, form, QStringLiteral("Máy &chủ:"));
    m_database = field(this, form, QStringLiteral("CS&DL:"));
    m_user = field(this, form, QStringLiteral("&Người dùng:"));
    m_password = field(this, form, QStringLiteral("&Mật khẩu:"));
    m_password->setEchoMode(QLineEdit::Password);

    auto *test = new QPushButton(QStringLiteral("&Thử kết nối"), this);
    // Only "Đồng ý" is the default button, so Enter in any field accepts and never runs the test
    // or cancels.
    test->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("Đồ&ng ý"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Hủy bỏ"), this);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(test, &QPushButton::clicked, this, &udeServer::testConnection);
    connect(ok, &QPushButton::clicked, this, &udeServer::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the stored values are loaded, so selecting the stored backend below already
    // updates which fields are enabled.
    connect(m_backend, &QComboBox::currentIndexChanged, this, &udeServer::backendChanged);

    const ConnectionSettings &c = Session::current().connection;
    m_backend->setCurrentIndex(m_backend->findData(int(c.backend)));
    m_server->setText(c.server);
    m_database->setText(c.database);
    m_user->setText(c.user);
    m_password->setText(c.password);
    applyColourScheme(this);
    // Called directly as well, because setCurrentIndex emits nothing when the stored backend is
    // already the current item. For example, SQLite is at index 0 in a fresh combo.
    backendChanged();
    // With SQLite the server field is disabled, so focus starts in the database field instead.
    if (m_server->isEnabled())
        m_server->setFocus();
    else
        m_database->setFocus();
}

void udeServer::backendChanged()
{
    // The embedded database is a file: no server and no login.
    const bool server = typedSettings().backend != Backend::Sqlite;
    m_server->setEnabled(server);
    m_user->setEnabled(server);
    m_password->setEnabled(server);
}

ConnectionSettings udeServer::typedSettings() const
{
    ConnectionSettings s;
    s.backend = Backend(m_backend->currentData().toInt());
    s.server = m_server->text().trimmed();
    s.database = m_database->text().trimmed();
    s.user = m_user->text().trimmed();
    // The password alone is kept untrimmed, since leading or trailing spaces may belong to it.
    s.password = m_password->text();
    return s;
}

bool udeServer::testConnection()
{
    const ConnectionSettings s = typedSettings();
    // Settings that are not complete get a message and no connection attempt.
    if (!s.complete()) {
        showInfo(QStringLiteral("Cần chọn cơ sở dữ liệu"));
        return false;
    }
    auto db = Database::open(resolvedSettings(s));
    if (!db) {
        showError(db.error().line(QStringLiteral("ketnoi")));
        return false;
    }
    // checkTables shows its own message on every failure, so no second message is shown here.
    if (!checkTables(*db.value()))
        return false;
    showInfo(QStringLiteral("Kết nối thành công"));
    return true;
}

bool udeServer::checkTables(Database &db)
{
    // A database without the table udeVatTu is treated as one that has none of the program's
    // tables.
    if (!db.hasTable(QStringLiteral("udeVatTu"))) {
        if (!askQuestion(QStringLiteral("Cơ sở dữ liệu %1 chưa có các bảng của chương trình. Tạo các bảng tại đây?")
                             .arg(db.settings().database)))
            return false;
        // The prompt returns nothing when it is cancelled, and then no tables are created.
        const std::optional<QString> password = m_askPassword();
        if (!password)
            return false;
        return succeeded(createServerDatabase(db, CreationOptions{*password, {}, {}}), QStringLiteral("taocsdl"));
    }
    // A database that already has the table must still pass checkUsableDatabase. Its error text is
    // shown as it stands.
    if (Status usable = checkUsableDatabase(db); !usable) {
        showError(usable.error().text);
        return false;
    }
    return true;
}

void udeServer::save()
{
    Session &s = Session::current();
    // The session takes the typed settings first, so a failed or declined table check below does
    // not lose them.
    s.connection = typedSettings();
    // A server database reached for the first time gets the program's tables offered; one that
    // cannot be reached now is kept as typed all the same (the login will say what is wrong).
    if (s.connection.backend != Backend::Sqlite) {
        // Only a server backend is checked. The outcome of checkTables does not stop the dialog
        // from being accepted.
        if (auto db = Database::open(resolvedSettings(s.connection)))
            (void)checkTables(*db.value());
    }
    // The typed password stays in the session for this run even when it cannot be stored.
    if (Status written = writeConnectionSettings(*s.helper, s.connection); !written)
        showError(written.error().text);
    // Accepted in every case, including when writing the settings file failed.
    accept();
}

} // namespace qlts
