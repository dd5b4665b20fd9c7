/*
 * Saves an allocation numbered 12 with a person, a note, a purpose on its first line and two
 * assets, then opens it in frmCapPhat by id. The test checks the heading text, then prints and
 * captures the preview through the previewReady signal. It looks for the heading, names, purpose,
 * note and a column title in the first page's text, and exports the page as a PDF larger than 1000
 * bytes without any message.
 */
#include "VoucherFixture.h"

#include "movements/frmCapPhat.h"
#include "reports/zxPrev.h"

#include <QDir>
#include <QFileInfo>

namespace qlts::test {

using VoucherPrintTest = VoucherTest;

// Set QLTS_VOUCHER_PDF to keep the printed page (the README's picture is made from it).
TEST_P(VoucherPrintTest, ThePrintedVoucherCarriesItsHeadingLinesAndNote)
{
    Voucher v = voucher(true, QStringLiteral("12"), unit, {{QStringLiteral("PC"), 2}, {QStringLiteral("BAN"), 1}});
    v.person = QStringLiteral("GV01");
    v.note = QStringLiteral("Trang bị phòng máy");
    v.lines[0].purpose = QStringLiteral("Giảng dạy");
    const qint64 id = save(v);
    frmCapPhat w;
    w.applyProperties({{QStringLiteral("LoaiCapPhat"), true}, {QStringLiteral("DocPhieu"), id}});
    EXPECT_EQ(w.printHeading(),
              QStringLiteral("Số CT: 12/CP2024 - Ngày: 05/03/2024\n"
                             "Họ và tên: Nguyễn Văn An - Đơn vị: Phòng Đào tạo"));
    QWidget *shown = nullptr;
    // print() hands its preview to this signal. The unique_ptr takes ownership, and qobject_cast
    // gives null when the widget is not a zxPrev.
    QObject::connect(&w, &frmCapPhat::previewReady, [&](QWidget *p) { shown = p; });
    w.print();
    std::unique_ptr<zxPrev> preview(qobject_cast<zxPrev *>(shown));
    ASSERT_NE(preview, nullptr);
    const QString page = firstPageText(*preview);
    for (const char *expected : {"Số CT: 12/CP2024 - Ngày: 05/03/2024", "Họ và tên: Nguyễn Văn An", "Máy tính", "Bàn",
                                 "Giảng dạy", "Trang bị phòng máy", "Tên tài sản"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;

    const QString kept = qEnvironmentVariable("QLTS_VOUCHER_PDF");
    // With the variable unset or empty, the PDF goes to phieu.pdf in the session's program folder.
    const QString pdf = kept.isEmpty() ? QDir(t->session.programFolder).filePath(QStringLiteral("phieu.pdf")) : kept;
    ASSERT_TRUE(preview->exportPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(t->messages->texts().isEmpty());
}

QLTS_ON_ALL_BACKENDS(VoucherPrintTest);

} // namespace qlts::test
