#pragma once

#include <sodium.h>

namespace qlts {

// libsodium must be initialised once before its first use; later calls are free.
inline bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace qlts
