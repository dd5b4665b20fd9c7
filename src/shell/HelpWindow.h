#pragma once

#include <QTextBrowser>

namespace qlts {

// The user guide, read in a window of the program itself: it needs no web browser on the
// workstation, and its links and pictures work from the installed folder.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &guidePath, QWidget *parent = nullptr);

    // A page comes with the size of each of its pictures written in, read from the pictures'
    // headers: the page is laid out without decoding a picture, and only those scrolled into view
    // are decoded.
    QVariant loadResource(int type, const QUrl &name) override;
};

// `html` with a width and a height on every <img> whose picture, found from `folder`, has a size:
// the sizes the text view would take from the decoded picture.
QString withPictureSizes(const QString &html, const QString &folder);

} // namespace qlts
