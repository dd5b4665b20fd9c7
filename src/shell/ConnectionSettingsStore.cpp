#include "ConnectionSettingsStore.h"

#include "platform/Cipher.h"
#include "platform/HelperService.h"

namespace qlts {

namespace {
const QString kSection = QStringLiteral("kybServer");
}

QString defaultEmbeddedDatabase()
{
    return QStringLiteral("kybZEMO.db");
}

ConnectionSettings readConnectionSettings(HelperService &helper)
{
    ConnectionSettings s;
    s.backend = backendFromName(helper.readSetting(kSection, QStringLiteral("Sql_Backend"), QStringLiteral("sqlite")));
    s.server = helper.readSetting(kSection, QStringLiteral("Sql_Server"));
    s.database = helper.readSetting(kSection, QStringLiteral("Sql_Database"));
    s.user = helper.readSetting(kSection, QStringLiteral("Sql_User"));
    const QString sealed = helper.readSetting(kSection, QStringLiteral("Sql_Password"));
    if (!sealed.isEmpty()) {
        Cipher cipher;
        s.password = cipher.decipher(sealed);
    }
    return s;
}

void writeConnectionSettings(HelperService &helper, const ConnectionSettings &s)
{
    Cipher cipher;
    helper.writeSetting(kSection, QStringLiteral("Sql_User"), s.user);
    helper.writeSetting(kSection, QStringLiteral("Sql_Password"), cipher.encipher(s.password));
    helper.writeSetting(kSection, QStringLiteral("Sql_Server"), s.server);
    helper.writeSetting(kSection, QStringLiteral("Sql_Database"), s.database);
    helper.writeSetting(kSection, QStringLiteral("Sql_Backend"), backendName(s.backend));
}

} // namespace qlts
