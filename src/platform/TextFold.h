#pragma once

#include "Connection.h"

#include <QString>

namespace qlts {

// Text as searches compare it: lower case, without Vietnamese tone and vowel marks, "đ" as "d",
// so that "may tinh" and "MÁY TÍNH" both find "Máy tính". The connections give SQL the same
// folding as the function fold(x) (SQLite: registered on the connection; PostgreSQL: a SQL
// function created with the schema, on the unaccent extension where the server has it).
QString foldText(const QString &text);

// SQL for a column compared as foldText compares: fold(x) where the connection gives that
// function; SQL Server, whose scalar functions need their schema's name, compares through an
// accent- and case-insensitive collation instead.
QString foldedSql(Backend backend, const QString &expression);

// The characters fold(x) maps one to one with translate() on a PostgreSQL server without the
// unaccent extension: every precomposed Vietnamese letter, then "đ" and "Đ"; the marks after
// them are dropped.
QString foldedLettersFrom();
QString foldedLettersTo();

} // namespace qlts
