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

} // namespace qlts
