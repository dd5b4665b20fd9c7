#pragma once

#include <QString>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qlts {

// A command-line task writes its lines in UTF-8: the terminal's encoding on Linux; on Windows the
// console is switched to UTF-8 for the task (the system's ANSI code page cannot hold Vietnamese,
// and its question marks would stand in for the letters).
inline void useUtf8Console()
{
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
}

// One line of a command-line task's output.
inline void say(FILE *to, const QString &text)
{
    std::fprintf(to, "%s\n", text.toUtf8().constData());
}

} // namespace qlts
