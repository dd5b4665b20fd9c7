#include "HelpWindow.h"

#include <QFileInfo>
#include <QUrl>

namespace qlts {

HelpWindow::HelpWindow(const QString &guidePath, QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Hướng dẫn sử dụng"));
    setOpenExternalLinks(true);
    setSearchPaths({QFileInfo(guidePath).absolutePath()});
    setSource(QUrl::fromLocalFile(QFileInfo(guidePath).absoluteFilePath()));
    resize(900, 700);
}

} // namespace qlts
