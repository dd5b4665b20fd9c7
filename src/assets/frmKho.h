#pragma once

#include "AssetStore.h"
#include "grid/ClipImport.h"
#include "kybTinhKhauHao.h"
#include "shell/ListWindow.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace qlts {

class zxTxCombo;
class zxLich;
class zxSText;

// The asset register "Danh sách kho": the assets of one store branch or one category of the store
// tree, edited in the grid. A second instance opened on one asset (mavtChiTiet) lists and edits
// that asset's components.
class frmKho : public ListWindow, public ImportTarget {
    Q_OBJECT
public:
    // Grid columns, numbered as the grid numbers them.
    enum Column {
        ColOrdinal = 1,
        ColCode,
        ColName,
        ColUnit,
        ColSerial,
        ColCategory,
        ColQuantity,
        ColCost,
        ColAmount,
        ColYear,
        ColSpec,
        ColOrigin,
        ColPurchased,
        ColInUse,
        ColRate,
        ColEndOfLife,
        ColSupplier,
        ColWarranty,
        ColNote,
        ColWearClass,
        ColYearsUsed,
        ColSpecial,
        ColBroken
    };

    explicit frmKho(QWidget *parent = nullptr);
    ~frmKho() override;

    // Store branch id as text, a category code beginning "LO", "LO" for the uncategorised
    // assets, or empty.
    QString vmaDV() const { return m_vmaDV; }
    void setVmaDV(const QString &code) { m_vmaDV = code; }
    QString tenVT() const { return m_tenVT; }
    void setTenVT(const QString &name) { m_tenVT = name; }
    // Non-empty: component mode on that asset; sets the caption, rebuilds the grid and reloads.
    QString mavtChiTiet() const { return m_parentCode; }
    void setMavtChiTiet(const QString &code);
    bool componentMode() const { return !m_parentCode.isEmpty(); }

    // The top-level store unit the window was opened under (its layout and name carry it).
    QString storeRootId() const { return m_storeRootId; }

    // Reads the list.
    void load();
    // "doc" and Enter in the search text: asks to save changed rows first, then reads the list.
    void reload();
    void reloadData() override { load(); }
    bool listsMovedRecords(Session::MoveKind kind) const override { return kind == Session::MoveKind::Assets; }

    // Imported rows (the import's mapping window hands them over): a row whose code the list shows
    // updates that asset, any other row becomes a new asset; nothing is written when a value is
    // refused or the user says No to the question naming how many assets change.
    bool takeImport(const QList<QStringList> &rows, const QList<ImportPair> &pairs, int firstRow) override;

    // A cell an imported row writes: its shown text and, in a list column, its code.
    struct ImportedCell {
        int col = 0;
        QString text;
        QString tag;
    };
    // An imported row: its number in the mapping window, its code and its cells.
    struct ImportedRow {
        int number = 0;
        QString code;
        QList<ImportedCell> cells;
    };

    // Which store branch new rows saved from a category view go to: the prompt by default;
    // returns the branch id, 0 to cancel the save.
    void setBranchChooser(std::function<int()> chooser) { m_chooseBranch = std::move(chooser); }

    // The search bar and the series panel.
    zxTxCombo *searchColumn() const { return m_searchColumn; }
    zxSText *searchText() const { return m_searchText; }
    // Started by typing in the search text; reads the list when it runs out.
    QTimer *searchTimer() const { return m_searchTimer; }
    QFrame *seriesPanel() const { return m_series; }
    zxSText *seriesPrefix() const { return m_prefix; }
    zxSText *seriesStart() const { return m_start; }
    zxSText *seriesSuffix() const { return m_suffix; }
    // "Phát sinh" and "Đóng" of the series panel.
    void runSeries();
    void closeSeries();

    // The windows the commands opened last (null when none is open).
    frmKho *componentsWindow() const { return m_components; }
    kybTinhKhauHao *calculator() const { return m_calculator; }

protected:
    void runCommand(const QString &command, bool checked) override;
    QString windowName() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int lastDataRow() const;
    bool hasCurrentRow() const;
    void setupGrid();
    void buildSearchBar();
    void buildSeriesPanel();
    AssetView view() const;
    // The fields of a changed row as they are stored; `problem` gets the message for a cell that
    // cannot be stored.
    AssetRecord recordOf(int row, QString &problem) const;
    void addTotalRow();
    void updateTotals();
    void updateAmount(int row);

