#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qlts {

class zxLich;
class zxSText;
class zxTxCombo;

// "Bảo trì - sửa chữa tài sản": one asset with its holder, and one repair record of it to write
// or edit. A new record is tied to the allocation voucher the unit is held under (0: repaired in
// the store).
class frmbaoHanh : public QDialog {
    Q_OBJECT
public:
    explicit frmbaoHanh(QWidget *parent = nullptr);

    // Shows the asset, its holder (by the voucher's holder kind, udeCapPhat.Loai) and the condition
    // the holder received it in, and, when `repairId` is above 0, that record in the repair block.
    void vatTu(const QString &asset, const QString &holder, const QString &person, const QString &condition,
               int holderKind, qint64 voucherId, qint64 repairId);
    // "Lưu": writes the repair block; the first save stores a new record, later ones update it.
    void save();

    qint64 repairId() const { return m_repairId; }
    qint64 voucherId() const { return m_voucherId; }
    QString assetCode() const { return m_asset; }

    QLabel *heading() const { return m_heading; }
    QLabel *holderLabel() const { return m_holder; }
    QLabel *personLabel() const { return m_person; }
    QLabel *receivedConditionLabel() const { return m_received; }
    zxLich *dateBox() const { return m_date; }
    QLineEdit *repairerBox() const { return m_repairer; }
    zxTxCombo *conditionBeforeList() const { return m_before; }
    zxTxCombo *conditionAfterList() const { return m_after; }
    zxSText *amountBox() const { return m_amount; }
    QLineEdit *reasonBox() const { return m_reason; }
    QLineEdit *noteBox() const { return m_note; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }

private:
    void logButton(const QPushButton *button);
    void selectCondition(zxTxCombo &list, const QString &code);
    static QString conditionOf(const zxTxCombo &list);

    QString m_asset;
    QString m_personCode;
    qint64 m_voucherId = 0;
    qint64 m_repairId = 0;

    QLabel *m_heading;
    QLabel *m_code;
    QLabel *m_purchased;
    QLabel *m_serial;
    QLabel *m_supplier;
    QLabel *m_holder;
    QLabel *m_person;
    QLabel *m_received;
    zxLich *m_date;
    QLineEdit *m_repairer;
    zxTxCombo *m_before;
    zxTxCombo *m_after;
    zxSText *m_amount;
    QLineEdit *m_reason;
    QLineEdit *m_note;
    QPushButton *m_save;
    QPushButton *m_close;
};

} // namespace qlts
