#pragma once

#include "VoucherFixture.h"
#include "movements/DisposalStore.h"

namespace qlts::test {

// The voucher fixture with a store branch holding TV (10 owned, 3 of them allocated to the staff
// unit, so 7 in the store) and a component TVR of it.
class DisposalTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        branch = QString::number(addUnit(QStringLiteral("Kho chính"), 1));
        addAsset(QStringLiteral("TV"), QStringLiteral("Ti vi"), 10, {});
        addAsset(QStringLiteral("TVR"), QStringLiteral("Điều khiển ti vi"), 1, {});
        t->exec(QStringLiteral("UPDATE udeVatTu SET MaDV = ? WHERE MaVt IN ('TV', 'TVR', 'PC')"), {branch});
        t->exec(QStringLiteral("UPDATE udeVatTu SET MaCT = 'TV' WHERE MaVt = 'TVR'"));
        save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("TV"), 3}}));
    }

    // A disposal voucher of 2024 with one line per (asset, quantity, unit price).
    static Disposal disposal(const QString &number, const QList<std::tuple<QString, double, double>> &lines,
                             const QDate &date = QDate(2024, 3, 5))
    {
        Disposal d;
        d.number = {number, QStringLiteral("TL") + QString::number(date.year())};
        d.date = date;
        d.person = QStringLiteral("Trần Bình");
        for (const auto &[asset, quantity, price] : lines) {
            DisposalLine l;
            l.asset = asset;
            l.quantity = quantity;
            l.unitPrice = price;
            l.condition = QStringLiteral("TT03");
            l.reason = QStringLiteral("Hỏng");
            d.lines.append(l);
        }
        return d;
    }

    // Saves and expects no refusal; gives the voucher as saved.
    Disposal saveDisposal(Disposal d)
    {
        auto r = qlts::saveDisposal(t->db(), d);
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().text.toStdString());
        if (r && r.value())
            ADD_FAILURE() << r.value()->message().toStdString();
        return d;
    }

    // The message of a refused save ("" when it saved).
    QString disposalRefusal(Disposal d)
    {
        auto r = qlts::saveDisposal(t->db(), d);
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().text.toStdString());
        return r && r.value() ? r.value()->message() : QString();
    }

    QString branch;
};

} // namespace qlts::test
