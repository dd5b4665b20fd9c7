#pragma once

#include "ReportStore.h"
#include "shell/ListWindow.h"

#include <QHash>

#include <vector>

class QRadioButton;

namespace qlts {

class zxSText;

// What the summary report and the category report share: the four listings chosen by option
// buttons over the grid, the code and name boxes, the sixteen columns (the first one the window's
// own), a layout word per listing (so each listing keeps its own column layout and report options),
// the commands "doc" and "ls", and the rules that fill an asset row or a voucher-line row.
// Read-only: nothing typed in the grid is stored.
class ReportWindow : public ListWindow {
    Q_OBJECT
public:
    enum Column {
        ColFirst = 1,
        ColHolder, // MaDV
        ColPerson, // MaCN
        ColCode, // MaVT
        ColSerial,
        ColName,
        ColMeasure, // DVT
        ColQuantity,
        ColPrice,
        ColAmount, // TT
        ColRate,
        ColBought,
        ColInUse,
        ColPercentLeft,
        ColValueLeft,
        ColNote,
    };

    ReportMode mode() const { return m_mode; }
    // The listings of assets (all, in store) rather than of voucher lines.
    bool isAssetListing() const { return m_mode == ReportMode::AllAssets || m_mode == ReportMode::InStore; }
    // Chooses a listing as a click on its option does: the list is read again.
    void chooseMode(ReportMode mode);
    zxSText *codeBox() const { return m_code; }
    zxSText *nameBox() const { return m_name; }
    QRadioButton *optionButton(ReportMode mode) const;

    virtual void load() = 0;
    void reloadData() override { load(); }

protected:
    struct FirstColumn {
        const char *key;
        const char *caption;
        int align;
        int width;
    };
    ReportWindow(const QString &menuKey, const QString &name, const QString &caption, FirstColumn first,
                 QString layoutPrefix, QWidget *parent = nullptr);
    ~ReportWindow() override;

    void runCommand(const QString &command, bool checked) override;

    // Empties the rows and gives the grid the layout word of the chosen listing.
    void startListing();
    // What a clerk is told when the chosen node is not one of the store tree's.
    static void askForStoreNode();
    // The main database, with the criteria names and the depreciation setting the listing's rows
    // need read from it; null (with the error shown) when they cannot be read.
    Database *readLookups();

    int addRowAt(int level, const QString &key, qint64 data, bool flag = true, int back = -1, int fore = -1,
                 const std::optional<QFont> &font = std::nullopt);
    // Columns 2 to 13 of an asset or component row, with `quantity` in "Số lượng".
    void fillAssetColumns(int row, const ReportAsset &asset, double quantity);
    // Column 14 and 15: what is left of the asset today.
    void fillRemaining(int row, const ReportAsset &asset);
    // Columns 3 to 16 of a voucher-line row but the holder and person (and the unit of measure,
    // which stays empty on a line), on a row just added.
    void fillLineColumns(int row, const ReportLine &line, const ReportAsset &asset);
    // Voucher-line rows. The window keeps the listing's lines, and a line row's cells are made
    // when the grid first shows or reads the row: the whole store has hundreds of thousands of
    // lines. keepLines comes after startListing and before the first addLineRow.
    void keepLines(ReportLines lines);
    const ReportLines &keptLines() const { return m_lines; }
    // A pending row for line `line` of the kept lines; `number` is the row's number in its group.
    int addLineRow(int level, int line, int number = 0);
    // The first, holder and person columns of a line row, which each report fills its own way.
    virtual void fillLineHolder(int row, const ReportLine &line, int number) = 0;
    // The texts of those holder and person columns, through cachedName (an empty person: the
    // holder's kind names none). keepLines asks for every holder and person of the lines at once,
    // so that showing a row never waits for the database.
    virtual QString holderName(const ReportHead &head) = 0;
    virtual QString personName(int kind, const QString &person) = 0;
    // Name lookups of the holders and persons of voucher lines, each read once per listing.
    QString cachedName(int kind, const QString &code, bool person);

    // Blue italics of a component row; the alignment of a caption written across several cells.
    static constexpr int ComponentFore = 16711680;
    static constexpr int CaptionAlign = 262176;

    // Made once per window: a caption row is added for every asset of a long listing.
    const std::optional<QFont> &boldFont() const { return m_bold; }
    const std::optional<QFont> &italicFont() const { return m_italic; }
    static int schemeBack();
    QString criteriaName(const QString &code) const { return m_criteria.value(code); }

private:
    void buildFilterBar();
    void setupGrid(const QString &layoutWord);
    QString layoutWordOf(ReportMode mode) const;

    FirstColumn m_first;
    QString m_layoutPrefix;
    ReportMode m_mode = ReportMode::AllAssets;
    QRadioButton *m_options[4] = {};
    zxSText *m_code = nullptr;
    zxSText *m_name = nullptr;
    QHash<QString, QString> m_criteria;
    // By holder kind and whether a person is named, then by code.
    QHash<int, QHash<QString, QString>> m_names;
    QString m_khauhao;
    QDate m_today;
    // The texts of an asset's own fields on its voucher lines, made once per asset and listing.
    struct LineAssetTexts {
        QString price, rate, bought, inUse;
        bool made = false;
    };
    std::vector<LineAssetTexts> m_lineAssetTexts;
    ReportLines m_lines;
    static QFont reportFont(bool bold);
    const std::optional<QFont> m_bold = reportFont(true);
    const std::optional<QFont> m_italic = reportFont(false);
    struct LineRow {
        int line;
        int number;
    };
    std::vector<LineRow> m_lineRows; // by the grid's source number
};

} // namespace qlts
