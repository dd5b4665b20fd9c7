/*
 * Keeps a row's cells in one raw buffer of Slot unions. Bit i of m_values says whether slot i
 * holds a Stored value or a constructed QString. Every routine keeps that bit and the live union
 * member in step, constructing or destroying the QString whenever a slot changes kind.
 */
#include "SheetCells.h"

#include <memory>

namespace qlts {

const QString &SheetRowCells::empty()
{
    // A shared empty string, so text() can return a reference for cells that hold values.
    static const QString none;
    return none;
}

void SheetRowCells::release()
{
    if (!m_slots)
        return;
    for (int i = 0; i < m_size; ++i) {
        // Only text slots have a live QString to destroy; value slots are plain data.
        if (!holdsValue(i))
            m_slots[i].text.~QString();
    }
    ::operator delete(static_cast<void *>(m_slots));
    m_slots = nullptr;
    m_size = 0;
    m_values = 0;
}

void SheetRowCells::grow(int count)
{
    if (count <= m_size)
        return;
    // The buffer is allocated raw, and every slot is constructed by hand below.
    auto *grown = static_cast<Slot *>(::operator new(sizeof(Slot) * size_t(count)));
    for (int i = 0; i < m_size; ++i) {
        if (holdsValue(i))
            grown[i].value = m_slots[i].value;
        else
            new (&grown[i].text) QString(std::move(m_slots[i].text));
    }
    // New cells start as empty texts; their bits in m_values are already zero.
    for (int i = m_size; i < count; ++i)
        new (&grown[i].text) QString();
    for (int i = 0; i < m_size; ++i) {
        if (!holdsValue(i))
            m_slots[i].text.~QString(); // moved from
    }
    if (m_slots)
        ::operator delete(static_cast<void *>(m_slots));
    m_slots = grown;
    m_size = count;
}

void SheetRowCells::makeText(int i)
{
    if (!holdsValue(i))
        return;
    new (&m_slots[i].text) QString();
    // The bit is cleared only after the string exists, so holdsValue never reports a text slot as
    // a value.
    m_values &= ~(quint64(1) << i);
}

SheetValue SheetRowCells::value(int i) const
{
    if (!holdsValue(i))
        return SheetValue(m_slots[i].text);
    const Stored &v = m_slots[i].value;
    return v.date ? SheetValue::date(QDate::fromJulianDay(qint64(v.number))) : SheetValue::number(v.number);
}

void SheetRowCells::setText(int i, const QString &text)
{
    makeText(i);
    m_slots[i].text = text;
}

void SheetRowCells::setValue(int i, const SheetValue &value)
{
    const bool isValue = value.kind() == SheetValue::Number || value.kind() == SheetValue::Date;
    // Cells at index 64 or beyond have no bit, so a number or date there is kept as its text.
    if (!isValue || i >= 64) {
        setText(i, value.text());
        return;
    }
    if (!holdsValue(i)) {
        m_slots[i].text.~QString();
        m_values |= quint64(1) << i;
    }
    // A date is kept as its Julian day number, with the date flag set.
    m_slots[i].value = Stored{value.kind() == SheetValue::Date ? double(value.date().toJulianDay()) : value.number(),
                              value.kind() == SheetValue::Date};
}

} // namespace qlts
