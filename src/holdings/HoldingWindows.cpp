/*
 * Opens the repair dialog on a given target and registers the holdings, repair and repair-list
 * windows with the registry. Each window is filled from its parameter map before it is handed
 * back.
 */
#include "HoldingWindows.h"

#include "assets/AssetWindows.h"
#include "frmListbaoHanh.h"
#include "frmThietBi.h"
#include "frmbaoHanh.h"
#include "shell/WindowRegistry.h"
#include "shell/zxMain.h"

namespace qlts {

frmbaoHanh *openRepairDialog(const RepairTarget &target)
{
    auto *w = new frmbaoHanh(mainFrame());
    // The dialog deletes itself when closed, so the returned pointer must not be used past that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->vatTu(target.asset, target.holder, target.person, target.condition, target.holderKind, target.voucherId,
             target.repairId);
    w->show();
    w->raise();
    return w;
}

void registerHoldingWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("frmThietBi"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new frmThietBi;
        w->setVmaLop(p.value(QStringLiteral("vmaLop")).toString());
        w->load();
        return w;
    });
    registry.add(QStringLiteral("frmListbaoHanh"), [](const QVariantMap &) -> QWidget * {
        auto *w = new frmListbaoHanh;
        w->load();
        return w;
    });
    // The register's "bh" hands over the asset with unit 0, person "0" and no voucher.
    registry.add(QStringLiteral("frmbaoHanh"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new frmbaoHanh;
        // A key missing from the map gives an empty string or 0, so a map without IDSua opens the
        // dialog on a new record.
        w->vatTu(p.value(QStringLiteral("MaVT")).toString(), p.value(QStringLiteral("MaDV")).toString(),
                 p.value(QStringLiteral("MaCN")).toString(), p.value(QStringLiteral("TinhTrang")).toString(),
                 p.value(QStringLiteral("LoaiCN")).toInt(), p.value(QStringLiteral("IDCP")).toLongLong(),
                 p.value(QStringLiteral("IDSua")).toLongLong());
        return w;
    });
}

} // namespace qlts
