/*
 * Shows a laid-out report as a column of pages in a scroll area, each page taking a slot of its
 * height plus one gap. relayout() turns the zoom into an on-screen page size, sets the scroll bar
 * ranges and keeps the reading position. paintEvent() draws only the pages the dirty area touches,
 * either from pixmaps that pagePicture() keeps in a cost-bounded cache or, for very large pages,
 * straight onto the viewport. Scrolling makes the most visible page current, except while
 * m_placing marks a scroll the view makes itself.
 */
#include "ReportPageView.h"

#include "ReportPainter.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qlts {

namespace {

constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 8.0;
// zoomIn() multiplies the factor by this and zoomOut() divides by it, so 1 becomes 1.25 and then
// 1.5625.
constexpr double ZoomStep = 1.25;
// Kept page pictures, in kilobytes: some twenty pages of a full-width landscape page.
constexpr int CacheKilobytes = 96 * 1024;
// A page whose picture would take more than this (in kilobytes) is painted straight onto the
// screen, clipped to what shows, instead of being kept: at a high zoom one page would fill the cache.
constexpr int LargestKeptPicture = CacheKilobytes / 4;

// Memory of a picture at four bytes per pixel, in kilobytes and never below 1. For example,
// 1000×1400 pixels cost 5468.
int kilobytesOf(const QSize &pixels)
{
    return int(std::max<qint64>(1, qint64(pixels.width()) * pixels.height() * 4 / 1024));
}

} // namespace

// The cache's maximum cost is the kilobyte budget, in the same unit as the cost pagePicture()
// gives each picture.
ReportPageView::ReportPageView(QWidget *parent) : QAbstractScrollArea(parent), m_pictures(CacheKilobytes)
{
    setFocusPolicy(Qt::StrongFocus);
    // Always there, so that fitting the width never makes the bar come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // paintEvent() fills the whole dirty area itself, so no background fill is needed.
    viewport()->setAutoFillBackground(false);
}

void ReportPageView::setDocument(const ReportDocument *doc)
{
    // A document without pages, or with a non-positive page size, is shown as none.
    m_doc = doc && doc->pageCount() > 0 && doc->pageWidth > 0 && doc->pageHeight > 0 ? doc : nullptr;
    m_pictures.clear();
    m_painted.assign(size_t(pageCount()), false);
    // Zero means nothing has been laid out yet, so relayout() keeps no earlier position and starts
    // at the top.
    m_shownZoom = 0;
    m_current = pageCount() > 0 ? 1 : 0;
    relayout();
    // Marked so that these scrolls do not reset the current page through scrollContentsBy().
    m_placing = true;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    m_placing = false;
    emit currentPageChanged(m_current);
}

void ReportPageView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    // Page n's top lies n-1 slots down, which puts it kGap below the top of the view. Near the end
    // the scroll bar may stop short of that, but the current page still becomes the one asked for.
    page = std::clamp(page, 1, pageCount());
    m_placing = true;
    verticalScrollBar()->setValue((page - 1) * slotHeight());
    m_placing = false;
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

double ReportPageView::zoomFactor() const
{
    return m_mode == ZoomMode::Custom ? m_zoom : fittedZoom();
}

void ReportPageView::setZoomFactor(double factor)
{
    applyZoom(ZoomMode::Custom, factor);
}

void ReportPageView::zoomIn()
{
    setZoomFactor(zoomFactor() * ZoomStep);
}

void ReportPageView::zoomOut()
{
    setZoomFactor(zoomFactor() / ZoomStep);
}

void ReportPageView::setZoomMode(ZoomMode mode)
{
    // Passes the kept custom factor, so a later switch back to Custom restores it.
    applyZoom(mode, m_zoom);
}

void ReportPageView::applyZoom(ZoomMode mode, double factor)
{
    m_mode = mode;
    m_zoom = std::clamp(factor, MinZoom, MaxZoom);
    relayout();
}

