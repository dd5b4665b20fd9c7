#include "FieldDictionary.h"

#include "platform/Database.h"

namespace qlts {

namespace {

struct FieldRow {
    const char *tab;
    const char *field;
    QString caption;
    const char *kind; // a field type number (202 text, 11 yes/no, ...) or a criteria group
    bool shortForm; // part of the one-line summary of a record ("trích ngang")
};

// Only the fields the tables really have: the lists read and write each of them. The lists keep
// the identity, unit, order and sort key themselves, and accounts belong to user administration.
const QList<FieldRow> &defaultRows()
{
    static const QList<FieldRow> rows = {
        {"udehosogv", "MaHS", QStringLiteral("Mã cán bộ"), "202", true},
        {"udehosogv", "HoTen", QStringLiteral("Họ và tên"), "202", true},
        {"udehosogv", "NgaySinh", QStringLiteral("Ngày sinh"), "202", true},
        {"udehosogv", "GioiTinh", QStringLiteral("Giới tính"), "11", true},
        {"udehosogv", "machucvu", QStringLiteral("Chức vụ"), "CV", true},
        {"udehososv", "MaHS", QStringLiteral("Mã sinh viên"), "202", true},
        {"udehososv", "HoTen", QStringLiteral("Họ và tên"), "202", true},
        {"udehososv", "NgaySinh", QStringLiteral("Ngày sinh"), "202", true},
        {"udehososv", "GioiTinh", QStringLiteral("Giới tính"), "11", true},
    };
    return rows;
}

struct CodeField {
    const char *tab;
    const char *field;
    QString caption;
    const char *group;
};

// In the order a rename walks them: the register's own columns first.
const QList<CodeField> &codeFields()
{
    static const QList<CodeField> fields = {
        {"udeVatTu", "MaLoai", QStringLiteral("Loại tài sản"), "LO"},
        {"udeVatTu", "DVT", QStringLiteral("Đơn vị tính"), "DV"},
        {"udeCapPhatCT", "TinhTrang", QStringLiteral("Tình trạng"), "TT"},
        {"udeSua", "TinhTrangTruoc", QStringLiteral("Tình trạng trước sửa chữa"), "TT"},
        {"udeSua", "TinhTrang", QStringLiteral("Tình trạng sau sửa chữa"), "TT"},
        {"udeThanhLyCT", "TinhTrang", QStringLiteral("Tình trạng"), "TT"},
        {"udeHoSoGV", "machucvu", QStringLiteral("Chức vụ"), "CV"},
    };
    return fields;
}

} // namespace

Status insertFieldDictionary(Database &db)
{
    QString previousTab;
    int order = 0;
    for (const FieldRow &r : defaultRows()) {
        const QString tab = QLatin1String(r.tab);
        order = tab == previousTab ? order + 1 : 1;
        previousTab = tab;
        auto done = db.exec(
            QStringLiteral("INSERT INTO udeSysFields (tab, TenField, TenGoi, kieu, hidden, stt, bosung,"
                           " ViewList, trich, noview, noin) VALUES (?, ?, ?, ?, 0, ?, ?, 1, ?, 0, 0)"),
            {tab, QLatin1String(r.field), r.caption, QLatin1String(r.kind), order, QString(), r.shortForm ? 1 : 0});
        if (!done)
            return done.error();
    }
    return {};
}

Status fillEmptyFieldDictionary(Database &db)
{
    auto rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeSysFields"));
    if (!rows)
        return rows.error();
    if (rows.value().toInt() > 0)
        return {};
    return db.transaction([&] { return insertFieldDictionary(db); });
}

Status addMissingCodeFields(Database &db)
{
    return db.transaction([&]() -> Status {
        for (int i = 0; i < codeFields().size(); ++i) {
            const CodeField &f = codeFields().at(i);
            const QString tab = QLatin1String(f.tab);
            const QString field = QLatin1String(f.field);
            // Text compares without regard to case on every backend: "udevattu" is the same table.
            auto kept =
                db.scalar(QStringLiteral("SELECT ID FROM MSysFields WHERE Tab = ? AND TenField = ?"), {tab, field});
            if (!kept)
                return kept.error();
            if (kept.value().isValid())
                continue;
            auto added = db.exec(QStringLiteral("INSERT INTO MSysFields (Tab, TenField, Tengoi, kieu, stt, colw, "
                                                "viewlist) VALUES (?, ?, ?, ?, ?, 0, 0)"),
                                 {tab, field, f.caption, QLatin1String(f.group), i + 1});
            if (!added)
                return added.error();
        }
        return {};
    });
}

} // namespace qlts
