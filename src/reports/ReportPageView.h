#pragma once

#include "ReportLayout.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QPixmap>
#include <vector>

namespace qlts {

// The pages of a laid-out report one under another on a grey ground, as the preview shows them.
// The document is laid out before it comes here; a page is painted only when it comes into view
// and is kept, at the zoom it was painted for, in a bounded cache. A report of hundreds of pages
// so opens as fast as one of a single page.
//
// Keys: PgUp/PgDn and the arrows scroll, Home/End go to the first/last page, Ctrl++ and Ctrl+-
// zoom; the wheel scrolls, Ctrl+wheel zooms.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Custom, FitWidth, FitPage };

    explicit ReportPageView(QWidget *parent = nullptr);

    // The document shown (nullptr: none); it must outlive its showing here. Shows its first page.
    void setDocument(const ReportDocument *doc);
    int pageCount() const { return m_doc ? m_doc->pageCount() : 0; }

    int currentPage() const { return m_current; } // from 1; 0 without pages
    // Scrolls the page's top into view; clamped to the pages there are.
    void setCurrentPage(int page);

    // 1 shows the paper at its own size on the screen.
    double zoomFactor() const;
    void setZoomFactor(double factor); // clamped to 0.1 .. 8
    void zoomIn();
    void zoomOut();
    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode); // the fitting modes fit again whenever the view changes size

    // The pages (from 1, in order) painted since the document was set.
    QList<int> paintedPages() const;

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double pixelsPerTwip(double zoom) const;
    double fittedZoom() const;
    QSize pageSize() const; // of a page on the screen, device-independent pixels
    int slotHeight() const { return pageSize().height() + kGap; }
    QRect pageRect(int index) const; // in viewport coordinates
    void relayout();
    void applyZoom(ZoomMode mode, double factor);
    int mostVisiblePage() const; // from 1
    QPixmap pagePicture(int index); // painted and kept the first time it is asked for

    static constexpr int kGap = 12; // pixels around and between pages

    const ReportDocument *m_doc = nullptr;
    ZoomMode m_mode = ZoomMode::FitWidth;
    double m_zoom = 1.0; // the custom factor
    double m_shownZoom = 0; // the factor the pages are laid out and painted at
    int m_current = 0;
    bool m_placing = false; // the view scrolls itself: the current page stays as set
    int m_wheelZoom = 0; // Ctrl+wheel turns not yet taken as a zoom step
    QCache<int, QPixmap> m_pictures;
    std::vector<bool> m_painted;
};

} // namespace qlts
