/*
 * Builds a small sample training database, with units, majors, classes and five students per
 * class, in either a year-based or a credit-based coding, and writes it to an embedded file beside
 * a main database. writeSampleTrainingDatabase builds into a ".part" file through
 * buildEmbeddedFile and renames it only on success. buildSampleTrainingDatabase wraps fill in one
 * transaction. fill first creates the tables in kTables, then inserts the chosen catalogue in
 * order. sampleTrainingFile derives the file name that goes with a main file and tree mode.
 */
#include "TrainingSample.h"

#include "Schema.h"
#include "platform/Database.h"
#include "platform/TreeMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

namespace qlts {

namespace {

// These run in array order before any insert; if a table already exists its CREATE fails and fill
// returns that status before inserting anything.
const char *const kTables[] = {
    "CREATE TABLE udeDonvi (madv VARCHAR(10) PRIMARY KEY, tendv VARCHAR(255), IsDaotao SMALLINT, an SMALLINT,"
    " STT INTEGER)",
    "CREATE TABLE udeNganh (manganh VARCHAR(20) PRIMARY KEY, tennganh VARCHAR(255), MoTa VARCHAR(255),"
    " sohk INTEGER, ketthuc SMALLINT)",
    "CREATE TABLE udeLop (Malop VARCHAR(20) PRIMARY KEY, Tenlop VARCHAR(255), Khoa VARCHAR(50), ketthuc SMALLINT)",
    "CREATE TABLE udeHoSoSV (id INTEGER PRIMARY KEY, MaHS VARCHAR(20), HoTen VARCHAR(100), NgaySinh VARCHAR(20),"
    " GioiTinh SMALLINT, Malop VARCHAR(20))",
};

// The fields follow udeDonvi's column order; the fifth column, STT, is not stored here but taken
// from the unit's position in the list.
struct Unit {
    const char *code;
    const char *name;
    int training; // IsDaotao
    int hidden;
};
struct Major {
    const char *code;
    const char *name;
    const char *description;
    int semesters;
    int closed;
};
struct Class {
    const char *code;
    const char *name;
    const char *intake;
    int closed;
};
// fill inserts units, then majors, then classes, so each list's order is also its insertion order.
struct Catalogue {
    QList<Unit> units;
    QList<Major> majors;
    QList<Class> classes;
};

// Year-based codes: a unit of training begins with 1; a class is the major, "K", the intake year
// and the class. One unit not beginning with 1 and one hidden unit show that they are left out.
const Catalogue &yearBased()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the program's life.
    static const Catalogue c = {
        {{"1", "Khối đào tạo", 0, 0},
         {"101", "Khoa Công nghệ thông tin", 1, 0},
         {"10101", "Bộ môn Hệ thống thông tin", 1, 0},
         {"10102", "Bộ môn Mạng máy tính", 1, 0},
         {"102", "Khoa Kinh tế", 1, 0},
         {"103", "Khoa Ngoại ngữ (đã giải thể)", 1, 1},
         {"201", "Trung tâm Tin học", 1, 0}},
        {{"10101", "Công nghệ thông tin", "Cao đẳng", 6, 0},
         {"1010101", "Lập trình ứng dụng", "", 6, 0},
         {"10102", "Tin học văn phòng", "Trung cấp", 4, 0},
         {"10201", "Kế toán doanh nghiệp", "Cao đẳng", 6, 0},
         {"10202", "Quản trị kinh doanh", "Cao đẳng", 6, 1}},
        {{"10101K22A1", "CNTT K22A1", "2022-2025", 0},
         {"10101K23A1", "CNTT K23A1", "2023-2026", 0},
         {"10101K23A2", "CNTT K23A2", "2023-2026", 0},
         {"10101K23A3", "CNTT K23A3", "2023-2026", 0},
         {"10101K20A1", "CNTT K20A1", "2020-2023", 1},
         {"10102K24A1", "THVP K24A1", "", 0},
         {"10201K23A1", "Kế toán K23A1", "2023-2026", 0},
         {"10201K24A1", "Kế toán K24A1", "2024-2027", 0}},
    };
    return c;
}

// Credit-based: divisions of one character; a division without training units, a unit without
// majors and a major without open classes are there to be left out of the tree.
const Catalogue &creditBased()
{
    static const Catalogue c = {
        {{"1", "Khối Kỹ thuật", 0, 0},
         {"101", "Khoa Công nghệ thông tin", 1, 0},
         {"102", "Khoa Điện - Điện tử", 1, 0},
         {"2", "Khối Kinh tế", 0, 0},
         {"201", "Khoa Tài chính - Ngân hàng", 1, 0},
         {"3", "Khối Hành chính", 0, 0},
         {"301", "Phòng Đào tạo", 0, 0}},
        {{"10101", "Kỹ thuật phần mềm", "Đại học", 8, 0},
         {"10102", "Khoa học máy tính", "Đại học", 8, 0},
         {"20101", "Tài chính doanh nghiệp", "Đại học", 8, 0}},
        {{"10101D22A1", "KTPM D22A1", "2022", 0},
         {"10101D23A1", "KTPM D23A1", "2023", 0},
         {"10101D23A2", "KTPM D23A2", "2023", 0},
         {"10101D23A3", "KTPM D23A3", "2023", 0},
         {"10102D21A1", "KHMT D21A1", "2021", 1},
         {"20101D24A1", "TCDN D24A1", "2024", 0}},
    };
    return c;
}

// There are 20 given names and 6 family names; fill indexes them modulo exactly these counts, so
// changing either array means changing those moduli.
const char *const kGivenNames[] = {"An",   "Bình", "Chi", "Dũng", "Giang", "Hà",   "Hải", "Hoa",  "Khánh", "Lan",
                                   "Linh", "Minh", "Nam", "Ngọc", "Phúc",  "Quân", "Sơn", "Thảo", "Trang", "Vy"};
const char *const kFamilyNames[] = {"Nguyễn Văn", "Trần Thị", "Lê Minh", "Phạm Thu", "Hoàng Đức", "Vũ Thị"};

// Stops at the first failing statement and returns its status; undoing the earlier rows is left to
// the surrounding transaction.
Status fill(Database &db, const Catalogue &c)
{
    for (const char *sql : kTables) {
        if (Status s = statusOf(db.exec(QString::fromLatin1(sql))); !s)
            return s;
    }
    // STT is the list position plus one, so list order is display order; in yearBased "1" gets 1
    // and "201" gets 7.
    for (int i = 0; i < c.units.size(); ++i) {
        const Unit &u = c.units[i];
        if (Status s =
                statusOf(db.exec(QStringLiteral("INSERT INTO udeDonvi VALUES (?, ?, ?, ?, ?)"),
                                 {QString::fromUtf8(u.code), QString::fromUtf8(u.name), u.training, u.hidden, i + 1}));
            !s)
            return s;
    }
    for (const Major &m : c.majors) {
        if (Status s = statusOf(db.exec(QStringLiteral("INSERT INTO udeNganh VALUES (?, ?, ?, ?, ?)"),
                                        {QString::fromUtf8(m.code), QString::fromUtf8(m.name),
                                         QString::fromUtf8(m.description), m.semesters, m.closed}));
            !s)
            return s;
    }
    // Counts students across all classes rather than per class, so names, dates and genders keep
    // varying from class to class.
    int student = 0;
    for (const Class &cl : c.classes) {
        const QString code = QString::fromUtf8(cl.code);
        if (Status s = statusOf(db.exec(QStringLiteral("INSERT INTO udeLop VALUES (?, ?, ?, ?)"),
                                        {code, QString::fromUtf8(cl.name), QString::fromUtf8(cl.intake), cl.closed}));
            !s)
            return s;
        // Each class gets exactly five students, whose MaHS is the class code plus a two-digit
        // number, e.g. "10101K22A1" then "01".
        for (int k = 1; k <= 5; ++k, ++student) {
            // Student 0 is "Nguyễn Văn An" and student 1 is "Trần Thị Hoa" (given index 7). Day is
            // 1 + student % 28 and month is 1 + student % 12, so student 13 gets "14/02/2004".
            // GioiTinh alternates 0, 1. id is left for the database to assign.
            const QString name = QString::fromUtf8(kFamilyNames[student % 6]) + QLatin1Char(' ')
                + QString::fromUtf8(kGivenNames[(student * 7) % 20]);
            if (Status s = statusOf(db.exec(
                    QStringLiteral(
                        "INSERT INTO udeHoSoSV (MaHS, HoTen, NgaySinh, GioiTinh, Malop) VALUES (?, ?, ?, ?, ?)"),
                    {code + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), name,
                     QStringLiteral("%1/%2/2004")
                         .arg(1 + student % 28, 2, 10, QLatin1Char('0'))
                         .arg(1 + student % 12, 2, 10, QLatin1Char('0')),
                     student % 2, code}));
                !s)
                return s;
        }
    }
    return {};
}

} // namespace

