#pragma once

#include "RowVersion.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qlts {

class Database;

// "Danh mục loại tài sản cố định": the rows of the class table (udeLoaiTSCD) as the administrator
// edits them. A class may have several rows, one per first year it applies to ("áp dụng từ năm"):
// the 2023 table's life and rate beside the 2026 one, say, which the 2026 close needs for the
// transition. The close reads the table each time; nothing else keeps a copy.

// One row of the table. The numbers are kept as typed (a double), so that a fraction of a year is
// refused by the checks rather than cut; a stored row has them whole.
struct WearClassRow {
    qint64 id = 0; // 0 for a row not stored yet
    QString code;
    QString name;
    double lifeYears = 0; // số năm sử dụng
    double ratePercent = 0; // tỷ lệ hao mòn, % of the cost per year
    double fromYear = 0; // áp dụng từ năm
    QString source; // nguồn: where the figures come from
    qint64 version = 0; // the row version it was read with
    int line = 0; // the grid row it stands on, for the messages (0: its place in the list)
};

// Every row, by code, then by the year it applies from.
Result<QList<WearClassRow>> readWearClasses(Database &db);

// The limits of the table's values.
inline constexpr int WearClassCodeMin = 2;
inline constexpr int WearClassCodeMax = 10;
inline constexpr int WearClassLifeMax = 100;
inline constexpr double WearClassRateMax = 100;
inline constexpr int WearClassFirstYear = 1990;
inline constexpr int WearClassLastYear = 2100;
inline constexpr int WearClassTextMax = 255; // name and source

// The fields of a row a clerk types.
enum class WearClassField { Code, Name, Life, Rate, FromYear, Source };
// Why `value` cannot stand in `field`, in the words that follow "Dòng n: "; empty when it can. The
// texts (code, name, source) come as strings, the numbers as doubles: a number that could not be
// read (an invalid value, NaN) is refused as out of its limits.
QString wearClassProblem(WearClassField field, const QVariant &value);
// "Dòng 3: " and the problem.
QString wearClassLineMessage(int line, const QString &problem);

// The save's checks over the rows in grid order: the first refusal ("Dòng n: …"), or empty text.
// Codes are trimmed and turned to upper case in `rows`, as they are stored. No two rows may have
// the same code and year.
QString checkWearClasses(QList<WearClassRow> &rows);

// What a save did, row by row in the order given (see VersionedSave). `refusal` is the check that
// stopped the whole save inside its transaction (nothing was written then).
struct WearClassSave : VersionedSave {
    QString refusal;
};
// Writes the new rows and the changed ones in one transaction: a stored row is written only while
// it still has the version it was read with (its code is never changed: the close, the assets and
// the categories know the class by it). The checks run again inside the transaction, against the
// rows of the table too, so that a code and year another seat has just added is refused. The
// activity log gets a line, under `user`, in the same transaction.
Result<WearClassSave> saveWearClasses(Database &db, QList<WearClassRow> rows, const QString &user);

// What names a class code outside the table.
struct WearClassUse {
    int assets = 0; // udeVatTu.MaLoaiTSCD
    int categories = 0; // udeTieuThuc.MaLoaiTSCD
    QList<int> ledgerYears; // closed years whose ledger has rows of the class
    bool inUse() const { return assets > 0 || categories > 0 || !ledgerYears.isEmpty(); }
};
// Deletes the row `id`, unless it is the last row of a code something uses: then nothing is
// deleted and the answer is the refusal to show. Checked and deleted in one transaction that first
// takes the code's rows, so that two seats deleting the last two rows of a code follow one another.
// The activity log gets a line, under `user`. A row already gone is no error.
Result<QString> deleteWearClass(Database &db, qint64 id, const QString &user);

} // namespace qlts
