/*
 * Tests allocation (CP) and recall (TH) vouchers through the voucher store on the VoucherTest
 * fixture, once per backend. The fixture has PC with 3 owned, MAY with 1 and BAN with 2, plus a
 * staff unit, a room and person GV01. An allocation takes units from the store to a holder and a
 * recall gives them back, so here stock is owned minus allocated plus recalled, and a holder must
 * never hold less than nothing. Saves are checked for the order of their refusals, for writing
 * nothing when refused, for replacing a voucher's lines, and for numbering per series and year.
 * The second suite opens one voucher from two seats and expects the later save over a changed or
 * deleted voucher to be refused.
 */
#include "VoucherFixture.h"

#include "data/ConfigStore.h"

namespace qlts::test {

using VoucherStoreTest = VoucherTest;

TEST_P(VoucherStoreTest, FirstVoucherOfTheYearIsOneAndTheNextProposesTwo)
{
    // With no voucher saved, the first allocation number of 2024 is 1.
    const VoucherNumber first = proposeVoucherNumber(t->db(), true, QDate(2024, 1, 2));
    EXPECT_EQ(first.text(), QStringLiteral("1/CP2024"));
    // Saving with the proposed number stores it joined with its series, 1/CP2024.
    save(voucher(true, first.number, unit, {{QStringLiteral("PC"), 1}}));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoCT FROM udeCapPhat")).toString(), QStringLiteral("1/CP2024"));
    EXPECT_EQ(proposeVoucherNumber(t->db(), true, QDate(2024, 1, 2)).text(), QStringLiteral("2/CP2024"));
    // Recall vouchers count on their own.
    EXPECT_EQ(proposeVoucherNumber(t->db(), false, QDate(2024, 1, 2)).text(), QStringLiteral("1/TH2024"));
}

TEST_P(VoucherStoreTest, ResavingAnOlderVoucherMakesItsNumberTheLastAndTheNextProposalIsRefusedWhenTaken)
{
    // BAN raised to 10 so the five allocations of one each fit.
    t->exec(QStringLiteral("UPDATE udeVatTu SET SoLuong = 10 WHERE MaVt = 'BAN'"));
    qint64 third = 0;
    for (int n = 3; n <= 7; ++n) {
        const qint64 id = save(voucher(true, QString::number(n), unit, {{QStringLiteral("BAN"), 1}}));
        if (n == 3)
            third = id;
    }
    auto v = valueOf(readVoucher(t->db(), third));
    ASSERT_TRUE(v);
    // Resaving voucher 3 unchanged makes 3 the last saved number, so the proposal goes back to 4.
    save(*v);
    const VoucherNumber next = proposeVoucherNumber(t->db(), true, QDate(2024, 5, 1));
    EXPECT_EQ(next.text(), QStringLiteral("4/CP2024"));
    // 4 is already held by a saved voucher, so a save that uses the proposal is refused; the
    // proposal does not reserve the number.
    EXPECT_EQ(refusal(voucher(true, next.number, unit, {{QStringLiteral("BAN"), 1}})),
              QStringLiteral("Số chứng từ này đã tồn tại."));
    // Still the five vouchers 3 to 7.
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), 5);
}

TEST_P(VoucherStoreTest, RefusalsComeInTheirOrderAndWriteNothing)
{
    // One PC allocated leaves 2 in the store for the cases below.
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}}));
    const int heads = t->count(QStringLiteral("udeCapPhat"));
    const int lines = t->count(QStringLiteral("udeCapPhatCT"));
    const QList<QPair<QString, double>> zeroSecond{{QStringLiteral("PC"), 1}, {QStringLiteral("BAN"), 0}};
    struct Case {
        Voucher v;
        QString message;
    } cases[] = {
        {voucher(true, QStringLiteral("2"), {}, zeroSecond), QStringLiteral("Chọn đơn vị nhận thiết bị")},
        {voucher(true, QStringLiteral("2"), unit, {}), QStringLiteral("Chọn thiết bị.")},
        // The duplicate number is found before the line without a quantity.
        {voucher(true, QStringLiteral("1"), unit, zeroSecond), QStringLiteral("Số chứng từ này đã tồn tại.")},
        {voucher(true, QStringLiteral("2"), unit, zeroSecond), QStringLiteral("Dòng 2 chưa có số lượng")},
        {voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("PC"), 3}}), QStringLiteral("Số lượng tồn kho: 2")},
        {voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}),
         QStringLiteral("Số lượng đang sử dụng: 1")},
    };
    // The order of checks: the holder before the zero line, then lines present, then the duplicate
    // number before the zero line, then quantities. The PC case asks 3 against 2 in the store, and
    // the recall asks 2 where the unit holds 1.
    for (const Case &c : cases) {
        EXPECT_EQ(refusal(c.v), c.message);
        // Each refusal leaves the head and line counts as they were.
        EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), heads) << c.message.toStdString();
        EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), lines) << c.message.toStdString();
    }
}