// Puts the mode name before the last suffix. "a.b.db" becomes "a.b-<mode>.db", and a name with no
// suffix gets no dot.
QString sampleTrainingFile(const QString &mainFile, bool creditBased)
{
    const QFileInfo info(mainFile);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-")
                               + treeModeName(creditBased ? TreeMode::CreditClass : TreeMode::YearClass) + suffix);
}

Status buildSampleTrainingDatabase(Database &db, bool creditBased)
{
    // The qualification is needed because the parameter creditBased hides the function of the same
    // name.
    return db.transaction([&] { return fill(db, creditBased ? qlts::creditBased() : yearBased()); });
}

Status writeSampleTrainingDatabase(const QString &file, bool creditBased)
{
    // An existing file is refused, never overwritten, with code "17".
    if (QFileInfo::exists(file))
        return Error{QStringLiteral("Tệp cơ sở dữ liệu đã tồn tại: ") + file, QStringLiteral("17")};
    // Removing a leftover ".part" from an interrupted run means buildEmbeddedFile starts from
    // nothing. The target name is taken only after a full build, and any failure, including a
    // failed rename, deletes the temporary.
    const QString temporary = file + QStringLiteral(".part");
    QFile::remove(temporary);
    Status s = buildEmbeddedFile(temporary, [&](Database &db) { return buildSampleTrainingDatabase(db, creditBased); });
    if (s && !QFile::rename(temporary, file))
        s = Error{QStringLiteral("Không đặt được tên tệp cơ sở dữ liệu: ") + file, QStringLiteral("17")};
    if (!s)
        QFile::remove(temporary);
    return s;
}

} // namespace qlts
