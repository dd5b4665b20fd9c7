#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace qlts {

class Database;

// Names shown for the codes that vouchers, lists and reports keep. Each gives empty text when
// nothing is found.
QString unitName(int unitId);
// The unit's name, then each parent's up to the top-level unit, joined with ", ".
QString unitPath(int unitId);
QString staffName(const QString &code);
QString studentName(const QString &code);
QString studentNameNienChe(const QString &code);
QString studentNameTinChi(const QString &code);
QString classNameNienChe(const QString &code);
QString classNameTinChi(const QString &code);
// `table` is one of the program's people tables ("udeHoSoGV", "udeHoSoSV").
QString personName(const QString &code, const QString &table);

// What a voucher names as its holder and person, by the voucher's holder kind (udeCapPhat.Loai):
// 0 staff unit and staff member, 1 training unit (its path) and student, 2 room (unit name; a room
// has no person, but a staff code there is named), 3 "Niên chế, Lớp: " + the year-based class and
// its student, 4 "Tín chỉ, Lớp: " + the credit-based class and its student.
QString holderText(int kind, const QString &unit);
QString holderPersonName(int kind, const QString &person);

QString criteriaName(const QString &code);
// A locality's own name, then its district's and its province's: "commune, district, province".
QString localityText(const QString &code);

// One entry of a drop-down list.
struct ListItem {
    QString text;
    QString key;
    double value = 0;
    int indent = 0;
    bool emphasis = false;
};

// The items of a criteria group, by name; `defaultIndex` gets the last item marked as default, or -1.
QList<ListItem> criteriaItems(const QString &group, int *defaultIndex = nullptr);
// Every locality as "code - name", provinces set apart.
QList<ListItem> localityItems();

// Renames a code everywhere the field dictionary MSysFields says a code of that kind is kept.
// Runs in one transaction: on the first failing statement every table keeps the old code and the
// error is returned.
Status renameCode(const QString &kind, const QString &oldCode, const QString &newCode);
// The same on `db`; inside a transaction of the caller it joins that transaction.
Status renameCode(Database &db, const QString &kind, const QString &oldCode, const QString &newCode);

} // namespace qlts
