/*
 * Tests HelperService's static text helpers. toDisplayText and fromDisplayText compose combining
 * marks; tcvn3ToUnicode turns TCVN3 text that arrived as one character per byte into Unicode; and
 * amountInWords spells a money amount in Vietnamese words. The TCVN3 tests check real phrases and
 * then the whole upper half of the code table, so a code mapped twice or a letter missing shows
 * up.
 */
#include "platform/HelperService.h"

#include <QSet>
#include <gtest/gtest.h>

using qlts::HelperService;

namespace {

// Text in the TCVN3 encoding as the clipboard hands it over: every byte became the character of
// the same code.
QString tcvn3(const QByteArray &bytes)
{
    // fromLatin1 turns each byte into the character with the same code, the form this input needs.
    return QString::fromLatin1(bytes);
}

TEST(DisplayText, BothDirectionsComposeCombiningMarks)
{
    const QString decomposed = QStringLiteral("Tie\u0302\u0301ng Vie\u0323\u0302t - \u0110a\u0300 Na\u0306\u0303ng");
    const QString composed = QStringLiteral("Tiếng Việt - Đà Nẵng");
    // Both directions produce the composed text, and already-composed text and plain ASCII pass
    // through unchanged.
    EXPECT_EQ(HelperService::toDisplayText(decomposed), composed);
    EXPECT_EQ(HelperService::fromDisplayText(decomposed), composed);
    EXPECT_EQ(HelperService::toDisplayText(composed), composed);
    EXPECT_EQ(HelperService::toDisplayText(QStringLiteral("plain ASCII 123")), QStringLiteral("plain ASCII 123"));
}

TEST(Tcvn3, DecodesRealTexts)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xB5", QStringLiteral("à")},
        {"Ti\xD5ng Vi\xD6t", QStringLiteral("Tiếng Việt")},
        {"\xA7\xB5 N\xBDng", QStringLiteral("Đà Nẵng")},
        {"C\xE9ng ho\xB5 x\xB7 h\xE9i ch\xF1 ngh\xDC"
         "a Vi\xD6t Nam",
         QStringLiteral("Cộng hoà xã hội chủ nghĩa Việt Nam")},
        {"\xA7\xE9"
         "c l\xCBp - T\xF9 do - H\xB9nh ph\xF3"
         "c",
         QStringLiteral("Độc lập - Tự do - Hạnh phúc")},
        {"Th\xF1 tr\xAD\xEBng \xAE\xAC"
         "n v\xDE",
         QStringLiteral("Thủ trưởng đơn vị")},
        {"Ng\xAD\xEAi l\xCBp bi\xD3u", QStringLiteral("Người lập biểu")},
        {"B\xB6ng t\xE6ng h\xEEp t\xB5i s\xB6n c\xE8 \xAE\xDEnh", QStringLiteral("Bảng tổng hợp tài sản cố định")},
        {"N\xA8m h\xE4"
         "c, m\xE7i th\xB8ng, g\xD7, ch\xD8, k\xFC, M\xFE",
         QStringLiteral("Năm học, mỗi tháng, gì, chỉ, kỹ, Mỵ")},
        {"\xA1\xA2\xA3\xA4\xA5\xA6", QStringLiteral("ĂÂÊÔƠƯ")},
        {"plain ASCII 0-9 ~!@#", QStringLiteral("plain ASCII 0-9 ~!@#")},
    };
    // A failing case prints its expected text.
    for (const auto &c : cases)
        EXPECT_EQ(HelperService::tcvn3ToUnicode(tcvn3(c.bytes)), c.text) << c.text.toStdString();
    // Text that is Unicode already is left alone.
    EXPECT_EQ(HelperService::tcvn3ToUnicode(QStringLiteral("Việt Nam – ơ")), QStringLiteral("Việt Nam – ơ"));
}

