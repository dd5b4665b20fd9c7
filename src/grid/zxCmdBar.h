#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <QToolBar>
#include <functional>

class QAction;
class QMenu;

namespace qlts {

// A command bar: a keyed collection of tools (buttons, separators, check buttons) and named bands,
// each an ordered list of tools that the bar shows as its toolbar or as a popup menu. A click on a
// tool raises toolClick with the tool's key and checked state.
class zxCmdBar : public QToolBar {
    Q_OBJECT
public:
    enum Style { Button = 0, Separator = 1, Check = 4 };

    explicit zxCmdBar(QWidget *parent = nullptr);

    // Icon numbers are turned into pictures by this function (the program's image list).
    void setIconProvider(std::function<QIcon(int)> provider) { m_icons = std::move(provider); }

    QAction *addTool(const QString &key, const QString &caption, int icon = 0, const QString &tooltip = {},
                     int style = Button, int rightsMask = 0, const QKeySequence &shortcut = {});
    QAction *tool(const QString &key) const { return m_tools.value(key, nullptr); }
    bool hasTool(const QString &key) const { return m_tools.contains(key); }
    void removeTool(const QString &key);
    // Removes every tool whose key begins with `prefix`, from the bands too.
    void removeToolsStartingWith(const QString &prefix);
    int toolStyle(const QString &key) const;
    int toolRights(const QString &key) const;
    QString toolCaption(const QString &key) const;

    void addBand(const QString &band, const QString &caption);
    bool hasBand(const QString &band) const { return m_bands.contains(band); }
    QString bandCaption(const QString &band) const { return m_bandCaptions.value(band); }
    void addToBand(const QString &band, const QString &toolKey);
    QStringList bandTools(const QString &band) const { return m_bands.value(band); }
    void removeBand(const QString &band);

    // Shows a band as this bar's buttons.
    void showBand(const QString &band);
    QString shownBand() const { return m_shown; }
    // A menu with the visible tools of a band (owned by the caller).
    QMenu *bandMenu(const QString &band, QWidget *parent = nullptr) const;
    // Pops up the band's tools as a menu at `globalPos`. A chosen tool runs once the menu has
    // finished with the click: its command may open a window whose load keeps the screen painted,
    // and the menu is gone by then.
    void popupBand(const QString &band, const QPoint &globalPos);
    // The same for tools of any bands, in this order ("-" for a separator).
    void popupTools(const QStringList &keys, const QPoint &globalPos);
    // The menu popupBand showed last, while it exists.
    QMenu *popupMenu() const;

    // Runs a tool as if clicked (enabled tools only).
    bool click(const QString &key);

signals:
    void toolClick(const QString &key, bool checked);

private:
    QHash<QString, QAction *> m_tools;
    QHash<QString, QStringList> m_bands;
    QHash<QString, QString> m_bandCaptions;
    QString m_shown;
    QPointer<QMenu> m_popup;
    std::function<QIcon(int)> m_icons;
};

} // namespace qlts
