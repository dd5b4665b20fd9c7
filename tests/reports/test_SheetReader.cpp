/*
 * Tests readSheet, readCsv and sheetNames by writing workbook packages and CSV bytes into a
 * temporary folder. Each test then compares the returned tables of strings, or the error texts,
 * with expected ones. The fixture builds a minimal one-sheet package from raw XML through the zip
 * library. That way each test sets exactly the sheet data, shared strings, styles, workbook
 * properties and prolog the reader sees. The cases cover cell texts by type and style, XML forms,
 * reads cut across buffer boundaries, CSV separators and encodings, size and shape limits, and
 * bad-input messages.
 */
#include "grid/SheetData.h"
#include "platform/HelperService.h"
#include "reports/SheetExport.h"
#include "reports/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace qlts;

namespace {

using Table = QList<QStringList>;
using Parts = QList<std::pair<QString, QByteArray>>;

class SheetReaderTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // The QFile closes when it goes out of scope, so the bytes are on disk before the returned
    // path is used; a failed open is only recorded as a test failure, and the path still comes
    // back.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A zip package of the given parts, written through the zip library.
    QString writePackage(const QString &name, const Parts &parts) const
    {
        // APPEND_STATUS_CREATE starts a new archive; each part is opened, written and closed in
        // turn, and zipClose writes the archive's central directory.
        const zipFile zip = zipOpen64(QFile::encodeName(path(name)).constData(), APPEND_STATUS_CREATE);
        EXPECT_NE(zip, nullptr);
        for (const auto &[part, bytes] : parts) {
            // Null file info and no extra fields, deflated at the default level.
            EXPECT_EQ(zipOpenNewFileInZip(zip, part.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                      ZIP_OK);
            EXPECT_EQ(zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())), ZIP_OK);
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
        return path(name);
    }

    // A workbook of one sheet "Trang 1" with the given sheet data (and merged cells after it),
    // shared strings, cell formats (cellXfs) and custom number formats; `prolog` comes before the
    // sheet's root element.
    QString writeWorkbook(const QString &name, const QByteArray &sheetData, const QByteArray &sharedStrings = {},
                          const QByteArray &cellXfs = {}, const QByteArray &numFmts = {},
                          const QByteArray &workbookPr = {}, const QByteArray &prolog = {}) const
    {
        const QByteArray ns = namespaces;
        // The sheet is linked by rId1 to worksheets/data.xml rather than a usual sheet1.xml, so
        // the reader has to follow the relationship; the shared-strings target is absolute from
        // the package root while the styles target is relative, so both target forms are read.
        Parts parts{
            {"xl/workbook.xml",
             "<workbook" + ns + ">" + workbookPr
                 + R"(<sheets><sheet name="Trang 1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels",
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/data.xml"/>)"
             R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/strings.xml"/>)"
             R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
             R"(</Relationships>)"},
            {"xl/worksheets/data.xml", prolog + "<worksheet" + ns + ">" + sheetData + "</worksheet>"},
            {"xl/strings.xml", "<sst" + ns + ">" + sharedStrings + "</sst>"},
            {"xl/styles.xml",
             "<styleSheet" + ns + "><numFmts>" + numFmts + "</numFmts><cellXfs>" + cellXfs + "</cellXfs></styleSheet>"},
        };
        return writePackage(name, parts);
    }

    QTemporaryDir folder;
    // The default and r namespaces go on every root element; CellsCutBetweenPiecesReadWhole also
    // counts these bytes to place its cut.
    const QByteArray namespaces = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
                                  R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
};