// The whole upper half of the code table: exactly the lower-case vowels in their five tones, the
// seven letters ă â ê ô ơ ư đ and the seven capitals, each once, and each vowel's tones in the
// table's order (grave, hook, tilde, acute, dot below) at rising codes.
TEST(Tcvn3, TableHoldsEveryVietnameseLetterOnce)
{
    // Twelve vowel letters times five tones give 60 forms; with the 14 other letters that makes
    // the 74 checked below.
    const QString vowels = QStringLiteral("aăâeêioôơuưy");
    const QString tones[] = {QStringLiteral("\u0300"), QStringLiteral("\u0309"), QStringLiteral("\u0303"),
                             QStringLiteral("\u0301"), QStringLiteral("\u0323")};
    QSet<QString> expected;
    for (const QChar v : QStringLiteral("ăâêôơưđĂÂÊÔƠƯĐ"))
        expected.insert(QString(v));
    for (const QChar v : vowels)
        for (const QString &tone : tones)
            expected.insert((QString(v) + tone).normalized(QString::NormalizationForm_C));
    // Guards the expected set itself before the table is compared against it.
    ASSERT_EQ(expected.size(), 74);

    QSet<QString> decoded;
    QHash<QString, int> codeOf;
    // Each code must decode to exactly one character; a code that comes back unchanged is treated
    // as outside the letter table.
    for (int code = 0x80; code <= 0xFF; ++code) {
        const QString in{QChar(char16_t(code))};
        const QString out = HelperService::tcvn3ToUnicode(in);
        ASSERT_EQ(out.size(), 1);
        // ý is the one letter whose TCVN3 code is also its Unicode one.
        if (out == in && code != 0xFD)
            continue;
        // A letter reached from two codes fails here.
        EXPECT_FALSE(decoded.contains(out)) << "twice: " << out.toStdString();
        decoded.insert(out);
        codeOf.insert(out, code);
    }
    // Sets have no order, so both are sorted and joined before comparing, which also makes a
    // failure print readably.
    const auto sorted = [](const QSet<QString> &set) {
        QStringList list(set.cbegin(), set.cend());
        list.sort();
        return list.join(QString()).toStdString();
    };
    EXPECT_EQ(sorted(decoded), sorted(expected));
    for (const QChar v : vowels) {
        // Compares the four neighbouring tone pairs of each vowel, so the five tones must sit at
        // rising codes.
        for (int t = 1; t < 5; ++t) {
            const QString lower = (QString(v) + tones[t - 1]).normalized(QString::NormalizationForm_C);
            const QString higher = (QString(v) + tones[t]).normalized(QString::NormalizationForm_C);
            EXPECT_LT(codeOf.value(lower), codeOf.value(higher)) << lower.toStdString() << higher.toStdString();
        }
    }
    EXPECT_EQ(codeOf.value(QStringLiteral("Ă")), 0xA1);
    EXPECT_EQ(codeOf.value(QStringLiteral("Đ")), 0xA7);
}

TEST(AmountInWords, SpellsAmountsInVietnamese)
{
    const struct {
        const char *number;
        QString words;
    } cases[] = {
        {"0", QStringLiteral("Không đồng")},
        {"-0", QStringLiteral("Không đồng")},
        {"5", QStringLiteral("Năm đồng")},
        {"10", QStringLiteral("Mười đồng")},
        {"11", QStringLiteral("Mười một đồng")},
        {"14", QStringLiteral("Mười bốn đồng")},
        {"15", QStringLiteral("Mười lăm đồng")},
        {"21", QStringLiteral("Hai mươi mốt đồng")},
        {"24", QStringLiteral("Hai mươi tư đồng")},
        {"25", QStringLiteral("Hai mươi lăm đồng")},
        {"30", QStringLiteral("Ba mươi đồng")},
        {"105", QStringLiteral("Một trăm linh năm đồng")},
        {"110", QStringLiteral("Một trăm mười đồng")},
        {"1000", QStringLiteral("Một nghìn đồng")},
        {"1005", QStringLiteral("Một nghìn không trăm linh năm đồng")},
        {"1020", QStringLiteral("Một nghìn không trăm hai mươi đồng")},
        {"250000", QStringLiteral("Hai trăm năm mươi nghìn đồng")},
        {"1500000", QStringLiteral("Một triệu năm trăm nghìn đồng")},
        {"1 000 000", QStringLiteral("Một triệu đồng")},
        {" 1 000 001 ", QStringLiteral("Một triệu không trăm linh một đồng")},
        {"1000000000", QStringLiteral("Một tỷ đồng")},
        {"1000000005", QStringLiteral("Một tỷ không trăm linh năm đồng")},
        {"2015300000", QStringLiteral("Hai tỷ không trăm mười lăm triệu ba trăm nghìn đồng")},
        {"1500000000000", QStringLiteral("Một nghìn năm trăm tỷ đồng")},
        {"1000000000000000000", QStringLiteral("Một tỷ tỷ đồng")},
        {"-2500", QStringLiteral("Âm hai nghìn năm trăm đồng")},
        {"+7", QStringLiteral("Bảy đồng")},
        {"0012", QStringLiteral("Mười hai đồng")},
        {"1234.4", QStringLiteral("Một nghìn hai trăm ba mươi tư đồng")},
        {"1234.5", QStringLiteral("Một nghìn hai trăm ba mươi lăm đồng")},
        {"999.9", QStringLiteral("Một nghìn đồng")},
        {"12.", QStringLiteral("Mười hai đồng")},
        {"", QString()},
        {"abc", QString()},
        {"12a", QString()},
        {"1,5", QString()},
        {"1.000.000", QString()},
        {"-", QString()},
        {".5", QString()},
    };
    // The cases fix these rules: after twenty, one is "mốt" and four is "tư"; five after ten is
    // "lăm"; a zero tens digit gives "linh"; an empty hundreds place inside a larger number gives
    // "không trăm"; spaces, a plus sign and leading zeros are ignored; a minus sign gives "Âm";
    // decimals round half up (1234.5 becomes 1235, 999.9 becomes 1000); commas, dotted thousands,
    // letters, a bare sign or a leading point give empty text.
    for (const auto &c : cases)
        EXPECT_EQ(HelperService::amountInWords(QString::fromUtf8(c.number)), c.words) << "'" << c.number << "'";
}

} // namespace
