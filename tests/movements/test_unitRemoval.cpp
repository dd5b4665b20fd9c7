// A holder unit deleted on one seat while another seat makes a voucher out to it.
#include "VoucherFixture.h"
#include "data/OrgStore.h"
#include "platform/TreeMode.h"

#include <latch>
#include <thread>

namespace qlts::test {

class UnitRemovalRaceTest : public VoucherTest { };

// Either the voucher is saved and the room stays (its removal refused for the line naming it), or
// the room goes and the voucher is refused: never a voucher made out to a room that is gone.
TEST_P(UnitRemovalRaceTest, ARoomRemovedWhileAVoucherIsSavedToItLeavesNoVoucherWithoutItsRoom)
{
    addAsset(QStringLiteral("GHE"), QStringLiteral("Ghế"), 1000, {});
    const ConnectionSettings settings = t->db().settings();
    const int kind = unitKindOf(TreeMode::Room);
    int removed = 0;
    for (int run = 1; run <= 200; ++run) {
        auto room = insertUnit(t->db(), 0, QStringLiteral("Phòng %1").arg(run), 0, kind);
        ASSERT_TRUE(room);
        Voucher v = voucher(true, QString::number(run), QString::number(room.value()), {{QStringLiteral("GHE"), 1}});
        v.holderKind = holderKindOf(TreeMode::Room);
        std::latch start(2);
        std::optional<Result<UnitContents>> removal;
        QString refusal = QStringLiteral("không chạy");
        std::thread remover([&] {
            auto db = Database::open(settings);
            start.arrive_and_wait();
            if (db)
                removal.emplace(deleteUnit(*db.value(), room.value(), kind));
        });
        std::thread saver([&] {
            auto db = Database::open(settings);
            start.arrive_and_wait();
            auto saved = db ? saveVoucher(*db.value(), v) : Result<std::optional<SaveRefusal>>(db.error());
            refusal = !saved ? saved.error().text : saved.value() ? saved.value()->message() : QString();
        });
        remover.join();
        saver.join();
        ASSERT_TRUE(removal && removal->ok()) << (removal ? removal->error().text.toStdString() : "");
        const bool kept = t->count(QStringLiteral("udeTochuc"), QStringLiteral("id = ?"), {room.value()}) == 1;
        const int vouchers =
            t->count(QStringLiteral("udeCapPhat"), QStringLiteral("MaDV = ?"), {QString::number(room.value())});
        if (kept) {
            EXPECT_EQ(refusal, QString()) << run;
            EXPECT_EQ(removal->value().namingLines, 1) << run;
            EXPECT_EQ(vouchers, 1) << run;
        } else {
            ++removed;
            EXPECT_EQ(refusal, QStringLiteral("Chọn đơn vị nhận thiết bị")) << run;
            EXPECT_EQ(vouchers, 0) << run;
        }
    }
    RecordProperty("removed", removed);
}

QLTS_ON_ALL_BACKENDS(UnitRemovalRaceTest);

} // namespace qlts::test