TEST_P(VoucherStoreTest, SavingReplacesTheLinesAndARefusedResaveKeepsTheVoucherAsItWas)
{
    // PC 2 and BAN 1 stored with a note.
    Voucher v = voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}, {QStringLiteral("BAN"), 1}});
    v.note = QStringLiteral("đầu năm");
    v.id = save(v);
    auto stored = valueOf(readVoucher(t->db(), v.id));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->lines.size(), 2);
    const qint64 oldLine = stored->lines.at(0).id;
    // Raising a stored line is measured against what is left after it: 3 owned, 2 on this voucher.
    stored->lines[0].quantity = 3;
    save(*stored);
    auto again = valueOf(readVoucher(t->db(), v.id));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lines.size(), 2);
    // The save deletes and rewrites the lines, so the first line's id changes.
    EXPECT_NE(again->lines.at(0).id, oldLine);
    EXPECT_EQ(again->lines.at(0).quantity, 3);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), 2);

    // A refusal after the old lines were deleted inside the save rolls all of it back.
    again->note = QStringLiteral("đổi");
    // BAN asked at 5: 2 owned, with this voucher's own 1 counted back, leaves 2 available.
    again->lines[1].quantity = 5;
    EXPECT_EQ(refusal(*again), QStringLiteral("Số lượng tồn kho: 2"));
    auto kept = valueOf(readVoucher(t->db(), v.id));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->note, QStringLiteral("đầu năm"));
    ASSERT_EQ(kept->lines.size(), 2);
    EXPECT_EQ(kept->lines.at(1).quantity, 1);
}

TEST_P(VoucherStoreTest, PickersListStockAboveZeroAndWhatTheHolderStillHolds)
{
    // MAY goes out, comes back and goes out again here, and PC goes out 2.
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}, {QStringLiteral("PC"), 2}}));
    save(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}}));
    save(voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("MAY"), 1}}));
    // MAY: 1 owned, held out again; PC: 1 of 3 left.
    auto computers = valueOf(allocationPicker(t->db(), QStringLiteral("LO01")));
    ASSERT_EQ(computers.size(), 1);
    EXPECT_EQ(computers.at(0).code, QStringLiteral("PC"));
    EXPECT_EQ(computers.at(0).quantity, 1);
    QStringList all;
    for (const PickerItem &i : valueOf(allocationPicker(t->db(), QStringLiteral("LO"))))
        all << i.code + QLatin1Char('=') + QString::number(i.quantity);
    // With "LO", BAN, which has no category, is listed too, still without MAY.
    EXPECT_EQ(all, (QStringList{QStringLiteral("BAN=2"), QStringLiteral("PC=1")}));

    // The second recall of MAY leaves the unit holding only PC.
    save(voucher(false, QStringLiteral("2"), unit, {{QStringLiteral("MAY"), 1}}));
    QStringList held;
    // MAY, now at 0 held, is left out of the recall picker.
    for (const PickerItem &i : valueOf(recallPicker(t->db(), unit, {})))
        held << i.code + QLatin1Char('=') + QString::number(i.quantity);
    EXPECT_EQ(held, QStringList{QStringLiteral("PC=2")});
    // Fully recalled, yet once on a voucher of the unit: it may still be typed in.
    EXPECT_TRUE(valueOf(everOnVoucherOf(t->db(), QStringLiteral("MAY"), unit, {})));
    // BAN never went to the unit, and MAY never went to the room.
    EXPECT_FALSE(valueOf(everOnVoucherOf(t->db(), QStringLiteral("BAN"), unit, {})));
    EXPECT_FALSE(valueOf(everOnVoucherOf(t->db(), QStringLiteral("MAY"), room, {})));
}

