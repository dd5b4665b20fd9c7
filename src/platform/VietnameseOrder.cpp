/*
 * One case-insensitive Vietnamese collator, built on first use, answers both comparisons and sort
 * keys, so the two give the same order.
 */
#include "VietnameseOrder.h"

#include <QCollator>
#include <QLocale>

namespace qlts {

namespace {

const QCollator &vietnameseCollator()
{
    // C++ makes the first initialisation of this static thread-safe.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

int compareVietnamese(const QString &a, const QString &b)
{
    return vietnameseCollator().compare(a, b);
}

QCollatorSortKey vietnameseSortKey(const QString &text)
{
    return vietnameseCollator().sortKey(text);
}

} // namespace qlts
