/*
 * Reads the voucher lines of what holders hold and lays them out as sheet columns. Callers append
 * WHERE and ORDER BY to holderLineSelect's text. readHolderLines maps each result row by fixed
 * column position into a HolderLine, and HolderPersonNames caches person names by kind and code.
 * holderLineMapping builds the columns of either the holdings or the usage listing, taking names,
 * condition, quantity and criteria names from the optional callbacks in HolderLineShown.
 */
#include "HolderLines.h"

#include "Depreciation.h"
#include "data/Lookups.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/RowCursor.h"


namespace qlts {

namespace {

// A NULL column stays empty rather than reading as 0, so a line with no counted quantity or no
// remaining value keeps that distinction.
std::optional<double> optionalNumber(const RowCursor &row, int col)
{
    if (row.isNull(col))
        return std::nullopt;
    return row.number(col);
}

} // namespace

QString holderLineSelect()
{
    // The column order here is the index order readHolderLines reads, so adding or moving a column
    // means changing both. The student name is looked up only for kind 1 vouchers, and MIN picks
    // one when several student rows share the code.
    return QStringLiteral(
        "SELECT ct.ID, cp.ID, cp.MaDV, cp.Loai, cp.SoCT, cp.NgayCT, ct.MaCN,"
        " CASE WHEN cp.Loai = 1 THEN (SELECT MIN(sv.HoTen) FROM udeHoSoSV sv WHERE sv.MaHS = ct.MaCN) END,"
        " vt.MaVt, vt.TenVT, vt.DVT, vt.SoHieu, vt.XuatXu, ct.SoLuong, ct.ConLai, ct.GiatriConLai, ct.TinhTrang,"
        " ct.MucDich, ct.GhiChu, ct.SLKiemkho, ct.RowVer"
        " FROM udeCapPhatCT ct"
        " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
        " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt");
}

Result<QList<HolderLine>> readHolderLines(Database &db, const QString &sql, const QVariantList &params)
{
    auto rows = db.cursor(sql, params);
    if (!rows)
        return rows.error();
    RowCursor &q = rows.value();
    QList<HolderLine> lines;
    while (q.next()) {
        HolderLine &l = lines.emplaceBack();
        l.lineId = q.integer(0);
        l.voucherId = q.integer(1);
        l.holder = q.text(2);
        l.holderKind = int(q.integer(3));
        l.voucherNumber = q.text(4);
        l.voucherDate = q.date(5);
        l.person = q.text(6);
        l.personName = q.text(7);
        l.asset = q.text(8);
        l.name = q.text(9);
        l.unitOfMeasure = q.text(10);
        l.serial = q.text(11);
        l.origin = q.text(12);
        l.quantity = q.number(13);
        // Stored remaining values are clamped to 0 as they are read, while a NULL stays empty.
        l.remainingPercent = remainingShown(optionalNumber(q, 14));
        l.remainingValue = remainingShown(optionalNumber(q, 15));
        l.condition = q.text(16);
        l.purpose = q.text(17);
        l.note = q.text(18);
        l.counted = optionalNumber(q, 19);
        l.version = q.integer(20);
    }
    // A driver error met while stepping through the rows drops the lines read so far and returns
    // the error.
    if (Status s = q.status(); !s)
        return s.error();
    return lines;
}

QString HolderPersonNames::of(const HolderLine &line)
{
    if (line.person.isEmpty())
        return {};
    // Kind 1 uses the name read with the line; an empty name falls through to the cached lookup.
    if (line.holderKind == 1 && !line.personName.isEmpty())
        return line.personName;
    // The key is the kind, a tab and the upper-cased code, e.g. kind 2 and "ab" give "2\tAB", so
    // codes differing only in case share one lookup. Each key is looked up once, and an empty
    // result is cached too.
    const QString key = QString::number(line.holderKind) + QLatin1Char('\t') + line.person.toUpper();
    auto it = m_names.constFind(key);
    if (it == m_names.cend())
        it = m_names.insert(key, holderPersonName(line.holderKind, line.person));
    return it.value();
}

RowMapping<HolderLine> holderLineMapping(HolderListing listing, const HolderLineShown &shown)
{
    const bool holdings = listing == HolderListing::Holdings;
    // The holdings window edits the person and the note and counts; the overview reads only.
    const int readOnlyNumber = holdings ? SheetType::ReadOnlyNumber : SheetType::Number;
    const int editedBack = holdings ? UserColour : -1;
    // criteria turns a code getter into a column value that shows the criteria name of that code,
    // or empty text when no criteriaName callback is given.
    auto criteria = [shown](auto code) {
        return [shown, code](const HolderLine &l) {
            const QString c = code(l);
            return shown.criteriaName ? shown.criteriaName(c) : QString();
        };
    };
    const auto unitCode = [](const HolderLine &l) { return l.unitOfMeasure; };
    // Without a condition callback, the condition the line was handed over in is shown.
    const auto conditionCode = [shown](const HolderLine &l) { return shown.condition ? shown.condition(l) : l.condition; };
    using Column = MappedColumn<HolderLine>;
    std::vector<Column> columns = {
        {{"tt", "TT", SheetType::Ordinal, SheetAlign::Center, 30}},
        {{"SoCT", holdings ? "Số CT " : "Tên đơn vị/Số CT ", SheetType::ReadOnlyText,
          holdings ? SheetAlign::Left : SheetAlign::Center, 95},
         fieldText(&HolderLine::voucherNumber)},
        {{"NgayCT", "Ngày CT", SheetType::ReadOnlyText, SheetAlign::Center, 80}, fieldText(&HolderLine::voucherDate)},
        {{"MaCN", "Cá nhân sử dụng", holdings ? SheetType::List : SheetType::ReadOnlyText, SheetAlign::Left, 140,
          ValueKind::Text, editedBack},
         [shown](const HolderLine &l) { return shown.personName ? shown.personName(l) : QString(); },
         fieldText(&HolderLine::person)},
        {{"MaVt", "Mã tài sản", SheetType::ReadOnlyText, SheetAlign::Center, 80}, fieldText(&HolderLine::asset)},
        {{"TenVT", "Tên tài sản", SheetType::ReadOnlyText, SheetAlign::Left, 180}, fieldText(&HolderLine::name)},
        {{"DVT", "ĐVT", SheetType::List, SheetAlign::Center, 50, ValueKind::CodeList}, criteria(unitCode), unitCode},
        {{"SoHieu", "Số hiệu", SheetType::ReadOnlyText, SheetAlign::Left, 80}, fieldText(&HolderLine::serial)},
        {{"XuatXu", "Xuất xứ", SheetType::ReadOnlyText, SheetAlign::Left, 80}, fieldText(&HolderLine::origin)},
        {{"SoLuong", "Số lượng", readOnlyNumber, SheetAlign::Right, 60, ValueKind::Integer, ComputedBack},
         [shown](const HolderLine &l) { return SheetValue::number(shown.quantity ? shown.quantity(l) : l.quantity); }},
        {{"ConLai", "% còn lại", readOnlyNumber, SheetAlign::Right, 60, ValueKind::Percent, ComputedBack},
         fieldText(&HolderLine::remainingPercent)},
        {{"GiatriConLai", "Giá trị còn lại", readOnlyNumber, SheetAlign::Right, 120, ValueKind::Amount, ComputedBack},
         fieldText(&HolderLine::remainingValue)},
        {{"TinhTrang", "Tình trạng", holdings ? SheetType::ReadOnlyText : SheetType::List,
          holdings ? SheetAlign::Left : SheetAlign::Center, 60, ValueKind::CodeList},
         criteria(conditionCode), conditionCode},
        {{"MucDich", "Mục đích", SheetType::ReadOnlyText, SheetAlign::Left, 120}, fieldText(&HolderLine::purpose)},
        {{"Ghichu", "Ghi chú", holdings ? SheetType::Text : SheetType::ReadOnlyText, SheetAlign::Left, 120,
          ValueKind::Text, editedBack},
         fieldText(&HolderLine::note)},
    };
    // The stock count column exists only in the holdings window, as its last column.
    if (holdings)
        columns.push_back({{"slKiemKho", "SL kiểm kho", SheetType::Text, SheetAlign::Right, 70, ValueKind::Text, UserColour},
                           fieldText(&HolderLine::counted)});
    return RowMapping<HolderLine>(std::move(columns));
}

} // namespace qlts