QList<int> ReportPageView::paintedPages() const
{
    QList<int> pages;
    for (size_t i = 0; i < m_painted.size(); ++i) {
        if (m_painted[i])
            pages << int(i) + 1;
    }
    return pages;
}

double ReportPageView::pixelsPerTwip(double zoom) const
{
    // The logical horizontal DPI divided by twips per inch, times the zoom; heights use the same
    // scale.
    return zoom * logicalDpiX() / kTwipsPerInch;
}

double ReportPageView::fittedZoom() const
{
    if (!m_doc)
        return 1.0;
    // The room is the viewport less a gap on each side. FitWidth uses only the width fit; FitPage
    // takes the smaller of both fits so a whole page shows.
    const double byWidth = (viewport()->width() - 2 * kGap) / (m_doc->pageWidth * pixelsPerTwip(1));
    const double byHeight = (viewport()->height() - 2 * kGap) / (m_doc->pageHeight * pixelsPerTwip(1));
    return std::clamp(m_mode == ZoomMode::FitPage ? std::min(byWidth, byHeight) : byWidth, MinZoom, MaxZoom);
}

QSize ReportPageView::pageSize() const
{
    if (!m_doc)
        return {};
    // Uses the zoom last laid out, not the one asked for, so page positions agree with the scroll
    // bars until relayout() runs.
    const double scale = pixelsPerTwip(m_shownZoom);
    return {std::max(1, int(std::lround(m_doc->pageWidth * scale))),
            std::max(1, int(std::lround(m_doc->pageHeight * scale)))};
}

QRect ReportPageView::pageRect(int index) const
{
    const QSize page = pageSize();
    const int spare = viewport()->width() - page.width();
    // A page narrower than the view by more than two gaps is centred and ignores horizontal
    // scrolling; a 1000 px view and an 800 px page give left 100. Otherwise the page starts one
    // gap in and moves with the scroll bar.
    const int left = spare > 2 * kGap ? spare / 2 : kGap - horizontalScrollBar()->value();
    return {QPoint(left, kGap + index * slotHeight() - verticalScrollBar()->value()), page};
}

// Lays the pages out at the zoom asked for, keeping the place in the report that the top of the
// view shows (in pages) and the horizontal middle.
void ReportPageView::relayout()
{
    const double zoom = m_mode == ZoomMode::Custom ? m_zoom : fittedZoom();
    const bool wasShown = m_shownZoom > 0 && m_doc;
    // The reading position in pages. Scroll 2500 with slot 1000 is 2.5 pages, which is restored as
    // 3125 when the slot grows to 1250.
    const double topInPages = wasShown ? double(verticalScrollBar()->value()) / slotHeight() : 0;
    const int oldWidth = pageSize().width() + 2 * kGap;
    const double middle =
        wasShown ? (horizontalScrollBar()->value() + viewport()->width() / 2.0) / std::max(1, oldWidth) : 0.5;
    // Kept pictures have the old size, so a zoom change drops them.
    if (zoom != m_shownZoom)
        m_pictures.clear();
    m_shownZoom = zoom;

    const QSize page = pageSize();
    const int width = m_doc ? page.width() + 2 * kGap : 0;
    const int height = m_doc ? pageCount() * slotHeight() + kGap : 0;
    const QSize view = viewport()->size();
    m_placing = true;
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
    if (m_doc) {
        verticalScrollBar()->setValue(int(std::lround(topInPages * slotHeight())));
        horizontalScrollBar()->setValue(int(std::lround(middle * width - view.width() / 2.0)));
    }
    m_placing = false;
    viewport()->update();
}

// Returns the page with the most visible pixels, the earlier one winning ties. Slot 1012 with the
// view spanning 900..1900 shows 112 pixels of page 1 and 876 of page 2, giving 2.
int ReportPageView::mostVisiblePage() const
{
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const int slot = slotHeight();
    const int last = std::min(pageCount() - 1, bottom / slot);
    int best = std::min(top / slot, last), bestShown = -1;
    for (int i = best; i <= last; ++i) {
        const int pageTop = kGap + i * slot;
        const int shown = std::min(bottom, pageTop + slot - kGap) - std::max(top, pageTop);
        if (shown > bestShown) {
            best = i;
            bestShown = shown;
        }
    }
    return best + 1;
}

