#include "HolderLines.h"

#include "Depreciation.h"
#include "data/Lookups.h"
#include "platform/Dates.h"

#include <QSqlQuery>
#include <QVariant>

namespace qlts {

namespace {

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

QString holderLineSelect()
{
    return QStringLiteral(
        "SELECT ct.ID, cp.ID, cp.MaDV, cp.Loai, cp.SoCT, cp.NgayCT, ct.MaCN,"
        " CASE WHEN cp.Loai = 1 THEN (SELECT MIN(sv.HoTen) FROM udeHoSoSV sv WHERE sv.MaHS = ct.MaCN) END,"
        " vt.MaVt, vt.TenVT, vt.DVT, vt.SoHieu, vt.XuatXu, ct.SoLuong, ct.ConLai, ct.GiatriConLai, ct.TinhTrang,"
        " ct.MucDich, ct.GhiChu, ct.SLKiemkho, ct.RowVer"
        " FROM udeCapPhatCT ct"
        " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
        " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt");
}

HolderLine readHolderLine(const QSqlQuery &q)
{
    HolderLine l;
    l.lineId = q.value(0).toLongLong();
    l.voucherId = q.value(1).toLongLong();
    l.holder = q.value(2).toString();
    l.holderKind = q.value(3).toInt();
    l.voucherNumber = q.value(4).toString();
    l.voucherDate = storedDate(q.value(5));
    l.person = q.value(6).toString();
    l.personName = q.value(7).toString();
    l.asset = q.value(8).toString();
    l.name = q.value(9).toString();
    l.unitOfMeasure = q.value(10).toString();
    l.serial = q.value(11).toString();
    l.origin = q.value(12).toString();
    l.quantity = q.value(13).toDouble();
    l.remainingPercent = remainingShown(optionalNumber(q.value(14)));
    l.remainingValue = remainingShown(optionalNumber(q.value(15)));
    l.condition = q.value(16).toString();
    l.purpose = q.value(17).toString();
    l.note = q.value(18).toString();
    l.counted = optionalNumber(q.value(19));
    l.version = q.value(20).toLongLong();
    return l;
}

QString HolderPersonNames::of(const HolderLine &line)
{
    if (line.person.isEmpty())
        return {};
    if (line.holderKind == 1 && !line.personName.isEmpty())
        return line.personName;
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
    auto criteria = [shown](auto code) {
        return [shown, code](const HolderLine &l) {
            const QString c = code(l);
            return shown.criteriaName ? shown.criteriaName(c) : QString();
        };
    };
    const auto unitCode = [](const HolderLine &l) { return l.unitOfMeasure; };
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
    if (holdings)
        columns.push_back({{"slKiemKho", "SL kiểm kho", SheetType::Text, SheetAlign::Right, 70, ValueKind::Text, UserColour},
                           fieldText(&HolderLine::counted)});
    return RowMapping<HolderLine>(std::move(columns));
}

} // namespace qlts