    // Saving: where new rows go (nothing when the user picks no branch), the changed rows as records
    // (false, with the message shown, when one cannot be stored), and the saved rows on screen.
    void save();
    std::optional<QString> branchForNewRows(bool categoryView);
    bool changedRecords(bool categoryView, const QString &newBranch, QList<int> &rows, QList<AssetRecord> &records);
    void showSaved(const AssetSave &saved, const QList<int> &rows, const QList<AssetRecord> &records);
    // The store tree's "(count)" captions after a save or a removal changed them.
    void refreshTreeCounts();
    // The register columns the list reads, in grid order, then the row version.
    static QStringList readFields();
    // Fills grid row `r` from a row read with readFields and keeps its version.
    void fillRow(int r, const RowCursor &q, const QHash<QString, QString> &criteria);
    // Tells which rows another seat changed since they were read and, when the user wants it,
    // reads them again (dropping what was typed on them).
    void offerToReload(const QList<int> &rows);
    void reloadRows(const QList<int> &rows);
    void addRow();
    void deleteRow();
    void startMove();
    void cancelMove();
    // What a fill-down or a series writes into one cell.
    struct CellWrite {
        int row;
        QString text;
        qint64 data;
        QString tag;
    };
    // The rows a fill-down or a series writes: the selected data rows when several are selected,
    // else the rows from `from` to the last; never the code cell of a stored asset.
    QList<int> fillRows(int from, int col) const;
    // Writes the cells of column `col`, asking first when more than one stored asset changes.
    // False when the user said No.
    bool writeCells(int col, const QList<CellWrite> &writes);
    void fillDown();
    void computeRates();
    void openComponents();
    void openCalculator();
    void openHistory();
    void queueLabels();
    void importClipboard();
    // "Nhập từ Excel…": a spreadsheet file's rows through the clipboard import's mapping window.
    void importSheet();
    void openRepair();

    // "Dòng N: <<text>> ở cột <caption> " + problem.
    static QString cellMessage(int row, int col, const QString &text, const QString &problem);
    // Why `text` typed or imported into column `col` of row `row` cannot be stored; empty when it can.
    QString valueMessage(int row, int col, const QString &text) const;
    // "Dòng N: " + problem; empty when the problem is.
    static QString rowMessage(int row, const QString &problem);
    // Why the stored asset of row `row` may not own `quantity` (what is out of the store); empty
    // when it may.
    QString quantityOutProblem(int row, double quantity) const;
    QString refusalMessage(const AssetRefusal &refusal, int row) const;
    // After a save: the cells show what was stored (a date left empty is stored as today).
    void showStored(int row, const AssetRecord &record);

    // The imported rows that carry something, checked cell by cell; false (the refusal shown)
    // when one cell cannot be stored or a code is missing or twice there.
    bool readImport(const QList<QStringList> &rows, const QList<ImportPair> &pairs, int firstRow,
                    QList<ImportedRow> &imported) const;
    // Why the imported row cannot update the list's row `target` (0: a new asset); empty when it can.
    QString importProblem(const ImportedRow &row, int target) const;
    // Writes the row over the list's row `target`, or into a new row when `target` is 0.
    void writeImported(const ImportedRow &row, int target);

    void onBeforeEdit(int row, int col, bool &cancel);
    void onValidateText(int row, int col, const QString &text, QString &newText);
    void onAfterEdit(int row, int col);
    void onDropDown(int row, int col);

    QString m_vmaDV;
    QString m_tenVT;
    QString m_parentCode;
    QString m_storeRootId;
    std::function<int()> m_chooseBranch;

    zxTxCombo *m_searchColumn = nullptr;
    zxSText *m_searchText = nullptr;
    QTimer *m_searchTimer = nullptr;
    QFrame *m_series = nullptr;
    zxSText *m_prefix = nullptr;
    zxSText *m_start = nullptr;
    zxSText *m_suffix = nullptr;
    zxTxCombo *m_listEditor = nullptr;
    zxLich *m_dateEditor = nullptr;
    QPointer<frmKho> m_components;
    QPointer<kybTinhKhauHao> m_calculator;
    // Register id -> the row version read with it: a save writes a row only while it is unchanged.
    QHash<qint64, qint64> m_versions;
    // Register id -> the owned quantity read with it: a save that lowers it is checked against
    // what is out of the store.
    QHash<qint64, double> m_readQuantities;
    // The wear classes as their cells show them ("0503 - Máy vi tính, …"), by code.
    QMap<QString, QString> m_classTexts;
    bool readClassTexts(Database &db);
    // A new row with nothing typed into it (the quantity's 1 aside): the save passes over it.
    bool blankNewRow(int r) const;
    // Opened on the store tree: the window lists its branch whichever tree the user turns to later.
    bool m_openedOnStore = false;
};

} // namespace qlts
