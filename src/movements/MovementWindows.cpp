#include "MovementWindows.h"

#include "frmCapPhat.h"
#include "shell/WindowRegistry.h"

namespace qlts {

void registerMovementWindows(WindowRegistry &registry)
{
    // One voucher window serves the trees, the lists and the holdings window.
    registry.add(QStringLiteral("frmCapPhat"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new frmCapPhat;
        w->applyProperties(p);
        return w;
    });
}

} // namespace qlts