// Whatever the window let through, the store writes no quantity of 0 or less, no voucher without
// a date or with an absurd one.
TEST_P(VoucherStoreTest, ANegativeQuantityOrAMissingOrAbsurdDateIsRefusedAndWritesNothing)
{
    // PC 2 allocated; the cases below must leave held 2 and stock 1.
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    const int lines = t->count(QStringLiteral("udeCapPhatCT"));
    struct Case {
        Voucher v;
        QString message;
    } cases[] = {
        {voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("BAN"), 1}, {QStringLiteral("PC"), -3}}),
         QStringLiteral("Dòng 2: số lượng phải lớn hơn 0.")},
        {voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("PC"), -1}}),
         QStringLiteral("Dòng 1: số lượng phải lớn hơn 0.")},
        {voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("BAN"), 1}}, QDate()),
         QStringLiteral("Nhập ngày chứng từ.")},
        {voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("BAN"), 1}}, QDate(201, 3, 5)),
         QStringLiteral("Ngày chứng từ 05/03/0201 không hợp lệ: phải từ 01/01/1900 đến 31/12/")
             + QString::number(QDate::currentDate().year() + 1) + QStringLiteral(".")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(refusal(c.v), c.message);
        EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), lines) << c.message.toStdString();
    }
    // The held and stock figures show that nothing was written.
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 2);
    EXPECT_EQ(stock(QStringLiteral("PC")), 1);
}

// A piece is not split: a fraction of an asset counted in "Bộ" is refused by the store, while a
// cable measured in metres goes out by the metre and a half.
TEST_P(VoucherStoreTest, AFractionIsRefusedOnlyWhereTheUnitIsCountedInPieces)
{
    // A unit of measure 'm' is added, and CAP is measured in it with 10 owned.
    t->exec(QStringLiteral("INSERT INTO udeTieuThuc (ma, ten, trongso, defa) VALUES ('DV09', 'm', 0, 0)"));
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, SoLuong, DVT) VALUES ('CAP', 'Cáp mạng', 10, 'DV09')"));
    EXPECT_EQ(refusal(voucher(true, QStringLiteral("1"), unit,
                              {{QStringLiteral("CAP"), 2.5}, {QStringLiteral("PC"), 1.5}})),
              QStringLiteral("Dòng 2: số lượng phải là số nguyên (đơn vị tính <<Bộ>>)."));
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), 0);
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("CAP"), 2.5}, {QStringLiteral("PC"), 1}}));
    EXPECT_EQ(held(QStringLiteral("CAP"), unit), 2.5);
    // 10 − 2.5 = 7.5 left in the store.
    EXPECT_EQ(stock(QStringLiteral("CAP")), 7.5);
}

// After a recall, the allocation it came from can be lowered or removed only down to what was
// recalled: the holder never holds less than nothing, and the clerk is told which asset and holder.
TEST_P(VoucherStoreTest, AnAllocationIsNotLoweredOrDeletedBelowWhatWasRecalled)
{
    // 3 allocated, then 2 recalled: the unit holds 1.
    const qint64 id = save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 3}}));
    save(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    const QString refused = QStringLiteral("Máy tính (PC) của Phòng Đào tạo: đã thu hồi 2, không giảm xuống %1 được.");
    Voucher lowered = valueOf(readVoucher(t->db(), id)).value();
    lowered.lines.first().quantity = 1;
    // Lowering to 1 would leave 1 − 2 = −1 held.
    EXPECT_EQ(refusal(lowered), refused.arg(1));
    const qint64 line = lowered.lines.first().id;
    const auto message = [](const Result<std::optional<SaveRefusal>> &r) {
        return r && r.value() ? r.value()->message() : r ? QString() : r.error().text;
    };
    // Deleting the line or the voucher is lowering to 0 and gets the same message with 0.
    EXPECT_EQ(message(deleteVoucherLine(t->db(), line)), refused.arg(0));
    EXPECT_EQ(message(deleteVoucher(t->db(), id)), refused.arg(0));
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 1);
    // The refusals wrote nothing: held 1, stock 3 − 3 + 2 = 2.
    EXPECT_EQ(stock(QStringLiteral("PC")), 2);
    // Down to what was recalled is fine.
    lowered.lines.first().quantity = 2;
    // Lowering to exactly the 2 recalled leaves held 2 − 2 = 0.
    EXPECT_EQ(refusal(lowered), QString());
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 0);
}

