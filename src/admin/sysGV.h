#pragma once

#include "shell/ListWindow.h"
#include "sysRights.h"

#include <QHash>
#include <QPointer>
#include <functional>

namespace qlts {

// "Quản trị người dùng": the staff of the current staff unit (or all staff) with their login name,
// password and level. A stored password is shown only as "*****" and never read back; a typed one
// is stored as a hash. "init" gives every person without an account one named after the staff
// code; "sysaccount" opens the rights window for the current person.
class sysGV : public ListWindow {
    Q_OBJECT
public:
    enum Column { ColOrdinal = 1, ColCode, ColName, ColPosition, ColAccount, ColPassword, ColRights, ColScope };

    explicit sysGV(QWidget *parent = nullptr);

    void load();
    void reloadData() override { load(); }
    bool hasUnsavedChanges() const override;

    // How the rights window is shown (modally by default); tests run it without a modal loop.
    using RightsRunner = std::function<void(sysRights &)>;
    void setRightsRunner(RightsRunner runner) { m_runRights = std::move(runner); }
    sysRights *MyRights() const { return m_myRights; }

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    void save();
    void createDefaultAccounts();
    void openRights();
    void Phamvi(int value, bool any);
    void showStored(int row, bool hasPassword);

    QHash<qint64, qint64> m_versions; // record ID -> row version as read
    QPointer<sysRights> m_myRights;
    RightsRunner m_runRights;
};

} // namespace qlts
