#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace qlts {

class Database;

// The configuration store: name/value pairs in the table Config of the main database.

// The value of a key; `defaultValue` when the key has no row, empty text when its value is NULL.
QString configGet(const QString &key, const QString &defaultValue = {});
// The values of several keys in one read: lower-case key -> value, for the keys that have a row
// (empty text for a NULL value). Use it where a window or the start-up would otherwise read key
// after key: each read is a round trip to the server.
QHash<QString, QString> configGetMany(const QStringList &keys);
// Stores a value, adding the row when the key is new.
Status configSet(const QString &key, const QString &value);
// The same on a given connection, inside the caller's transaction when one is open.
Status configSet(Database &db, const QString &key, const QString &value);
// Removes a key; a key without a row is no error.
Status configRemove(const QString &key);

} // namespace qlts
