#pragma once

#include "HoldingStore.h"
#include "frmbaoHanh.h"
#include "shell/ListWindow.h"

#include <QPointer>

class QLabel;
class QRadioButton;

namespace qlts {

class zxSText;
class zxTxCombo;

// "Tài sản được cấp": the voucher lines of one holder (a unit of the staff or training tree, a
// room or a class) — what it uses now, everything allocated to it, or what was taken back — with
// the stock check by scanning asset codes, and the vouchers, labels, history and repairs of its
// assets.
class frmThietBi : public ListWindow {
    Q_OBJECT
public:
    enum Column {
        ColOrdinal = 1,
        ColVoucher,
        ColDate,
        ColPerson,
        ColCode,
        ColName,
        ColUnit,
        ColSerial,
        ColOrigin,
        ColQuantity,
        ColRemainingPercent,
        ColRemainingValue,
        ColCondition,
        ColPurpose,
        ColNote,
        ColCounted
    };

    explicit frmThietBi(QWidget *parent = nullptr);

    // The holder's code (a unit or room id, or a class code). Keeps the current tree and node name
    // and fills the person filter.
    QString vmaLop() const { return m_holder; }
    void setVmaLop(const QString &code);

    void load();
    void reloadData() override { load(); }
    bool hasUnsavedChanges() const override;

    QRadioButton *inUseOption() const { return m_inUse; }
    QRadioButton *allocatedOption() const { return m_allocated; }
    QRadioButton *recalledOption() const { return m_recalled; }
    zxTxCombo *personFilter() const { return m_personFilter; }
    zxSText *scanBox() const { return m_scan; }
    zxTxCombo *personEditor() const { return m_personEditor; }
    // The repair dialog "bh" opened last (null when it is closed).
    frmbaoHanh *repairDialog() const { return m_dialog; }

    // Enter in the scan box: counts one more of the scanned asset on its first shown line.
    void scan();

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    void setupGrid();
    void buildOptionBar();
    void fillPersonFilter();
    HoldingFilter filter() const;
    void reload();
    int lastDataRow() const;
    bool hasCurrentRow() const;
    void addTotals();

    void storeCounts();
    void newVoucher(bool allocation);
    void queueLabels();
    void openRepair();
    void openHistory();

    void onBeforeEdit(int row, int col, bool &cancel);
    void onDropDown(int row, int col);

    QString m_holder;
    QString m_nodeName;
    TreeMode m_tree = TreeMode::None;
    QHash<qint64, qint64> m_versions; // line id -> the line's row version as read

    QRadioButton *m_inUse = nullptr;
    QRadioButton *m_allocated = nullptr;
    QRadioButton *m_recalled = nullptr;
    zxSText *m_scan = nullptr;
    zxTxCombo *m_personFilter = nullptr;
    zxTxCombo *m_personEditor = nullptr;
    QPointer<frmbaoHanh> m_dialog;
};

} // namespace qlts
