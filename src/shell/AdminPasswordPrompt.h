#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace qlts {

// Asks the administrator password of a new database; nothing when the user gives up.
using AdminPasswordPrompt = std::function<std::optional<QString>()>;

// The password of the account ADMIN of a new database, typed twice and never shown; asked again
// (with a message) while the two differ. Nothing when the user gives up.
std::optional<QString> askAdminPassword();

} // namespace qlts
