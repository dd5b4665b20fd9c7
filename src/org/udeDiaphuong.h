#pragma once

#include "CatalogueWindow.h"

#include <QHash>

namespace qlts {

struct LocalityEdit;

// "Danh mục địa phương": the localities as an outline of provinces, districts and communes (the
// level by the length of the code). Rows are inserted before the current one or added at the end,
// deleted one by one (never a province or district with rows under it) and saved together after
// the order and level checks. Opened by "sys_dp".
class udeDiaphuong : public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr const char *MenuKey = "sys_dp";
    explicit udeDiaphuong(QWidget *owner = nullptr);

    void load();
    // "Chèn": an empty row before the current one, at its level.
    void insertRow();
    // "Xóa": the current row, after the question.
    void deleteRow();
    // "Lưu": checks every row, then writes them; false when a check or the database refused.
    bool save();

private:
    struct Stored {
        QString code;
        qint64 version = 0;
    };
    // Names the rows another seat changed and asks whether to read the list again.
    bool offerToReload(const QList<LocalityEdit> &edits, const QList<int> &changedElsewhere);
    QHash<qint64, Stored> m_stored; // by id: the code and version each row was read with
};

} // namespace qlts
