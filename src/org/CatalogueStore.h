#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace qlts {

class Database;

// The two coded catalogues the people records and the register point to: the localities
// (udeDiaphuong, province / district / commune by the length of the code) and the criteria
// (udeTieuThuc, two-character groups and their items). No widgets: the catalogue windows fill
// their grids from what these give and hand the edited rows back.

// ---- localities ----------------------------------------------------------------------------------

struct Locality {
    qint64 id = 0;
    QString code;
    QString name;
    qint64 version = 0;
};

// Every locality, by code.
Result<QList<Locality>> readLocalities(Database &db);

// The outline level a locality's code gives in pixels: 0 province, 16 district, 32 commune.
int localityIndent(const QString &code);

// One row of the localities grid as the save checks it: its code and its name.
struct LocalityLine {
    QString code;
    QString name;
};
// The first refusal of the save's checks over the rows in grid order (rows without a code are
// skipped), or empty text when the rows may be saved. A code is compared only with the code
// checked just before it, and only when it is longer.
QString checkLocalities(const QList<LocalityLine> &lines);

// A row to write: the record it was read from (id 0 and the stored code empty for a new row).
struct LocalityEdit {
    qint64 id = 0;
    QString storedCode;
    QString code;
    QString name;
    qint64 version = 0;
};
// Writes the rows in one transaction, matching records by code: a row whose code is the one it
// was read with updates its record unless another seat changed it since (its index is given
// back and nothing of it is written); any other code updates the record holding it or adds one,
// so a code edited in the grid adds a record and keeps the old one.
Result<QList<int>> saveLocalities(Database &db, const QList<LocalityEdit> &edits);

Status deleteLocality(Database &db, const QString &code);

// ---- criteria ------------------------------------------------------------------------------------

struct Criterion {
    qint64 id = 0;
    QString code;
    QString name;
    double weight = 0; // NULL read as 0
    bool isDefault = false;
    qint64 version = 0;
    QString wearClass = {}; // an asset category's class of the wear ledger, empty when none
};

// The group of the asset categories, whose items carry a wear class.
inline constexpr const char *CategoryGroup = "LO";

// The groups (two-character codes), by name.
Result<QList<Criterion>> readCriteriaGroups(Database &db);
// The items of a group (codes that begin with it and are longer), by code.
Result<QList<Criterion>> readCriteriaItems(Database &db, const QString &group);

// The save's checks over the rows with a code, in grid order. Codes are turned to upper case in
// `lines`; gives the first refusal, or empty text.
QString checkCriteria(const QString &group, QList<Criterion> &lines);

struct CriteriaSaved {
    QList<qint64> ids; // per edit: the record's id (new records get theirs)
    QList<qint64> versions; // per edit: the version the record now has
    QList<int> changedElsewhere; // edits another seat changed or deleted since they were read
};
// Writes the rows in one transaction: a row with an id updates name, weight, default and wear class
// (never its code) while the record still has the version read; a row without one adds a record.
// A wear class the class table does not hold (deleted by another seat since it was chosen) refuses
// the whole save.
Result<CriteriaSaved> saveCriteria(Database &db, const QList<Criterion> &edits);

// True when some asset names the code as its category (udeVattu.maloai).
Result<bool> criterionInUse(Database &db, const QString &code);
Status deleteCriterion(Database &db, qint64 id);

// Gives the item a new code and renames the old code wherever the field dictionary keeps codes of
// `group`, all in one transaction; ChangedElsewhere (nothing written) when another seat changed or
// deleted the item since it was read. `version` gets the item's new version.
Result<bool> changeCriterionCode(Database &db, qint64 id, qint64 &version, const QString &group, const QString &oldCode,
                                 const QString &newCode);

// "Tạo mã": the codes for rows that have a name and no code, from the top. The width of the number
// is the length of the first row's code less 2 (at least 1); each row takes the first number whose
// code no row above it holds. `codes` and `names` are the grid's columns in row order; the answer
// is `codes` with the gaps filled.
QStringList generatedCodes(const QString &group, const QStringList &codes, const QStringList &names);

} // namespace qlts