TEST_F(SheetReaderTest, AWorkbookMadeByLibreOfficeReadsAsTheGridTypesIt)
{
    // register.xlsx was made from register.fods (beside it) by
    // `soffice --headless --convert-to xlsx register.fods`: a merged title over three columns,
    // an empty column, numbers with and without a display format, formulas (a product and a
    // text), dates styled dd/mm/yyyy, a date typed as text, booleans, a rich text run, a second
    // sheet.
    const QString file = QStringLiteral(QLTS_TEST_DATA "/register.xlsx");
    // The second name shows sheet names come in workbook order with their non-ASCII letters
    // intact.
    const Result<QStringList> names = sheetNames(file);
    ASSERT_TRUE(names.ok()) << names.error().text.toStdString();
    EXPECT_EQ(*names, (QStringList{"Kho", "Ghi chú"}));

    // Sheet indices are zero-based: no index reads the first sheet, and 1 below reads the second.
    const Result<Table> rows = readSheet(file);
    ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
    // Rows are padded to the widest row's eight columns; the empty column reads as empty strings,
    // booleans as 1 and 0, and formulas give their cached results; 31/02/2024 keeps its text
    // because it was typed as text.
    const Table expected{
        {"Danh mục tài sản năm 2024", "", "", "", "", "", "", ""},
        {"Mã", "Tên tài sản", "", "Số lượng", "Đơn giá", "Thành tiền", "Ngày mua", "Còn dùng"},
        {"MT01", "Máy tính để bàn", "", "2", "7500000", "15000000", "15/03/2024", "1"},
        {"BG02", "Bàn ghế học sinh loại “A”", "", "40", "1250000.5", "50000020", "31/02/2024", "0"},
        {"TV03", "Ti vi", "", "0.1", "0.000001", "TV03-Ti vi", "31/12/1999", ""},
    };
    EXPECT_EQ(*rows, expected);

    const Result<Table> second = readSheet(file, 1);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(*second, (Table{{"Trang thứ hai"}}));
}

// A grid exported as the grid menu does, read back: the texts the grid's cells hold.
TEST_F(SheetReaderTest, AGridExportedAndReadBackGivesTheGridsTexts)
{
    SheetData sheet;
    sheet.addColumn(QStringLiteral("MaVt"), QStringLiteral("Mã"), 5, SheetAlign::Left, -1, 80);
    sheet.addColumn(QStringLiteral("TenVT"), QStringLiteral("Tên tài sản"), 5, SheetAlign::Left, -1, 220);
    sheet.addColumn(QStringLiteral("SoLuong"), QStringLiteral("Số lượng"), 5, SheetAlign::Right, -1, 70, true, 0,
                    NumberMask, 102, SheetType::Number);
    sheet.addColumn(QStringLiteral("GiaGoc"), QStringLiteral("Đơn giá"), 5, SheetAlign::Right, -1, 100, true, 0,
                    NumberMask, 102, SheetType::Number);
    sheet.addColumn(QStringLiteral("NgayMua"), QStringLiteral("Ngày mua"), 5, SheetAlign::Center, -1, 85, true, 0, {},
                    102, SheetType::Date);
    // 0012 must keep its leading zeros and 123456789012 must come back without an exponent through
    // both writers; 29/02/2000 is a real leap day.
    const Table typed{
        {"MT.01", "Máy tính, \"bộ\"", "2", "7500000", "15/03/2024"},
        {"0012", "Màn hình\nLCD", "1", "1250000.5", "29/02/2000"},
        {"BG", "Bàn ghế", "40", "123456789012", "01/01/2025"},
    };
    for (const QStringList &cells : typed) {
        const int r = sheet.addRow();
        for (int c = 0; c < cells.size(); ++c)
            sheet.setCellText(r, c + 1, cells[c]);
    }
    Table expected{{"Mã", "Tên tài sản", "Số lượng", "Đơn giá", "Ngày mua"}};
    expected += typed;
    // sheetFormatOf picks the format from the extension, so the same grid goes once through each
    // writer and both must read back identically, header row included.
    for (const QString name : {"kho.xlsx", "kho.csv"}) {
        const QString file = path(name);
        ASSERT_TRUE(exportSheet(GridSnapshot::fromSheet(sheet), file, *sheetFormatOf(file)).ok());
        const Result<Table> rows = readSheet(file);
        ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
        EXPECT_EQ(*rows, expected) << name.toStdString();
    }
}

