#include "ReportingWindows.h"

#include "InMaVach.h"
#include "shell/WindowRegistry.h"

namespace qlts {

void registerReportingWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("InMaVach"), [](const QVariantMap &) -> QWidget * {
        auto *w = new InMaVach;
        w->load();
        return w;
    });
}

} // namespace qlts
