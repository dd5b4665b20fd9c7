#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace qlts {

class zxSheet;

// "Lịch sử tài sản": everything that happened to one asset — the voucher lines that allocated it
// or took it back, its repairs and its disposal — in three read-only grids under a header.
class frmLichSu : public QDialog {
    Q_OBJECT
public:
    explicit frmLichSu(QWidget *parent = nullptr);

    // Shows this asset: the header and the three grids, read again each time.
    void vatTu(const QString &code);
    QString assetCode() const { return m_code; }

    // The open history window (one for the whole program, owned by the main window), created when
    // there is none, showing `code`.
    static frmLichSu *showFor(const QString &code);
    static frmLichSu *openWindow();

    QLabel *heading() const { return m_heading; }
    QLabel *codeLabel() const { return m_codeLabel; }
    QLabel *serialLabel() const { return m_serial; }
    QLabel *purchaseLabel() const { return m_purchase; }
    QLabel *supplierLabel() const { return m_supplier; }
    zxSheet *usageGrid() const { return m_usage; }
    zxSheet *repairGrid() const { return m_repairs; }
    zxSheet *disposalGrid() const { return m_disposal; }

private:
    void setupGrids();
    void fillUsage();
    void fillRepairs();
    void fillDisposal();

    QString m_code;
    QLabel *m_heading;
    QLabel *m_codeLabel;
    QLabel *m_serial;
    QLabel *m_purchase;
    QLabel *m_supplier;
    zxSheet *m_usage;
    zxSheet *m_repairs;
    zxSheet *m_disposal;
};

} // namespace qlts
