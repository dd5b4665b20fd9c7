/*
 * Saves, reads, lists and deletes disposal vouchers, whose head sits in udeThanhLy and whose lines
 * sit in udeThanhLyCT. saveDisposal refuses a bad number, an overlong price or invalid content
 * before any lock, then writeAllOrNothing runs saveInTransaction. That function checks again under
 * the stock lock, writes the head, stores the number and series in config, and replaces every line
 * after a stock check. A refusal comes back as a value in the optional, and a database failure as
 * the Result's error.
 */
#include "DisposalStore.h"

#include "data/ConfigStore.h"
#include "data/Quantities.h"
#include "data/RowVersion.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"

namespace qlts {

namespace {

// Config keys for the last number and series; proposeDisposalNumber reads them and each save
// writes them.
const QString LastNumberKey = QStringLiteral("soct1");
const QString SeriesKey = QStringLiteral("soct2");

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

Status refuse(std::optional<DisposalRefusal> &out, DisposalRefusal refusal)
{
    return refuseWith(out, refusal);
}

// Measures each price as the text writeLines stores; the first line too long is reported, numbered
// from 1.
std::optional<DisposalRefusal> priceTooLong(const Disposal &d)
{
    for (int i = 0; i < d.lines.size(); ++i) {
        const QString price = unitPriceText(d.lines.at(i).unitPrice);
        if (price.size() > UnitPriceWidth)
            return DisposalRefusal{DisposalRefusal::Kind::PriceTooLong, i + 1, price};
    }
    return std::nullopt;
}

// Every line's code is collected, repeats included, for one unit-name lookup.
Result<QHash<QString, QString>> lineUnitNames(Database &db, const Disposal &d)
{
    QStringList assets;
    for (const DisposalLine &line : d.lines)
        assets.append(line.asset);
    return assetUnitNames(db, assets);
}

// The head's date and each line's quantity and price, as the window checked them at entry;
// `units` are the lines' unit names (assetUnitNames).
std::optional<DisposalRefusal> invalidContent(const Disposal &d, const QHash<QString, QString> &units)
{
    const auto invalid = [](const QString &problem) {
        return DisposalRefusal{.kind = DisposalRefusal::Kind::Invalid, .text = problem};
    };
    if (const QString problem = voucherDateProblem(d.date); !problem.isEmpty())
        return invalid(problem);
    for (int i = 0; i < d.lines.size(); ++i) {
        const DisposalLine &line = d.lines.at(i);
        // Quantity is checked before price, and the first problem found ends the check.
        for (const QString &problem : {lineQuantityProblem(i + 1, line.quantity, units.value(line.asset)),
                                     unitPriceProblem(i + 1, line.unitPrice)}) {
            if (!problem.isEmpty())
                return invalid(problem);
        }
    }
    return std::nullopt;
}

Status writeHead(Database &db, Disposal &d, std::optional<DisposalRefusal> &refusal)
{
    const QVariantMap fields{{QStringLiteral("SoCT"), d.number.text()},
                             {QStringLiteral("NgayCT"), d.date.isValid() ? QVariant(d.date) : QVariant()},
                             {QStringLiteral("NguoiTL"), d.person},
                             {QStringLiteral("GhiChu"), d.note},
                             {QStringLiteral("Tongtien"), d.total()}};
    // An existing head is updated only if its stored version still equals d.version; otherwise the
    // save is refused as changed elsewhere.
    if (d.id > 0) {
        auto written =
            updateIfUnchanged(db, QStringLiteral("udeThanhLy"), QStringLiteral("ID"), d.id, d.version, fields);
        if (!written)
            return written.error();
        if (written.value() == RowWrite::ChangedElsewhere)
            return refuse(refusal, {.kind = DisposalRefusal::Kind::ChangedElsewhere, .text = d.number.text()});
        // The local version follows the stored bump, so a later save of the same object passes the
        // version check.
        ++d.version;
        return {};
    }
    auto id = insertRow(db, QStringLiteral("udeThanhLy"), fields);
    if (!id) {
        // Another seat saved the same number between the check and the insert.
        if (isDuplicateKey(id.error()))
            return refuse(refusal, {DisposalRefusal::Kind::DuplicateNumber});
        return id.error();
    }
    d.id = id.value();
    // A freshly inserted head starts at version 0.
    d.version = 0;
    return {};
}

// Each line within what the store holds once this voucher's old lines are gone; the lines of one
// asset count together.
Status checkStock(Database &db, const Disposal &d, std::optional<DisposalRefusal> &refusal)
{
    QHash<QString, double> taken;
    for (int i = 0; i < d.lines.size(); ++i) {
        const DisposalLine &line = d.lines.at(i);
        auto stock = storeStock(db, line.asset);
        if (!stock)
            return stock.error();
        // Lines of one asset share the stock, e.g. stock 5 with lines of 3 and 4: the first
        // passes, the second sees 2 available and is refused; qMax keeps a reported shortfall at 0
        // or above.
        const double available = stock.value() - taken.value(line.asset);
        if (line.quantity > available)
            return refuse(refusal, {DisposalRefusal::Kind::ShortStock, i + 1, line.asset, qMax(available, 0.0)});
        taken[line.asset] += line.quantity;
    }
    return {};
}

Status writeLines(Database &db, Disposal &d)
{
    const QStringList columns{QStringLiteral("IDTL"),    QStringLiteral("MaVT"),   QStringLiteral("TinhTrang"),
                              QStringLiteral("SoLuong"), QStringLiteral("DonGia"), QStringLiteral("LyDo")};
    // One insert per line, each giving back its new Id, which is written into the line.
    const QString sql = db.dialect().insertReturning(QStringLiteral("udeThanhLyCT"), columns, QStringLiteral("Id"));
    for (DisposalLine &line : d.lines) {
        auto id = db.scalar(
            sql, {d.id, line.asset, line.condition, line.quantity, unitPriceText(line.unitPrice), line.reason});
        if (!id)
            return id.error();
        line.id = id.value().toLongLong();
    }
    return {};
}

// Under the stock lock the number, units and content are checked again, since they may have
// changed after the checks in saveDisposal. Any refusal or error stops the steps after it.
Status saveInTransaction(Database &db, Disposal &d, std::optional<DisposalRefusal> &refusal)
{
    if (Status s = takeStockLock(db); !s)
        return s;
    auto taken = voucherNumberTaken(db, QStringLiteral("udeThanhLy"), d.number, d.id);
    if (!taken)
        return taken.error();
    if (taken.value())
        return refuse(refusal, {DisposalRefusal::Kind::DuplicateNumber});
    auto units = lineUnitNames(db, d);
    if (!units)
        return units.error();
    if (auto invalid = invalidContent(d, units.value()))
        return refuse(refusal, *invalid);
    if (Status s = writeHead(db, d, refusal); !s)
        return s;
    if (Status s = configSet(db, LastNumberKey, d.number.number); !s)
        return s;
    if (Status s = configSet(db, SeriesKey, d.number.series); !s)
        return s;
    // Old lines go before checkStock, so this voucher's earlier quantities do not count against
    // the stock.
    if (auto r = db.exec(QStringLiteral("DELETE FROM udeThanhLyCT WHERE IDTL = ?"), {d.id}); !r)
        return r.error();
    if (Status s = checkStock(db, d, refusal); !s)
        return s;
    return writeLines(db, d);
}

// Columns 0-5 belong to the head and 6-13 to the line, the positions headOf and lineOf read;
// callers append the udeVatTu join under alias v.
const QString LineSelect = QStringLiteral("SELECT h.ID, h.SoCT, h.NgayCT, h.NguoiTL, h.Tongtien, h.GhiChu,"
                                          " l.Id, l.MaVT, v.TenVT, v.DVT, l.TinhTrang, l.SoLuong, l.DonGia, l.LyDo"
                                          " FROM udeThanhLyCT l INNER JOIN udeThanhLy h ON l.IDTL = h.ID");

DisposalListRow headOf(const QSqlQuery &q)
{
    return {q.value(0).toLongLong(), q.value(1).toString(), storedDate(q.value(2)),
            q.value(3).toString(),   q.value(4).toDouble(), q.value(5).toString()};
}

DisposalLine lineOf(const QSqlQuery &q)
{
    DisposalLine l;
    l.id = q.value(6).toLongLong();
    l.asset = q.value(7).toString();
    l.name = q.value(8).toString();
    l.unitOfMeasure = q.value(9).toString();
    l.condition = q.value(10).toString();
    l.quantity = q.value(11).toDouble();
    // The price is stored as text (unitPriceText), so it is trimmed and parsed back.
    l.unitPrice = q.value(12).toString().trimmed().toDouble();
    l.reason = q.value(13).toString();
    return l;
}

} // namespace

VoucherNumber proposeDisposalNumber(Database &db, const QDate &today)
{
    // The prefix is "TL" followed by the digits of today's year.
    return proposeNumber(db, LastNumberKey, SeriesKey, QStringLiteral("TL") + QString::number(today.year()));
}

double Disposal::total() const
{
    double sum = 0;
    for (const DisposalLine &l : lines)
        sum += l.amount();
    return sum;
}

QString unitPriceText(double price)
{
    // The same text is used for the width check and for storage.
    return numberText(price);
}

// `text` holds the price, the asset, the voucher number or the problem, depending on the kind.
QString DisposalRefusal::message() const
{
    switch (kind) {
    case Kind::DuplicateNumber:
        return QStringLiteral("Số chứng từ này đã tồn tại.");
    case Kind::PriceTooLong:
        return QStringLiteral("Dòng ") + QString::number(line) + QStringLiteral(": đơn giá ") + text
            + QStringLiteral(" dài quá ") + QString::number(UnitPriceWidth)
            + QStringLiteral(" chữ số nên không lưu được. Phiếu chưa được lưu.");
    case Kind::ShortStock:
        return QStringLiteral("Dòng ") + QString::number(line) + QStringLiteral(": trong kho chỉ còn ")
            + numberText(available) + QStringLiteral(" ") + text + QStringLiteral(", không thanh lý nhiều hơn được.");
    case Kind::ChangedElsewhere:
        return QStringLiteral("Phiếu ") + text
            + QStringLiteral(" đã được người khác sửa hoặc xóa sau khi bạn mở nên chưa được lưu.");
    case Kind::Invalid:
        return text;
    }
    return {};
}

Result<std::optional<DisposalRefusal>> saveDisposal(Database &db, Disposal &disposal)
{
    using Refusal = std::optional<DisposalRefusal>;
    // The number is written back in canonical form, e.g. a value of 7 is stored as "7".
    const auto number = voucherNumberValue(disposal.number.number);
    if (!number)
        return Refusal(DisposalRefusal{.kind = DisposalRefusal::Kind::Invalid,
                                       .text = SaveRefusal{SaveRefusal::Kind::BadNumber}.message()});
    disposal.number.number = QString::number(*number);
    if (Refusal tooLong = priceTooLong(disposal))
        return tooLong;
    auto units = lineUnitNames(db, disposal);
    if (!units)
        return units.error();
    if (Refusal invalid = invalidContent(disposal, units.value()))
        return invalid;
    // The stock lock is prepared outside the transaction; saveInTransaction takes it inside.
    if (Status s = prepareStockLock(db); !s)
        return s.error();
    return writeAllOrNothing<DisposalRefusal>(db, disposal, saveInTransaction);
}

// No head row gives an empty optional rather than an error; lines come back in Id order, the order
// they were inserted.
Result<std::optional<Disposal>> readDisposal(Database &db, qint64 id)
{
    auto head =
        db.query(QStringLiteral("SELECT SoCT, NgayCT, NguoiTL, GhiChu, RowVer FROM udeThanhLy WHERE ID = ?"), {id});
    if (!head)
        return head.error();
    if (!head->next())
        return std::optional<Disposal>();
    Disposal d;
    d.id = id;
    d.number = splitVoucherNumber(head->value(0).toString());
    d.date = storedDate(head->value(1));
    d.person = head->value(2).toString();
    d.note = head->value(3).toString();
    d.version = head->value(4).toLongLong();
    // A line whose asset left the register keeps its code, so that saving again keeps it too.
    auto lines = db.query(LineSelect
                              + QStringLiteral(" LEFT JOIN udeVatTu v ON l.MaVT = v.MaVt"
                                               " WHERE h.ID = ? ORDER BY l.Id"),
                          {id});
    if (!lines)
        return lines.error();
    while (lines->next())
        d.lines.append(lineOf(*lines));
    return std::optional<Disposal>(d);
}

QString unitPriceProblem(int line, double price)
{
    // Zero is an accepted price.
    if (price >= 0)
        return {};
    return QStringLiteral("Dòng ") + QString::number(line) + QStringLiteral(": đơn giá không được nhỏ hơn 0.");
}

// Removes one line, then stores the head's total recomputed from the remaining lines and bumps its
// row version. headVersion advances only when the stored version matched it, so a caller that was
// already behind stays behind, and it changes only when the transaction succeeds.
Status deleteDisposalLine(Database &db, qint64 lineId, qint64 &headVersion)
{
    qint64 version = headVersion;
    const Status s = db.transaction([&]() -> Status {
        auto head = db.scalar(QStringLiteral("SELECT IDTL FROM udeThanhLyCT WHERE Id = ?"), {lineId});
        if (!head)
            return head.error();
        if (auto r = db.exec(QStringLiteral("DELETE FROM udeThanhLyCT WHERE Id = ?"), {lineId}); !r)
            return r.error();
        // A line that no longer exists leaves nothing to recompute.
        if (!head.value().isValid())
            return {};
        auto left = readDisposal(db, head.value().toLongLong());
        if (!left)
            return left.error();
        if (!left.value())
            return {};
        const Disposal &d = *left.value();
        if (auto r = db.exec(QStringLiteral("UPDATE udeThanhLy SET Tongtien = ?, ") + rowVersionBump()
                                 + QStringLiteral(" WHERE ID = ?"),
                             {d.total(), d.id});
            !r)
            return r.error();
        if (d.version == headVersion)
            version = d.version + 1;
        return {};
    });
    if (s)
        headVersion = version;
    return s;
}

Status deleteDisposal(Database &db, qint64 id)
{
    return db.transaction([&]() -> Status {
        // Lines are deleted before their head, in one transaction.
        if (auto r = db.exec(QStringLiteral("DELETE FROM udeThanhLyCT WHERE IDTL = ?"), {id}); !r)
            return r.error();
        return statusOf(db.exec(QStringLiteral("DELETE FROM udeThanhLy WHERE ID = ?"), {id}));
    });
}

Result<QList<DisposalListRow>> listDisposals(Database &db, int year)
{
    // A year of 0 or less lists every year; rows are ordered by date and then by number.
    QString sql = QStringLiteral("SELECT ID, SoCT, NgayCT, NguoiTL, Tongtien, GhiChu FROM udeThanhLy WHERE ID > 0");
    QVariantList params;
    if (year > 0) {
        sql += QStringLiteral(" AND year(NgayCT) = ?");
        params << year;
    }
    auto q = db.query(sql + QStringLiteral(" ORDER BY NgayCT, SoCT"), params);
    if (!q)
        return q.error();
    QList<DisposalListRow> rows;
    while (q->next())
        rows.append(headOf(*q));
    return rows;
}

Result<QList<DisposalLineRow>> listDisposalLines(Database &db, int year, qint64 branch)
{
    // The INNER JOIN drops lines whose asset is gone from the register, unlike readDisposal; a
    // branch of 0 means every branch, and any other branch is compared with MaDV as text.
    QString sql = LineSelect + QStringLiteral(" INNER JOIN udeVatTu v ON l.MaVT = v.MaVt WHERE h.ID > 0");
    QVariantList params;
    if (year > 0) {
        sql += QStringLiteral(" AND year(h.NgayCT) = ?");
        params << year;
    }
    if (branch != 0) {
        sql += QStringLiteral(" AND v.MaDV = ?");
        params << QString::number(branch);
    }
    auto q = db.query(sql + QStringLiteral(" ORDER BY h.SoCT, h.NgayCT, l.Id"), params);
    if (!q)
        return q.error();
    QList<DisposalLineRow> rows;
    while (q->next())
        rows.append({headOf(*q), lineOf(*q)});
    return rows;
}

} // namespace qlts
