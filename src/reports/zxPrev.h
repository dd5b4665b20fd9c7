#pragma once

#include "ReportLayout.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPrinter;
class QSpinBox;

namespace qlts {

class ReportPageView;

// What a preview shows: a report definition with its events (the grid template, the label sheet).
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual Report &report() = 0;
};

// The preview child window: runs its report once (the layout of every page) and shows the pages
// with zoom and page navigation, painting each page only when it comes into view
// (ReportPageView); prints through the printer dialog and exports to PDF from its toolbar.
class zxPrev : public QWidget {
    Q_OBJECT
public:
    explicit zxPrev(QWidget *parent = nullptr);
    ~zxPrev() override;

    // Shows the preview as a window of its own in front of `owner` (a dialog the main window's tabs
    // lie under), at the owner's place and size, with the focus; closing it gives the owner back.
    void showOver(QWidget *owner, const QString &caption);

    // Takes the report, runs it and shows its first page.
    void setReportSource(std::unique_ptr<ReportSource> source);
    bool hasReport() const { return m_source != nullptr; }
    const ReportDocument &document() const { return m_doc; }

    int pageCount() const { return m_doc.pageCount(); }
    int currentPage() const; // from 1
    void setCurrentPage(int page); // clamped to the pages there are
    void firstPage() { setCurrentPage(1); }
    void previousPage() { setCurrentPage(currentPage() - 1); }
    void nextPage() { setCurrentPage(currentPage() + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    double zoomFactor() const;
    void setZoomFactor(double factor);
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void fitInView();

    // The toolbar's commands. exportPdf shows the error itself and returns false when the file
    // cannot be written.
    bool exportPdf(const QString &path);
    bool printTo(QPrinter &printer);
    void print(); // printer dialog, then print
    void exportPdfAs(); // file dialog, then export

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    void showPageNumber();

    std::unique_ptr<ReportSource> m_source;
    ReportDocument m_doc;
    ReportPageView *m_view = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageTotal = nullptr;
};

} // namespace qlts
