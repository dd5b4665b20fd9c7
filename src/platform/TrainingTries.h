#pragma once

namespace qlts {

class Session;

// Whether a session has opened each optional training database (year-based, credit-based) or
// tried to and told the user why it could not. The name lookups read a training database only
// through what was opened, and open one themselves only when nothing has tried yet: a database
// that does not open is told once, not once per class or student name a list looks up. Opening a
// database again (the main window after the options are saved) tries and tells again.
bool trainingDbTried(bool creditBased);
void markTrainingDbTried(bool creditBased);
// A session that ends leaves nothing to the next one.
void forgetTrainingDbTries(const Session &ending);

} // namespace qlts
