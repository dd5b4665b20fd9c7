#pragma once

#include "org/CatalogueWindow.h"

#include <QHash>

namespace qlts {

// "Danh mục loại tài sản cố định": the class table of the yearly wear, one row per class and first
// year it applies to, with its useful life and yearly rate. "Thêm dòng" and "Lưu" need the edit
// right of "sys_lts", "Xóa" the delete right. A stored row's code stays as it is (the assets, the
// categories and the closed ledgers name the class by it): its cell takes no typing and Tab passes
// it by; a new row's code is typed. Opened from the system menu and from the wear window.
class frmLoaiTSCD : public CatalogueWindow {
    Q_OBJECT
public:
    static constexpr const char *MenuKey = "sys_lts";
    enum Column { ColCode = 1, ColName, ColLife, ColRate, ColFromYear, ColSource };

    explicit frmLoaiTSCD(QWidget *owner = nullptr);

    // Reads the table again (what was typed and not saved goes).
    void load();
    // "Thêm dòng": a new row at the end, the cursor on its code; its number.
    int addRow();
    // "Lưu": false when a check, another seat or the database refused (the grid keeps what was
    // typed then).
    bool save();
    // "Xóa": the current row, asked first when it is stored.
    void deleteRow();
    bool changed() const { return m_changed; }

public slots:
    // "Xong", Esc or the window's close box: asks to save the changes first; a save that fails
    // keeps the window open with what was typed.
    void reject() override;

private:
    bool isStoredCode(int row, int col) const;
    QString typedProblem(int row, int col, const QString &text) const;
    void checkTyped(int row, int col, const QString &text, QString &newText);

    bool m_changed = false;
    QHash<qint64, qint64> m_versions; // by id: the version each row was read with
};

} // namespace qlts
