/*
 * Describes the program's tables and indexes as data, turns them into CREATE statements through a
 * Dialect, seeds a new database with its admin account and fixed rows, and creates whole
 * databases. An embedded creation builds each file (companions first, the main file last) under a
 * temporary name beside its target. It runs the schema, the seed and an optional fill there, then
 * renames the companions before the main file, so a main file under its own name means the
 * creation finished. A server creation does the same work inside one transaction on a database
 * that has no program tables yet. The caller's observer is asked before each step and can stop the
 * creation. The table and index lists are built once and shared through static locals.
 */
#include "Schema.h"

#include "FieldDictionary.h"
#include "RowVersion.h"
#include "UpgradeSteps.h"
#include "WearStore.h"
#include "platform/Database.h"
#include "platform/DriverMessages.h"
#include "platform/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

namespace qlts {

namespace {

using K = ColumnKind;

// An identity key column, named ID unless a table spells it otherwise (udeTochuc and udeDiaphuong
// pass "id", udeThanhLyCT passes "Id"); it is the only helper that sets the last field true.
ColumnDef id(const QString &name = QStringLiteral("ID"))
{
    return {name, K::Identity, 0, true};
}
// A text column with a maximum length; memo below is the same kind with length 0.
ColumnDef text(const QString &name, int length)
{
    return {name, K::Text, length, false};
}
ColumnDef memo(const QString &name)
{
    return {name, K::Text, 0, false};
}
// The remaining helpers differ only in the ColumnKind they pass, with length 0 and the last field
// false; key columns that are not identities are written out inline with true.
ColumnDef num(const QString &name)
{
    return {name, K::Float, 0, false};
}
ColumnDef integer(const QString &name)
{
    return {name, K::Int, 0, false};
}
ColumnDef small(const QString &name)
{
    return {name, K::SmallInt, 0, false};
}
ColumnDef bit(const QString &name)
{
    return {name, K::Bit, 0, false};
}
ColumnDef date(const QString &name)
{
    return {name, K::DateTime, 0, false};
}

// Declared ahead because tablesWithRowVersions, defined first, calls it.
QList<TableDef> buildTables();

// The tables that windows edit end with the row version that guards their saves.
QList<TableDef> tablesWithRowVersions()
{
    // Built fresh each call; schemaTables calls this once and keeps the result.
    QList<TableDef> tables = buildTables();
    for (TableDef &t : tables) {
        // The name match ignores case, so the versionedTables list need not match the spelling
        // used here; the row version column is appended, so it always comes after every other
        // column.
        if (versionedTables().contains(t.name, Qt::CaseInsensitive))
            t.columns.append({rowVersionColumn(), K::RowVersion, 0, true});
    }
    return tables;
}

// Each entry is {name, columns, primary key columns}; an empty key list gives a table with no
// PRIMARY KEY clause, which is the case for every table keyed by an identity. Column order here is
// the order of the CREATE statement.
QList<TableDef> buildTables()
{
    return {
        // Assets and their movements
        {QStringLiteral("udeVatTu"),
         {id(),
          text(QStringLiteral("MaVt"), 50),
          text(QStringLiteral("TenVT"), 255),
          text(QStringLiteral("DVT"), 20),
          text(QStringLiteral("SoHieu"), 100),
          text(QStringLiteral("MaLoai"), 20),
          num(QStringLiteral("SoLuong")),
          num(QStringLiteral("GiaGoc")),
          text(QStringLiteral("NamSx"), 255),
          text(QStringLiteral("DacTinh"), 255),
          text(QStringLiteral("XuatXu"), 255),
          date(QStringLiteral("NgayMua")),
          date(QStringLiteral("NgaySD")),
          num(QStringLiteral("KhauHao")),
          date(QStringLiteral("NgayHH")),
          text(QStringLiteral("DonViCC"), 255),
          date(QStringLiteral("NgayBH")),
          text(QStringLiteral("GhiChu"), 500),
          text(QStringLiteral("MaDV"), 20),
          text(QStringLiteral("MaCT"), 50),
          // The yearly wear: the asset's class when not its category's, the years a second-hand
          // asset was used before it came, a special asset and one broken beyond use (no wear).
          text(QStringLiteral("MaLoaiTSCD"), 10),
          integer(QStringLiteral("SoNamDaDung")),
          bit(QStringLiteral("DacThu")),
          bit(QStringLiteral("HuHong"))},
         {}},
        {QStringLiteral("udeCapPhat"),
         {id(), text(QStringLiteral("SoCT"), 50), date(QStringLiteral("NgayCT")), bit(QStringLiteral("isCapPhat")),
          small(QStringLiteral("Loai")), text(QStringLiteral("MaDV"), 20), text(QStringLiteral("MaCN"), 20),
          text(QStringLiteral("GhiChu"), 255)},
         {}},
        {QStringLiteral("udeCapPhatCT"),
         {id(), integer(QStringLiteral("MaCP")), text(QStringLiteral("MaVT"), 50), num(QStringLiteral("SoLuong")),
          num(QStringLiteral("ConLai")), num(QStringLiteral("GiatriConLai")), text(QStringLiteral("TinhTrang"), 20),
          text(QStringLiteral("MucDich"), 255), text(QStringLiteral("GhiChu"), 255), text(QStringLiteral("MaCN"), 50),
          num(QStringLiteral("SLKiemkho"))},
         {}},
        {QStringLiteral("udeSua"),
         {id(), text(QStringLiteral("MaVT"), 50), integer(QStringLiteral("IDCP")), date(QStringLiteral("NgayCT")),
          text(QStringLiteral("LyDo"), 255), text(QStringLiteral("NguoiSua"), 255),
          text(QStringLiteral("TinhTrangTruoc"), 6), text(QStringLiteral("TinhTrang"), 20), num(QStringLiteral("Tien")),
          text(QStringLiteral("GhiChu"), 255)},
         {}},
        {QStringLiteral("udeThanhLy"),
         {id(), text(QStringLiteral("SoCT"), 50), date(QStringLiteral("NgayCT")), text(QStringLiteral("NguoiTL"), 50),
          text(QStringLiteral("GhiChu"), 250), num(QStringLiteral("Tongtien"))},
         {}},
        {QStringLiteral("udeThanhLyCT"),
         {id(QStringLiteral("Id")),
          integer(QStringLiteral("IDTL")),
          text(QStringLiteral("MaVT"), 50),
          text(QStringLiteral("TinhTrang"), 6),
          text(QStringLiteral("LyDo"), 250),
          text(QStringLiteral("GhiChu"), 250),
          num(QStringLiteral("SoLuong")),
          {QStringLiteral("DonGia"), K::FixedText, 10, false}},
         {}},
        {QStringLiteral("InMaVach"),
         {{QStringLiteral("MaVT"), K::Text, 50, true},
          num(QStringLiteral("SoLuong")),
          text(QStringLiteral("DonVi"), 200),
          text(QStringLiteral("CaNhan"), 200),
          text(QStringLiteral("GhiChu"), 255)},
         {QStringLiteral("MaVT")}},

        // The yearly wear: the classes with their lives and rates, one ledger row per asset and
        // closed year, and the closed years.
        {QStringLiteral("udeLoaiTSCD"),
         {id(), text(QStringLiteral("Ma"), 10), text(QStringLiteral("Ten"), 255), integer(QStringLiteral("SoNam")),
          num(QStringLiteral("TyLe")), integer(QStringLiteral("TuNam")), text(QStringLiteral("NguonGoc"), 255)},
         {}},
        {QStringLiteral("udeHaoMon"),
         {id(), integer(QStringLiteral("Nam")), text(QStringLiteral("MaVT"), 50), text(QStringLiteral("MaLoaiTSCD"), 10),
          num(QStringLiteral("NguyenGia")), num(QStringLiteral("TyLe")), num(QStringLiteral("HaoMon")),
          num(QStringLiteral("LuyKe")), num(QStringLiteral("ConLai")), text(QStringLiteral("LyDo"), 100)},
         {}},
        {QStringLiteral("udeHaoMonNam"),
         {{QStringLiteral("Nam"), K::Int, 0, true}, date(QStringLiteral("NgayKhoa")),
          text(QStringLiteral("NguoiKhoa"), 50)},
         {QStringLiteral("Nam")}},

        // Organization and people
        {QStringLiteral("udeTochuc"),
         {id(QStringLiteral("id")), integer(QStringLiteral("macha")), text(QStringLiteral("tendv"), 255),
          text(QStringLiteral("GhiChu"), 255), integer(QStringLiteral("stt")), small(QStringLiteral("luu")),
          small(QStringLiteral("loai"))},
         {}},
        {QStringLiteral("udeDonvi"),
         {{QStringLiteral("madv"), K::Text, 10, true},
          text(QStringLiteral("tendv"), 255),
          bit(QStringLiteral("IsDaotao")),
          bit(QStringLiteral("an")),
          integer(QStringLiteral("STT"))},
         {QStringLiteral("madv")}},
        {QStringLiteral("udeNganh"),
         {{QStringLiteral("manganh"), K::Text, 20, true},
          text(QStringLiteral("tennganh"), 255),
          text(QStringLiteral("MoTa"), 255),
          num(QStringLiteral("sohk")),
          text(QStringLiteral("ThoiGian"), 50),
          bit(QStringLiteral("ketthuc"))},
         {QStringLiteral("manganh")}},
        {QStringLiteral("udeLop"),
         {{QStringLiteral("Malop"), K::Text, 20, true},
          text(QStringLiteral("Tenlop"), 255),
          text(QStringLiteral("Khoa"), 50),
          bit(QStringLiteral("ketthuc"))},
         {QStringLiteral("Malop")}},
        {QStringLiteral("udeHoSoGV"),
         {id(), text(QStringLiteral("MaHS"), 20), text(QStringLiteral("HoTen"), 100),
          text(QStringLiteral("NgaySinh"), 20), bit(QStringLiteral("GioiTinh")), text(QStringLiteral("MaDV"), 20),
          integer(QStringLiteral("stt")), text(QStringLiteral("TenViet"), 200), text(QStringLiteral("account"), 50),
          text(QStringLiteral("matkhau"), 255), integer(QStringLiteral("AccountRight")),
          text(QStringLiteral("machucvu"), 20)},
         {}},
        {QStringLiteral("udeHoSoSV"),
         {id(), text(QStringLiteral("MaHS"), 20), text(QStringLiteral("HoTen"), 100),
          text(QStringLiteral("NgaySinh"), 20), bit(QStringLiteral("GioiTinh")), text(QStringLiteral("MaDV"), 20),
          integer(QStringLiteral("stt")), text(QStringLiteral("TenViet"), 200)},
         {}},
        {QStringLiteral("udeDiaphuong"),
         {id(QStringLiteral("id")), text(QStringLiteral("MaDP"), 8), text(QStringLiteral("TenDP"), 255)},
         {}},
        {QStringLiteral("udeTieuThuc"),
         {id(QStringLiteral("id")), text(QStringLiteral("ma"), 5), text(QStringLiteral("ten"), 255),
          num(QStringLiteral("trongso")), bit(QStringLiteral("defa")),
          text(QStringLiteral("MaLoaiTSCD"), 10)}, // a category's class of fixed assets
         {}},
        {QStringLiteral("udeRights"),
         {{QStringLiteral("mahs"), K::Text, 20, true},
          {QStringLiteral("menukey"), K::Text, 50, true},
          small(QStringLiteral("quyen"))},
         {QStringLiteral("mahs"), QStringLiteral("menukey")}},
        {QStringLiteral("kybRights"),
         {{QStringLiteral("UserID"), K::Text, 50, true},
          {QStringLiteral("MenuID"), K::Text, 50, true},
          small(QStringLiteral("UserRight"))},
         {QStringLiteral("UserID"), QStringLiteral("MenuID")}},

        // System tables
        {QStringLiteral("Config"),
         {{QStringLiteral("VarName"), K::Text, 255, true}, memo(QStringLiteral("VarValue"))},
         {QStringLiteral("VarName")}},
        {QStringLiteral("udeGiamSat"),
         {id(), text(QStringLiteral("Ngay"), 19), memo(QStringLiteral("NoiDung")),
          text(QStringLiteral("NguoiDung"), 50)},
         {}},
        {QStringLiteral("MSysFields"),
         {id(), text(QStringLiteral("Tab"), 50), text(QStringLiteral("TenField"), 50),
          text(QStringLiteral("Tengoi"), 255), text(QStringLiteral("kieu"), 20), integer(QStringLiteral("stt")),
          integer(QStringLiteral("colw")), bit(QStringLiteral("viewlist"))},
         {}},
        {QStringLiteral("udeSysFields"),
         {id(), text(QStringLiteral("tab"), 50), text(QStringLiteral("TenField"), 50),
          text(QStringLiteral("TenGoi"), 255), text(QStringLiteral("kieu"), 20), integer(QStringLiteral("hidden")),
          integer(QStringLiteral("stt")), text(QStringLiteral("bosung"), 50), bit(QStringLiteral("ViewList")),
          bit(QStringLiteral("trich")), bit(QStringLiteral("noview")), bit(QStringLiteral("noin"))},
         {}},
        {QStringLiteral("udeSysTabs"),
         {id(), integer(QStringLiteral("loai")), integer(QStringLiteral("stt")), text(QStringLiteral("tabname"), 50),
          text(QStringLiteral("TenGoi"), 255)},
         {}},
        {QStringLiteral("udeGridOpt"),
         {id(), text(QStringLiteral("tenGrid"), 255), text(QStringLiteral("ma"), 100), memo(QStringLiteral("giatri"))},
         {}},
        {QStringLiteral("udeConfig"),
         {{QStringLiteral("varname"), K::Text, 255, true}, memo(QStringLiteral("giatri"))},
         {QStringLiteral("varname")}},
    };
}

// Unique indexes make the database reject duplicates, not only the program; the others serve
// lookups by the listed columns, in the listed order.
QList<IndexDef> buildIndexes()
{
    // Takes Latin-1 literals so the list stays short; a null where gives an index over all rows, a
    // non-null one a partial index.
    const auto ix = [](const char *name, const char *table, QStringList columns, bool unique = false,
                       const char *where = nullptr) {
        return IndexDef{QString::fromLatin1(name), QString::fromLatin1(table), std::move(columns), unique,
                        where ? QString::fromLatin1(where) : QString()};
    };
    // ux_hosogv_account is partial: two staff rows with account NULL, or both with an empty
    // account, do not collide, while two rows both with account ADMIN do.
    return {
        // The program's own duplicate checks, kept by the database too.
        ix("ux_vattu_mavt", "udeVatTu", {QStringLiteral("MaVt")}, true),
        ix("ux_capphat_soct", "udeCapPhat", {QStringLiteral("SoCT")}, true),
        ix("ux_thanhly_soct", "udeThanhLy", {QStringLiteral("SoCT")}, true),
        ix("ux_hosogv_mahs", "udeHoSoGV", {QStringLiteral("MaHS")}, true),
        ix("ux_hosogv_account", "udeHoSoGV", {QStringLiteral("account")}, true,
           "account IS NOT NULL AND account <> ''"),
        ix("ux_hososv_mahs", "udeHoSoSV", {QStringLiteral("MaHS")}, true),
        ix("ux_tieuthuc_ma", "udeTieuThuc", {QStringLiteral("ma")}, true),
        ix("ux_diaphuong_madp", "udeDiaphuong", {QStringLiteral("MaDP")}, true),
        ix("ux_gridopt", "udeGridOpt", {QStringLiteral("tenGrid"), QStringLiteral("ma")}, true),
        // Derived quantities, lists and trees.
        ix("ix_vattu_madv", "udeVatTu", {QStringLiteral("MaDV")}),
        ix("ix_vattu_maloai", "udeVatTu", {QStringLiteral("MaLoai")}),
        ix("ix_vattu_mact", "udeVatTu", {QStringLiteral("MaCT")}),
        ix("ix_capphat_madv", "udeCapPhat", {QStringLiteral("MaDV")}),
        ix("ix_capphat_ngayct", "udeCapPhat", {QStringLiteral("NgayCT")}),
        ix("ix_capphatct_macp", "udeCapPhatCT", {QStringLiteral("MaCP")}),
        ix("ix_capphatct_mavt", "udeCapPhatCT", {QStringLiteral("MaVT")}),
        // Covers the stock of every asset at once: the lines are read from the index alone.
        ix("ix_capphatct_mavt_qty", "udeCapPhatCT",
           {QStringLiteral("MaVT"), QStringLiteral("MaCP"), QStringLiteral("SoLuong")}),
        ix("ix_sua_mavt", "udeSua", {QStringLiteral("MaVT")}),
        ix("ix_thanhlyct_idtl", "udeThanhLyCT", {QStringLiteral("IDTL")}),
        ix("ix_thanhlyct_mavt", "udeThanhLyCT", {QStringLiteral("MaVT")}),
        ix("ix_tochuc_macha", "udeTochuc", {QStringLiteral("loai"), QStringLiteral("macha"), QStringLiteral("stt")}),
        ix("ix_hosogv_madv", "udeHoSoGV", {QStringLiteral("MaDV")}),
        ix("ix_hososv_madv", "udeHoSoSV", {QStringLiteral("MaDV")}),
        ix("ix_hososv_tenviet", "udeHoSoSV", {QStringLiteral("TenViet")}),
        ix("ix_giamsat_ngay", "udeGiamSat", {QStringLiteral("Ngay")}),
        ix("ix_sysfields_tab", "udeSysFields", {QStringLiteral("tab"), QStringLiteral("stt")}),
        // One ledger row per asset and year, whichever seats close the year at once.
        ix("ux_haomon_nam_mavt", "udeHaoMon", {QStringLiteral("Nam"), QStringLiteral("MaVT")}, true),
        ix("ux_loaitscd_ma_tunam", "udeLoaiTSCD", {QStringLiteral("Ma"), QStringLiteral("TuNam")}, true),
    };
}

} // namespace

// Linear, case-insensitive search: "maVT" finds MaVt. The pointer refers into this TableDef's
// columns and stays valid as long as the TableDef does, which for schemaTables entries is the
// whole run; nullptr when no column matches.
const ColumnDef *TableDef::column(const QString &n) const
{
    for (const ColumnDef &c : columns) {
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const QList<TableDef> &schemaTables()
{
    // A function-local static: built on the first call (the language makes that initialization
    // happen once even across threads) and shared by every later caller, row version columns
    // included.
    static const QList<TableDef> tables = tablesWithRowVersions();
    return tables;
}

const QList<IndexDef> &schemaIndexes()
{
    // Same pattern as schemaTables: one list built on first use, returned by reference.
    static const QList<IndexDef> indexes = buildIndexes();
    return indexes;
}

// Case-insensitive like TableDef::column, so "UDEVATTU" finds udeVatTu; nullptr for a name not in
// the schema.
const TableDef *schemaTable(const QString &name)
{
    for (const TableDef &t : schemaTables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Each column's text comes from the dialect, so types differ by backend while names and order do
// not. Example: InMaVach gives "CREATE TABLE InMaVach (<MaVT>, <SoLuong>, <DonVi>, <CaNhan>,
// <GhiChu>, PRIMARY KEY (MaVT))", each <…> being the dialect's definition of that column.
QString createTableSql(const TableDef &table, const Dialect &dialect)
{
    QStringList parts;
    for (const ColumnDef &c : table.columns)
        parts.append(dialect.columnDefinition(c.name, c.kind, c.length, c.notNull));
    if (!table.primaryKey.isEmpty())
        parts.append(QStringLiteral("PRIMARY KEY (") + table.primaryKey.join(QStringLiteral(", "))
                     + QStringLiteral(")"));
    return QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (") + parts.join(QStringLiteral(", "))
        + QStringLiteral(")");
}

// Dialect-free. Example: ux_hosogv_account gives "CREATE UNIQUE INDEX ux_hosogv_account ON
// udeHoSoGV (account) WHERE account IS NOT NULL AND account <> ''".
QString createIndexSql(const IndexDef &index)
{
    QString sql = (index.unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) + index.name
        + QStringLiteral(" ON ") + index.table + QStringLiteral(" (") + index.columns.join(QStringLiteral(", "))
        + QStringLiteral(")");
    if (!index.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.where;
    return sql;
}

Status createSchema(Database &db)
{
    // The dialect's preamble runs first and outside the transaction; the first failing statement
    // ends creation with its own error.
    for (const QString &sql : db.dialect().preamble()) {
        if (auto r = db.exec(sql); !r)
            return r.error();
    }
    // Tables, then indexes, in one transaction: every index names a table created before it, and a
    // failure leaves none of the tables behind.
    Status s = db.transaction([&]() -> Status {
        for (const TableDef &t : schemaTables()) {
            if (auto r = db.exec(createTableSql(t, db.dialect())); !r)
                return Error{t.name + QStringLiteral(": ") + r.error().text, r.error().number};
        }
        for (const IndexDef &i : schemaIndexes()) {
            if (auto r = db.exec(createIndexSql(i)); !r)
                return Error{i.name + QStringLiteral(": ") + r.error().text, r.error().number};
        }
        return {};
    });
    // Called after the transaction whether it succeeded or not.
    db.forgetTableInfo();
    return s;
}

// Writes the rows a new database needs before anyone can log in: the ADMIN account, the criteria,
// the four tree roots, the wear classes, the field dictionary, and markers for every upgrade step,
// all in one transaction.
Status seedDatabase(Database &db, const QString &adminPassword)
{
    // Hashed before the transaction opens. An empty password is let through even if its hash is
    // empty; a non-empty one that yields no hash stops seeding before anything is written.
    const QString hash = hashPassword(adminPassword);
    if (!adminPassword.isEmpty() && hash.isEmpty())
        return Error{QStringLiteral("Không mã hoá được mật khẩu"), QStringLiteral("-1")};
    return db.transaction([&]() -> Status {
        // Turns each exec result into a Status, so every insert below can return its failure and
        // roll back all earlier ones.
        auto run = [&](const QString &sql, const QVariantList &params) -> Status {
            auto r = db.exec(sql, params);
            return r ? Status() : Status(r.error());
        };
        // The ADMIN account is the row checkUsableDatabase later requires; AccountRight and stt
        // are 0.
        if (Status s =
                run(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen, account, matkhau, AccountRight, stt, MaDV) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("0000000"), QStringLiteral("Quản trị hệ thống"), QStringLiteral("ADMIN"), hash, 0,
                     0, QString()});
            !s)
            return s;

        struct Item {
            const char *ma;
            QString ten;
            int defa;
        };
        // Two-letter codes head a group (LO, DV, TT) and four-letter codes are its members; defa 1
        // marks a group's default member, here DV01 and TT01, while LO has none. Every row gets
        // trongso 0.
        const QList<Item> criteria = {
            {"LO", QStringLiteral("Loại tài sản"), 0},
            {"LO01", QStringLiteral("Máy tính và thiết bị tin học"), 0},
            {"LO02", QStringLiteral("Thiết bị văn phòng"), 0},
            {"LO03", QStringLiteral("Bàn ghế, tủ kệ"), 0},
            {"LO04", QStringLiteral("Thiết bị dạy học"), 0},
            {"DV", QStringLiteral("Đơn vị tính"), 0},
            {"DV01", QStringLiteral("Cái"), 1},
            {"DV02", QStringLiteral("Bộ"), 0},
            {"DV03", QStringLiteral("Chiếc"), 0},
            {"TT", QStringLiteral("Tình trạng"), 0},
            {"TT01", QStringLiteral("Tốt"), 1},
            {"TT02", QStringLiteral("Cần sửa chữa"), 0},
            {"TT03", QStringLiteral("Hỏng"), 0},
        };
        for (const Item &i : criteria) {
            if (Status s = run(QStringLiteral("INSERT INTO udeTieuThuc (ma, ten, trongso, defa) VALUES (?, ?, ?, ?)"),
                               {QString::fromLatin1(i.ma), i.ten, 0, i.defa});
                !s)
                return s;
        }

        const QStringList roots = {QStringLiteral("Kho tài sản"), QStringLiteral("Tổ chức cán bộ"),
                                   QStringLiteral("Đối tượng khác"), QStringLiteral("Phòng làm việc")};
        // loai runs 1 to 4 in the order of roots, so Kho tài sản is tree 1 and Phòng làm việc tree
        // 4; each root has macha 0 and stt 1, the columns ix_tochuc_macha indexes.
        for (int loai = 1; loai <= roots.size(); ++loai) {
            if (Status s = run(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, GhiChu, stt, luu, loai) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"),
                               {0, roots[loai - 1], QString(), 1, 0, loai});
                !s)
                return s;
        }

        // These three run inside the same transaction, so a failure in any of them also undoes the
        // account and criteria written above.
        if (Status s = insertWearClasses(db); !s)
            return s;
        if (Status s = insertFieldDictionary(db); !s)
            return s;
        if (Status s = addMissingCodeFields(db); !s)
            return s;

        // The tables are created complete: the upgrade steps have nothing to do here.
        for (const UpgradeStep &step : upgradeSteps()) {
            // Each step's key is written with the value "1", one Config row per step.
            if (Status s = run(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES (?, ?)"),
                               {step.key, QStringLiteral("1")});
                !s)
                return s;
        }
        return {};
    });
}

namespace {

// Also serves as a marker: createEmbeddedDatabase compares an error's text with it to tell a stop
// from a failure.
const QString kStopped = QStringLiteral("Việc tạo cơ sở dữ liệu đã bị dừng");

Status stoppedAt()
{
    return Error{kStopped, QStringLiteral("-1")};
}

// With no observer creation always goes on; otherwise the observer's false for a step stops it
// before that step starts.
bool goOn(const CreationOptions &options, CreationStep step)
{
    return !options.observer || options.observer(step);
}

// The schema and the seed, each step announced first.
Status buildDatabase(Database &db, const CreationOptions &options)
{
    // The observer hears Schema before any table exists and Seed after the schema is in place.
    if (!goOn(options, CreationStep::Schema))
        return stoppedAt();
    if (Status s = createSchema(db); !s)
        return s;
    if (!goOn(options, CreationStep::Seed))
        return stoppedAt();
    return seedDatabase(db, options.adminPassword);
}

Status fillDatabase(Database &db, const CreationOptions &options)
{
    // No fill is success, and the observer is then not asked about CreationStep::Fill at all.
    if (!options.fill)
        return {};
    if (!goOn(options, CreationStep::Fill))
        return stoppedAt();
    return options.fill(db);
}

// The name of the file a creation of `file` builds in: beside it, so that the final rename stays on
// one file system.
QString temporaryBeside(const QString &file)
{
    // The Xs become random characters: "school.db" gives something like "school.db.tao-" plus six
    // characters. The file is created now so the name is reserved; setAutoRemove(false) keeps it
    // on disk after this object closes it.
    QTemporaryFile reserved(file + QStringLiteral(".tao-XXXXXX"));
    reserved.setAutoRemove(false);
    // An empty name tells reserveBuilds that no file could be made in that directory.
    if (!reserved.open())
        return {};
    // Readable by others as a file SQLite creates itself would be (a temporary file is owner-only).
    reserved.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
    // The file name is absolute or relative as the given path was; the handle closes when reserved
    // goes out of scope.
    return reserved.fileName();
}

// What creations of `file` that were killed left behind.
void removeAbandonedBuilds(const QString &file)
{
    // Matches the pattern temporaryBeside uses for this same target, so only builds of this file
    // are removed, not those of other files in the directory.
    const QFileInfo target(file);
    const QDir dir = target.absoluteDir();
    for (const QString &name : dir.entryList({target.fileName() + QStringLiteral(".tao-*")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

void removeDatabaseFiles(const QString &file)
{
    // The main file plus SQLite's write-ahead log, shared-memory and rollback journal files; a
    // file that does not exist just makes QFile::remove return false, which is ignored.
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// Builds the whole database in `temporary`.
Status buildEmbedded(const QString &temporary, const CreationOptions &options)
{
    // The fill runs only after schema and seed succeeded, on the same connection.
    return buildEmbeddedFile(temporary, [&](Database &db) {
        Status s = buildDatabase(db, options);
        if (s)
            s = fillDatabase(db, options);
        return s;
    });
}

// A file being made under a temporary name beside its own.
struct FileBuild {
    // The final name and the temporary name the file is built under until publish renames it.
    QString target;
    QString temporary;
};

// Clears what killed creations of each target left and reserves a temporary name beside it.
Result<QList<FileBuild>> reserveBuilds(const QStringList &targets)
{
    // Builds come out in the order of targets, so callers can index them in parallel with their
    // own lists.
    QList<FileBuild> builds;
    for (const QString &target : targets) {
        removeAbandonedBuilds(target);
        const QString temporary = temporaryBeside(target);
        if (temporary.isEmpty()) {
            // On failure the temporaries already reserved for earlier targets are removed, so
            // nothing of this attempt stays; the error number is "13".
            for (const FileBuild &b : std::as_const(builds))
                removeDatabaseFiles(b.temporary);
            return Error{QStringLiteral("Không tạo được tệp trong thư mục ") + QFileInfo(target).absolutePath(),
                         QStringLiteral("13")};
        }
        builds.append({target, temporary});
    }
    return builds;
}

// A companion takes its name even over a file of that name: one left by a creation killed after
// the companions took their names and before the main file did.
bool replaceWith(const QString &temporary, const QString &target)
{
    // std::filesystem::rename, in its error_code form, reports failure without throwing and
    // replaces a file that already holds the target name; the UTF-16 conversion keeps non-ASCII
    // paths intact.
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), failed);
    return !failed;
}

Status cannotName(const QString &file)
{
    // Error number "17", the same one createEmbeddedDatabase gives for a file that already exists.
    return Error{QStringLiteral("Không đặt được tên tệp cơ sở dữ liệu: ") + file, QStringLiteral("17")};
}

// The companions take their names, then the main file (the last of `builds`): the main file, the
// one that says a creation is complete, never names a companion that is missing.
Status publish(const QList<FileBuild> &builds)
{
    // The caller must pass at least one build, since last() is read below; createEmbeddedDatabase
    // always passes the main file as the last.
    for (qsizetype i = 0; i + 1 < builds.size(); ++i) {
        if (!replaceWith(builds[i].temporary, builds[i].target))
            return cannotName(builds[i].target);
    }
    // QFile::rename refuses when the target exists, so a main file that appeared under this name
    // meanwhile is not replaced.
    if (!QFile::rename(builds.last().temporary, builds.last().target))
        return cannotName(builds.last().target);
    return {};
}

} // namespace

Status buildEmbeddedFile(const QString &file, const std::function<Status(Database &)> &build)
{
    // Always SQLite, at the given path, whatever backend the program uses otherwise.
    ConnectionSettings settings;
    settings.backend = Backend::Sqlite;
    settings.database = file;
    auto db = Database::open(settings, true);
    if (!db)
        return db.error();
    // Runs only if the open succeeded; the open's error is returned as is otherwise.
    Status s = build(*db.value());
    // It ends in rollback-journal mode, folded into the one file, so that a rename moves
    // everything (the next connection turns write-ahead logging on).
    if (s)
        s = statusOf(db.value()->exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
    return s;
}

// Example: companions {a.db} and file main.db give targets [a.db, main.db], so builds[0] is a.db's
// temporary and builds.last() main.db's.
Status createEmbeddedDatabase(const QString &file, const CreationOptions &options,
                              const QList<CompanionFile> &companions)
{
    // An existing file is refused before any temporary is made, with number "17".
    if (QFileInfo::exists(file))
        return Error{QStringLiteral("Tệp cơ sở dữ liệu đã tồn tại: ") + file, QStringLiteral("17")};
    QStringList targets;
    for (const CompanionFile &c : companions)
        targets << c.file;
    targets << file;
    auto builds = reserveBuilds(targets);
    if (!builds)
        return builds.error();
    Status s;
    // Companions are built in order and the loop stops at the first failure, leaving the rest
    // unbuilt.
    for (qsizetype i = 0; s && i < companions.size(); ++i)
        s = buildEmbeddedFile(builds->at(i).temporary, companions[i].build);
    if (s)
        s = buildEmbedded(builds->last().temporary, options);
    // Returns before the cleanup below: the temporaries stay, and the next creation of the same
    // target removes them through removeAbandonedBuilds.
    if (s && !goOn(options, CreationStep::Publish))
        return stoppedAt(); // killed here: the finished files never took their names
    if (s)
        s = publish(builds.value());
    // A stop raised inside the build (Schema, Seed or Fill) carries kStopped too and so also keeps
    // its temporaries; any other failure removes all of them, including a file's -wal, -shm and
    // -journal.
    if (!s && s.error().text != kStopped) {
        for (const FileBuild &b : builds.value())
            removeDatabaseFiles(b.temporary);
    }
    return s;
}

Status createEmbeddedDatabase(const QString &file, const QString &adminPassword)
{
    // Only the password is given; the other two options are left empty, so there is nothing to
    // fill.
    return createEmbeddedDatabase(file, CreationOptions{adminPassword, {}, {}});
}

Status createServerDatabase(Database &db, const CreationOptions &options)
{
    // Only udeVatTu is checked: its presence is taken as a database that already holds the
    // program's tables.
    if (db.hasTable(QStringLiteral("udeVatTu")))
        return Error{QStringLiteral("Cơ sở dữ liệu đã có bảng: chỉ tạo trên cơ sở dữ liệu trống."),
                     QStringLiteral("-1")};
    // One transaction, the fill included: a creation cut short leaves the database as empty as it
    // was, and the next one starts afresh.
    const Status s = db.transaction([&]() -> Status {
        if (Status built = buildDatabase(db, options); !built)
            return built;
        return fillDatabase(db, options);
    });
    // On success createSchema has already called forgetTableInfo; here it is called again after
    // the outer transaction failed.
    if (!s)
        db.forgetTableInfo();
    return s;
}

Status checkUsableDatabase(Database &db)
{
    // Each of the four tables must exist; the first missing one gives the same error, whichever it
    // is.
    for (const char *table : {"udeHoSoGV", "udeVatTu", "udeTochuc", "Config"}) {
        if (!db.hasTable(QLatin1String(table)))
            return Error{QStringLiteral("Cơ sở dữ liệu không có các bảng của chương trình"), QStringLiteral("-1")};
    }
    // Counts rows whose account is ADMIN, the account seedDatabase writes; a count of 0 fails the
    // check even when all the tables exist.
    auto admin =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeHoSoGV WHERE Account = ?"), {QStringLiteral("ADMIN")});
    if (!admin)
        return admin.error();
    if (admin.value().toInt() == 0)
        return Error{QStringLiteral("Cơ sở dữ liệu không có tài khoản ADMIN"), QStringLiteral("-1")};
    return {};
}

bool databaseIsReadOnly(Database &db)
{
    // The UPDATE matches no row (WHERE 1 = 0), so it never changes data, yet it still needs write
    // access. Only a failure the driver classifies as ReadOnly counts; success or any other
    // failure gives false.
    auto probe = db.exec(QStringLiteral("UPDATE Config SET VarValue = VarValue WHERE 1 = 0"));
    return !probe && driverProblem(probe.error()) == DriverProblem::ReadOnly;
}

} // namespace qlts
