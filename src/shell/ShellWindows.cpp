#include "ShellWindows.h"

#include "CommandCenter.h"
#include "Rights.h"
#include "WindowRegistry.h"
#include "grid/tmClipImport.h"
#include "grid/udeFormat.h"
#include "grid/zxSheet.h"
#include "sysPass.h"
#include "udeOption.h"

namespace qlts {

void registerShellWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("udeOption"), [](const QVariantMap &) { return new udeOption; });
    registry.add(QStringLiteral("sysPass"), [](const QVariantMap &) { return new sysPass; });
    registry.add(QStringLiteral("udeFormat"), [](const QVariantMap &) {
        auto *w = new udeFormat;
        QObject::connect(w->grid(), &zxSheet::gridMenu, w, [w](int col) {
            if (CommandCenter *center = CommandCenter::instance())
                center->checkGridMenu(w->grid(), col, -1, RightsAll, QStringLiteral("udeFormat"));
        });
        return w;
    });
    // The clipboard import of a list grid: the list hands its grid over as "DestinSheet"; a
    // spreadsheet file's rows come as "SourceTable" instead of the clipboard's, its name as "SourceFile".
    registry.add(QStringLiteral("tmClipImport"), [](const QVariantMap &p) {
        auto *w = new tmClipImport;
        w->setDestinSheet(qobject_cast<zxSheet *>(p.value(QStringLiteral("DestinSheet")).value<QObject *>()));
        w->setSourceFile(p.value(QStringLiteral("SourceFile")).toString());
        if (p.contains(QStringLiteral("SourceTable")))
            w->loadTable(p.value(QStringLiteral("SourceTable")).value<QList<QStringList>>());
        else
            w->readClipboard();
        return w;
    });
}

} // namespace qlts
