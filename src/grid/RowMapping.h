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

// What a column of a listing shows of its record: the cell's text and, for a code list, the code
// kept as the cell's tag. A column with neither is the window's own (an ordinal, a count, a sum).
template <class Record>
struct MappedColumn {
    using Show = std::function<QString(const Record &)>;
    MappedColumn(const ColumnSpec &spec, Show text = nullptr, Show tag = nullptr)
        : spec(spec), text(std::move(text)), tag(std::move(tag))
    {
    }
    ColumnSpec spec;
    Show text;
    Show tag;
};

// The text a number shows before the column's mask: as many digits as it has, none of them lost.
QString mappedNumberText(double value);
QString mappedNumberText(const std::optional<double> &value); // "" for no value
QString mappedDateText(const QDate &date); // dd/MM/yyyy, "" for no date

// Readers of one field of a record, for MappedColumn::text.
template <class Record>
std::function<QString(const Record &)> fieldText(QString Record::*field)
{
    return [field](const Record &r) { return r.*field; };
}
template <class Record>
std::function<QString(const Record &)> fieldText(double Record::*field)
{
    return [field](const Record &r) { return mappedNumberText(r.*field); };
}
template <class Record>
std::function<QString(const Record &)> fieldText(std::optional<double> Record::*field)
{
    return [field](const Record &r) { return mappedNumberText(r.*field); };
}
template <class Record>
std::function<QString(const Record &)> fieldText(QDate Record::*field)
{
    return [field](const Record &r) { return mappedDateText(r.*field); };
}

// A listing's columns, declared once, each bound to what it shows of the record: the mapping adds
// the columns to a grid and writes a record into a row. Columns are numbered from 1, in the order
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
    template <class Grid>
    void fill(Grid &grid, int row, const Record &record) const
    {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const MappedColumn<Record> &c = m_columns[i];
            const int col = int(i) + 1;
            if (c.text)
                grid.setCellText(row, col, c.text(record));
            if (c.tag)
                grid.setCellTag(row, col, c.tag(record));
        }
    }

private:
    std::vector<MappedColumn<Record>> m_columns;
};

} // namespace qlts
