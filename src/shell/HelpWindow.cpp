#include "HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QUrl>

#include <cmath>

namespace qlts {

namespace {

// One attribute of a tag, as a number; -1 when the tag has none.
int numberAttribute(const QString &tag, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*[\"']?(\\d+)").arg(name),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(tag);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString textAttribute(const QString &tag, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(name),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(tag).captured(1);
}

// The tag with the missing width or height, scaled from the picture's own size as the text view
// scales it (the other side rounded to whole pixels).
QString sizedTag(const QString &tag, const QString &folder)
{
    const int width = numberAttribute(tag, QStringLiteral("width"));
    const int height = numberAttribute(tag, QStringLiteral("height"));
    const QString source = textAttribute(tag, QStringLiteral("src"));
    if ((width >= 0 && height >= 0) || source.isEmpty() || source.contains(QLatin1Char(':')))
        return tag;
    const QSize own = QImageReader(QDir(folder).filePath(source)).size();
    if (own.isEmpty())
        return tag;
    int w = width, h = height;
    if (w < 0 && h < 0) {
        w = own.width();
        h = own.height();
    } else if (w < 0) {
        w = int(std::lround(h * (own.width() / double(own.height()))));
    } else {
        h = int(std::lround(w * (own.height() / double(own.width()))));
    }
    QString sizes;
    if (width < 0)
        sizes += QStringLiteral(" width=\"%1\"").arg(w);
    if (height < 0)
        sizes += QStringLiteral(" height=\"%1\"").arg(h);
    return tag.left(4) + sizes + tag.mid(4);
}

} // namespace

QString withPictureSizes(const QString &html, const QString &folder)
{
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size() + 1024);
    qsizetype done = 0;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(done, m.capturedStart() - done);
        out += sizedTag(m.captured(), folder);
        done = m.capturedEnd();
    }
    out += QStringView(html).mid(done);
    return out;
}

HelpWindow::HelpWindow(const QString &guidePath, QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Hướng dẫn sử dụng"));
    setOpenExternalLinks(true);
    // Laid out for the screen rather than for the view's own paint device, the text view takes a
    // picture's size from the page alone instead of decoding the picture to learn its resolution.
    document()->documentLayout()->setPaintDevice(nullptr);
    setSearchPaths({QFileInfo(guidePath).absolutePath()});
    setSource(QUrl::fromLocalFile(QFileInfo(guidePath).absoluteFilePath()));
    resize(900, 700);
}

QVariant HelpWindow::loadResource(int type, const QUrl &name)
{
    QVariant resource = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource || !name.isLocalFile())
        return resource;
    // The guide is written in UTF-8.
    const QString html = resource.userType() == QMetaType::QByteArray
        ? QString::fromUtf8(resource.toByteArray())
        : resource.toString();
    return withPictureSizes(html, QFileInfo(name.toLocalFile()).absolutePath());
}

} // namespace qlts
