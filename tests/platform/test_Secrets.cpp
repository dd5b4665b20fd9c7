/*
 * Tests Cipher and the password-hash functions. Cipher enciphers text under a key kept in a file
 * at the path given to its constructor; its output starts with "v1:", and deciphering must refuse
 * damaged, cut or foreign text. The key file is not written by the constructor, exists once
 * something has been enciphered, allows only its owner, holds 32 bytes and is reused by later
 * instances. A damaged or missing key is reported in errorText and is not replaced. Password
 * hashes are argon2id strings checked with verifyPassword, and an empty stored text means no
 * password.
 */
#include "platform/Cipher.h"
#include "platform/PasswordHash.h"
#include "support/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qlts::Cipher;

namespace {

class CipherTest : public ::testing::Test {
protected:
    // Key files go into a "user" subfolder that does not exist yet, so Cipher has to create the
    // folder as well.
    QString keyFile(const QString &name = QStringLiteral("kybzemo.key")) const
    {
        return QDir(m_dir.path()).filePath(QStringLiteral("user/") + name);
    }

    QTemporaryDir m_dir;
};

TEST_F(CipherTest, DecipherGivesBackWhatWasEnciphered)
{
    Cipher cipher(keyFile());
    // Includes empty text, text equal to the prefix, padded spaces and 500 characters; even empty
    // text must encipher to more than the bare prefix.
    const QStringList texts = {QString(),
                               QStringLiteral("sa"),
                               QStringLiteral("Mật khẩu Việt Nam"),
                               QStringLiteral("v1:"),
                               QStringLiteral(" spaces "),
                               QString(500, u'x')};
    for (const QString &text : texts) {
        const QString enciphered = cipher.encipher(text);
        EXPECT_TRUE(enciphered.startsWith(QStringLiteral("v1:"))) << enciphered.toStdString();
        EXPECT_NE(enciphered, QStringLiteral("v1:"));
        // tryDecipher returns an optional so that a failure is told apart from an empty result;
        // decipher, tested below, turns a failure into an empty string.
        const auto back = cipher.tryDecipher(enciphered);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_EQ(*back, text);
    }
    // A fresh nonce every time: the same text never looks the same twice.
    EXPECT_NE(cipher.encipher(QStringLiteral("sa")), cipher.encipher(QStringLiteral("sa")));
}

TEST_F(CipherTest, DamagedOrForeignTextGivesEmpty)
{
    Cipher cipher(keyFile());
    const QString good = cipher.encipher(QStringLiteral("secret"));
    QString flipped = good;
    // Changes the character at index 10, past the "v1:" prefix, to a different letter; the changed
    // text must be rejected.
    flipped[10] = flipped[10] == u'A' ? u'B' : u'A';
    // Sealed under a second key file, so it has the right form but the wrong key.
    const QString foreign = Cipher(keyFile(QStringLiteral("other.key"))).encipher(QStringLiteral("secret"));

    // Empty, no prefix, prefix only, punctuation, a short body, a cut tail, the prefix removed,
    // another key's output, and a non-ASCII character appended.
    const QStringList damaged = {QString(),
                                 QStringLiteral("secret"),
                                 QStringLiteral("v1:"),
                                 QStringLiteral("v1:!!!!"),
                                 QStringLiteral("v1:AAAA"),
                                 good.left(good.size() - 4),
                                 flipped,
                                 good.mid(3),
                                 foreign,
                                 good + QStringLiteral("Ư")};
    for (const QString &text : damaged) {
        EXPECT_FALSE(cipher.tryDecipher(text).has_value()) << text.toStdString();
        EXPECT_EQ(cipher.decipher(text), QString()) << text.toStdString();
        // Every failure leaves a message in errorText.
        EXPECT_FALSE(cipher.errorText().isEmpty());
    }
    EXPECT_EQ(cipher.decipher(good), QStringLiteral("secret"));
    // A successful decipher clears the message left by the failures before it.
    EXPECT_TRUE(cipher.errorText().isEmpty());
}

TEST_F(CipherTest, KeyFileIsOwnerOnlyAndSharedByInstances)
{
    QString enciphered;
    {
        Cipher first(keyFile());
        // Constructing alone writes no file.
        EXPECT_FALSE(QFile::exists(keyFile()));
        enciphered = first.encipher(QStringLiteral("Đà Nẵng"));
    }
    QString found;
    // onlyOwnerMayReadAndWrite reports what it found through found, which is printed if the check
    // fails.
    EXPECT_TRUE(qlts::test::onlyOwnerMayReadAndWrite(keyFile(), &found)) << found.toStdString();
    EXPECT_EQ(QFileInfo(keyFile()).size(), 32);

    // A new instance on the same path loads the stored key and opens what the first instance
    // sealed.
    Cipher second(keyFile());
    EXPECT_EQ(second.decipher(enciphered), QStringLiteral("Đà Nẵng"));
    // No leftovers of the key's creation.
    EXPECT_EQ(QDir(QFileInfo(keyFile()).path()).entryList(QDir::Files), QStringList{QStringLiteral("kybzemo.key")});
}

TEST_F(CipherTest, DamagedKeyFileIsReportedAndKept)
{
    // A five-byte file, not the 32 bytes a key has, counts as damaged.
    QDir().mkpath(QFileInfo(keyFile()).path());
    QFile file(keyFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();

    Cipher cipher(keyFile());
    // Enciphering gives empty text, and the file afterwards still holds its original five bytes.
    EXPECT_EQ(cipher.encipher(QStringLiteral("sa")), QString());
    EXPECT_EQ(cipher.errorText(), QStringLiteral("Tệp khóa bị hỏng: ") + keyFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("short"));
}

TEST_F(CipherTest, LostKeyFileIsReportedAndNotMadeAnew)
{
    // The key made by this temporary instance is deleted, so the next instance finds no key file.
    const QString sealed = Cipher(keyFile()).encipher(QStringLiteral("sa"));
    ASSERT_TRUE(QFile::remove(keyFile()));

    Cipher cipher(keyFile());
    EXPECT_FALSE(cipher.tryDecipher(sealed).has_value());
    EXPECT_EQ(cipher.errorText(), QStringLiteral("Không có tệp khóa ") + keyFile());
    // The failed decipher writes no new key file in its place.
    EXPECT_FALSE(QFile::exists(keyFile()));
}

TEST(CipherKeyPath, EnvironmentNamesTheKeyFile)
{
    // The test program points KYBZEMO_KEY_FILE into its temporary folder.
    EXPECT_EQ(Cipher::defaultKeyFilePath(), qEnvironmentVariable("KYBZEMO_KEY_FILE"));
    // Checked as non-empty too, so the comparison above cannot pass on two empty strings.
    EXPECT_FALSE(Cipher::defaultKeyFilePath().isEmpty());
}

TEST(PasswordHash, EmptyPasswordMeansNoPassword)
{
    // Empty stored text accepts only an empty typed password; even a single space is refused.
    EXPECT_EQ(qlts::hashPassword(QString()), QString());
    EXPECT_TRUE(qlts::verifyPassword(QString(), QString()));
    EXPECT_FALSE(qlts::verifyPassword(QString(), QStringLiteral("x")));
    EXPECT_FALSE(qlts::verifyPassword(QString(), QStringLiteral(" ")));
}

TEST(PasswordHash, VerifiesOnlyTheExactPassword)
{
    const struct {
        QString password;
        QString typed;
        bool accepted;
    } cases[] = {
        {QStringLiteral("abc123"), QStringLiteral("abc123"), true},
        {QStringLiteral("abc123"), QStringLiteral("ABC123"), false},
        {QStringLiteral("abc123"), QStringLiteral(" abc123"), false},
        {QStringLiteral("abc123"), QStringLiteral("abc123 "), false},
        {QStringLiteral("abc123"), QStringLiteral("abc12"), false},
        {QStringLiteral("abc123"), QString(), false},
        {QStringLiteral("Mật khẩu"), QStringLiteral("Mật khẩu"), true},
        // Typed with combining marks (decomposed) it is the same password.
        {QStringLiteral("Mật khẩu"), QStringLiteral("Ma\u0323\u0302t kha\u0302\u0309u"), true},
        {QStringLiteral("Mật khẩu"), QStringLiteral("Mat khau"), false},
    };
    // The cases are grouped by password, so each hash is computed once and reused for the typed
    // variants that follow it.
    QString lastPassword;
    QString stored;
    for (const auto &c : cases) {
        if (c.password != lastPassword) {
            stored = qlts::hashPassword(c.password);
            lastPassword = c.password;
            // The stored text must be an argon2id string and must not contain the password in
            // clear.
            EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
            EXPECT_FALSE(stored.contains(c.password));
        }
        EXPECT_EQ(qlts::verifyPassword(stored, c.typed), c.accepted)
            << c.password.toStdString() << " / " << c.typed.toStdString();
    }
}

// Texts that are not valid hashes are refused even when the same text is typed, including one that
// carries the argon2id prefix but stops after the version.
TEST(PasswordHash, AStoredTextThatIsNoHashLetsNobodyIn)
{
    // E.g. a password kept in the clear by an older copy of the data, or a damaged hash.
    for (const QString &stored : {QStringLiteral("abc123"), QStringLiteral("!"), QStringLiteral("$argon2id$v=19$")})
        EXPECT_FALSE(qlts::verifyPassword(stored, stored)) << stored.toStdString();
}

} // namespace
