#include "ReportingWindows.h"

#include "frmBaoCao.h"
#include "frmTenLoai1.h"
#include "shell/WindowRegistry.h"

namespace qlts {

void registerReportingWindows(WindowRegistry &registry)
{
    (void)registry;
    // Both open with an empty list: nothing is read until the user loads.
    registry.add(QStringLiteral("frmBaoCao"), [](const QVariantMap &) -> QWidget * { return new frmBaoCao; });
    registry.add(QStringLiteral("frmTenLoai1"), [](const QVariantMap &) -> QWidget * { return new frmTenLoai1; });
}

} // namespace qlts
