#pragma once

#include "Result.h"

#include <QString>

namespace qlts {

// What a driver's error means for the user, for the failures a user can do something about.
enum class DriverProblem {
    Other,
    NotADatabase,
    Damaged,
    DiskFull,
    ReadOnly,
    Locked,
    Unreachable,
    WrongPassword,
};

// The problem a driver's error reports (by its SQLSTATE or its text), or Other.
DriverProblem driverProblem(const Error &error);

// The Vietnamese sentence that explains a problem; empty for Other.
QString driverProblemSentence(DriverProblem problem);

// The error with the sentence of its problem before the driver's own text, so that a user who does
// not read the driver's English still knows what happened. An error already explained, or one of
// no known problem, is given back as it is.
Error explainedDriverError(const Error &error);

} // namespace qlts
