#pragma once

#include "CatalogueWindow.h"

#include "data/WearStore.h"

#include <QHash>

class QLabel;

namespace qlts {

class zxTxCombo;

// "Danh mục tiêu thức": the criteria catalogue, one group at a time (chosen in the group list),
// with its items' names, weights and default mark. Codes of new rows are typed or generated
// ("Tạo mã"); a stored item's code changes only through "Đổi mã", which renames it wherever the
// records keep it. Opened by "sys_data".
class udeTieuThuc : public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr const char *MenuKey = "sys_data";
    explicit udeTieuThuc(QWidget *owner = nullptr);

    zxTxCombo *groupList() const { return m_groups; }
    QString group() const { return m_group; }
    bool changed() const { return m_changed; }

    // Chooses a group as the group list does: asks to save the current one first when it changed.
    void chooseGroup(const QString &code);
    void loadGroup();
    // "Lưu"; false when a check or the database refused.
    bool save();
    // "Xóa".
    void deleteRow();
    // "Đổi mã".
    void changeCode();
    // "Tạo mã".
    void generateCodes();

protected:
    QString logPrefix() const override;
    void duplicateCode(int row, int col, int otherRow) override;
    void reject() override;

private:
    void loadGroups();
    void setCaptions();
    void toggleDefault(int row);
    // The list of classes over a category's class cell.
    void chooseWearClass(int row, int col);

    zxTxCombo *m_groups;
    zxTxCombo *m_classEditor;
    QMap<QString, QString> m_classTexts; // by code; read when the categories' group is chosen
    QLabel *m_groupCode;
    QString m_group;
    bool m_changed = false;
    QHash<qint64, qint64> m_versions; // by id: the version each row was read with
};

} // namespace qlts