QPixmap ReportPageView::pagePicture(int index)
{
    const qreal ratio = devicePixelRatioF();
    // A kept picture is reused only at the current device pixel ratio; after a move to a screen
    // with another ratio, the page is painted again.
    if (const QPixmap *kept = m_pictures.object(index); kept && kept->devicePixelRatio() == ratio)
        return *kept;
    const QSize page = pageSize();
    // Allocated in device pixels and tagged with the ratio, so it draws at the logical page size
    // while staying sharp.
    QPixmap picture(page * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(page.width() / m_doc->pageWidth, page.height() / m_doc->pageHeight);
    ReportPainter::paintPage(painter, *m_doc, index);
    painter.end();
    m_painted[size_t(index)] = true;
    // The cache takes ownership of the copy and may drop older pictures to stay within its cost.
    m_pictures.insert(index, new QPixmap(picture), kilobytesOf(picture.size()));
    return picture;
}

void ReportPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Dark));
    if (!m_doc)
        return;
    const int slot = slotHeight();
    const int scrolled = verticalScrollBar()->value();
    const int first = std::clamp((scrolled + area.top()) / slot, 0, pageCount() - 1);
    const int last = std::clamp((scrolled + area.bottom()) / slot, 0, pageCount() - 1);
    // Decided once for all pages from the device-pixel size; a picture above a quarter of the
    // cache is painted directly instead of kept.
    const bool keep = kilobytesOf(pageSize() * devicePixelRatioF()) <= LargestKeptPicture;
    for (int i = first; i <= last; ++i) {
        const QRect page = pageRect(i);
        if (!page.intersects(area))
            continue;
        // The shadow is drawn first, offset 3 pixels, so the page covers all of it but the lower
        // and right edges.
        painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
        if (keep) {
            painter.drawPixmap(page.topLeft(), pagePicture(i));
            continue;
        }
        painter.save();
        // Drawing is limited to the visible part of the page, and no picture is kept.
        painter.setClipRect(page & area);
        painter.fillRect(page, Qt::white);
        painter.translate(page.topLeft());
        painter.scale(page.width() / m_doc->pageWidth, page.height() / m_doc->pageHeight);
        ReportPainter::paintPage(painter, *m_doc, i);
        painter.restore();
        m_painted[size_t(i)] = true;
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// pageRect() derives positions from the scroll bar values, so the whole viewport is repainted
// instead of shifted, and dx and dy go unused.
void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_placing || !m_doc)
        return;
    const int page = mostVisiblePage();
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void ReportPageView::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Home:
        setCurrentPage(1);
        break;
    case Qt::Key_End:
        setCurrentPage(pageCount());
        break;
    // Plus, equal and minus zoom only with Ctrl or on the keypad; otherwise they go to the base
    // class like any other key.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (!control && !keypad)
            return QAbstractScrollArea::keyPressEvent(event);
        zoomIn();
        break;
    case Qt::Key_Minus:
        if (!control && !keypad)
            return QAbstractScrollArea::keyPressEvent(event);
        zoomOut();
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    event->accept();
}

void ReportPageView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return QAbstractScrollArea::wheelEvent(event);
    // Ctrl+wheel zooms one step a notch (120), whatever size the steps of a touchpad come in.
    m_wheelZoom += event->angleDelta().y();
    // Turns left over stay for the next event, so three touchpad steps of 40 make one zoomIn();
    // positive y zooms in.
    for (; m_wheelZoom >= 120; m_wheelZoom -= 120)
        zoomIn();
    for (; m_wheelZoom <= -120; m_wheelZoom += 120)
        zoomOut();
    event->accept();
}

} // namespace qlts
