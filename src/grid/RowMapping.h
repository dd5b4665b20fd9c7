#pragma once

#include "SheetData.h"
#include "zxModSheet.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qlts {

class SheetData;

// What a column of a listing shows of its record: the cell's content (a text, or a number or a date
// the grid keeps as itself) and, for a code list, the code kept as the cell's tag. A column with
// neither is the window's own (an ordinal, a count, a sum).
//
// A column the clerk edits may also say how its cell goes back into the record (`read`), so that
// the window takes a row back to a record in the same one place.
template <class Record>
struct MappedColumn {
    using Show = std::function<SheetValue(const Record &)>;
    using Read = std::function<void(Record &, const SheetData &, int row, int col)>;
    MappedColumn(const ColumnSpec &spec, Show text = nullptr, Show tag = nullptr, Read read = nullptr)
        : spec(spec), text(std::move(text)), tag(std::move(tag)), read(std::move(read))
    {
    }
    ColumnSpec spec;
    Show text;
    Show tag;
    Read read;
};

// Readers of one field of a record, for MappedColumn::text: a text as it is, a number or a date as
// a value (empty when there is none).
template <class Record>
std::function<SheetValue(const Record &)> fieldText(QString Record::*field)
{
    return [field](const Record &r) { return SheetValue(r.*field); };
}
template <class Record>
std::function<SheetValue(const Record &)> fieldText(double Record::*field)
{
    return [field](const Record &r) { return SheetValue::number(r.*field); };
}
template <class Record>
std::function<SheetValue(const Record &)> fieldText(std::optional<double> Record::*field)
{
    return [field](const Record &r) { return SheetValue::number(r.*field); };
}
template <class Record>
std::function<SheetValue(const Record &)> fieldText(QDate Record::*field)
{
    return [field](const Record &r) { return SheetValue::date(r.*field); };
}

// Writers of one field of a record from its cell, for MappedColumn::read: the cell's text, its
// number, its number or nothing when it is empty, or its tag (the code of a code list).
std::optional<double> mappedOptionalNumber(const QString &text);
template <class Record>
typename MappedColumn<Record>::Read cellText(QString Record::*field)
{
    return [field](Record &r, const SheetData &grid, int row, int col) { r.*field = grid.cellText(row, col); };
}
template <class Record>
typename MappedColumn<Record>::Read cellText(double Record::*field)
{
    return [field](Record &r, const SheetData &grid, int row, int col) { r.*field = grid.cellValue(row, col); };
}
template <class Record>
typename MappedColumn<Record>::Read cellText(std::optional<double> Record::*field)
{
    return [field](Record &r, const SheetData &grid, int row, int col) {
        const SheetValue value = grid.cellContent(row, col);
        r.*field = value.kind() == SheetValue::Number ? std::optional<double>(value.number())
                                                      : mappedOptionalNumber(value.text());
    };
}
template <class Record>
typename MappedColumn<Record>::Read cellTag(QString Record::*field)
{
    return [field](Record &r, const SheetData &grid, int row, int col) { r.*field = grid.cellTag(row, col); };
}

// A listing's columns, declared once, each bound to what it shows of the record: the mapping adds
// the columns to a grid, writes a record into a row and takes a row back to a record. Columns are numbered from 1, in the order
// declared.
template <class Record>
class RowMapping {
public:
    explicit RowMapping(std::vector<MappedColumn<Record>> columns) : m_columns(std::move(columns)) { }

    int columns() const { return int(m_columns.size()); }
    const ColumnSpec &spec(int col) const { return m_columns.at(size_t(col - 1)).spec; }

    // The columns added to `grid` with their captions, kinds, masks and colours (addColumns).
    void addColumns(zxSheet &grid) const
    {
        std::vector<ColumnSpec> specs;
        specs.reserve(m_columns.size());
        for (const MappedColumn<Record> &c : m_columns)
            specs.push_back(c.spec);
        qlts::addColumns(grid, specs.data(), int(specs.size()));
    }

    // Writes what each bound column shows of `record` into row `row`; the window's own columns
    // are left as they are.
    void fill(SheetData &grid, int row, const Record &record) const
    {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const MappedColumn<Record> &c = m_columns[i];
            const int col = int(i) + 1;
            if (c.text)
                grid.setCellValue(row, col, c.text(record));
            if (c.tag)
                grid.setCellTag(row, col, c.tag(record).text());
        }
    }

    // The record row `row` stands for: `record` with what each column that reads back wrote into it.
    Record record(const SheetData &grid, int row, Record record = {}) const
    {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].read)
                m_columns[i].read(record, grid, row, int(i) + 1);
        }
        return record;
    }

private:
    std::vector<MappedColumn<Record>> m_columns;
};

} // namespace qlts
