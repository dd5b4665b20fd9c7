#pragma once

#include <QString>

namespace qlts {

// The configuration store: name/value pairs in the table Config of the main database.

// The value of a key; `defaultValue` when the key has no row, empty text when its value is NULL.
QString configGet(const QString &key, const QString &defaultValue = {});
// Stores a value, adding the row when the key is new. Errors are ignored.
void configSet(const QString &key, const QString &value);
// Removes a key. Errors are ignored.
void configRemove(const QString &key);

} // namespace qlts
