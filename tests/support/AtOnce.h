#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <latch>
#include <thread>

namespace qlts::test {

// Two seats on one database, each working on a connection of its own (opened in its own thread, as
// a connection belongs to the thread that opened it), let go at the same moment. Each seat's work
// says how it went ("" when it did what it set out to); a seat whose connection did not open says
// why. Sorted: who goes first is up to the database.
inline QStringList outcomesAtOnce(const ConnectionSettings &settings, const std::function<QString(Database &)> &first,
                                  const std::function<QString(Database &)> &second)
{
    std::latch start(2);
    QStringList outcome(2);
    const auto seat = [&](int i, const std::function<QString(Database &)> &work) {
        auto db = Database::open(settings);
        start.arrive_and_wait();
        outcome[i] = db ? work(*db.value()) : db.error().text;
    };
    std::thread a(seat, 0, first);
    std::thread b(seat, 1, second);
    a.join();
    b.join();
    outcome.sort();
    return outcome;
}

} // namespace qlts::test
