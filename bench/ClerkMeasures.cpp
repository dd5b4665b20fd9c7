// The steps a clerk waits for, timed from the action until the screen stops changing (the window
// shown and painted): opening the usage overview of the whole store, its print preview, the stock
// check of the holder with the most lines in use, and the user guide. Meant for the "school"
// sample (--sample school), the size of a real school.

#include "Bench.h"

#include "grid/zxSheet.h"
#include "holdings/frmThietBi.h"
#include "movements/frmSuDung.h"
#include "platform/Database.h"
#include "platform/Session.h"
#include "reports/GridSnapshot.h"
#include "reports/zxPrev.h"
#include "reports/zxRptOption.h"
#include "shell/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace kybbench {

namespace {

// Every window is measured at this one size, since how much there is to lay out and paint depends
// on it.
const QSize ScreenSize(1400, 900);

// The events the action left behind handled, the window painted as the screen shows it.
void untilSettled(QWidget &window)
{
    // The resize comes before show, so the first layout and paint already happen at the measured
    // size.
    window.resize(ScreenSize);
    window.show();
    // Three passes of the event loop, so that events posted while the earlier passes were being
    // handled are handled as well, inside the timing.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The reference: every field of every issued line (isCapPhat = 1) on a voucher whose Loai is not
// 0, joined with its item and voucher and sorted as the query says, read as text and then dropped.
Timing bareUsageRead(Context &context, qlts::Database &db)
{
    return context.time(QStringLiteral("bare SQL read"), [&] {
        readEveryField(db,
                       QStringLiteral("SELECT * FROM udeVatTu vt INNER JOIN udeCapPhatCT ct ON vt.MaVt = ct.MaVT"
                                      " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID WHERE cp.Loai <> 0"
                                      " AND cp.isCapPhat = 1 ORDER BY cp.Loai, cp.MaDV, ct.MaCN, vt.TenVT"));
    });
}

} // namespace

KYB_BENCH_MEASURE(usageWindowMeasure, "usage-window",
                  "Opening the usage overview of the whole store until it is painted, vs reading its lines bare")
{
    qlts::Database &db = context.large();
    QProgressBar bar;
    // The session is set to the administrator with the store tree's root ("^") chosen before
    // anything is timed, so every run opens the same whole-store view.
    storeRootChosen(bar);
    const Timing reference = bareUsageRead(context, db);
    int rows = 0;
    // Each run builds a new window and lets it go at the end of the lambda, so construction, load,
    // showing, painting and destruction all fall inside the timing.
    const Timing open = context.time(QStringLiteral("open"), [&] {
        qlts::frmSuDung window;
        window.load();
        untilSettled(window);
        // Every run writes this count and only the last one is kept; it only goes into the printed
        // label.
        rows = window.grid()->shownCount();
    });
    return {{QStringLiteral("usage-window (whole store, %1 rows shown)").arg(rows), open, reference}};
}

KYB_BENCH_MEASURE(usagePreviewMeasure, "usage-preview",
                  "The print preview of the usage overview of the whole store until its first page is painted, "
                  "vs drawing its texts on a QPdfWriter")
{
    // Called only so the sample is built or opened; its return value is not used here.
    context.large();
    QProgressBar bar;
    storeRootChosen(bar);
    // The window is loaded and painted once outside the timing, only to take the snapshot the PDF
    // reference draws.
    qlts::frmSuDung window;
    window.load();
    untilSettled(window);
    const qlts::GridSnapshot snapshot = qlts::GridSnapshot::fromSheet(*window.grid());
    QTemporaryDir folder;
    // The session's program folder is pointed at the temporary folder, which is removed when
    // `folder` goes out of scope at the end of the measure.
    qlts::Session::current().programFolder = folder.path();
    const Timing reference = context.time(QStringLiteral("plain QPdfWriter"), [&] {
        // Each run writes the same file again, over the last one.
        plainPdf(snapshot, QDir(folder.path()).filePath(QStringLiteral("plain.pdf")));
    });
    int pages = 0;
    const Timing preview = context.time(QStringLiteral("preview"), [&] {
        // The preview from ShowReport is owned here and deleted at the end of each run, so its
        // teardown is timed with it.
        std::unique_ptr<qlts::zxPrev> shown(qlts::ShowReport(*window.grid(), window.grid()->title));
        untilSettled(*shown);
        pages = shown->pageCount();
    });
    return {{QStringLiteral("usage-preview (whole store, %1 pages)").arg(pages), preview, reference}};
}

KYB_BENCH_MEASURE(holdingsCountMeasure, "holdings-count",
                  "\"Lưu và kiểm kho\" on the holder with the most lines until the list is painted again, vs "
                  "the same UPDATEs bare in one transaction")
{
    qlts::Database &db = context.large();
    QProgressBar bar;
    windowSession(bar);
    QString holder;
    int kind = 0;
    // The holder with the most issued lines, counted per MaDV and Loai together; with no issued
    // lines at all, holder stays empty and kind stays 0.
    if (auto q = db.query(QStringLiteral("SELECT cp.MaDV, cp.Loai, count(*) AS n FROM udeCapPhatCT ct"
                                         " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID WHERE cp.isCapPhat = 1"
                                         " GROUP BY cp.MaDV, cp.Loai ORDER BY n DESC"));
        q && q->next()) {
        holder = q->value(0).toString();
        kind = q->value(1).toInt();
    }
    qlts::Session &s = qlts::Session::current();
    // Kind decides which tree the session shows the holder in, so it has to be set before the
    // window is built.
    s.treeMode = qlts::treeModeOfHolderKind(kind);
    s.nodeId = holder;
    s.nodeName = QStringLiteral("Đơn vị ") + holder;
    qlts::frmThietBi window;
    window.setVmaLop(holder);
    window.load();
    untilSettled(window);
    // One row of the grid is not counted as a line.
    const int lines = window.grid()->rows() - 1;
    QList<qint64> ids;
    // The IDs of every issued line of this holder, whatever the voucher's Loai, collected once
    // outside the timing.
    if (auto q = db.query(QStringLiteral("SELECT ct.ID FROM udeCapPhatCT ct INNER JOIN udeCapPhat cp"
                                         " ON ct.MaCP = cp.ID WHERE cp.MaDV = ? AND cp.isCapPhat = 1"),
                          {holder})) {
        while (q->next())
            ids << q->value(0).toLongLong();
    }
    // The reference writes SLKiemkho back onto itself for each line: one UPDATE each, inside one
    // transaction, with no value changed.
    const Timing reference = context.time(QStringLiteral("bare UPDATEs"), [&] {
        const qlts::Status done = db.transaction([&]() -> qlts::Status {
            for (qint64 id : ids) {
                // The first UPDATE that fails returns its error, which ends the transaction's
                // work, and the check below ends the run.
                if (auto n = db.exec(QStringLiteral("UPDATE udeCapPhatCT SET SLKiemkho = SLKiemkho WHERE ID = ?"),
                                     {id});
                    !n)
                    return n.error();
            }
            return {};
        });
        if (!done)
            fail(done.error().line(QStringLiteral("kyb-bench")));
    });
    // The same window is clicked in every run, the warm-up included, so each run counts lines that
    // the previous run has already saved.
    const Timing count = context.time(QStringLiteral("kiem"), [&] {
        window.clickTool(QStringLiteral("kiem"));
        untilSettled(window);
    });
    return {{QStringLiteral("holdings-count (%1 lines)").arg(lines), count, reference}};
}

KYB_BENCH_MEASURE(helpOpenMeasure, "help-open",
                  "Opening the user guide (F1) until it is painted, vs a text view of the guide without its pictures")
{
    const QString guide = QStringLiteral(KYB_GUIDE);
    QFile file(guide);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the guide %1").arg(guide));
    // The guide is read once, outside the timing; the help window is given only the path, so it
    // reads the file inside its own timing.
    QString text = QString::fromUtf8(file.readAll());
    // Each <img …> tag is removed whole, so the reference lays out the guide's text without
    // loading a single picture.
    text.remove(QRegularExpression(QStringLiteral("<img\\b[^>]*>")));
    const Timing reference = context.time(QStringLiteral("guide without pictures"), [&] {
        QTextBrowser plain;
        plain.setHtml(text);
        untilSettled(plain);
    });
    const Timing open = context.time(QStringLiteral("open"), [&] {
        qlts::HelpWindow help(guide);
        untilSettled(help);
    });
    return {{QStringLiteral("help-open"), open, reference}};
}

} // namespace kybbench
