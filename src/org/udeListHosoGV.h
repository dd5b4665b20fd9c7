#pragma once

#include "PeopleList.h"

namespace qlts {

// "Danh sách giảng viên": the staff records of one unit of the staff tree, or of every unit
// ("~"), edited in the grid; staff are moved to another unit through the tree and get
// allocation and recall vouchers from here.
class udeListHosoGV : public PeopleList {
    Q_OBJECT
public:
    explicit udeListHosoGV(QWidget *parent = nullptr);

    QString boPhanMa() const { return m_unit; }
    // Stores the unit and reads its staff (asking first about unsaved rows).
    void setBoPhanMa(const QString &unit);
    QString boPhanTen() const { return m_unitName; }
    void setBoPhanTen(const QString &name);

    void load() override;
    void reloadData() override { load(); }
    bool listsMovedRecords(Session::MoveKind kind) const override { return kind == Session::MoveKind::Staff; }

protected:
    void runCommand(const QString &command, bool checked) override;
    QString closeLogText(bool saved) const override;
    QString duplicateMessage(int row) const override;
    QString saveErrorOperation() const override { return QStringLiteral("dootoolbar"); }
    QString saveUnit() const override { return m_unit == QLatin1String("~") ? QString() : m_unit; }
    QString importRefusal() const override { return QStringLiteral("Không có quyền thêm hồ sơ"); }
    TreeMode voucherTree() const override { return TreeMode::Staff; }
    QString voucherHolder() const override { return m_unit; }

private:
    void startMove();

    QString m_unit;
    QString m_unitName;
};

} // namespace qlts
