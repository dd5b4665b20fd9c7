#pragma once

#include "platform/Connection.h"
#include "platform/Result.h"

namespace qlts {

class HelperService;

// The connection settings kept in section kybServer of the settings file; the password is kept
// enciphered. The embedded database is the default backend.
//
// A server password that is stored but cannot be deciphered (the key file is missing, damaged or
// another user's) reads as empty and `passwordError` says so, in the words the user is shown.
ConnectionSettings readConnectionSettings(HelperService &helper, QString *passwordError = nullptr);
// Writes every setting. A server password that cannot be enciphered is not written (the stored one
// stays as it was, never replaced by an empty one) and the error says so.
Status writeConnectionSettings(HelperService &helper, const ConnectionSettings &settings);

// The embedded database file used when the settings name none.
QString defaultEmbeddedDatabase();

} // namespace qlts
