#include "SqlServerDriver.h"

namespace qlts {

#ifdef _WIN32

// The built-in driver takes the port after a comma in SERVER; host\instance passes unchanged.
QString sqlServerConnectionText(const QString &host, int port, const QString &database)
{
    const QString server = port > 0 ? QStringLiteral("%1,%2").arg(host).arg(port) : host;
    return QStringLiteral("DRIVER={SQL Server};SERVER=%1;DATABASE=%2;").arg(server, database);
}

#else

QString sqlServerConnectionText(const QString &host, int port, const QString &database)
{
    QString text = QStringLiteral("DRIVER={FreeTDS};SERVER=%1;DATABASE=%2;ClientCharset=UTF-8;").arg(host, database);
    if (port > 0)
        text += QStringLiteral("PORT=%1;").arg(port);
    return text;
}

#endif

} // namespace qlts
