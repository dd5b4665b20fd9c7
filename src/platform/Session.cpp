/*
 * Keeps a chain of sessions through a global pointer. Each new Session remembers the current one
 * and takes its place. Its destructor closes its database connections and then restores the one
 * before, so sessions must be destroyed in the reverse order of their creation.
 */
#include "Session.h"

#include "Database.h"
#include "HelperService.h"
#include "TrainingTries.h"

#include <QtGlobal>

namespace qlts {

namespace {
Session *g_current = nullptr;
}

Session::Session() : m_previous(g_current)
{
    g_current = this;
}

Session::~Session()
{
    // Connections close before the helper service goes.
    forgetTrainingDbTries(*this);
    tinChiDb.reset();
    nienCheDb.reset();
    db.reset();
    g_current = m_previous;
}

Session &Session::current()
{
    Q_ASSERT_X(g_current, "Session::current", "no session");
    return *g_current;
}

bool Session::exists()
{
    return g_current != nullptr;
}

QString Session::messageCaption() const
{
    return appTitle + QStringLiteral(": kyb@ZEMO - ") + versionText;
}

} // namespace qlts
