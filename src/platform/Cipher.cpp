/*
 * Seals and opens short texts with libsodium's secret box under a 32-byte key held in a file.
 * ensureKey loads the key on first use: it reads an existing file, or creates one, but creating is
 * allowed only when enciphering. encipher stores a random nonce in front of the box and prints the
 * whole as "v1:" + base64, and tryDecipher takes that form apart and checks its authentication
 * tag. Each call resets m_error through ensureKey, and whichever step fails sets it, so errorText
 * always describes the latest call. The key bytes are wiped when the object is destroyed.
 */
#include "Cipher.h"

#include "Sodium.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qlts {

namespace {

// The version tag every enciphered text starts with; tryDecipher refuses any text without it.
const QString prefix = QStringLiteral("v1:");
// Ties the library's key size to the 32-byte array m_key, so readKey's size check and copy match
// what the box functions expect.
static_assert(crypto_secretbox_KEYBYTES == 32);

} // namespace

QString Cipher::defaultKeyFilePath()
{
    // A set but empty variable counts as unset.
    const QString fromEnvironment = qEnvironmentVariable("KYBZEMO_KEY_FILE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/kybzemo.key");
}

Cipher::Cipher(QString keyFilePath) : m_keyFilePath(std::move(keyFilePath)) { }

Cipher::~Cipher()
{
    // Wipes the array even when no key was ever read, since it starts zeroed.
    sodium_memzero(m_key.data(), m_key.size());
}

bool Cipher::readKey()
{
    QFile in(m_keyFilePath);
    if (!in.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Không đọc được tệp khóa ") + m_keyFilePath;
        return false;
    }
    // Reads one byte more than a key so a longer file shows up by its size: a 33-byte file reads
    // 33, not 32, and is refused.
    const QByteArray key = in.read(m_key.size() + 1);
    if (key.size() != qsizetype(m_key.size())) {
        // A damaged key cannot open anything sealed before; it is left for the user to look at.
        m_error = QStringLiteral("Tệp khóa bị hỏng: ") + m_keyFilePath;
        return false;
    }
    std::copy(key.cbegin(), key.cend(), m_key.begin());
    return true;
}

bool Cipher::createKey()
{
    const QFileInfo target(m_keyFilePath);
    QDir().mkpath(target.absolutePath());

    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    unsigned char tag[8];
    randombytes_buf(tag, sizeof tag);
    // A random hex suffix gives each attempt its own temporary name, so two copies creating a key
    // at once never write the same file.
    const QString temporary = m_keyFilePath + QStringLiteral(".new-")
        + QString::fromLatin1(QByteArray(reinterpret_cast<char *>(tag), sizeof tag).toHex());

    // Written owner-only from the start, then moved into place without replacing a key that another
    // copy of the program created meanwhile.
    QFile out(temporary);
    // NewOnly refuses an existing file, and the owner-only permissions apply from the moment the
    // file exists.
    bool written = out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && out.write(reinterpret_cast<char *>(key), sizeof key) == qint64(sizeof key) && out.flush();
    out.close();
    // The stack copy is wiped at once; the key in memory is later taken back from the file, so it
    // is always the one on disk.
    sodium_memzero(key, sizeof key);
    // QFile::rename does not overwrite an existing target, so a key placed meanwhile by another
    // copy survives, and the temporary file is removed.
    written = written && QFile::rename(temporary, m_keyFilePath);
    if (!written)
        QFile::remove(temporary);
    // Success is judged by the key file being there, not by this write: when another copy's key
    // won the race, that key is read and used.
    if (!QFileInfo::exists(m_keyFilePath)) {
        m_error = QStringLiteral("Không tạo được tệp khóa ") + m_keyFilePath;
        return false;
    }
    return readKey();
}

bool Cipher::ensureKey(bool mayCreate)
{
    m_error.clear();
    // Once loaded the key is kept, so deleting the file later does not affect this object.
    if (m_haveKey)
        return true;
    if (!sodiumReady()) {
        m_error = QStringLiteral("Không khởi tạo được thư viện mã hóa");
        return false;
    }
    // An existing file is always read and never replaced; a damaged one fails with its own error
    // rather than being recreated.
    if (QFileInfo::exists(m_keyFilePath)) {
        m_haveKey = readKey();
    } else if (mayCreate) {
        m_haveKey = createKey();
    } else {
        m_error = QStringLiteral("Không có tệp khóa ") + m_keyFilePath;
        return false;
    }
    return m_haveKey;
}

QString Cipher::encipher(const QString &plain)
{
    if (!ensureKey(true))
        return {};
    const QByteArray message = plain.toUtf8();
    // Layout: nonce, then the MAC and the ciphertext that crypto_secretbox_easy writes after the
    // nonce.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh random nonce for each call, so the same text enciphers to a different form each
    // time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), message.size(), nonce,
                          m_key.data());
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing.
    return prefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> Cipher::tryDecipher(const QString &enciphered)
{
    // Whatever was sealed before was sealed under the key that is missing now: a new key would open
    // nothing, and would hide that the old one was lost.
    if (!ensureKey(false))
        return std::nullopt;
    // Set in advance so every early return below reports invalid data; it is cleared only on
    // success.
    m_error = QStringLiteral("Dữ liệu mã hóa không hợp lệ");
    if (!enciphered.startsWith(prefix))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(enciphered.mid(prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Strict decoding rejects stray characters, and anything shorter than nonce plus MAC cannot
    // hold even an empty message.
    if (!decoded || decoded.decoded.size() < overhead)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - overhead, Qt::Uninitialized);
    // Opening checks the MAC over everything after the nonce: a wrong key or any changed byte
    // fails here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   decoded.decoded.size() - crypto_secretbox_NONCEBYTES, nonce, m_key.data())
        != 0)
        return std::nullopt;
    m_error.clear();
    return QString::fromUtf8(message);
}

QString Cipher::decipher(const QString &enciphered)
{
    // Both a failure and an enciphered empty text come back empty here.
    return tryDecipher(enciphered).value_or(QString());
}

} // namespace qlts
