/*
 * Login dialog that must end with exactly one checkPass signal. The constructor loads the
 * connection settings and the last account name; showEvent centers the dialog and, once shown,
 * reports a stored server password that could not be read. login checks the name, the connection
 * settings and the database, then the password hash, and only then fills the session (user, admin
 * flag, staff code, colour scheme, display masks) before emitting checkPass(true). m_reported
 * gates both the signal and reject().
 */
#include "udeLogin.h"

#include "AccountStore.h"
#include "ConnectionSettingsStore.h"
#include "data/ActivityLog.h"
#include "data/ConfigStore.h"
#include "data/Schema.h"
#include "grid/SheetData.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/PasswordHash.h"
#include "platform/Session.h"
#include "udeServer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qlts {

namespace {

const QString kOptions = QStringLiteral("Options");

void failed()
{
    showError(QStringLiteral("Kiểm tra lại tên người dùng và mật khẩu truy cập"));
}

} // namespace

// The window flags give a title bar without a close button.
udeLogin::udeLogin(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("udeLogin"));
    setWindowTitle(QStringLiteral("Đăng nhập hệ thống"));

    m_user = new QLineEdit(this);
    // Names are limited to 12 characters.
    m_user->setMaxLength(12);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    auto *userLabel = new QLabel(QStringLiteral("&Tên người dùng:"), this);
    userLabel->setBuddy(m_user);
    auto *passwordLabel = new QLabel(QStringLiteral("&Mật khẩu:"), this);
    passwordLabel->setBuddy(m_password);
    auto *form = new QFormLayout;
    form->addRow(userLabel, m_user);
    form->addRow(passwordLabel, m_password);

    m_server = new QPushButton(QStringLiteral("Máy &chủ"), this);
    m_server->setToolTip(QStringLiteral("Xác lập máy chủ dữ liệu"));
    m_server->setAutoDefault(false);
    m_login = new QPushButton(QStringLiteral("Đăng &nhập"), this);
    m_login->setToolTip(QStringLiteral("Đăng nhập hệ thống"));
    m_login->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Hủy bỏ"), this);
    m_cancel->setToolTip(QStringLiteral("Kết thúc chương trình"));
    m_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_server);
    buttons->addStretch(1);
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(Session::current().appTitle, this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_server, &QPushButton::clicked, this, &udeLogin::openServerSettings);
    connect(m_login, &QPushButton::clicked, this, &udeLogin::login);
    connect(m_cancel, &QPushButton::clicked, this, &udeLogin::cancel);

    // Load: the connection settings, then the last account.
    Session &s = Session::current();
    // Fills m_passwordError when the stored server password cannot be read; askLostPassword acts
    // on it later.
    s.connection = readConnectionSettings(*s.helper, &m_passwordError);
    QString last = s.helper->readSetting(kOptions, QStringLiteral("user"));
    // Without a remembered account the field offers ADMIN.
    if (last.isEmpty())
        last = QStringLiteral("ADMIN");
    m_user->setText(last);
}

void udeLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // Deferred until the show has been processed, so focus lands in the field and the server
    // settings open over a visible login dialog.
    QTimer::singleShot(0, this, [this] {
        m_user->setFocus();
        m_user->selectAll();
        askLostPassword();
    });
}

bool udeLogin::askLostPassword()
{
    if (m_passwordError.isEmpty())
        return false;
    showError(m_passwordError);
    // Cleared so the question is asked only once, whether it comes from showEvent or login.
    m_passwordError.clear();
    openServerSettings();
    return true;
}

void udeLogin::reject()
{
    // No close box and no Escape: the dialog ends only through its buttons, once it has reported.
    if (m_reported)
        QDialog::reject();
}

void udeLogin::openServerSettings()
{
    udeServer dialog(this);
    dialog.exec();
}

void udeLogin::cancel()
{
    // A second cancel, or a cancel after a successful login, emits nothing.
    if (m_reported)
        return;
    m_reported = true;
    // The dialog is not closed here; once m_reported is set, reject() is let through.
    emit checkPass(false);
}

