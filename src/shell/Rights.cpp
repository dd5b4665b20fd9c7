/*
 * Works out the current user's rights bit mask for a menu function and applies it to a dialog.
 * userRights decides the mask, applyRights enables buttons and grids from it, and checkRights
 * guards a command.
 */
#include "Rights.h"

#include "AccountStore.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Session.h"

#include <QAbstractButton>
#include <QWidget>

namespace qlts {

int userRights(const QString &menuKey)
{
    const Session &s = Session::current();
    // The administrator flag, or a user named ADMIN in any case, gets every right without reading
    // the database.
    if (s.isAdmin || s.user.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0)
        return RightsAll;
    Database *db = openedDatabase();
    // No open database, or a failed read, gives 0 (no rights); a read error is shown first.
    if (!db)
        return 0;
    auto rights = functionRights(*db, s.staffCode, menuKey);
    if (!rights) {
        showReadError(rights.error());
        return 0;
    }
    return rights.value();
}

void applyRights(QWidget *dialog, int rights)
{
    if (!dialog)
        return;
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        const QVariant mask = b->property(ItemRightProperty);
        // Buttons without the property keep their current enabled state.
        if (mask.isValid())
            b->setEnabled(hasRights(rights, mask.toInt()));
    }
    for (zxSheet *grid : dialog->findChildren<zxSheet *>()) {
        grid->setEditable(rights & RightEdit);
        grid->setEnableCopy(rights & RightPrint);
    }
}

int applyRights(QWidget *dialog, const QString &menuKey)
{
    const int rights = userRights(menuKey);
    applyRights(dialog, rights);
    return rights;
}

QString noRightsMessage()
{
    return QStringLiteral("Bạn không có quyền sử dụng chức năng này");
}

bool checkRights(int rights, int mask)
{
    if (hasRights(rights, mask))
        return true;
    showError(noRightsMessage());
    return false;
}

} // namespace qlts
