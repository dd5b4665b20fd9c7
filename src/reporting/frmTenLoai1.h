#pragma once

#include "ReportWindow.h"

class QLabel;

namespace qlts {

class zxTxCombo;

// The report by category: one row per category of the catalogue, followed by the category's assets
// and their components, or by the voucher lines of its assets, each category with its sums, and a
// total row at the end.
class frmTenLoai1 : public ReportWindow {
    Q_OBJECT
public:
    explicit frmTenLoai1(QWidget *parent = nullptr);
    void load() override;

    // The category box: never shown; the category marked default in the catalogue is chosen in it,
    // and then every load reports that category alone.
    zxTxCombo *categoryBox() const { return m_category; }

protected:
    void fillLineHolder(int row, const ReportLine &line, int number) override;
    QString holderName(const ReportHead &head) override;
    QString personName(int kind, const QString &person) override;

private:
    bool nodeCanBeReported() const;
    Result<QList<CategoryRow>> categoriesToReport(Database &db) const;
    void addAssets(const QList<ReportAsset> &assets, const QHash<QString, QList<ReportAsset>> &components);
    void addLines(const QList<int> &lines);
    void sumLines(int target, const QList<int> &lines);
    void sumInto(int target, int from, int to, std::initializer_list<int> columns);
    void addTotal();

    QLabel *m_categoryLabel = nullptr;
    zxTxCombo *m_category = nullptr;
    QList<CategoryRow> m_categories;
};

} // namespace qlts
