#pragma once

#include "ClipImport.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qlts {

class zxSheet;
class zxSText;
class zxTxCombo;

// "Dữ liệu từ bộ nhớ tạm" (or "Dữ liệu từ tệp <name>"): rows copied from a spreadsheet or read from
// a file, shown as a grid the user tidies and maps column by column onto a list grid (the
// destination), then writes into that grid from its current row on, or hands to the list when it
// takes imports itself (ImportTarget). Nothing reaches the database here: the list saves its grid
// as usual.
//
// Row 1 is the mapping row: each of its cells names the destination column its import column goes
// to (the cell's tag holds that column's key). The rows below come from a table of strings
// (loadTable), so that another source, a spreadsheet file, can fill the same window.
class tmClipImport : public QWidget {
    Q_OBJECT
public:
    explicit tmClipImport(QWidget *parent = nullptr);

    // The list grid the rows go to; fills the destination list from its columns.
    zxSheet *destinSheet() const { return m_destination; }
    void setDestinSheet(zxSheet *grid);

    // Reads the clipboard's text into the grid ("Không có dữ liệu trong Clipboard " when empty).
    void readClipboard();
    // Shows `text` as the clipboard would give it.
    void loadText(const QString &text);
    // Shows a table: one column per field of its first row, the mapping row, then one row per
    // table row (fields beyond the first row's count are dropped). A first row whose texts name the
    // destination's columns is taken as the header while the header tick is on: it maps them.
    void loadTable(const QList<QStringList> &rows);
    // Where the rows come from, for the caption: a file's name; empty for the clipboard.
    void setSourceFile(const QString &fileName);
    QCheckBox *headerTick() const { return m_headerTick; }

    // The buttons: "import", "remove", "clear", "replace", "convert", "close".
    void doButton(const QString &word);
    // Maps import column `col` to the destination column `key`, as choosing it in the list does.
    void mapColumn(int col, const QString &key);

    zxSheet *grid() const { return m_grid; }
    zxSText *findBox() const { return m_find; }
    zxSText *replaceBox() const { return m_replace; }
    zxTxCombo *destinationList() const { return m_list; }
    QPushButton *button(const QString &word) const { return m_buttons.value(word); }

private:
    void addButton(const QString &word, const QString &caption, const QString &tooltip);
    void importIntoDestination();
    void removeRow();
    void clearAll();
    void replaceInColumn();
    void convertColumn();
    void showDestinationList(int row, int col);
    // The table again, with or without its first row as the header.
    void showTable();
    // Wide enough for every column, as the screen allows.
    void fitToColumns();

    zxSheet *m_grid = nullptr;
    zxTxCombo *m_list = nullptr;
    zxSText *m_find = nullptr;
    zxSText *m_replace = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QString> m_captions;
    QPointer<zxSheet> m_destination;
    QCheckBox *m_headerTick = nullptr;
    bool m_headerChosen = false; // the clerk set the tick since the rows came
    QList<QStringList> m_table;
};

} // namespace qlts
