#pragma once

#include "UsageStore.h"
#include "platform/TreeMode.h"
#include "shell/ListWindow.h"

class QRadioButton;

namespace qlts {

class UnitPaths;
class zxSText;

// "Tình hình sử dụng tài sản ở các đơn vị": holder by holder (training units, rooms, classes), the
// voucher lines of what each uses now, was allocated or gave back, as an outline of one group row
// per holder over its lines. Narrowed to an asset code, to asset names holding a text, or to the
// holder chosen in the navigation tree.
class frmSuDung : public ListWindow {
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
        ColNote
    };
    static constexpr int GroupLevel = 0;
    static constexpr int LineLevel = 16;

    // Each load narrows the list to the holder chosen in the navigation tree at that moment.
    explicit frmSuDung(QWidget *parent = nullptr);

    void load();
    void reloadData() override { load(); }

    zxSText *codeBox() const { return m_code; }
    zxSText *nameBox() const { return m_name; }
    QRadioButton *inUseOption() const { return m_inUse; }
    QRadioButton *allocatedOption() const { return m_allocated; }
    QRadioButton *recalledOption() const { return m_recalled; }
    // The grid row that is the group row of `holder`; 0 when none.
    int groupRowOf(const QString &holder) const;

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    void buildFilterBar();
    UsageFilter filter() const;
    static QString holderCaption(const UsageHolder &holder, const UnitPaths &paths);
    int addGroupRow(const UsageHolder &holder, const UnitPaths &paths);
    void addTotals();
    bool hasCurrentLine() const;
    void openHistory();
    void openRepair();

    zxSText *m_code = nullptr;
    zxSText *m_name = nullptr;
    QRadioButton *m_inUse = nullptr;
    QRadioButton *m_allocated = nullptr;
    QRadioButton *m_recalled = nullptr;
};

} // namespace qlts
