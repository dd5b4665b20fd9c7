#pragma once

#include "shell/ListWindow.h"

namespace qlts {

class zxLich;
class zxTxCombo;

// "Giám sát tiến trình làm việc": the activity log of one day, of every user or of one, with the
// deletion of the entries the user marked.
class udeGiamSat : public ListWindow {
    Q_OBJECT
public:
    enum Column { ColOrdinal = 1, ColTime, ColText, ColUser };

    explicit udeGiamSat(QWidget *parent = nullptr);

    // The day shown is the date box's; the user is the list's choice ("Tất cả": everyone).
    void load();
    void reloadData() override { load(); }
    // Fills the user list again, keeping the choice when that user is still in the log.
    void fillUsers();

    // Every command reads the user's rights afresh: a deletion needs the delete right the user
    // holds now, not the one held when the window opened.
    void doToolBar(const QString &command, bool checked) override;

    zxLich *dateBox() const { return m_date; }
    zxTxCombo *userList() const { return m_users; }

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    void buildFilterBar();
    void deleteMarked();

    zxLich *m_date = nullptr;
    zxTxCombo *m_users = nullptr;
};

} // namespace qlts
