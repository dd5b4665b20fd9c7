#include "AssetWindows.h"

#include "frmKho.h"
#include "shell/zxMain.h"

#include <QApplication>

namespace qlts {

void registerAssetWindows()
{
    frmKho::registerWindow();
}

zxMain *mainFrame()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<zxMain *>(w))
            return main;
    }
    return nullptr;
}

} // namespace qlts