bool udeLogin::login()
{
    Session &s = Session::current();
    const QString typed = m_user->text();
    // The account is compared trimmed and in upper case, e.g. " admin " becomes "ADMIN", and is
    // then the admin account.
    const QString account = typed.trimmed().toUpper();
    if (account.isEmpty()) {
        showInfo(QStringLiteral("Phải có tên người sử dụng"));
        return false;
    }
    // Gives the user a chance to retype a lost server password before the settings are checked.
    askLostPassword();
    if (!s.connection.complete()) {
        showInfo(QStringLiteral("Cần chọn cơ sở dữ liệu"));
        return false;
    }
    if (!openConnection()) {
        showError(QStringLiteral("Không mở được Cơ sở dữ liệu"));
        return false;
    }
    if (!checkAccount(account))
        return false;

    // User and admin flag are set before the colour scheme and masks are read and before
    // checkPass, so everything that follows sees the logged-in session.
    s.user = account;
    s.isAdmin = account == QLatin1String("ADMIN");
    // Said now rather than at the first save, when the work of the session would be lost.
    if (databaseIsReadOnly(*s.db))
        showInfo(QStringLiteral("Cơ sở dữ liệu chỉ đọc: không lưu được thay đổi"));
    readColourScheme(account);
    readDisplayMasks();
    // The name is remembered as typed, not upper-cased, for the next start.
    s.helper->writeSetting(kOptions, QStringLiteral("user"), typed);
    m_reported = true;
    emit checkPass(true);
    writeLog(QStringLiteral("Đăng nhập chương trình"));
    return true;
}

bool udeLogin::checkAccount(const QString &account)
{
    auto found = findAccount(*Session::current().db, account);
    if (!found)
        showReadError(found.error());
    // A read error, a missing account and a wrong password all end with the same message, so the
    // reply does not say which part was wrong.
    if (!found || !found.value() || !verifyPassword(found.value()->passwordHash, m_password->text())) {
        failed();
        return false;
    }
    // The staff code is stored only after the password has been verified.
    Session::current().staffCode = found.value()->staffCode;
    return true;
}

void udeLogin::readDisplayMasks()
{
    // The school's display masks of quantities and money; a damaged one keeps the default.
    Session &s = Session::current();
    // Each pair is a config key and the session field it fills; a stored mask that fails
    // isNumberMask, or a missing one, leaves NumberMask.
    for (auto [key, mask] : {std::pair{"mformatSo", &s.formatSo}, std::pair{"mformatTien", &s.formatTien}}) {
        const QString stored = configGet(QString::fromLatin1(key), NumberMask);
        *mask = isNumberMask(stored) ? stored : NumberMask;
    }
}

void udeLogin::readColourScheme(const QString &account)
{
    Session &s = Session::current();
    auto read = [&](const char *key, const QString &def = {}) {
        // Settings are stored per account, e.g. account ADMIN reads "ADMINmatdinh".
        return s.helper->readSetting(kOptions, account + QString::fromLatin1(key), def).trimmed();
    };
    Session::ColourScheme scheme;
    // "0" or a missing matdinh keeps the default built-in scheme; anything else switches to the
    // stored custom one.
    if (read("matdinh", QStringLiteral("0")) != QLatin1String("0")) {
        scheme.builtIn = false;
        scheme.style = read("skinColorX", QStringLiteral("12")).toInt();
        bool ok = false;
        // An empty or non-numeric colour fails toInt, so the scheme keeps its default for that
        // field.
        if (const int end = read("skinendX").toInt(&ok); ok)
            scheme.endColour = end;
        if (const int start = read("skinstartX").toInt(&ok); ok)
            scheme.startColour = start;
        if (const int menu = read("menuX").toInt(&ok); ok)
            scheme.menuStyle = menu;
        scheme.backgroundPicture = read("logoResX");
    }
    // The whole scheme is replaced, so a previous account's custom values do not carry over.
    s.scheme = scheme;
}

} // namespace qlts
