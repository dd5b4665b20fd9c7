#pragma once

#include <QString>
#include <array>
#include <optional>

namespace qlts {

// The reversible cipher for the secret the settings file keeps (the database password). Texts are
// sealed with an authenticated secret-key box under a random key of the user's own, kept in a key
// file that only the user may read; the key file is created when a first text is enciphered. An
// enciphered text is printable: "v1:" + base64(nonce + sealed bytes).
class Cipher {
public:
    // The key file: $KYBZEMO_KEY_FILE when set, else "kybzemo.key" in the per-user application-data
    // folder.
    static QString defaultKeyFilePath();

    explicit Cipher(QString keyFilePath = defaultKeyFilePath());
    ~Cipher();
    Cipher(const Cipher &) = delete;
    Cipher &operator=(const Cipher &) = delete;

    const QString &keyFilePath() const { return m_keyFilePath; }

    // Empty only when no key can be read or created (see errorText()); the empty text enciphers to a
    // non-empty form like any other.
    QString encipher(const QString &plain);
    // The original text, or empty when the text is damaged, foreign, or sealed under another key, or
    // when the key file is missing (deciphering never creates a key).
    QString decipher(const QString &enciphered);
    // As decipher(), but tells a failure (nullopt) from an enciphered empty text.
    std::optional<QString> tryDecipher(const QString &enciphered);

    // Why the last operation failed (empty when it did not).
    const QString &errorText() const { return m_error; }

private:
    bool ensureKey(bool mayCreate);
    bool readKey();
    bool createKey();

    QString m_keyFilePath;
    std::array<unsigned char, 32> m_key{};
    bool m_haveKey = false;
    QString m_error;
};

} // namespace qlts
