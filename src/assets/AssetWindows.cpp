#include "AssetWindows.h"

#include "frmKho.h"
#include "shell/WindowRegistry.h"
#include "shell/zxMain.h"

#include <QApplication>
#include <QLabel>

namespace qlts {

void registerAssetWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("frmKho"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new frmKho;
        w->setTenVT(p.value(QStringLiteral("tenVT")).toString());
        w->setVmaDV(p.value(QStringLiteral("vmaDV")).toString());
        const QString parentCode = p.value(QStringLiteral("mavtChiTiet")).toString();
        if (parentCode.isEmpty())
            w->load();
        else
            w->setMavtChiTiet(parentCode);
        return w;
    });
}

zxMain *mainFrame()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<zxMain *>(w))
            return main;
    }
    return nullptr;
}

QLabel *assetHeading()
{
    auto *heading = new QLabel;
    heading->setObjectName(QStringLiteral("heading"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    heading->setFont(big);
    return heading;
}

} // namespace qlts
