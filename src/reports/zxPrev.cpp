/*
 * Hosts a report preview. The constructor stacks the toolbar above a ReportPageView,
 * setReportSource runs the report once into m_doc and hands the view a pointer to it, and the
 * toolbar actions pass navigation and zoom on to the view. The page spin box and the view are kept
 * in step both ways: the view's currentPageChanged and every setCurrentPage refresh the box with
 * its signals blocked, while a value the user enters in the box moves the view. Printing and PDF
 * export paint m_doc through ReportPainter, and closing detaches the view before the document and
 * source are dropped.
 */
#include "zxPrev.h"

#include "ReportPageView.h"
#include "ReportPainter.h"
#include "platform/Access.h"
#include "platform/FileDialogs.h"
#include "platform/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace qlts {

zxPrev::zxPrev(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Trang in"));
    // Closing deletes the window, so a caller must not use its pointer after the user closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new ReportPageView(this);
    m_view->setObjectName(QStringLiteral("viewer"));
    // Page changes the view makes itself, such as keys or scrolling, reach the page box through
    // this connection.
    connect(m_view, &ReportPageView::currentPageChanged, this, &zxPrev::showPageNumber);
    // The keys of the pages (PgUp/PgDn, Home/End, zoom) work as soon as the preview has the focus.
    setFocusProxy(m_view);
    // The toolbar is built after the layout exists because buildToolbar adds the bar to layout();
    // adding the view afterwards puts the bar above it.
    buildToolbar();
    layout->addWidget(m_view, 1);
}

zxPrev::~zxPrev() = default;

void zxPrev::showOver(QWidget *owner, const QString &caption)
{
    // Reparenting with window flags makes the preview a separate top-level window tied to the
    // owner rather than a widget embedded inside it.
    setParent(owner, OwnedDialogFlags);
    setWindowTitle(caption);
    setGeometry(owner->geometry());
    show();
    raise();
    activateWindow();
}

void zxPrev::buildToolbar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each action gets a theme icon, optional text, a tooltip and a slot; the slot is connected
    // with this as context, so it stops firing once the preview is deleted.
    auto add = [this, bar](const char *icon, const QString &text, const QString &tip, auto slot) {
        QAction *a = bar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), text);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("document-print", QStringLiteral("In"), QStringLiteral("In báo cáo"), [this] { print(); });
    add("application-pdf", QStringLiteral("PDF"), QStringLiteral("Xuất ra tệp PDF"), [this] { exportPdfAs(); });
    bar->addSeparator();
    add("go-first", QString(), QStringLiteral("Trang đầu"), [this] { firstPage(); });
    add("go-previous", QString(), QStringLiteral("Trang trước"), [this] { previousPage(); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // The box starts at 1..1 and is widened by setReportSource once the page count is known.
    m_pageBox->setRange(1, 1);
    // Without keyboard tracking, valueChanged fires only on Enter or focus loss, so typing 12 does
    // not first jump to page 1.
    m_pageBox->setKeyboardTracking(false);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        // Skips the call when the user re-enters the page already shown.
        if (page != currentPage())
            setCurrentPage(page);
    });
    bar->addWidget(m_pageBox);
    m_pageTotal = new QLabel(QStringLiteral(" / 0 "), bar);
    bar->addWidget(m_pageTotal);
    add("go-next", QString(), QStringLiteral("Trang sau"), [this] { nextPage(); });
    add("go-last", QString(), QStringLiteral("Trang cuối"), [this] { lastPage(); });
    bar->addSeparator();
    add("zoom-out", QString(), QStringLiteral("Thu nhỏ"), [this] { zoomOut(); });
    add("zoom-in", QString(), QStringLiteral("Phóng to"), [this] { zoomIn(); });
    add("zoom-fit-width", QString(), QStringLiteral("Vừa chiều rộng"), [this] { fitToWidth(); });
    add("zoom-fit-best", QString(), QStringLiteral("Cả trang"), [this] { fitInView(); });
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);
}

void zxPrev::setReportSource(std::unique_ptr<ReportSource> source)
{
    m_source = std::move(source);
    // A null source gives an empty document, which leaves zero pages.
    m_doc = m_source ? runReport(m_source->report()) : ReportDocument();
    // The minimum of 1 keeps the range valid when there are no pages; the total label still reads
    // " / 0 ".
    m_pageBox->setRange(1, std::max(1, m_doc.pageCount()));
    m_pageTotal->setText(QStringLiteral(" / %1 ").arg(m_doc.pageCount()));
    // The view keeps a pointer to m_doc, so m_doc must stay alive and in place while the view uses
    // it; closeEvent detaches the view first for that reason.
    m_view->setDocument(&m_doc);
    showPageNumber();
}

int zxPrev::currentPage() const
{
    return m_view->currentPage();
}

void zxPrev::setCurrentPage(int page)
{
    // Clamping turns nextPage on the last of 5 pages (6) into 5 and previousPage on page 1 (0)
    // into 1; std::max keeps the upper bound at least 1 for std::clamp when there are no pages.
    m_view->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    showPageNumber();
}

void zxPrev::showPageNumber()
{
    // Blocking the box's signals stops this update from coming back through valueChanged into
    // setCurrentPage.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage());
}

double zxPrev::zoomFactor() const
{
    return m_view->zoomFactor();
}
void zxPrev::setZoomFactor(double factor)
{
    m_view->setZoomFactor(factor);
}
void zxPrev::zoomIn()
{
    m_view->zoomIn();
}
void zxPrev::zoomOut()
{
    m_view->zoomOut();
}
void zxPrev::fitToWidth()
{
    m_view->setZoomMode(ReportPageView::ZoomMode::FitWidth);
}
void zxPrev::fitInView()
{
    m_view->setZoomMode(ReportPageView::ZoomMode::FitPage);
}

bool zxPrev::exportPdf(const QString &path)
{
    if (ReportPainter::exportPdf(m_doc, path))
        return true;
    // The message names the path exactly as passed in.
    showError(QStringLiteral("Không ghi được tệp ") + path);
    return false;
}

bool zxPrev::printTo(QPrinter &printer)
{
    // Setting up the printer here lets printTo be used with a printer that did not come through
    // print().
    ReportPainter::setUpPrinter(printer, m_doc);
    // Prints the range picked in the dialog; Qt reports 0 for both ends when no range was picked.
    return ReportPainter::print(printer, m_doc, printer.fromPage(), printer.toPage());
}

void zxPrev::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set up before the dialog so it opens with the report's printer settings.
    ReportPainter::setUpPrinter(printer, m_doc);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printTo(printer))
        showError(QStringLiteral("Không in được báo cáo"));
}

void zxPrev::exportPdfAs()
{
    const QString path =
        askSaveFileName(this, QStringLiteral("Xuất ra tệp PDF"), rememberedFolder(FileFolder::Export),
                        QStringLiteral("PDF (*.pdf)"));
    // An empty path means the file dialog was cancelled. ".pdf" is appended only when missing,
    // matched without regard to case, so "A.PDF" is kept, and the folder is remembered only after
    // the export succeeds.
    if (!path.isEmpty()
        && exportPdf(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf")))
        rememberFolder(FileFolder::Export, path);
}

void zxPrev::closeEvent(QCloseEvent *event)
{
    // The report and its grid snapshot go with the window.
    m_view->setDocument(nullptr);
    m_source.reset();
    m_doc = ReportDocument();
    QWidget::closeEvent(event);
}

} // namespace qlts