TEST_F(SheetReaderTest, CellsReadByTypeStyleAndAddress)
{
    // Styles: 0 general, 1 built-in date 14, 2 custom date with a locale, 3 time only, 4 a number
    // format quoting a "d", 5 month and year, 6 a number format.
    const QByteArray numFmts = R"(<numFmt numFmtId="170" formatCode="[$-42A]dd/mm/yyyy;@"/>)"
                               R"(<numFmt numFmtId="171" formatCode="h:mm"/>)"
                               R"(<numFmt numFmtId="172" formatCode="0&quot;d&quot;"/>)"
                               R"(<numFmt numFmtId="173" formatCode="mmm\-yy"/>)";
    // A cell's s attribute indexes this list by position: s="1" is numFmtId 14, s="2" is custom
    // format 170, and s="6" is built-in format 3.
    const QByteArray cellXfs = R"(<xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="170"/><xf numFmtId="171"/>)"
                               R"(<xf numFmtId="172"/><xf numFmtId="173"/><xf numFmtId="3"/>)";
    // The second string has two runs and a phonetic rPh; the expected text is only the runs
    // joined.
    const QByteArray shared = R"(<si><t>Mã</t></si>)"
                              R"(<si><r><t>Tên </t></r><r><rPr><b/></rPr><t>tài sản</t></r><rPh><t>x</t></rPh></si>)";
    const QByteArray data = R"(<sheetData>)"
                            // Shared strings (runs joined, the phonetic run left out) and a gap at B.
                            R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
                            // Cells without an address follow the one before.
                            R"(<row r="2"><c t="inlineStr"><is><t>Ấm</t></is></c><c t="b"><v>1</v></c>)"
                            R"(<c t="b"><v>0</v></c><c t="str"><f>A2</f><v>Ấm</v></c><c t="e"><v>#DIV/0!</v></c></row>)"
                            // Numbers as typed: no exponent, no ".0", 15 significant digits.
                            R"(<row r="3"><c r="A3"><v>1E-006</v></c><c r="B3"><v>1.5E+20</v></c>)"
                            R"(<c r="C3"><v>2.0</v></c><c r="D3"><v>0.30000000000000004</v></c>)"
                            R"(<c r="E3"><v>-0</v></c><c r="F3" s="6"><v>-1234.5</v></c></row>)"
                            // Dates by style; a time and a quoted "d" are no dates.
                            R"(<row r="4"><c r="A4" s="1"><v>45366</v></c><c r="B4" s="2"><v>45366.75</v></c>)"
                            R"(<c r="C4" s="3"><v>0.5</v></c><c r="D4" s="4"><v>7</v></c><c r="E4" s="5"><v>61</v></c>)"
                            R"(<c r="F4" t="d"><v>2024-03-15T00:00:00</v></c></row>)"
                            // A row left out, then a merged range whose covered cell holds a value.
                            R"(<row r="6"><c r="A6" t="inlineStr"><is><t>Nhóm</t></is></c>)"
                            R"(<c r="B6" t="inlineStr"><is><t>che</t></is></c></row>)"
                            R"(</sheetData><mergeCells count="1"><mergeCell ref="A6:C6"/></mergeCells>)";
    const Result<Table> rows = readSheet(writeWorkbook("cells.xlsx", data, shared, cellXfs, numFmts));
    ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
    // Rows pad to six columns, up to F, and the missing row 5 is an all-empty row. In the 1900
    // system 45366 is 15/03/2024, and 45366.75 drops its time. 61 under mmm-yy gives 01/03/1900,
    // while 0.5 (time only) and 7 (quoted d) stay numbers. B6 lies under A6:C6, so its value is
    // dropped.
    const Table expected{
        {"Mã", "", "Tên tài sản", "", "", ""},
        {"Ấm", "1", "0", "Ấm", "#DIV/0!", ""},
        {"0.000001", "150000000000000000000", "2", "0.3", "0", "-1234.5"},
        {"15/03/2024", "15/03/2024", "0.5", "7", "01/03/1900", "15/03/2024"},
        {"", "", "", "", "", ""},
        {"Nhóm", "", "", "", "", ""},
    };
    EXPECT_EQ(*rows, expected);

    // The 1904 date system counts from 1 January 1904.
    const Result<Table> mac = readSheet(writeWorkbook("mac.xlsx",
                                                      R"(<sheetData><row r="1"><c r="A1" s="1"><v>0</v></c>)"
                                                      R"(<c r="B1" s="1"><v>43904</v></c></row></sheetData>)",
                                                      {}, cellXfs, numFmts, R"(<workbookPr date1904="1"/>)"));
    ASSERT_TRUE(mac.ok());
    EXPECT_EQ(*mac, (Table{{"01/01/1904", "15/03/2024"}}));
}

