#include "Collation.h"

#include <QCollator>
#include <QLocale>

namespace qlts {

namespace {

// A collator is not safe to share between threads; each thread that sorts keeps its own.
QCollator &vietnameseCollator()
{
    thread_local QCollator collator = [] {
        QCollator c(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

int compareNames(QStringView a, QStringView b)
{
    if (const int byLetters = vietnameseCollator().compare(a, b))
        return byLetters;
    if (const int byFold = a.compare(b, Qt::CaseInsensitive))
        return byFold;
    return a.compare(b, Qt::CaseSensitive);
}

QCollatorSortKey vietnameseSortKey(const QString &name)
{
    return vietnameseCollator().sortKey(name);
}

} // namespace qlts
