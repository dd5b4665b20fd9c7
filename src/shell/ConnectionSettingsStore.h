#pragma once

#include "platform/Connection.h"

namespace qlts {

class HelperService;

// The connection settings kept in section kybServer of the settings file; the password is kept
// enciphered. The embedded database is the default backend.
ConnectionSettings readConnectionSettings(HelperService &helper);
void writeConnectionSettings(HelperService &helper, const ConnectionSettings &settings);

// The embedded database file used when the settings name none.
QString defaultEmbeddedDatabase();

} // namespace qlts