// The forms of XML that spreadsheet programs write, and those they seldom write (read by the
// toolkit's XML reader), read alike.
TEST_F(SheetReaderTest, TheFormsOfASheetsXmlRead)
{
    // The CR LF after the declaration checks that white space between prolog and root element is
    // skipped.
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    struct Case {
        const char *what;
        QByteArray prolog;
        QByteArray data;
        Table expected;
    };
    const Case cases[] = {
        {"named and numeric references",
         declaration,
         R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>a&amp;b&lt;c&gt;d&quot;e&apos;f&#65;&#x1EC7;&#128512;)"
         R"(</t></is></c></row></sheetData>)",
         {{QStringLiteral("a&b<c>d\"e'fAệ😀")}}},
        {"a carriage return as a reference, a tab and a line feed as written",
         {},
         "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&#13;&#10;b\tc\nd</t></is></c></row></sheetData>",
         {{"a\r\nb\tc\nd"}}},
        {"carriage returns written in a text are line feeds",
         {},
         "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row></sheetData>",
         {{"a\nb\nc"}}},
        {"elements with a prefix",
         declaration,
         R"(<x:sheetData xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:row r="1">)"
         R"(<x:c r="B1" t="inlineStr"><x:is><x:t>pre</x:t></x:is></x:c></x:row></x:sheetData>)",
         {{"", "pre"}}},
        {"single quotes, spaces around =, a reference in a value",
         {},
         R"(<sheetData><row r='1'><c r = 'B&#49;' t = "inlineStr" ><is><t>v</t></is></c></row></sheetData>)",
         {{"", "v"}}},
        {"rich text runs kept as written, a phonetic run left out",
         {},
         R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><r><t xml:space="preserve"> a </t></r>)"
         R"(<r><rPr><b/></rPr><t>b</t></r><rPh sb="0" eb="1"><t>p</t></rPh></is></c></row></sheetData>)",
         {{" a b"}}},
        {"self-closed cells, cells and rows without an address",
         {},
         R"(<sheetData><row><c><v>1</v></c><c/><c t="b"><v> true </v></c></row><row><c r="B3"><v>2</v></c></row>)"
         R"(</sheetData>)",
         {{"1", "", "1"}, {"", "", ""}, {"", "2", ""}}},
        {"a value ends at the first element inside it; the last value counts",
         {},
         R"(<sheetData><row r="1"><c r="A1"><v>1<z/>2</v></c><c r="B1"><v>3</v><v>4</v></c></row></sheetData>)",
         {{"1", "4"}}},
        {"white space and line breaks between the elements",
         declaration,
         "\n  <sheetData>\n    <row r=\"1\">\n      <c r=\"A1\" t=\"inlineStr\">\n        <is><t>x</t></is>\n"
         "      </c>\n    </row>\n  </sheetData>\n",
         {{"x"}}},
        {"a comment and CDATA",
         {},
         R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t><![CDATA[x<y]]></t></is></c><!-- ghi chú -->)"
         R"(<c r="B1"><v>2</v></c></row></sheetData>)",
         {{"x<y", "2"}}},
        {"a byte-order mark",
         "\xEF\xBB\xBF" + declaration,
         R"(<sheetData><row r="1"><c r="A1"><v>3</v></c></row></sheetData>)",
         {{"3"}}},
    };
    // Every case writes the same file name, so each package must replace the one before it.
    for (const Case &c : cases) {
        const Result<Table> rows = readSheet(writeWorkbook("dang.xlsx", c.data, {}, {}, {}, {}, c.prolog));
        ASSERT_TRUE(rows.ok()) << c.what << ": " << rows.error().text.toStdString();
        EXPECT_EQ(*rows, c.expected) << c.what;
    }
}

