#include "ShellWindows.h"

#include "CommandCenter.h"
#include "Rights.h"
#include "WindowRegistry.h"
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
}

} // namespace qlts
