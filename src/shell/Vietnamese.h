#pragma once

class QCoreApplication;

namespace qlts {

// Makes the toolkit's own texts Vietnamese for the rest of the run: the default locale becomes
// vi_VN (day and month names of the calendars, the first day of the week) and the standard
// dialogs (message-box buttons, file, print, page set-up and input dialogs, the edit menus) take
// their texts from the translation the program ships. Safe to call more than once.
void installVietnamese(QCoreApplication &app);

} // namespace qlts
