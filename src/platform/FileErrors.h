#pragma once

namespace qlts {

// The reason the last file operation of this thread failed, as an errno value (ENOSPC, EACCES,
// ENOENT, EIO…), so that the messages that name a full disk or a locked file work alike on every
// system. Windows reports the reason through GetLastError(), not errno.
int lastFileError();

// The errno value that stands for a Windows system error code; EIO for codes without one.
int errnoForWindowsError(unsigned long code);

} // namespace qlts