// A recall removed after what it returned went out again would leave the store below zero.
TEST_P(VoucherStoreTest, ARecallIsNotDeletedOnceWhatItReturnedWentOutAgain)
{
    // MAY's only unit goes out, comes back, then goes out to the room.
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}}));
    const qint64 recall = save(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}}));
    save(voucher(true, QStringLiteral("2"), room, {{QStringLiteral("MAY"), 1}}));
    // The refusal comes as a successful result carrying a message, not as an error.
    auto r = deleteVoucher(t->db(), recall);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.value());
    EXPECT_EQ(r.value()->message(), QStringLiteral("Máy chiếu (MAY): trong kho sẽ còn -1 (đã cấp phát hoặc thanh lý "
                                                   "sau khi thu hồi), không giảm được."));
    // Stock stays 0, so the recall was kept.
    EXPECT_EQ(stock(QStringLiteral("MAY")), 0);
}

// "0308" is the number 308: beside 308 it is a duplicate, alone it is stored as 308 and the
// counter goes on from there.
TEST_P(VoucherStoreTest, ANumberTypedWithLeadingZerosIsTheSameNumber)
{
    save(voucher(true, QStringLiteral("308"), unit, {{QStringLiteral("BAN"), 1}}));
    // "0308" is compared as the number 308.
    EXPECT_EQ(refusal(voucher(true, QStringLiteral("0308"), unit, {{QStringLiteral("BAN"), 1}})),
              QStringLiteral("Số chứng từ này đã tồn tại."));
    save(voucher(true, QStringLiteral("00309"), unit, {{QStringLiteral("BAN"), 1}}));
    // Stored without the zeros, as 309.
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat"), QStringLiteral("SoCT = '309/CP2024'")), 1);
    // The counter goes on from 309.
    EXPECT_EQ(proposeVoucherNumber(t->db(), true, QDate(2024, 5, 1)).text(), QStringLiteral("310/CP2024"));
}

TEST_P(VoucherStoreTest, DeletingAVoucherChangesHeldAndStockAtOnce)
{
    // 2 held and 3 − 2 = 1 in the store.
    const qint64 id = save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 2);
    EXPECT_EQ(stock(QStringLiteral("PC")), 1);
    // Deleting gives both back at once, with no other step.
    ASSERT_TRUE(deleteVoucher(t->db(), id));
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 0);
    EXPECT_EQ(stock(QStringLiteral("PC")), 3);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), 0);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), 0);
}

TEST_P(VoucherStoreTest, ListFiltersByYearAndOrdersByDateThenNumberAsText)
{
    // BAN raised to 10 so both BAN allocations fit.
    t->exec(QStringLiteral("UPDATE udeVatTu SET SoLuong = 10 WHERE MaVt = 'BAN'"));
    save(voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("BAN"), 1}}, QDate(2024, 6, 1)));
    save(voucher(true, QStringLiteral("10"), unit, {{QStringLiteral("BAN"), 1}}, QDate(2024, 6, 1)));
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}}, QDate(2023, 12, 30)));
    save(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}}, QDate(2024, 7, 1)));
    const auto numbers = [&](bool allocation, int year) {
        QStringList out;
        for (const VoucherListRow &r : valueOf(listVouchers(t->db(), allocation, year)))
            out << r.number;
        return out;
    };
    // On the same date the numbers order as text: "10" before "2".
    EXPECT_EQ(numbers(true, 2024), (QStringList{QStringLiteral("10/CP2024"), QStringLiteral("2/CP2024")}));
    // Year 0 lists all years; the 2023 voucher comes first by date.
    EXPECT_EQ(numbers(true, 0),
              (QStringList{QStringLiteral("1/CP2023"), QStringLiteral("10/CP2024"), QStringLiteral("2/CP2024")}));
    // The 2024 recall shows neither under 2023 nor among allocations.
    EXPECT_EQ(numbers(false, 2023), QStringList());
    EXPECT_EQ(numbers(false, 2024), QStringList{QStringLiteral("1/TH2024")});
}