// A part is read in pieces of a megabyte: whatever a piece ends in (a name, a value, a reference,
// a letter of several bytes), the cells read whole.
TEST_F(SheetReaderTest, CellsCutBetweenPiecesReadWhole)
{
    const QByteArray open = R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)";
    const QByteArray tail = "</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">x&amp;y ệ😀</t></is>"
                            "</c><c r=\"C1\"><v>45000</v></c></row></sheetData>";
    // The bytes of the sheet part before the filler; with no prolog passed, the part begins
    // exactly with them.
    const qsizetype head = QByteArray("<worksheet" + namespaces + ">" + open).size();
    for (int shift = 0; shift < tail.size(); shift += 3) {
        // The filler ends at 2^20 − shift, so the first megabyte piece ends shift bytes into the
        // tail: shift 0 cuts right before </t>, shift 3 cuts inside it, and stepping by 3 moves
        // the cut across every tag, entity, number and multi-byte letter there.
        const qsizetype length = (1 << 20) - head - shift;
        const Result<Table> rows = readSheet(writeWorkbook("cat.xlsx", open + QByteArray(length, 'a') + tail));
        ASSERT_TRUE(rows.ok()) << shift;
        // The filler must come back as one cell of exactly that many letters, so text on both
        // sides of the cut is joined.
        EXPECT_EQ(*rows, (Table{{QString(length, u'a'), QStringLiteral("x&y ệ😀"), "45000"}})) << shift;
    }
}

TEST_F(SheetReaderTest, ALongCellIsKeptWhole)
{
    // 100000 copies of a three-byte UTF-8 letter make a 300000-byte text, checking that neither
    // reader truncates a single cell.
    const QString text(100000, QChar(u'ệ'));
    const Result<Table> xlsx =
        readSheet(writeWorkbook("long.xlsx",
                                "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text.toUtf8()
                                    + "</t></is></c><c r=\"B1\"><v>1</v></c></row></sheetData>"));
    ASSERT_TRUE(xlsx.ok());
    EXPECT_EQ(*xlsx, (Table{{text, "1"}}));
    // readCsv takes the bytes plus a file name; the name is what its messages show.
    const Result<Table> csv = readCsv(text.toUtf8() + ",1\r\n", QStringLiteral("dai.csv"));
    ASSERT_TRUE(csv.ok());
    EXPECT_EQ(*csv, (Table{{text, "1"}}));
}

