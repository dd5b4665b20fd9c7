#include "UpgradeSteps.h"

#include "ConfigStore.h"
#include "FieldDictionary.h"
#include "RowVersion.h"
#include "Schema.h"
#include "WearStore.h"
#include "platform/Database.h"
#include "platform/Session.h"

namespace qlts {

namespace {

struct NewColumn {
    const char *table;
    const char *column;
    int length;
};

QStringList addColumns(Backend backend, std::initializer_list<NewColumn> columns)
{
    const Dialect &d = Dialect::forBackend(backend);
    QStringList out;
    for (const NewColumn &c : columns) {
        out.append(QStringLiteral("ALTER TABLE ") + QLatin1String(c.table) + QStringLiteral(" ADD ")
                   + d.columnDefinition(QLatin1String(c.column), ColumnKind::Text, c.length, false));
    }
    return out;
}

// PostgreSQL can widen a column in place; the embedded backend has no ALTER COLUMN, and its
// columns are created wide enough.
QStringList widenColumns(std::initializer_list<NewColumn> columns)
{
    QStringList out;
    for (const NewColumn &c : columns) {
        out.append(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE CITEXT, ADD CHECK (char_length(%2) <= %3)")
                       .arg(QLatin1String(c.table), QLatin1String(c.column))
                       .arg(c.length));
    }
    return out;
}

QStringList createTables(Backend backend, std::initializer_list<const char *> tables)
{
    QStringList out;
    for (const char *t : tables)
        out.append(createTableSql(*schemaTable(QLatin1String(t)), Dialect::forBackend(backend)));
    return out;
}

// The SQL Server statements, exactly as databases of that server have always received them.
const char *const kDisposalLines =
    "CREATE TABLE [dbo].[udeThanhLyCT]( [Id] [int] IDENTITY(1,1) NOT NULL, [IDTL] [int] NULL,"
    " [MaVT] [nvarchar](50) COLLATE SQL_Latin1_General_CP1_CI_AS NULL,"
    " [TinhTrang] [nvarchar](6) COLLATE SQL_Latin1_General_CP1_CI_AS NULL,"
    " [LyDo] [nvarchar](250) COLLATE SQL_Latin1_General_CP1_CI_AS NULL,"
    " [GhiChu] [nvarchar](250) COLLATE SQL_Latin1_General_CP1_CI_AS NULL, [SoLuong] [float] NULL,"
    " [DonGia] [nchar](10) COLLATE SQL_Latin1_General_CP1_CI_AS NULL,"
    " CONSTRAINT [PK_udeThanhLy] PRIMARY KEY CLUSTERED ( [ID] Asc )WITH (IGNORE_DUP_KEY = OFF) ON [PRIMARY]"
    " ) ON [PRIMARY]";
const char *const kDisposalHeads =
    "CREATE TABLE [dbo].[udeThanhly]( [ID] [int] IDENTITY(1,1) NOT NULL,"
    " [SoCT] [nvarchar](50) COLLATE SQL_Latin1_General_CP1_CI_AS NULL, [NgayCT] [datetime] NULL,"
    " [NguoiTL] [nvarchar](50) COLLATE SQL_Latin1_General_CP1_CI_AS NULL,"
    " [GhiChu] [nvarchar](250) COLLATE SQL_Latin1_General_CP1_CI_AS NULL, [Tongtien] [float] NULL,"
    " CONSTRAINT [PK_udeThanhly_1] PRIMARY KEY CLUSTERED ( [ID] Asc )WITH (IGNORE_DUP_KEY = OFF) ON [PRIMARY]"
    " ) ON [PRIMARY]";

// The row version on tables that windows edit (0 for the rows already there).
QStringList addRowVersions(Backend backend, const QStringList &tables = versionedTables())
{
    const Dialect &d = Dialect::forBackend(backend);
    QStringList out;
    for (const QString &table : tables) {
        out.append(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ")
                   + d.columnDefinition(rowVersionColumn(), ColumnKind::RowVersion, 0, true));
    }
    return out;
}

QStringList texts(std::initializer_list<const char *> statements)
{
    QStringList out;
    for (const char *s : statements)
        out.append(QString::fromLatin1(s));
    return out;
}

// An index the program creates with a new database, for databases made before it did. The step's
// errors are ignored: a database that already has it, or (for a unique index) already holds a value
// twice, keeps going without it.
QStringList schemaIndex(const char *name)
{
    for (const IndexDef &index : schemaIndexes()) {
        if (index.name == QLatin1String(name))
            return {createIndexSql(index)};
    }
    return {};
}

// Adds columns as the schema defines them: (table, column) pairs.
QStringList schemaColumns(Backend backend, std::initializer_list<std::pair<const char *, const char *>> columns)
{
    const Dialect &d = Dialect::forBackend(backend);
    QStringList out;
    for (const auto &[table, column] : columns) {
        const ColumnDef *c = schemaTable(QLatin1String(table))->column(QLatin1String(column));
        out.append(QStringLiteral("ALTER TABLE ") + QLatin1String(table) + QStringLiteral(" ADD ")
                   + d.columnDefinition(c->name, c->kind, c->length, false));
    }
    return out;
}

// The yearly wear: its three tables with their keys, the asset's and the category's class, and
// the columns of a second-hand or special asset, as the schema defines them.
QStringList wearLedger(Backend backend)
{
    QStringList out = createTables(backend, {"udeLoaiTSCD", "udeHaoMon", "udeHaoMonNam"});
    out << schemaIndex("ux_haomon_nam_mavt") << schemaIndex("ux_loaitscd_ma_tunam");
    return out + schemaColumns(backend, {{"udeVatTu", "MaLoaiTSCD"},
                                         {"udeVatTu", "SoNamDaDung"},
                                         {"udeVatTu", "DacThu"},
                                         {"udeTieuThuc", "MaLoaiTSCD"}});
}

// The seeded classes, unless the table has rows already.
Status addWearClasses(Database &db)
{
    auto rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeLoaiTSCD"));
    if (!rows)
        return rows.error();
    return rows.value().toInt() > 0 ? Status() : insertWearClasses(db);
}

QList<UpgradeStep> buildSteps()
{
    const auto S = Backend::Sqlite;
    const auto P = Backend::Postgres;
    return {
        {QStringLiteral("21.9.182"),
         texts({"ALTER  TABLE [InMavach]  add  DonVi NVARCHAR(200) NULL ",
                "ALTER  TABLE [InMavach]  add  CaNhan NVARCHAR(200) NULL "}),
         addColumns(S, {{"InMaVach", "DonVi", 200}, {"InMaVach", "CaNhan", 200}}),
         addColumns(P, {{"InMaVach", "DonVi", 200}, {"InMaVach", "CaNhan", 200}})},
        {QStringLiteral("UPDATE_4.9.2018"), texts({"ALTER  TABLE [udeCapPhatCT]  add  [MaCN] [nvarchar](50) NULL"}),
         addColumns(S, {{"udeCapPhatCT", "MaCN", 50}}), addColumns(P, {{"udeCapPhatCT", "MaCN", 50}})},
        {QStringLiteral("26.06.131"),
         texts({"ALTER  TABLE [UdeCapPhat]  ALTER COLUMN MaCN NVARCHAR(20) NULL ",
                "ALTER  TABLE [UdeCapPhat]  ALTER COLUMN MaDV NVARCHAR(20) NULL ",
                "ALTER  TABLE [UdeVatTu]  ALTER COLUMN MaDV NVARCHAR(20) NULL ",
                "ALTER  TABLE [UdeHoSoGV]  ALTER COLUMN MaDV NVARCHAR(20) NULL ",
                "ALTER  TABLE [UdeHoSoSV]  ALTER COLUMN MaDV NVARCHAR(20) NULL "}),
         {},
         widenColumns({{"udeCapPhat", "MaCN", 20},
                       {"udeCapPhat", "MaDV", 20},
                       {"udeVatTu", "MaDV", 20},
                       {"udeHoSoGV", "MaDV", 20},
                       {"udeHoSoSV", "MaDV", 20}})},
        {QStringLiteral("08.08.12"),
         texts({"ALTER  TABLE [UdeHosoGv]  ALTER COLUMN ngaySinh NVARCHAR(20) NULL "}),
         {},
         widenColumns({{"udeHoSoGV", "NgaySinh", 20}})},
        {QStringLiteral("22.11.0"), texts({kDisposalLines, kDisposalHeads}),
         createTables(S, {"udeThanhLyCT", "udeThanhLy"}), createTables(P, {"udeThanhLyCT", "udeThanhLy"})},
        {QStringLiteral("22.10.0"),
         texts({"ALTER  TABLE [udevatTu]  add [DacTinh] [nvarchar] (255) NULL",
                "ALTER  TABLE [udevatTu]  add [NamSx] [nvarchar] (255) NULL"}),
         addColumns(S, {{"udeVatTu", "DacTinh", 255}, {"udeVatTu", "NamSx", 255}}),
         addColumns(P, {{"udeVatTu", "DacTinh", 255}, {"udeVatTu", "NamSx", 255}})},
        {QStringLiteral("21.10.0"), texts({"ALTER  TABLE [udesua]  add [TinhTrangTruoc] [nvarchar] (6) NULL"}),
         addColumns(S, {{"udeSua", "TinhTrangTruoc", 6}}), addColumns(P, {{"udeSua", "TinhTrangTruoc", 6}})},
        // Databases made before the program shipped a display dictionary get its rows, unless the
        // school has filled the dictionary itself.
        {QStringLiteral("3.3.udeSysFields"), {}, {}, {}, fillEmptyFieldDictionary},
        // Two seats saving the same new voucher number at once then give one voucher.
        {QStringLiteral("3.3.ux_capphat_soct"), schemaIndex("ux_capphat_soct"), schemaIndex("ux_capphat_soct"),
         schemaIndex("ux_capphat_soct")},
        // Several seats: the version that lets a save see a row another seat changed.
        {QStringLiteral("3.4.RowVer"), addRowVersions(Backend::SqlServer), addRowVersions(S), addRowVersions(P)},
        // The log viewer reads one day of a log that grows by every click: by its date column.
        {QStringLiteral("3.4.ix_giamsat_ngay"), schemaIndex("ix_giamsat_ngay"), schemaIndex("ix_giamsat_ngay"),
         schemaIndex("ix_giamsat_ngay")},
        // Databases made with an empty code dictionary: a criteria code renamed in the catalogue
        // stayed the old one in the assets, voucher lines, repairs, disposals and staff.
        {QStringLiteral("3.5.MSysFields"), {}, {}, {}, addMissingCodeFields},
        // The yearly wear ledger and its class table.
        {QStringLiteral("3.6.HaoMon"), wearLedger(Backend::SqlServer), wearLedger(S), wearLedger(P), addWearClasses},
        // The class table became editable in its own window, saved under row versions. A database
        // made since has the column from its schema (or from 3.6 above, which creates the table as
        // the schema has it now), and the statement fails there harmlessly.
        {QStringLiteral("3.7.LoaiTSCD"), addRowVersions(Backend::SqlServer, {QStringLiteral("udeLoaiTSCD")}),
         addRowVersions(S, {QStringLiteral("udeLoaiTSCD")}), addRowVersions(P, {QStringLiteral("udeLoaiTSCD")})},
        // An asset broken beyond use before it was fully worn takes no wear.
        {QStringLiteral("3.8.HuHong"), schemaColumns(Backend::SqlServer, {{"udeVatTu", "HuHong"}}),
         schemaColumns(S, {{"udeVatTu", "HuHong"}}), schemaColumns(P, {{"udeVatTu", "HuHong"}})},
    };
}

} // namespace

const QStringList &UpgradeStep::statements(Backend backend) const
{
    switch (backend) {
    case Backend::Postgres:
        return postgres;
    case Backend::SqlServer:
        return sqlServer;
    case Backend::Sqlite:
        break;
    }
    return sqlite;
}

const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps = buildSteps();
    return steps;
}

QStringList runUpgradeSteps()
{
    QStringList ran;
    Database *db = Session::current().db.get();
    if (!db)
        return ran;
    QStringList keys;
    for (const UpgradeStep &step : upgradeSteps())
        keys << step.key;
    const QHash<QString, QString> done = configGetMany(keys);
    for (const UpgradeStep &step : upgradeSteps()) {
        if (done.value(step.key.toLower(), QStringLiteral("0")) != QLatin1String("0"))
            continue;
        // A step's statements add what older databases lack; on a database that has it already they
        // fail, which is fine: ignoring their errors is what lets a step run on any database, and a
        // step whose key could not be stored simply runs again at the next start.
        for (const QString &sql : step.statements(db->backend()))
            (void)db->exec(sql);
        if (step.action)
            (void)step.action(*db); // the same rule as the statements
        (void)configSet(step.key, QStringLiteral("1"));
        ran.append(step.key);
    }
    db->forgetTableInfo();
    return ran;
}

} // namespace qlts
