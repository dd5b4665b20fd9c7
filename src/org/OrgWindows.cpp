/*
 * Registers the organization windows in the WindowRegistry under their names. Each factory takes
 * the opening properties as a QVariantMap and builds a new window from them. Missing keys give 0
 * or empty text through toInt and toString.
 */
#include "OrgWindows.h"

#include "shell/NavigationTree.h"
#include "shell/WindowRegistry.h"
#include "udeDiaphuong.h"
#include "udeTieuThuc.h"
#include "udeListHosoGV.h"
#include "udeListHosoSV.h"
#include "zxTochuc.h"

namespace qlts {

void registerOrganizationWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("zxTochuc"), [](const QVariantMap &p) -> QWidget * {
        // qobject_cast gives null when "tree" is missing or holds another kind of object, and
        // zxTochuc then gets a null tree.
        auto *tree = qobject_cast<NavigationTree *>(p.value(QStringLiteral("tree")).value<QObject *>());
        return new zxTochuc(tree, p.value(QStringLiteral("unitId")).toInt(), p.value(QStringLiteral("luu")).toInt());
    });
    registry.add(QStringLiteral("udeDiaphuong"), [](const QVariantMap &) -> QWidget * { return new udeDiaphuong; });
    registry.add(QStringLiteral("udeTieuThuc"), [](const QVariantMap &) -> QWidget * { return new udeTieuThuc; });
    registry.add(QStringLiteral("udeListHosoGV"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new udeListHosoGV;
        w->setBoPhanTen(p.value(QStringLiteral("BoPhanTen")).toString());
        w->setBoPhanMa(p.value(QStringLiteral("BoPhanMa")).toString());
        return w;
    });
    registry.add(QStringLiteral("udeListHosoSV"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new udeListHosoSV;
        w->setBoPhan(p.value(QStringLiteral("BoPhan")).toString());
        return w;
    });
}

} // namespace qlts
