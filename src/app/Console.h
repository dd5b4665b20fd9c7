#pragma once

#include <QString>
#include <cstdio>

namespace qlts {

// One line of a command-line task's output, in the terminal's encoding.
inline void say(FILE *to, const QString &text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

} // namespace qlts
