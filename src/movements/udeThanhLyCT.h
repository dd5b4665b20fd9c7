#pragma once

#include "DisposalStore.h"
#include "shell/WindowRegistry.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidgetItem;

namespace qlts {

class AssetPicker;
class zxLich;
class zxSheet;
class zxSText;
class zxTreeView;
class zxTxCombo;

// The disposal voucher "Thanh lý tài sản": the head (number, date, person responsible), the store
// tree and the check-list of a branch's assets, the lines with their total, and the buttons
// "Mới", "Xóa", "Lưu", "In", "Đóng". It floats over the main window; asked for another voucher
// while it holds unsaved lines it asks first.
class udeThanhLyCT : public QWidget, public PropertyTarget {
    Q_OBJECT
public:
    enum Column {
        ColOrdinal = 1,
        ColCode,
        ColName,
        ColUnit,
        ColCondition,
        ColQuantity,
        ColPrice,
        ColAmount,
        ColReason
    };

    explicit udeThanhLyCT(QWidget *parent = nullptr);
    ~udeThanhLyCT() override;

    // The voucher to open; 0 or less starts a new one.
    void setDocPhieu(qint64 id);
    qint64 voucherId() const { return m_voucherId; }
    // DocPhieu, as a command hands it over; with unsaved lines the user is asked first.
    bool takeProperties(const QVariantMap &properties) override;
    void applyProperties(const QVariantMap &properties);
    bool hasUnsavedLines() const { return m_dirty; }

    // The buttons' work. "Mới" asks first about unsaved lines (startNewVoucher); newVoucher
    // clears the window without asking, keeping the person responsible and the total.
    void startNewVoucher();
    void newVoucher();
    void chooseBranch(QTreeWidgetItem *node);
    void addLines();
    void deleteLine();
    bool save();
    void print();
    // The heading the printed voucher carries: number, date and the person responsible.
    QString printHeading() const;

    zxSText *numberBox() const { return m_number; }
    zxSText *seriesBox() const { return m_series; }
    zxLich *dateBox() const { return m_date; }
    QLineEdit *personBox() const { return m_person; }
    QLineEdit *branchBox() const { return m_branch; }
    QToolButton *branchButton() const { return m_branchButton; }
    zxTreeView *storeTree() const { return m_tree; }
    AssetPicker *checkList() const { return m_checkList; }
    QPushButton *addButton() const { return m_add; }
    zxSheet *grid() const { return m_grid; }
    zxSText *noteBox() const { return m_note; }
    QLineEdit *totalBox() const { return m_total; }
    QPushButton *button(const QString &caption) const;

signals:
    // The print preview the "In" button made, for the main window to show.
    void previewReady(QWidget *preview);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHead();
    void buildGrid();
    void buildButtons();
    void buildStoreTree();
    void showStoreTree();
    void fillCheckList(qint64 branch);
    bool refuseLine(const QString &code);
    void appendLine(const QString &code);
    void onAfterEdit(int row, int col);
    void onDropDown(int row, int col);
    void showTotal();
    void openVoucher(qint64 id);
    void showVoucher(const Disposal &d);
    Disposal disposalFromWindow() const;
    bool settle();

    qint64 m_voucherId = 0;
    qint64 m_version = 0; // the head's row version as opened
    bool m_dirty = false;

    QLabel *m_heading = nullptr;
    zxSText *m_number = nullptr;
    zxSText *m_series = nullptr;
    zxLich *m_date = nullptr;
    QLineEdit *m_person = nullptr;
    QLineEdit *m_branch = nullptr;
    QToolButton *m_branchButton = nullptr;
    zxTreeView *m_tree = nullptr;
    AssetPicker *m_checkList = nullptr;
    QPushButton *m_add = nullptr;
    zxSheet *m_grid = nullptr;
    zxTxCombo *m_conditions = nullptr;
    zxSText *m_note = nullptr;
    QLineEdit *m_total = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace qlts
