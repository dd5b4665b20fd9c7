/*
 * Folds text in memory for searches and builds the SQL that folds a column the same way on each
 * backend, plus the letter pairs that a server without unaccent folds by.
 */
#include "TextFold.h"

namespace qlts {

QString foldText(const QString &text)
{
    // Form D splits each precomposed letter into its base letter and combining marks, so "Ấ"
    // becomes "A", U+0302, U+0301; dropping the marks and lowering then gives "a".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // đ and Đ have no decomposition, so they are mapped by hand.
        if (c == QChar(0x0111) || c == QChar(0x0110)) // đ, Đ
            c = QLatin1Char('d');
        out.append(c.toLower());
    }
    return out;
}

QString foldedSql(Backend backend, const QString &expression)
{
    if (backend == Backend::SqlServer)
        return QStringLiteral("(") + expression + QStringLiteral(" COLLATE Vietnamese_CI_AI)");
    return QStringLiteral("fold(") + expression + QStringLiteral(")");
}

QString foldedLettersFrom()
{
    return QStringLiteral("àÀáÁảẢãÃạẠăĂằẰắẮẳẲẵẴặẶâÂầẦấẤẩẨẫẪậẬèÈéÉẻẺẽẼẹẸêÊềỀếẾểỂễỄệỆìÌíÍỉỈĩĨịỊòÒóÓỏỎõÕọỌôÔồỒốỐổỔỗỖộỘơƠờỜ"
                          "ớỚởỞỡỠợỢùÙúÚủỦũŨụỤưƯừỪứỨửỬữỮựỰỳỲýÝỷỶỹỸỵỴđĐ\u0300\u0301\u0303\u0309\u0323\u0302\u0306\u031B");
}

QString foldedLettersTo()
{
    return QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaeeeeeeeeeeeeeeeeeeeeeeiiiiiiiiiioooooooooooooooooooooooooo"
                          "oooooooouuuuuuuuuuuuuuuuuuuuuuyyyyyyyyyydd");
}

} // namespace qlts