TEST_F(SheetReaderTest, CsvSeparatorEncodingAndQuoting)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        Table expected;
    };
    // The separator comes from the content: comma, semicolon or tab. Commas inside quotes, or
    // unquoted under a semicolon such as 1,5, stay in the field. Bytes with no mark that are not
    // UTF-8 are read as Windows-1258 with tone marks composed. The lengths 2 * 15 and 4 * 13 count
    // the 15 UTF-16 and 13 UTF-32 code units of their texts, leaving out the terminating zero.
    // Short rows are padded to the widest row, and an empty line inside becomes a row of empty
    // cells.
    const Case cases[] = {
        {"comma, UTF-8 with the mark, CR LF, a last line break",
         "\xEF\xBB\xBFMã,Tên\r\nA1,Bàn\r\n",
         {{"Mã", "Tên"}, {"A1", "Bàn"}}},
        {"semicolon with commas in quotes, UTF-8 without the mark",
         "Mã;Tên;Giá\n\"A,1\";\"Bàn, ghế\";1,5\nB;Tủ;2\n",
         {{"Mã", "Tên", "Giá"}, {"A,1", "Bàn, ghế", "1,5"}, {"B", "Tủ", "2"}}},
        {"tab", "Mã\tTên\nA\tGhế, đẩu\n", {{"Mã", "Tên"}, {"A", "Ghế, đẩu"}}},
        {"quoted line breaks and quotes; short rows padded; a date as text kept",
         "Mã,Ghi chú,Ngày\r\nA,\"dòng 1\r\ndòng \"\"2\"\"\",31/02/2024\r\nB\r\n",
         {{"Mã", "Ghi chú", "Ngày"}, {"A", "dòng 1\ndòng \"2\"", "31/02/2024"}, {"B", "", ""}}},
        {"Windows-1258: tone marks composed", "Ma\xDE,T\xEAn\nA,H\xE0 N\xF4\xF2i\n", {{"Mã", "Tên"}, {"A", "Hà Nội"}}},
        {"one column, no last line break", "Mã\nA", {{"Mã"}, {"A"}}},
        {"UTF-16 with its mark, tabs (a spreadsheet's Unicode text)",
         QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u"Mã\tTên\r\nA\tBàn\r\n"), 2 * 15),
         {{"Mã", "Tên"}, {"A", "Bàn"}}},
        {"an empty line inside is kept", "a,b\n\nc,d\n", {{"a", "b"}, {"", ""}, {"c", "d"}}},
        {"UTF-32 little-endian with its mark",
         QByteArray("\xFF\xFE\0\0", 4) + QByteArray(reinterpret_cast<const char *>(U"Mã,Tên\nA,Bàn\n"), 4 * 13),
         {{"Mã", "Tên"}, {"A", "Bàn"}}},
        {"UTF-32 big-endian with its mark",
         QByteArray("\0\0\xFE\xFF\0\0\0M\0\0\0\xE3\0\0\0\n\0\0\x1E\xC7", 20),
         {{"Mã"}, {"ệ"}}},
    };
    // Each case must succeed and give exactly its table; the case name tags any failure.
    for (const Case &c : cases) {
        const Result<Table> rows = readCsv(c.bytes, QStringLiteral("t.csv"));
        ASSERT_TRUE(rows.ok()) << c.what << ": " << rows.error().text.toStdString();
        EXPECT_EQ(*rows, c.expected) << c.what;
    }
}

TEST_F(SheetReaderTest, Tcvn3TextIsKeptForTheImportsConversion)
{
    // "đà bé về nhà" in TCVN3: read as Windows-1258, é and ề would become other letters or marks.
    const Result<Table> rows = readCsv("Ten\n\xAE\xB5 b\xD0 v\xD2 nh\xB5\n", QStringLiteral("cu.csv"));
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 2);
    // The cell text the reader returns must still convert through tcvn3ToUnicode, so its
    // single-byte decoding has to keep every byte recoverable.
    EXPECT_EQ(HelperService::tcvn3ToUnicode(rows->at(1).at(0)), QStringLiteral("đà bé về nhà"));
}

