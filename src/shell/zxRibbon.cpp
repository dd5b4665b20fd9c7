/*
 * Builds the ribbon's tab pages from a menu file and turns button clicks into key signals. load
 * discards the old pages and the key-to-button map, then lays out each ribbon tab as one row in
 * which a "-" key becomes a vertical separator and any other key a large button registered under
 * that key. setButtonEnabled and click find buttons through that map, so they act only on keys
 * from the most recent load.
 */
#include "zxRibbon.h"

#include "IconTable.h"
#include "MenuFile.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace qlts {

zxRibbon::zxRibbon(QWidget *parent) : QTabWidget(parent)
{
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void zxRibbon::load(const MenuFile &menu)
{
    // Deleting a page also deletes its buttons, so the map is cleared right after to drop the
    // pointers to them.
    while (count() > 0) {
        QWidget *page = widget(0);
        removeTab(0);
        delete page;
    }
    m_buttons.clear();
    for (const MenuFile::RibbonTab &tab : menu.ribbonTabs()) {
        auto *page = new QWidget;
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(2);
        for (const QString &key : tab.keys) {
            if (key == QLatin1String("-")) {
                auto *line = new QFrame;
                line->setFrameShape(QFrame::VLine);
                line->setFrameShadow(QFrame::Sunken);
                row->addWidget(line);
                continue;
            }
            const MenuFile::Tool *t = menu.tool(key);
            auto *b = new QToolButton;
            b->setObjectName(key);
            b->setText(t->caption);
            // Without a tooltip the caption is used with its '&' mnemonic markers removed, so
            // "&Save" shows as "Save".
            b->setToolTip(t->tooltip.isEmpty() ? QString(t->caption).remove(QLatin1Char('&')) : t->tooltip);
            b->setIcon(commandIcon(t->icon));
            b->setIconSize(QSize(32, 32));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setAutoRaise(true);
            // The key is captured by value, so each button emits its own key.
            connect(b, &QToolButton::clicked, this, [this, key] { emit buttonClick(key); });
            row->addWidget(b);
            m_buttons.insert(key, b);
        }
        // The trailing stretch keeps the buttons packed to the left of the row.
        row->addStretch(1);
        addTab(page, tab.caption);
    }
    if (count() > 0)
        setCurrentIndex(0);
}

void zxRibbon::setButtonEnabled(const QString &key, bool enabled)
{
    if (QToolButton *b = button(key))
        b->setEnabled(enabled);
}

bool zxRibbon::click(const QString &key)
{
    QToolButton *b = button(key);
    // An unknown or disabled key returns false and emits nothing; otherwise QToolButton::click
    // emits clicked, which raises buttonClick.
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}

} // namespace qlts
