#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qlts {

class zxLich;

// "Tính khấu hao": the depreciation calculator for one asset. It derives the monthly and yearly
// rates from an end-of-life date and the value left at a chosen date, without storing anything.
class kybTinhKhauHao : public QDialog {
    Q_OBJECT
public:
    explicit kybTinhKhauHao(QWidget *parent = nullptr);

    // Shows the asset with this code.
    void vatTu(const QString &code);
    // "Tính khấu hao": the rates to the end-of-life date box.
    void tinhKhauHao();
    // "Tính còn lại": the value left at the calculation date box, with the monthly box's rate.
    void tinhCon();

    QLabel *heading() const { return m_heading; }
    QLabel *codeLabel() const { return m_code; }
    QLabel *supplierLabel() const { return m_supplier; }
    QLabel *serialLabel() const { return m_serial; }
    QLabel *startCaption() const { return m_startCaption; }
    QLabel *startLabel() const { return m_start; }
    QLineEdit *monthlyBox() const { return m_monthly; }
    QLabel *monthlyAmount() const { return m_monthlyAmount; }
    QLineEdit *yearlyBox() const { return m_yearly; }
    QLabel *yearlyAmount() const { return m_yearlyAmount; }
    zxLich *endOfLifeBox() const { return m_endOfLife; }
    QLabel *costLabel() const { return m_cost; }
    zxLich *calculationDateBox() const { return m_calcDate; }
    QLabel *remainingLabel() const { return m_remaining; }

private:
    static QString percentText(double value);
    static QString amountText(double amount);

    QString m_assetCode;
    bool m_found = false;
    double m_costValue = 0;
    QDate m_startDate;

    QLabel *m_heading;
    QLabel *m_code;
    QLabel *m_supplier;
    QLabel *m_serial;
    QLabel *m_startCaption;
    QLabel *m_start;
    QLineEdit *m_monthly;
    QLabel *m_monthlyAmount;
    QLineEdit *m_yearly;
    QLabel *m_yearlyAmount;
    zxLich *m_endOfLife;
    QLabel *m_cost;
    zxLich *m_calcDate;
    QLabel *m_remaining;
};

} // namespace qlts
