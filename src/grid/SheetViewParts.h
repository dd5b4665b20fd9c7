#pragma once

// The parts of the grid's table view: its item model, its delegate and its header. Only zxSheet and
// its parts include this; windows reach the grid through zxSheet.h.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace qlts {

class zxSheet;

constexpr int OutlineBox = 14; // room for the expand box in front of a parent row's first cell

// Room a header section keeps beside its caption.
constexpr int CaptionMargin = 8;

// Set on a cell editor while the message about the text it holds is shown.
constexpr char RefusingText[] = "qlts_refusingText";

// The item model: the shown rows of the sheet.
class SheetItemModel : public QAbstractTableModel {
public:
    explicit SheetItemModel(zxSheet *sheet);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void resetAll();
    void cellChanged(int row, int col);
    void headerChanged();

private:
    zxSheet *m_sheet;
};

// The delegate: check boxes, outline, editors.
class SheetDelegate : public QStyledItemDelegate {
public:
    explicit SheetDelegate(zxSheet *sheet);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    static void paintOutlineBox(QPainter *painter, const QRect &cell, int indent, bool collapsed);

private:
    zxSheet *m_sheet;
};

// The header: fixed height, vertical captions.
class SheetHeader : public QHeaderView {
public:
    SheetHeader(zxSheet *sheet);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    zxSheet *m_sheet;
};

} // namespace qlts
