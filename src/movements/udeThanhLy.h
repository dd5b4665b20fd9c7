#pragma once

#include "shell/ListWindow.h"

#include <QPointer>
#include <functional>

namespace qlts {

// The disposal vouchers of the year chosen in the main window, as heads (voucher view) or as
// lines with their voucher (line view): start a voucher, open one, delete one.
class udeThanhLy : public ListWindow {
    Q_OBJECT
public:
    // Voucher view columns; the line view has the first four, then the voucher's line columns.
    enum Column { ColOrdinal = 1, ColNumber, ColDate, ColPerson, ColTotal, ColNote };
    static constexpr int LineViewFirstLineCol = 5;

    explicit udeThanhLy(QWidget *parent = nullptr);
    ~udeThanhLy() override;

    bool lineView() const { return m_lineView; }
    void showVouchers();
    void showLines();
    void load() { showVouchers(); }
    void reloadData() override { m_lineView ? showLines() : showVouchers(); }

    // How the voucher window is shown with its properties; the command center's single instance
    // by default.
    using VoucherOpener = std::function<QWidget *(const QVariantMap &properties)>;
    void setVoucherOpener(VoucherOpener opener) { m_openVoucher = std::move(opener); }

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    zxSheet &setupView(bool lines);
    void finishView(int sumCol);
    bool hasCurrentVoucher() const;
    void openVoucher(qint64 id);
    void deleteVoucherRow();

    bool m_lineView = false;
    VoucherOpener m_openVoucher;
    QPointer<QWidget> m_voucher;
};

} // namespace qlts
