#pragma once

#include <QString>

namespace qlts {

// Account passwords are kept as Argon2id hashes, never in a reversible form. An empty stored text
// means the account has no password.
//
// Passwords are compared exactly (case counts, nothing trimmed) after Unicode compatibility
// normalisation (NFKC), so that the same letters typed in composed or decomposed form match.

// The hash to store; empty for the empty password. Should hashing itself fail (the system is out of
// memory), the result is a text that no password verifies against, never an empty one.
QString hashPassword(const QString &password);

// True when `typed` is the password `stored` was made from; an empty stored text accepts only an
// empty typed text.
bool verifyPassword(const QString &stored, const QString &typed);

} // namespace qlts
