#pragma once

#include "ReportWindow.h"

namespace qlts {

// The summary report of the store: the store tree's branches as an outline, and under each branch
// the assets it owns (with value and remaining value) or the voucher lines of its assets. Read from
// the store tree's current node when the user loads.
class frmBaoCao : public ReportWindow {
    Q_OBJECT
public:
    explicit frmBaoCao(QWidget *parent = nullptr);
    void load() override;

protected:
    void fillLineHolder(int row, const ReportLine &line, int number) override;
    QString holderName(const ReportHead &head) override;
    QString personName(int kind, const QString &person) override;

private:
    struct Listing;
    void addTopBranch(const Listing &data, const BranchRow &branch, int number);
    void addSubBranches(const Listing &data, qint64 parent, int level);
    void addAssets(const Listing &data, const QString &branch, int level);
    void addLines(const QList<int> &lines, int level);
    void addAssetGroups(const Listing &data, const QString &branch, int level);
};

} // namespace qlts
