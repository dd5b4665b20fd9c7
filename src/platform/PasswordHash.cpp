/*
 * Turns passwords into libsodium password-hash strings and checks typed passwords against them.
 * Both sides pass the text through the same NFKC normalisation and UTF-8 encoding before libsodium
 * sees it, so a stored hash only verifies through verifyPassword. The empty password is kept as
 * empty text rather than hashed.
 */
#include "PasswordHash.h"

#include "Sodium.h"

#include <QByteArray>

namespace qlts {

namespace {

QByteArray passwordBytes(const QString &password)
{
    return password.normalized(QString::NormalizationForm_KC).toUtf8();
}

// Stored in place of a hash that could not be made: not a hash, so nothing verifies against it.
const QString unusableHash = QStringLiteral("!");

} // namespace

QString hashPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    if (!sodiumReady())
        return unusableHash;
    const QByteArray bytes = passwordBytes(password);
    // crypto_pwhash_STRBYTES leaves room for the terminating zero that crypto_pwhash_str writes,
    // so the buffer can be read back as a C string.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return unusableHash;
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    const QByteArray hash = stored.toLatin1();
    // A text of STRBYTES characters or more is longer than anything crypto_pwhash_str can write,
    // so it is refused before libsodium reads it.
    if (hash.size() >= crypto_pwhash_STRBYTES || !sodiumReady())
        return false;
    const QByteArray bytes = passwordBytes(typed);
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()) == 0;
}

} // namespace qlts
