#pragma once

#include "PeopleStore.h"
#include "platform/TreeMode.h"
#include "shell/ListWindow.h"

#include <QHash>

namespace qlts {

class zxLich;
class zxTxCombo;

// What the staff list and the student list share: a grid whose columns after the fixed ones come
// from the field dictionary (only fields that are real columns of the table), rows filled and
// stored by each column's kind, the outside editors (criteria and locality lists, the calendar),
// the save through the row versions, delete, the name sort, the clipboard import and the
// allocation and recall vouchers for the person of the current row.
//
// A column's tag is its dictionary kind: "11" yes/no, "3" and "4" numbers, "135" a date, "202"
// text, any other number text; "MDP" a locality code, "MNG" a major code, "COD" a code kept only
// in the cell's tag, any other text a criteria group whose item code the cell's tag keeps. A
// column whose key is "MATKHAU" holds a password: it shows "*****" for a stored one and stores
// what is typed as a hash.
class PeopleList : public ListWindow {
    Q_OBJECT
public:
    PeopleList(PeopleKind kind, QString menuKey, QString bandWord, QString bandCaption, QWidget *parent = nullptr);

    PeopleKind kind() const { return m_kind; }
    // The editors placed over a cell.
    zxTxCombo *listEditor() const { return m_list; }
    zxTxCombo *localityEditor() const { return m_localities; }
    zxLich *dateEditor() const { return m_date; }

    static QString maskedPassword() { return QStringLiteral("*****"); }

    // After the localities were saved: the locality list is read again when next opened, and the
    // names shown for locality codes with it.
    Q_INVOKABLE void refillLocalities();

protected:
    // Builds the grid: `fixed` adds the window's own columns, then the dictionary's fields except
    // the ones named in `except`.
    void buildGrid(const std::function<void(zxSheet &)> &fixed, const QStringList &except);
    // Fills the grid from the records read; column `ordinal` (0: none) gets the row number.
    void fillRows(const PeopleRows &people, int ordinal);
    // Saves the rows to write: the changed ones and the ones that moved in the list. `unit` is the
    // unit the list shows (empty: the records keep theirs). False when the save stopped.
    bool saveRows(const QString &unit);
    // The message for a new row whose code is taken.
    virtual QString duplicateMessage(int row) const = 0;
    // What a failed save tells the user.
    virtual QString saveErrorOperation() const = 0;
    // The fields of new records the list fills when the row leaves them empty.
    virtual QVariantMap insertDefaults() { return {}; }
    // Reads the list again, asking nothing.
    virtual void load() = 0;
    // Reads the list again after asking about unsaved rows.
    void reload();
    // The commands both lists have: "refresh", "new", "del", "save", "sort", "excel", "xlsin",
    // "capphat", "thu".
    void runCommand(const QString &command, bool checked) override;
    // The unit the saved records get (empty: they keep theirs).
    virtual QString saveUnit() const = 0;
    // The refusal of "excel" on a list the user may not edit.
    virtual QString importRefusal() const = 0;
    // The tree and the holder a voucher opened from the list is made for.
    virtual TreeMode voucherTree() const = 0;
    virtual QString voucherHolder() const = 0;

    void addRow();
    void deleteRow();
    void sortByName();
    void importClipboard(const QString &refusal);
    // "Nhập từ Excel…": a spreadsheet file's rows through the clipboard import's mapping window.
    void importSheet(const QString &refusal);
    void openVoucher(bool allocation, TreeMode tree, const QString &holder);
    void onDropDown(int row, int col);

    bool hasCurrentRow() const;
    // The columns filled from the records: from the second on.
    static constexpr int FirstDataColumn = 2;

private:
    QString cellValueText(const QVariant &value, const QString &tag, const QString &key);
    // The fields of row `r` as they are stored.
    QVariantMap fieldsOf(int r, bool isNew) const;
    void offerToReload(const QList<int> &rows);

    PeopleKind m_kind;
    zxTxCombo *m_list = nullptr;
    zxTxCombo *m_localities = nullptr;
    zxLich *m_date = nullptr;
    // Record id -> the row version and the position (stt) read with it.
    QHash<qint64, qint64> m_versions;
    QHash<qint64, int> m_positions;
    // Names of the codes the rows show, read once per load.
    QHash<QString, QString> m_names;
    QHash<QString, QString> m_majors;
};

} // namespace qlts
