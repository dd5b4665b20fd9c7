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


} // namespace qlts::test
