/*
 * Registers the reporting windows by name, so the registry can build each one on request. The
 * factories ignore their parameter map, and only InMaVach and frmHaoMon call load as they are
 * made.
 */
#include "ReportingWindows.h"

#include "InMaVach.h"
#include "frmBaoCao.h"
#include "frmHaoMon.h"
#include "frmLoaiTSCD.h"
#include "frmTenLoai1.h"
#include "shell/WindowRegistry.h"

namespace qlts {

void registerReportingWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("InMaVach"), [](const QVariantMap &) -> QWidget * {
        auto *w = new InMaVach;
        w->load();
        return w;
    });
    // Both open with an empty list: nothing is read until the user loads.
    registry.add(QStringLiteral("frmBaoCao"), [](const QVariantMap &) -> QWidget * { return new frmBaoCao; });
    registry.add(QStringLiteral("frmTenLoai1"), [](const QVariantMap &) -> QWidget * { return new frmTenLoai1; });
    registry.add(QStringLiteral("frmHaoMon"), [](const QVariantMap &) -> QWidget * {
        auto *w = new frmHaoMon;
        w->load();
        return w;
    });
    registry.add(QStringLiteral("frmLoaiTSCD"), [](const QVariantMap &) -> QWidget * { return new frmLoaiTSCD; });
}

} // namespace qlts
