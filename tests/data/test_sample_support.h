#pragma once

#include "support/TestSession.h"

#include "data/SampleData.h"

#include <QSqlQuery>
#include <QStringList>

namespace qlts::test {

// The small school with a given seed; staff and student sort keys are the names in capitals.
inline SampleOptions smallSchool(quint64 seed)
{
    return SampleOptions{sampleShape(SampleSize::Small), seed, [](const QString &name) { return name.toUpper(); }, {}};
}

// The first column of every row of a query, as text.
inline QStringList column(TestSession &t, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    auto q = t.db().query(sql, params);
    EXPECT_TRUE(q.ok()) << q.error().text.toStdString();
    while (q && q->next())
        out.append(q->value(0).toString());
    return out;
}

} // namespace qlts::test
