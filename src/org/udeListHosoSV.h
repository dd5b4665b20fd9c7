#pragma once

#include "PeopleList.h"

namespace qlts {

// "Danh sách sinh viên": the student records of a unit of the training tree (editable), or of a
// class of the year-based or credit-based training database (read only), by the tree that was
// current when the list was asked for.
class udeListHosoSV : public PeopleList {
    Q_OBJECT
public:
    explicit udeListHosoSV(QWidget *parent = nullptr);

    QString boPhan() const { return m_boPhan; }
    // Stores the unit id or class code with the current tree as the list's mode and reads the list.
    void setBoPhan(const QString &value);
    TreeMode mode() const { return m_mode; }

    void load() override;
    void reloadData() override { load(); }

protected:
    QString closeLogText(bool saved) const override;
    QString duplicateMessage(int row) const override;
    QString saveErrorOperation() const override { return QStringLiteral("SaveHoso"); }
    QVariantMap insertDefaults() override;
    QString saveUnit() const override { return m_boPhan; }
    QString importRefusal() const override { return QStringLiteral("Không có quyền thêm hồ sơ sinh viên"); }
    TreeMode voucherTree() const override { return m_mode; }
    QString voucherHolder() const override { return m_boPhan; }

private:
    // The class's students from the year-based or the credit-based training database.
    void loadClass(bool creditBased);
    // A birth date is a date or a year.
    void checkBirthDate(int row, int col, const QString &text, QString &newText);

    QString m_boPhan;
    TreeMode m_mode = TreeMode::Training;
};

} // namespace qlts
