#pragma once

#include <QString>
#include <QVariantList>

namespace qlts {
class Database;
class zxSheet;
} // namespace qlts

namespace kybbench {

// The register's columns: the ordinal and the asset fields the register list shows.
void addRegisterColumns(qlts::zxSheet &grid);
// Gives those columns the register window's kinds: quantities and money as masked numbers, the
// rate as a number, the four dates as dates.
void typeRegisterColumns(qlts::zxSheet &grid);
// The statement that reads those fields, `where` (may be empty, `?` for its values) choosing the
// rows, at most `limit`.
QString registerStatement(qlts::Database &db, int limit, const QString &where = {});
// Clears the grid and fills it with the statement's rows, painting off meanwhile; the row count.
int fillRegisterGrid(qlts::zxSheet &grid, qlts::Database &db, const QString &sql, const QVariantList &params = {});
// Reads the statement's rows as text without keeping them; the number of characters read.
qsizetype readRegisterRows(qlts::Database &db, const QString &sql, const QVariantList &params = {});

} // namespace kybbench
