#pragma once

#include "CellFormat.h"

#include <QString>

#include <new>
#include <utility>

namespace qlts {

// The cells of one grid row: each a text, or a number or date kept as itself. A cell is as large
// as a text (24 bytes) and a number or a date needs nothing more, so a list of 100 000 rows keeps
// its amounts and dates without a string each. Which cells hold values is a bit per cell; cells past
// the 64th keep texts only.
class SheetRowCells {
public:
    SheetRowCells() = default;
    ~SheetRowCells() { release(); }
    SheetRowCells(const SheetRowCells &) = delete;
    SheetRowCells &operator=(const SheetRowCells &) = delete;
    SheetRowCells(SheetRowCells &&other) noexcept
        : m_slots(std::exchange(other.m_slots, nullptr)), m_values(std::exchange(other.m_values, 0)),
          m_size(std::exchange(other.m_size, 0))
    {
    }
    SheetRowCells &operator=(SheetRowCells &&other) noexcept
    {
        if (this != &other) {
            release();
            m_slots = std::exchange(other.m_slots, nullptr);
            m_values = std::exchange(other.m_values, 0);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }

    int size() const { return m_size; }
    // Grows to `count` cells (new ones empty); never shrinks.
    void grow(int count);

    bool holdsValue(int i) const { return i < 64 && ((m_values >> i) & 1U); }
    // Cell i's text; empty for a cell holding a value.
    const QString &text(int i) const { return holdsValue(i) ? empty() : m_slots[i].text; }
    // What cell i holds.
    SheetValue value(int i) const;
    // The number or the date's day number of a cell holding a value.
    double number(int i) const { return m_slots[i].value.number; }
    bool holdsDate(int i) const { return holdsValue(i) && m_slots[i].value.date; }

    void setText(int i, const QString &text);
    // A number or a date; an empty value becomes an empty text, a text its text.
    void setValue(int i, const SheetValue &value);

private:
    struct Stored {
        double number;
        bool date;
    };
    union Slot {
        Slot() : text() { }
        ~Slot() { }
        QString text;
        Stored value;
    };
    static const QString &empty();
    void release();
    void makeText(int i);

    Slot *m_slots = nullptr;
    quint64 m_values = 0;
    int m_size = 0;
};

} // namespace qlts
