/*
 * Registers two windows with the registry under their keys; each factory ignores its parameter
 * map, builds the window, calls load() on it and returns it.
 */
#include "AdminWindows.h"

#include "shell/WindowRegistry.h"
#include "sysGV.h"
#include "udeGiamSat.h"

namespace qlts {

void registerAdminWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("sysGV"), [](const QVariantMap &) -> QWidget * {
        auto *w = new sysGV;
        w->load();
        return w;
    });
    registry.add(QStringLiteral("udeGiamSat"), [](const QVariantMap &) -> QWidget * {
        auto *w = new udeGiamSat;
        w->load();
        return w;
    });
}

} // namespace qlts
