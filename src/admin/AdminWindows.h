#pragma once

namespace qlts {

class WindowRegistry;

// The windows of users, rights and audit: the user list and the activity-log viewer.
void registerAdminWindows(WindowRegistry &registry);

} // namespace qlts
