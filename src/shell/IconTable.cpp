#include "IconTable.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace qlts {

namespace {

const QHash<int, const char *> &themeNames()
{
    static const QHash<int, const char *> names{
        {12, "preferences-system"},
        {13, "dialog-password"},
        {14, "system-users"},
        {15, "document-open-recent"},
        {16, "preferences-desktop-font"},
        {17, "document-save-as"},
        {18, "document-revert"},
        {19, "application-exit"},
        {20, "view-list-details"},
        {21, "mark-location"},
        {22, "go-next"},
        {23, "go-previous"},
        {24, "applications-engineering"},
        {25, "edit-delete"},
        {26, "printer"},
        {27, "x-office-spreadsheet"},
        {28, "view-list-tree"},
        {29, "office-chart-bar"},
        {30, "view-list-text"},
        {31, "folder"},
        {32, "list-add"},
        {33, "list-remove"},
        {34, "view-refresh"},
        {35, "folder-new"},
        {36, "document-properties"},
        {37, "edit-delete"},
        {40, "help-contents"},
        {41, "internet-web-browser"},
        {42, "help-about"},
        {50, "zoom-fit-best"},
        {51, "format-text-direction-vertical"},
        {52, "edit-copy"},
        {53, "view-hidden"},
        {54, "view-visible"},
        {55, "edit-find"},
        {56, "document-save"},
        {57, "zoom-in"},
        {58, "zoom-out"},
        {59, "view-sort-ascending"},
        {60, "view-sort-descending"},
        {61, "document-page-setup"},
        {62, "document-print"},
        {69, "view-split-left-right"},
        {154, "window-new"},
    };
    return names;
}

// A coloured tile with the number, so that every tool still shows a distinct picture.
QIcon drawnIcon(int number)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((number * 47) % 360, 120, 200));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(number));
    return QIcon(pm);
}

} // namespace

QIcon commandIcon(int number)
{
    static QHash<int, QIcon> cache;
    // Desktops without an icon theme of their own (or none at all) still get real pictures.
    static const bool themeReady = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeReady);
    if (number <= 0)
        return {};
    auto it = cache.constFind(number);
    if (it != cache.constEnd())
        return *it;
    const char *name = themeNames().value(number, nullptr);
    QIcon icon = name ? QIcon::fromTheme(QString::fromLatin1(name)) : QIcon();
    if (icon.isNull())
        icon = drawnIcon(number);
    cache.insert(number, icon);
    return icon;
}

} // namespace qlts
