#include "HelperService.h"

#include <array>

namespace qlts {

namespace {

// The upper half of the TCVN3 ("ABC") code table: the letter each code from 0x80 to 0xFF stands
// for, 0 where the code is not a Vietnamese letter. Each vowel's five tones follow the order grave,
// hook, tilde, acute, dot below.
constexpr std::array<char16_t, 128> upperHalf = [] {
    std::array<char16_t, 128> table{};
    struct Code {
        unsigned char code;
        char16_t letter;
    };
    constexpr Code codes[] = {
        // Capitals without tone, then the same letters in lower case.
        {0xA1, u'Ă'},
        {0xA2, u'Â'},
        {0xA3, u'Ê'},
        {0xA4, u'Ô'},
        {0xA5, u'Ơ'},
        {0xA6, u'Ư'},
        {0xA7, u'Đ'},
        {0xA8, u'ă'},
        {0xA9, u'â'},
        {0xAA, u'ê'},
        {0xAB, u'ô'},
        {0xAC, u'ơ'},
        {0xAD, u'ư'},
        {0xAE, u'đ'},
        // a
        {0xB5, u'à'},
        {0xB6, u'ả'},
        {0xB7, u'ã'},
        {0xB8, u'á'},
        {0xB9, u'ạ'},
        // ă
        {0xBB, u'ằ'},
        {0xBC, u'ẳ'},
        {0xBD, u'ẵ'},
        {0xBE, u'ắ'},
        {0xC6, u'ặ'},
        // â
        {0xC7, u'ầ'},
        {0xC8, u'ẩ'},
        {0xC9, u'ẫ'},
        {0xCA, u'ấ'},
        {0xCB, u'ậ'},
        // e
        {0xCC, u'è'},
        {0xCE, u'ẻ'},
        {0xCF, u'ẽ'},
        {0xD0, u'é'},
        {0xD1, u'ẹ'},
        // ê
        {0xD2, u'ề'},
        {0xD3, u'ể'},
        {0xD4, u'ễ'},
        {0xD5, u'ế'},
        {0xD6, u'ệ'},
        // i
        {0xD7, u'ì'},
        {0xD8, u'ỉ'},
        {0xDC, u'ĩ'},
        {0xDD, u'í'},
        {0xDE, u'ị'},
        // o
        {0xDF, u'ò'},
        {0xE1, u'ỏ'},
        {0xE2, u'õ'},
        {0xE3, u'ó'},
        {0xE4, u'ọ'},
        // ô
        {0xE5, u'ồ'},
        {0xE6, u'ổ'},
        {0xE7, u'ỗ'},
        {0xE8, u'ố'},
        {0xE9, u'ộ'},
        // ơ
        {0xEA, u'ờ'},
        {0xEB, u'ở'},
        {0xEC, u'ỡ'},
        {0xED, u'ớ'},
        {0xEE, u'ợ'},
        // u
        {0xEF, u'ù'},
        {0xF1, u'ủ'},
        {0xF2, u'ũ'},
        {0xF3, u'ú'},
        {0xF4, u'ụ'},
        // ư
        {0xF5, u'ừ'},
        {0xF6, u'ử'},
        {0xF7, u'ữ'},
        {0xF8, u'ứ'},
        {0xF9, u'ự'},
        // y
        {0xFA, u'ỳ'},
        {0xFB, u'ỷ'},
        {0xFC, u'ỹ'},
        {0xFD, u'ý'},
        {0xFE, u'ỵ'},
    };
    for (const Code &c : codes)
        table[c.code - 0x80] = c.letter;
    return table;
}();

} // namespace

QString HelperService::tcvn3ToUnicode(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        const char16_t code = ch.unicode();
        if (code >= 0x80 && code <= 0xFF && upperHalf[code - 0x80] != 0)
            ch = QChar(upperHalf[code - 0x80]);
    }
    return out;
}

} // namespace qlts
