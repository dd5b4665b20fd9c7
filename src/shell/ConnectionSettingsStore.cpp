/*
 * Reads and writes the connection settings through the helper's "kybServer" settings section,
 * keeping the password enciphered with Cipher. Reading deciphers the stored password and reports a
 * failure only for a server backend. Writing stores the plain fields first, then the password only
 * when enciphering gives a non-empty result, so a failure leaves the stored password untouched.
 */
#include "ConnectionSettingsStore.h"

#include "platform/Cipher.h"
#include "platform/HelperService.h"

namespace qlts {

namespace {
const QString kSection = QStringLiteral("kybServer");
const QString kPassword = QStringLiteral("Sql_Password");
} // namespace

QString defaultEmbeddedDatabase()
{
    return QStringLiteral("kybZEMO.db");
}

ConnectionSettings readConnectionSettings(HelperService &helper, QString *passwordError)
{
    ConnectionSettings s;
    // An absent backend setting reads as "sqlite" before backendFromName maps it.
    s.backend = backendFromName(helper.readSetting(kSection, QStringLiteral("Sql_Backend"), QStringLiteral("sqlite")));
    s.server = helper.readSetting(kSection, QStringLiteral("Sql_Server"));
    s.database = helper.readSetting(kSection, QStringLiteral("Sql_Database"));
    s.user = helper.readSetting(kSection, QStringLiteral("Sql_User"));
    const QString sealed = helper.readSetting(kSection, kPassword);
    // No stored password skips deciphering: the password stays empty and no error is set.
    if (!sealed.isEmpty()) {
        Cipher cipher;
        const std::optional<QString> password = cipher.tryDecipher(sealed);
        // A failed decipher gives an empty password, never the sealed text.
        s.password = password.value_or(QString());
        // The embedded database has no password: a lost key costs it nothing.
        if (!password && s.backend != Backend::Sqlite && passwordError)
            *passwordError =
                QStringLiteral("Không đọc được mật khẩu đã lưu trên tài khoản này, hãy nhập lại mật khẩu. ")
                + cipher.errorText();
    }
    return s;
}

Status writeConnectionSettings(HelperService &helper, const ConnectionSettings &s)
{
    helper.writeSetting(kSection, QStringLiteral("Sql_User"), s.user);
    helper.writeSetting(kSection, QStringLiteral("Sql_Server"), s.server);
    helper.writeSetting(kSection, QStringLiteral("Sql_Database"), s.database);
    helper.writeSetting(kSection, QStringLiteral("Sql_Backend"), backendName(s.backend));
    Cipher cipher;
    const QString sealed = cipher.encipher(s.password);
    // An empty sealed value counts as failure, so the old password setting is not overwritten.
    if (!sealed.isEmpty()) {
        helper.writeSetting(kSection, kPassword, sealed);
        return {};
    }
    // The embedded backend needs no password, so failing to store one is not an error there.
    if (s.backend == Backend::Sqlite)
        return {};
    return Error{QStringLiteral("Không lưu được mật khẩu trên tài khoản này: mật khẩu vừa gõ chỉ dùng cho lần chạy "
                                "này. ")
                     + cipher.errorText(),
                 QStringLiteral("-1")};
}

} // namespace qlts
