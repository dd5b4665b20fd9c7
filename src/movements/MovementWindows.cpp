/*
 * Registers each movement window's factory with the window registry under the name it is opened
 * by. Each factory creates a new window and then either applies the properties map it was given or
 * loads its content while ignoring the map. The registry owns when a factory runs; the factory
 * only hands back the built widget.
 */
#include "MovementWindows.h"

#include "frmCapPhat.h"
#include "frmListCapPhat.h"
#include "frmSuDung.h"
#include "shell/WindowRegistry.h"
#include "udeThanhLy.h"
#include "udeThanhLyCT.h"

namespace qlts {

void registerMovementWindows(WindowRegistry &registry)
{
    // One voucher window serves the trees, the lists and the holdings window.
    registry.add(QStringLiteral("frmCapPhat"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new frmCapPhat;
        w->applyProperties(p);
        return w;
    });
    // The "LoaiCapPhat" property, read as a bool, chooses which list the window is built for; an
    // absent property reads as false.
    registry.add(QStringLiteral("frmListCapPhat"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new frmListCapPhat(p.value(QStringLiteral("LoaiCapPhat")).toBool());
        w->load();
        return w;
    });
    registry.add(QStringLiteral("udeThanhLy"), [](const QVariantMap &) -> QWidget * {
        auto *w = new udeThanhLy;
        w->load();
        return w;
    });
    registry.add(QStringLiteral("udeThanhLyCT"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new udeThanhLyCT;
        w->applyProperties(p);
        return w;
    });
    registry.add(QStringLiteral("frmSuDung"), [](const QVariantMap &) -> QWidget * {
        auto *w = new frmSuDung;
        w->load();
        return w;
    });
}

} // namespace qlts
