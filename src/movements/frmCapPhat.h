#pragma once

#include "VoucherStore.h"
#include "platform/TreeMode.h"
#include "shell/WindowRegistry.h"

#include <QHash>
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

// The allocation or recall voucher "Cấp phát vật tư - thiết bị": the head, the category tree and
// the asset picker, the lines and the buttons "Mới", "Xóa", "Lưu", "In", "Đóng". It floats over the
// main window; asked for again while open (another kind, another holder) it takes the new
// properties, asking first when it holds unsaved lines.
class frmCapPhat : public QWidget, public PropertyTarget {
    Q_OBJECT
public:
    enum Column {
        ColOrdinal = 1,
        ColCode,
        ColName,
        ColUnit,
        ColQuantity,
        ColPercent,
        ColValue,
        ColCondition,
        ColPurpose,
        ColNote
    };

    explicit frmCapPhat(QWidget *parent = nullptr);
    ~frmCapPhat() override;

    // The voucher kind: true allocation, false recall. Sets the heading, the numbering keys and
    // the rights of "sys_cap" or "sys_th" on the buttons and the grid.
    bool loaiCapPhat() const { return m_allocation; }
    void setLoaiCapPhat(bool allocation);
    // The tree the holder comes from ("canbo", "daotao", "phong", "nienche", "tinchi").
    TreeMode vsTreeMode() const { return m_treeMode; }
    void setVsTreeMode(TreeMode mode) { m_treeMode = mode; }
    // The receiving (or returning) unit, room or class; the person of it.
    void setCapChoDV(const QString &unit);
    void capChoCN(const QString &unit, const QString &person);
    // The voucher to open; 0 or less starts a new one.
    void setDocPhieu(qint64 id);
    qint64 voucherId() const { return m_voucherId; }

    // The properties a command hands over: LoaiCapPhat, VsTreeMode, CapChoDV or CapChoCN (a list
    // of unit and person), DocPhieu. With unsaved lines the user is asked first; false when the
    // window kept what it shows.
    bool takeProperties(const QVariantMap &properties) override;
    // Sets the properties as a new window gets them.
    void applyProperties(const QVariantMap &properties);

    // Lines added or changed since the voucher was read or saved.
    bool hasUnsavedLines() const { return m_dirty; }

    // The buttons' work. "Mới" asks first about unsaved lines (startNewVoucher); newVoucher clears
    // the window without asking.
    void startNewVoucher();
    void newVoucher();
    void addLine();
    void deleteLine();
    bool save();
    void print();
    // The heading the printed voucher carries: number, date, person and unit.
    QString printHeading() const;

    // The parts a clerk works with.
    QLabel *heading() const { return m_heading; }
    zxSText *numberBox() const { return m_number; }
    zxSText *seriesBox() const { return m_series; }
    zxLich *dateBox() const { return m_date; }
    QLineEdit *unitBox() const { return m_unit; }
    QLineEdit *personBox() const { return m_person; }
    QLabel *personLabel() const { return m_personLabel; }
    QLineEdit *groupBox() const { return m_group; }
    QToolButton *groupButton() const { return m_groupButton; }
    zxTreeView *categoryTree() const { return m_tree; }
    AssetPicker *picker() const { return m_picker; }
    QPushButton *addButton() const { return m_add; }
    zxSheet *grid() const { return m_grid; }
    zxSText *noteBox() const { return m_note; }
    QPushButton *button(const QString &caption) const;
    QString unitCode() const { return m_unitCode; }
    QString personCode() const { return m_personCode; }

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
    void buildCategoryTree();
    void showCategoryTree();
    void chooseCategory(QTreeWidgetItem *node);
    void fillAllocationPicker(const QString &category);
    void fillRecallPicker();
    void afterHolderChange();
    bool refuseLine(const QString &code);
    bool appendLine(const QString &code);
    void onAfterEdit(int row, int col);
    void onDropDown(int row, int col);
    void openVoucher(qint64 id);
    void showVoucher(const Voucher &v);
    Voucher voucherFromWindow() const;
    void showHolderTexts();
    bool settle();

    bool m_allocation = true;
    TreeMode m_treeMode = TreeMode::None;
    QString m_unitCode;
    QString m_personCode;
    QString m_categoryCode;
    qint64 m_voucherId = 0;
    qint64 m_version = 0; // the head's row version as opened
    bool m_dirty = false;
    int m_rights = 0;
    // What the stored voucher holds of each asset: available again to its own lines.
    QHash<QString, double> m_stored;

    QLabel *m_heading = nullptr;
    zxSText *m_number = nullptr;
    zxSText *m_series = nullptr;
    zxLich *m_date = nullptr;
    QLineEdit *m_unit = nullptr;
    QLineEdit *m_person = nullptr;
    QLabel *m_personLabel = nullptr;
    QLineEdit *m_group = nullptr;
    QToolButton *m_groupButton = nullptr;
    zxTreeView *m_tree = nullptr;
    AssetPicker *m_picker = nullptr;
    QPushButton *m_add = nullptr;
    zxSheet *m_grid = nullptr;
    zxTxCombo *m_conditions = nullptr;
    zxSText *m_note = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace qlts
