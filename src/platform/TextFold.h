#pragma once

#include <QString>

namespace qlts {

// Text as searches compare it: lower case, without Vietnamese tone and vowel marks, "đ" as "d",
// so that "may tinh" and "MÁY TÍNH" both find "Máy tính". The connections give SQL the same
// folding as the function fold(x) (SQLite: registered on the connection; PostgreSQL: a SQL
// function created with the schema, on the unaccent extension where the server has it).
QString foldText(const QString &text);

// The characters fold(x) maps one to one with translate() on a PostgreSQL server without the
// unaccent extension: every precomposed Vietnamese letter, then "đ" and "Đ"; the marks after
// them are dropped.
QString foldedLettersFrom();
QString foldedLettersTo();

} // namespace qlts
