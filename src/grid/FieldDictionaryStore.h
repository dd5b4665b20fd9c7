#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace qlts {

class Database;

// The statements of the display-formats window: the field dictionary (udeSysFields) of the
// staff and student records and of their extra tables (udeSysTabs).

struct DictionaryTab {
    QString table;
    QString title;
};
// The extra tables of the student (`students`) or staff records, in their order.
Result<QList<DictionaryTab>> dictionaryTabs(Database &db, bool students);

// The switches of a field, in the window's column order.
enum DictionaryFlag { FlagViewList, FlagExtract, FlagNoView, FlagNoPrint, DictionaryFlagCount };

struct DictionaryField {
    QString table;
    QString field;
    QString caption;
    QString extra;
    QString kind; // the field's data kind code (kieu), which decides its grid column
    bool flags[DictionaryFlagCount] = {};
    int order = 0;
};
// The visible fields of a table, in their order (for the display-formats window and for the
// list grids that show the dictionary's fields as columns).
Result<QList<DictionaryField>> dictionaryFields(Database &db, const QString &table);
// Stores caption, extra text, switches and order of each visible field, in one transaction.
Status saveDictionaryFields(Database &db, const QList<DictionaryField> &fields);

} // namespace qlts
