#pragma once

#include "data/WearStore.h"
#include "shell/ListWindow.h"

class QLabel;
class QRadioButton;
class QSpinBox;

namespace qlts {

// "Hao mòn tài sản cố định": the wear ledger of a year by class (its sums and the total), the
// fixed assets past their useful life, and the register items below the fixed-asset test; with
// "Khóa sổ năm" (the edit right) and "Mở lại năm" (the delete right), and "Loại TSCĐ", which opens the
// class table (frmLoaiTSCD) with the rights of its own menu command. Read-only: nothing typed in
// the grid is stored. The grid's print and exports give the ledger as every list gives its rows.
class frmHaoMon : public ListWindow {
    Q_OBJECT
public:
    enum Column {
        ColOrdinal = 1,
        ColCode,
        ColName,
        ColClass,
        ColCost,
        ColRate,
        ColWear,
        ColAccumulated,
        ColRemaining,
        ColReason,
    };
    enum class Listing { Ledger, PastLife, Tools };

    explicit frmHaoMon(QWidget *parent = nullptr);

    void load();
    void reloadData() override { load(); }
    int year() const;
    void setYear(int year); // reads the list again
    void chooseListing(Listing listing); // reads the list again
    QSpinBox *yearBox() const { return m_year; }
    QRadioButton *optionButton(Listing listing) const;
    // "Năm 2026: đã khóa sổ ngày …" or "Năm 2026: chưa khóa sổ".
    QString yearState() const;

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    void buildFilterBar();
    void closeYear();
    void reopenYear();
    void openClassTable();
    Listing listing() const;
    void showRows(const QList<WearLedgerRow> &rows, bool ledger);

    QSpinBox *m_year = nullptr;
    QRadioButton *m_options[3] = {};
    QLabel *m_state = nullptr;
};

} // namespace qlts
