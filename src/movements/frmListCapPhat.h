#pragma once

#include "shell/ListWindow.h"

#include <QPointer>
#include <functional>

namespace qlts {

// The list of the allocation vouchers or of the recall vouchers (heads only) of the year chosen
// in the main window: open one, start a recall voucher, delete one.
class frmListCapPhat : public ListWindow {
    Q_OBJECT
public:
    enum Column { ColOrdinal = 1, ColNumber, ColDate, ColHolder, ColPerson, ColNote };

    // The kind is fixed for the window's life: it decides the rights ("sys_cap" or "sys_th").
    explicit frmListCapPhat(bool allocation, QWidget *parent = nullptr);
    ~frmListCapPhat() override;

    bool loaiCapPhat() const { return m_allocation; }
    void load();
    void reloadData() override { load(); }

    // How the voucher window is shown with its properties; the command center's single
    // instance by default.
    using VoucherOpener = std::function<QWidget *(const QVariantMap &properties)>;
    void setVoucherOpener(VoucherOpener opener) { m_openVoucher = std::move(opener); }
    QWidget *voucherWindow() const { return m_voucher; }

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    bool hasCurrentRow() const;
    void openVoucher(qint64 id);
    void startRecall();
    void deleteVoucherRow();

    bool m_allocation;
    VoucherOpener m_openVoucher;
    QPointer<QWidget> m_voucher;
};

} // namespace qlts
