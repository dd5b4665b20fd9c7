#pragma once

#include "VoucherStore.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

class QLineEdit;
class QTableView;

namespace qlts {

// The assets a picker offers and the rows it shows of them: a row shows when its code or its name
// holds what the clerk typed, case and Vietnamese marks aside, as the register's search compares.
// A model over the list (no widget per row): a large store lists and filters at once.
class PickerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColCode, ColName, ColQuantity, ColUnit, ColumnCount };

    PickerModel(bool checkable, QObject *parent = nullptr);

    void setItems(QList<PickerItem> items);
    void setQuantityCaption(const QString &caption);
    void setFilter(const QString &typed);
    // The item a shown row stands for.
    const PickerItem &item(int row) const { return m_items.at(m_shown.at(row)); }
    // The shown row whose code is `code` (case aside); -1 when none.
    int rowOfCode(const QString &code) const;

    // Ticks (a check-list): they stay on an item while the filter hides it.
    void toggle(int row);
    QStringList checkedCodes() const; // in list order
    void clearChecks();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool m_checkable;
    QString m_quantityCaption;
    QList<PickerItem> m_items;
    QStringList m_folded; // per item: code and name as the filter compares them
    std::vector<bool> m_checked; // per item
    QList<int> m_shown; // item indexes of the rows
};

// An asset picker: the typed filter over a small grid with headed columns (code, name, the quantity
// that limits a line, unit). The keys stay with the clerk's typing: letters filter, Up/Down (and
// the page keys) move the highlighted row, Enter picks it, Escape drops the typing and the choice.
// In the grid itself Space picks too, or ticks a row of a check-list; letters go back to the filter.
// A check-list picks the ticked rows (the highlighted one when none is ticked).
class AssetPicker : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Single, Check };

    AssetPicker(Mode mode, const QString &quantityCaption, QWidget *parent = nullptr);

    void setItems(QList<PickerItem> items);
    void setQuantityCaption(const QString &caption);
    // Drops the typing, the highlighted row and the ticks.
    void reset();
    // Empties the list.
    void clear();

    // The highlighted row's code; with none, what the clerk typed: an asset the list does not
    // show (one fully recalled) can still be named by its code.
    QString pickedCode() const;
    QStringList checkedCodes() const { return m_model->checkedCodes(); }
    void clearChecks() { m_model->clearChecks(); }

    QLineEdit *filterBox() const { return m_filter; }
    QTableView *view() const { return m_view; }
    PickerModel *model() const { return m_model; }

signals:
    // Enter, Space in the grid or a double click: the caller takes pickedCode() or checkedCodes().
    void picked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFilter(const QString &typed);
    void highlight(int row);
    int highlighted() const;
    void moveBy(int rows);
    void pick();
    bool filterKey(int key);
    bool viewKey(QKeyEvent *event);

    Mode m_mode;
    PickerModel *m_model = nullptr;
    QLineEdit *m_filter = nullptr;
    QTableView *m_view = nullptr;
};

} // namespace qlts
