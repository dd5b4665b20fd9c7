/*
 * Connects the asset store to the shell: it registers the register window's factory, finds the
 * main frame, reads an asset's facts while showing any read error, and builds the asset dialogs'
 * heading label.
 */
#include "AssetWindows.h"

#include "frmKho.h"
#include "platform/Access.h"
#include "shell/CommandCenter.h"
#include "shell/WindowRegistry.h"
#include "shell/zxMain.h"

#include <QLabel>

namespace qlts {

void registerAssetWindows(WindowRegistry &registry)
{
    registry.add(QStringLiteral("frmKho"), [](const QVariantMap &p) -> QWidget * {
        auto *w = new frmKho;
        w->setTenVT(p.value(QStringLiteral("tenVT")).toString());
        w->setVmaDV(p.value(QStringLiteral("vmaDV")).toString());
        const QString parentCode = p.value(QStringLiteral("mavtChiTiet")).toString();
        // Without a parent code the window loads its register view. With one, it is given that
        // code instead of load being called.
        if (parentCode.isEmpty())
            w->load();
        else
            w->setMavtChiTiet(parentCode);
        return w;
    });
}

zxMain *mainFrame()
{
    const CommandCenter *center = CommandCenter::instance();
    return center ? qobject_cast<zxMain *>(center->frame()) : nullptr;
}

std::optional<AssetFacts> shownAssetFacts(const QString &code)
{
    Database *db = openedDatabase();
    // No opened database gives none, the same as an unknown asset.
    if (!db)
        return std::nullopt;
    auto facts = assetFacts(*db, code);
    if (!facts) {
        showReadError(facts.error());
        return std::nullopt;
    }
    return facts.value();
}

QLabel *assetHeading()
{
    auto *heading = new QLabel;
    heading->setObjectName(QStringLiteral("heading"));
    QFont big = heading->font();
    // For example, 9 pt becomes 13.5 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    heading->setFont(big);
    return heading;
}

} // namespace qlts
