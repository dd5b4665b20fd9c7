#include "MovementWindows.h"

#include "shell/WindowRegistry.h"

namespace qlts {

void registerMovementWindows(WindowRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace qlts
