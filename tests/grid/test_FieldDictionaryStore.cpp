/*
 * Checks, on each database backend, that the field dictionary is read from udeSysTabs and
 * udeSysFields and written back. With true, dictionaryTabs returns only the loai 0 tables, ordered
 * by stt. dictionaryFields leaves out hidden fields and orders the rest by stt.
 * saveDictionaryFields stores caption, extra text, flags and order, and a second read returns
 * them.
 */
#include "grid/FieldDictionaryStore.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace qlts::test {

using FieldDictionaryStoreTest = DbTest;

TEST_P(FieldDictionaryStoreTest, ReadsVisibleFieldsInOrderAndSavesThemBack)
{
    // The rows go in out of stt order, so a result in order shows the read sorts by stt; the loai
    // 1 row must not appear.
    t->exec(QStringLiteral("insert into udeSysTabs (loai, stt, tabname, TenGoi) values (0, 2, 'udeB', 'Bê')"));
    t->exec(QStringLiteral("insert into udeSysTabs (loai, stt, tabname, TenGoi) values (0, 1, 'udeA', 'A')"));
    t->exec(QStringLiteral("insert into udeSysTabs (loai, stt, tabname, TenGoi) values (1, 1, 'udeGV', 'GV')"));
    const QString insert = QStringLiteral("insert into udeSysFields (tab, TenField, TenGoi, hidden, stt, bosung, "
                                          "ViewList, trich, noview, noin) values ('udeA', ?, ?, ?, ?, '', ?, 0, 0, 1)");
    t->exec(insert, {QStringLiteral("Ten"), QStringLiteral("Tên"), 0, 2, 1});
    t->exec(insert, {QStringLiteral("Ma"), QStringLiteral("Mã"), 0, 1, 0});
    // The hidden field is dropped, so two fields remain, "Ma" (stt 1) before "Ten" (stt 2).
    t->exec(insert, {QStringLiteral("An"), QStringLiteral("Ẩn"), 1, 3, 0});

    auto tabs = dictionaryTabs(t->db(), true);
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->size(), 2);
    EXPECT_EQ(tabs->at(0).table, QStringLiteral("udeA"));
    EXPECT_EQ(tabs->at(1).title, QStringLiteral("Bê"));

    auto fields = dictionaryFields(t->db(), QStringLiteral("udeA"));
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->size(), 2);
    EXPECT_EQ(fields->at(0).field, QStringLiteral("Ma"));
    // "Ten" was written with ViewList 1 and noin 1, which come back as FlagViewList and
    // FlagNoPrint.
    EXPECT_TRUE(fields->at(1).flags[FlagViewList]);
    EXPECT_TRUE(fields->at(1).flags[FlagNoPrint]);

    DictionaryField changed = fields->at(0);
    changed.caption = QStringLiteral("Mã số");
    changed.extra = QStringLiteral("bắt buộc");
    changed.flags[FlagExtract] = true;
    // Order 7 puts the changed field after "Ten" (stt 2), so the re-read finds it last.
    changed.order = 7;
    ASSERT_TRUE(saveDictionaryFields(t->db(), {changed}));
    auto read = dictionaryFields(t->db(), QStringLiteral("udeA"));
    ASSERT_TRUE(read);
    const DictionaryField &last = read->last();
    EXPECT_EQ(last.caption, QStringLiteral("Mã số"));
    EXPECT_EQ(last.extra, QStringLiteral("bắt buộc"));
    EXPECT_TRUE(last.flags[FlagExtract]);
    EXPECT_EQ(last.order, 7);
}

QLTS_ON_ALL_BACKENDS(FieldDictionaryStoreTest);

} // namespace qlts::test