TEST_F(SheetReaderTest, BadInputGivesItsMessage)
{
    const QByteArray oneCell = R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)";
    // Lowering the unpacked-bytes allowance to 1 MB lets the size cases run on a few megabytes of
    // filler.
    SheetLimits small;
    small.unpackedBytes = 1024 * 1024;
    struct Case {
        QString file;
        int sheet;
        SheetLimits limits;
        QString message;
    };
    // Files are told apart by content, not extension. A package without xl/workbook.xml has its
    // own message, and a missing file carries the system's error text. The cell limit counts the
    // bounding box from A1: AMJ is column 1024, and 1024 × 200000 passes 3000000. In hai-phan.xlsx
    // the shared strings and the sheet each hold 600 KB, under 1 MB alone, but fail together. XML
    // damage is quoted as the XML reader words it.
    const Case cases[] = {
        {writeFile("anh.xlsx", QByteArrayLiteral("\x89PNG\r\n\x1A\n\0\0\0\rIHDR")),
         0,
         {},
         "Tệp anh.xlsx không phải là bảng tính Excel (.xlsx) hay tệp CSV."},
        {writeFile("khoa.xlsx", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(512, '\0')),
         0,
         {},
         "Bảng tính khoa.xlsx được bảo vệ bằng mật khẩu (hoặc là bảng tính Excel 97-2003 .xls): hãy mở nó bằng "
         "chương trình bảng tính, bỏ mật khẩu, lưu lại dạng .xlsx rồi nhập lại."},
        {writePackage("zip.xlsx", {{"readme.txt", "x"}}),
         0,
         {},
         "Bảng tính zip.xlsx bị hỏng hoặc không đúng dạng .xlsx (không có xl/workbook.xml)."},
        {path("khong-co.xlsx"), 0, {}, "Không mở được tệp khong-co.xlsx: No such file or directory."},
        {writeWorkbook("trong.xlsx", "<sheetData/>"), 0, {}, "Trang tính \"Trang 1\" không có dữ liệu."},
        {writeWorkbook("mot.xlsx", oneCell), 1, {}, "Bảng tính mot.xlsx không có trang tính thứ 2."},
        {writeWorkbook("dai.xlsx",
                       R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row>)"
                       R"(<row r="1048576"><c r="A1048576"><v>2</v></c></row></sheetData>)"),
         0,
         {},
         "Trang tính \"Trang 1\" có hơn 200.000 dòng: hãy chia nó thành nhiều tệp nhỏ hơn rồi nhập từng tệp."},
        {writeWorkbook("rong.xlsx", R"(<sheetData><row r="1"><c r="XFD1"><v>1</v></c></row></sheetData>)"),
         0,
         {},
         "Trang tính \"Trang 1\" có hơn 1.024 cột: không nhập được."},
        // A part that unpacks to far more than it takes packed.
        {writeWorkbook("bom.xlsx", "<sheetData>" + QByteArray(3 * 1024 * 1024, ' ') + "</sheetData>"), 0, small,
         "Trang tính \"Trang 1\" của bảng tính bom.xlsx quá lớn (hơn 1 MB dữ liệu): hãy chia nó thành nhiều tệp "
         "nhỏ hơn."},
        // One value far right and one far down: 200 000 × 1 024 cells, nearly all empty.
        {writeWorkbook("xa.xlsx",
                       R"(<sheetData><row r="1"><c r="AMJ1"><v>1</v></c></row>)"
                       R"(<row r="200000"><c r="A200000"><v>2</v></c></row></sheetData>)"),
         0,
         {},
         "Trang tính \"Trang 1\" có hơn 3.000.000 ô (tính cả các ô trống, từ A1 đến AMJ200000): hãy xoá các ô "
         "thừa ở xa hoặc chia nó thành nhiều tệp nhỏ hơn rồi nhập từng tệp."},
        {writeFile("xa.csv", QByteArray(1023, ',') + "x\n" + QByteArray(199998, '\n') + "y\n"),
         0,
         {},
         "Tệp xa.csv có hơn 3.000.000 ô (tính cả các ô trống, từ A1 đến AMJ200000): hãy xoá các ô thừa ở xa hoặc "
         "chia nó thành nhiều tệp nhỏ hơn rồi nhập từng tệp."},
        // The shared strings and the sheet draw on one allowance.
        {writeWorkbook("hai-phan.xlsx",
                       "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>" + QByteArray(600 * 1024, ' ')
                           + "</sheetData>",
                       "<si><t>" + QByteArray(600 * 1024, 'a') + "</t></si>"),
         0, small,
         "Trang tính \"Trang 1\" của bảng tính hai-phan.xlsx quá lớn (hơn 1 MB dữ liệu): hãy chia nó thành nhiều "
         "tệp nhỏ hơn."},
        // Damaged XML, as the toolkit's XML reader names the damage.
        {writeWorkbook("the.xlsx", R"(<sheetData><row r="1"><c r="A1"><v>1</v></row></sheetData>)"),
         0,
         {},
         "Bảng tính the.xlsx bị hỏng hoặc không đúng dạng .xlsx (Opening and ending tag mismatch.)."},
        {writeWorkbook("ten.xlsx",
                       R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>a&nbsp;b</t></is></c>)"
                       R"(</row></sheetData>)"),
         0,
         {},
         "Bảng tính ten.xlsx bị hỏng hoặc không đúng dạng .xlsx (Entity 'nbsp' not declared.)."},
        {writeWorkbook("ma.xlsx",
                       "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\xFF</t></is></c></row>"
                       "</sheetData>"),
         0,
         {},
         "Bảng tính ma.xlsx bị hỏng hoặc không đúng dạng .xlsx (Encountered incorrectly encoded content.)."},
        {writeFile("hong.csv",
                   QByteArray("\xFF\xFE\0\0", 4) + QByteArray(reinterpret_cast<const char *>(U"Mã\n"), 12)
                       + QByteArray("\0\0\x11\0", 4)), // past the last code point
         0,
         {},
         "Tệp hong.csv bị hỏng: có chữ không đúng mã UTF-32."},
        {writeFile("rong.csv", ""), 0, {}, "Tệp rong.csv không có dữ liệu."},
        {writeFile("anh.csv", QByteArrayLiteral("\x89PNG\r\n\x1A\n\0\0")),
         0,
         {},
         "Tệp anh.csv không phải là bảng tính Excel (.xlsx) hay tệp CSV."},
        {writeFile("lon.csv", QByteArray(2 * 1024 * 1024, 'a')), 0, small,
         "Tệp lon.csv quá lớn (hơn 1 MB dữ liệu): hãy chia nó thành nhiều tệp nhỏ hơn."},
    };
    // Each case must fail, at whatever stage, with exactly its listed text.
    for (const Case &c : cases) {
        const Result<Table> rows = readSheet(c.file, c.sheet, c.limits);
        ASSERT_FALSE(rows.ok()) << c.file.toStdString();
        EXPECT_EQ(rows.error().text, c.message);
    }
}

