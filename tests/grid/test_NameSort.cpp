/*
 * Checks nameSortKey, which turns a Vietnamese name into a key whose plain string order follows
 * the alphabet, and sortByFullName, which orders a SheetData list by the keys of its HoTen column.
 * Each letter becomes a base letter and a second character, so case and diacritics rank after the
 * base letter. The last word, the given name, goes first, and runs of spaces count as one.
 */
#include "grid/SheetData.h"
#include "grid/zxModSheet.h"

#include <gtest/gtest.h>

using namespace qlts;

TEST(NameSortKey, LettersTakeTheirAlphabetCodes)
{
    // Upper and lower B both give "ba", while A and a differ ("a0", "a1"); a digit passes through
    // and an empty name gives an empty key.
    const QList<QPair<QString, QString>> cases = {
        {"A", "a0"}, {"a", "a1"}, {"À", "a2"}, {"ậ", "aS"}, {"Ă", "a<"}, {"D", "d0"}, {"đ", "d3"}, {"Đ", "d2"},
        {"ỵ", "y;"}, {"B", "ba"}, {"b", "ba"}, {"Z", "za"}, {"ư", "u="}, {"ợ", "oS"}, {"1", "1"},  {"", ""},
    };
    for (const auto &[text, key] : cases)
        EXPECT_EQ(nameSortKey(text), key) << text.toStdString();
}

TEST(NameSortKey, GivenNameMovesToTheFrontAndSpacesCollapse)
{
    EXPECT_EQ(nameSortKey("  Nguyễn   Văn  An "), nameSortKey("Nguyễn Văn An"));
    // "Nguyễn Văn An" starts with the key of An, followed by the other words in their order, one
    // space apart.
    EXPECT_EQ(nameSortKey("Nguyễn Văn An"), "a0na" + QString(" ") + nameSortKey("Nguyễn") + " " + nameSortKey("Văn"));
    EXPECT_EQ(nameSortKey("A B"), "ba a0"); // three characters with a space: swapped
    EXPECT_EQ(nameSortKey("AB"), "a0ba"); // no space: unchanged
    EXPECT_LT(nameSortKey("Trần Thị An"), nameSortKey("Lê Văn Bình"));
    EXPECT_LT(nameSortKey("Lê An"), nameSortKey("Lê Ánh"));
    EXPECT_LT(nameSortKey("Đỗ Dũng"), nameSortKey("Lê Đức")); // D before Đ
}

namespace {

// Each row gets the key K<n> and the data n, counting from 1, with its name in the HoTen column.
void fill(SheetData &s, const QStringList &names)
{
    s.addColumn("MaHS", "Mã");
    s.addColumn("HoTen", "Họ và tên");
    for (int i = 0; i < names.size(); ++i) {
        const int r = s.addRow(-1, QString("K%1").arg(i + 1), i + 1);
        s.setCellText(r, 2, names[i]);
    }
}

QStringList names(const SheetData &s)
{
    QStringList out;
    for (int r = 1; r <= s.rows(); ++r)
        out << s.cellText(r, 2);
    return out;
}

} // namespace

TEST(SortByFullName, GivenNamesOrderTheListAndEmptyNamesStayAtTheEnd)
{
    SheetData s;
    fill(s, {"Lê Văn Bình", "", "Trần Thị An", "Nguyễn Ánh", ""});
    sortByFullName(s);
    // Given names order the named rows (An, Ánh, Bình); the two empty names go last and keep their
    // order, rows 2 and 5.
    EXPECT_EQ(names(s), QStringList({"Trần Thị An", "Nguyễn Ánh", "Lê Văn Bình", "", ""}));
    EXPECT_EQ(s.rowKey(1), "K3");
    EXPECT_EQ(s.rowData(4), 2); // empty names keep their order among themselves
    EXPECT_EQ(s.rowData(5), 5);
    // The sort writes each row's key into the name cell's tag; an empty name gets an empty tag.
    EXPECT_EQ(s.cellTag(1, 2), nameSortKey("Trần Thị An"));
    EXPECT_EQ(s.cellTag(4, 2), "");
    EXPECT_EQ(s.sortExcludeRows(), 0);
}

TEST(SortByFullName, ListWithoutANameColumnOrWithoutNamesIsLeftAlone)
{
    SheetData s;
    // The only column is "Ten", not "HoTen", so nothing is sorted.
    s.addColumn("Ten", "Tên");
    for (const char *n : {"B", "A"}) {
        s.addRow();
        s.setCellText(s.rows(), 1, n);
    }
    sortByFullName(s);
    EXPECT_EQ(s.cellText(1, 1), "B");

    SheetData t;
    // With every name empty nothing moves and no tags are written.
    fill(t, {"", ""});
    sortByFullName(t);
    EXPECT_EQ(t.rowKey(1), "K1");
    EXPECT_EQ(t.cellTag(1, 2), "");
}
