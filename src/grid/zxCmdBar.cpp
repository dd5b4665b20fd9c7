/*
 * Keeps tools as QActions owned by the bar, indexed by key in m_tools, with a style and rights
 * mask stored on each. Bands are ordered key lists in m_bands, and only the shown band's actions
 * sit on the toolbar. Adding a tool under an existing key first deletes the old one and takes it
 * out of every band, so it must be added to bands again. Popup menus hold copies of the tools, and
 * a chosen copy triggers its real tool later through a queued call.
 */
#include "zxCmdBar.h"

#include <QAction>
#include <QMenu>

namespace qlts {

namespace {
// Dynamic property names under which each action keeps its style and rights mask; toolStyle and
// toolRights read them back.
const char *StyleProperty = "qltsStyle";
const char *RightsProperty = "qltsRights";
} // namespace

zxCmdBar::zxCmdBar(QWidget *parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QAction *zxCmdBar::addTool(const QString &key, const QString &caption, int icon, const QString &tooltip, int style,
                           int rightsMask, const QKeySequence &shortcut)
{
    // Re-adding a key deletes the old action and drops the key from all bands, so earlier
    // addToBand calls for it have to be repeated.
    removeTool(key);
    auto *action = new QAction(caption, this);
    action->setObjectName(key);
    action->setToolTip(tooltip.isEmpty() ? caption : tooltip);
    action->setProperty(StyleProperty, style);
    action->setProperty(RightsProperty, rightsMask);
    if (style == Separator) {
        // A separator with text would be drawn as a titled section in menus.
        action->setText(QString());
        action->setSeparator(true);
    }
    if (style == Check)
        action->setCheckable(true);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // An icon is set only when a provider is installed and the number is positive; 0 means no
    // icon.
    if (m_icons && icon > 0)
        action->setIcon(m_icons(icon));
    // The key is captured by value, so toolClick reports the key the tool was added under.
    connect(action, &QAction::triggered, this, [this, key](bool checked) { emit toolClick(key, checked); });
    m_tools.insert(key, action);
    return action;
}

void zxCmdBar::removeTool(const QString &key)
{
    // take removes the entry from the map; an unknown key returns null and nothing else changes.
    QAction *action = m_tools.take(key);
    if (!action)
        return;
    for (QStringList &tools : m_bands)
        tools.removeAll(key);
    removeAction(action);
    delete action;
}

void zxCmdBar::removeToolsStartingWith(const QString &prefix)
{
    // The keys are copied first because removeTool edits m_tools while the loop runs.
    const QStringList keys = m_tools.keys();
    for (const QString &key : keys) {
        if (key.startsWith(prefix))
            removeTool(key);
    }
}

int zxCmdBar::toolStyle(const QString &key) const
{
    QAction *a = tool(key);
    // An unknown key reads as Button style; toolRights gives 0 and toolCaption an empty string.
    return a ? a->property(StyleProperty).toInt() : Button;
}

int zxCmdBar::toolRights(const QString &key) const
{
    QAction *a = tool(key);
    return a ? a->property(RightsProperty).toInt() : 0;
}

QString zxCmdBar::toolCaption(const QString &key) const
{
    QAction *a = tool(key);
    return a ? a->text() : QString();
}

void zxCmdBar::addBand(const QString &band, const QString &caption)
{
    // Re-adding a band keeps its tool list and only replaces its caption.
    if (!m_bands.contains(band))
        m_bands.insert(band, {});
    m_bandCaptions.insert(band, caption);
}

void zxCmdBar::addToBand(const QString &band, const QString &toolKey)
{
    // Keys with no tool are ignored. A key is appended even if the band already has it, so it can
    // appear twice.
    if (!m_tools.contains(toolKey))
        return;
    m_bands[band].append(toolKey);
    // If the band is currently shown, the tool appears on the toolbar at once.
    if (band == m_shown)
        addAction(m_tools.value(toolKey));
}

void zxCmdBar::removeBand(const QString &band)
{
    m_bands.remove(band);
    m_bandCaptions.remove(band);
    if (m_shown == band) {
        QToolBar::clear();
        m_shown.clear();
    }
}

void zxCmdBar::showBand(const QString &band)
{
    // removeAction only takes the actions off the toolbar; they stay in m_tools and in their
    // bands.
    for (QAction *a : actions())
        removeAction(a);
    m_shown = band;
    setWindowTitle(bandCaption(band));
    // The bar's window title becomes the band's caption. An unknown band leaves the bar empty with
    // an empty title.
    for (const QString &key : m_bands.value(band))
        addAction(m_tools.value(key));
}

QMenu *zxCmdBar::bandMenu(const QString &band, QWidget *parent) const
{
    // Unlike popupTools, this menu holds the real actions, so choosing one triggers the tool
    // directly.
    auto *menu = new QMenu(parent);
    for (const QString &key : m_bands.value(band)) {
        QAction *a = m_tools.value(key);
        if (a && a->isVisible())
            menu->addAction(a);
    }
    return menu;
}

void zxCmdBar::popupBand(const QString &band, const QPoint &globalPos)
{
    popupTools(m_bands.value(band), globalPos);
}

void zxCmdBar::popupTools(const QStringList &keys, const QPoint &globalPos)
{
    // The menu holds stand-ins of the tools: a stand-in only queues its tool's command. Running the
    // command inside the menu's own click handler let a window that pumps events while it loads
    // delete the menu under that handler.
    auto *menu = new QMenu(this);
    for (const QString &key : keys) {
        if (key == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *tool = m_tools.value(key);
        if (!tool || !tool->isVisible())
            continue;
        if (tool->isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *standIn = menu->addAction(tool->icon(), tool->text());
        standIn->setObjectName(key);
        standIn->setEnabled(tool->isEnabled());
        standIn->setCheckable(tool->isCheckable());
        standIn->setChecked(tool->isChecked());
        standIn->setShortcut(tool->shortcut());
        standIn->setToolTip(tool->toolTip());
        // The guarded pointer turns null if the tool is deleted while the menu is open or before
        // the queued call runs.
        QPointer<QAction> target(tool);
        connect(standIn, &QAction::triggered, this, [target] {
            if (!target)
                return;
            // The real tool is triggered through the event queue, after the menu's click handling
            // has returned. Its enabled state is checked again at that point.
            QMetaObject::invokeMethod(
                target.data(),
                [target] {
                    if (target && target->isEnabled())
                        target->trigger();
                },
                Qt::QueuedConnection);
        });
    }
    // The menu deletes itself once it hides, and m_popup, a QPointer, then reads null.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Only one popup is open at a time: the earlier one is closed first.
    if (m_popup)
        m_popup->close();
    m_popup = menu;
    menu->popup(globalPos);
}

QMenu *zxCmdBar::popupMenu() const
{
    return m_popup;
}

bool zxCmdBar::click(const QString &key)
{
    QAction *a = tool(key);
    // Missing, disabled and separator tools report false and trigger nothing; for a check tool,
    // trigger also toggles its checked state.
    if (!a || !a->isEnabled() || a->isSeparator())
        return false;
    a->trigger();
    return true;
}

} // namespace qlts