// However many ranges there are and however far they reach, they cost one pass over the rows
// held; each covered cell is emptied, its range's top-left cell keeps its value.
TEST_F(SheetReaderTest, MergedRangesClearWhatTheyCoverInOnePass)
{
    // A1:A2 is one column tall, and C3:B3 has its corners reversed yet covers B3 and C3. Each of
    // the 5000 ranges from C1 spans 16382 columns by 1048576 rows, over 17 billion cells. Walking
    // them cell by cell would not finish, so the reader must limit them to the rows it holds.
    QByteArray merges = R"(<mergeCells><mergeCell ref="A1:A2"/><mergeCell ref="C3:B3"/>)";
    for (int i = 0; i < 5000; ++i)
        merges += R"(<mergeCell ref="C1:XFD1048576"/>)";
    merges += "</mergeCells>";
    QByteArray data = "<sheetData>";
    for (int r = 1; r <= 4; ++r) {
        data += "<row r=\"" + QByteArray::number(r) + "\">";
        for (const char *col : {"A", "B", "C", "D"})
            data += "<c r=\"" + QByteArray(col) + QByteArray::number(r) + "\" t=\"inlineStr\"><is><t>" + col
                + QByteArray::number(r) + "</t></is></c>";
        data += "</row>";
    }
    data += "</sheetData>" + merges;
    const Result<Table> rows = readSheet(writeWorkbook("gop.xlsx", data));
    ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
    // C1 keeps its value as the big ranges' top-left cell; everything from column C down and right
    // is blanked except C1, and A2 is blanked by A1:A2.
    EXPECT_EQ(*rows, (Table{{"A1", "B1", "C1", ""}, {"", "B2", "", ""}, {"A3", "B3", "", ""}, {"A4", "B4", "", ""}}));
}

TEST_F(SheetReaderTest, RowsPastTheLimitStopTheReading)
{
    SheetLimits limits;
    limits.rows = 3;
    QByteArray csv;
    for (int i = 0; i < 10; ++i)
        csv += "a,b\n";
    // Ten lines against a limit of 3, so the fourth line is the first too many, and the message
    // names the limit rather than the file's row count.
    const Result<Table> rows = readCsv(csv, QStringLiteral("nhieu.csv"), limits);
    ASSERT_FALSE(rows.ok());
    EXPECT_EQ(rows.error().text,
              QStringLiteral("Tệp nhieu.csv có hơn 3 dòng: hãy chia nó thành nhiều tệp nhỏ hơn rồi nhập từng tệp."));
    // Exactly at the limit is fine.
    EXPECT_TRUE(readCsv("a\nb\nc\n", QStringLiteral("ba.csv"), limits).ok());
}

} // namespace