TEST_P(VoucherStoreTest, ListNamesTheHolderAndPersonByHolderKind)
{
    // holderKind 0 with a person: the person text is the name from udeHoSoGV.
    Voucher staff = voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}});
    staff.person = QStringLiteral("GV01");
    save(staff);
    Voucher inRoom = voucher(true, QStringLiteral("2"), room, {{QStringLiteral("PC"), 1}});
    // holderKind 2 for the room, with no person, gives an empty person text.
    inRoom.holderKind = 2;
    save(inRoom);
    const auto rows = valueOf(listVouchers(t->db(), true, 0));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).holderText, QStringLiteral("Phòng Đào tạo"));
    EXPECT_EQ(rows.at(0).personText, QStringLiteral("Nguyễn Văn An"));
    EXPECT_EQ(rows.at(1).holderText, QStringLiteral("Phòng 101"));
    EXPECT_EQ(rows.at(1).personText, QString());
}

TEST_P(VoucherStoreTest, AVoucherWithALargeIdOpens)
{
    // The head and line are written with SQL directly, not through saveVoucher, with SoCT already
    // joined.
    t->exec(
        QStringLiteral("INSERT INTO udeCapPhat (ID, SoCT, isCapPhat, Loai, MaDV) VALUES (40000, '9/CP2024', 1, 0, ?)"),
        {unit});
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong) VALUES (40000, 'PC', 1)"));
    auto v = valueOf(readVoucher(t->db(), 40000));
    ASSERT_TRUE(v);
    // Reading splits SoCT at the slash into number 9 and series CP2024.
    EXPECT_EQ(v->number.number, QStringLiteral("9"));
    EXPECT_EQ(v->number.series, QStringLiteral("CP2024"));
    ASSERT_EQ(v->lines.size(), 1);
    EXPECT_EQ(v->lines.at(0).asset, QStringLiteral("PC"));
}

QLTS_ON_ALL_BACKENDS(VoucherStoreTest);

} // namespace qlts::test

namespace qlts::test {

// Two seats open the same voucher; the second to save is told and writes nothing, whether the
// first changed the voucher or removed it. A seat that saves twice in a row is not refused.
class VoucherSeatsTest : public VoucherTest { };

TEST_P(VoucherSeatsTest, ASaveOverAVoucherAnotherSeatChangedIsRefusedAndWritesNothing)
{
    const qint64 id = save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}}));
    // Two reads of the same stored voucher stand for two seats.
    auto readA = readVoucher(t->db(), id);
    auto readB = readVoucher(t->db(), id);
    ASSERT_TRUE(readA.ok() && readA.value() && readB.ok() && readB.value());
    Voucher seatA = *readA.value();
    Voucher seatB = *readB.value();

    for (const QString &note : {QStringLiteral("Ghi chú của A"), QStringLiteral("A sửa lần nữa")}) {
        seatA.note = note;
        auto saved = saveVoucher(t->db(), seatA); // the version moves on with A's own saves
        ASSERT_TRUE(saved.ok());
        // has_value() false means neither of A's saves was refused.
        EXPECT_FALSE(saved.value().has_value()) << note.toStdString();
    }

    seatB.note = QStringLiteral("Ghi chú của B");
    seatB.lines.first().quantity = 2;
    // B still holds the version read before A's saves, so it is refused.
    EXPECT_EQ(refusal(seatB),
              QStringLiteral("Phiếu 1/CP2024 đã được người khác sửa hoặc xóa sau khi bạn mở nên chưa "
                             "được lưu."));
    // A's last note stays and the line quantity is still 1.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT GhiChu FROM udeCapPhat WHERE ID = ?"), {id}).toString(),
              QStringLiteral("A sửa lần nữa"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM udeCapPhatCT WHERE MaCP = ?"), {id}).toDouble(), 1.0);

    // After the delete, A's copy, current until now, is refused too.
    ASSERT_TRUE(deleteVoucher(t->db(), id).ok());
    EXPECT_EQ(refusal(seatA),
              QStringLiteral("Phiếu 1/CP2024 đã được người khác sửa hoặc xóa sau khi bạn mở nên chưa "
                             "được lưu."));
    // The refused save recreated no lines.
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), 0);
}

QLTS_ON_ALL_BACKENDS(VoucherSeatsTest);

} // namespace qlts::test
