/*
 * Keeps each dialog's place in the settings file: keepPlacement gives the dialog a
 * PlacementKeeper, a child object that filters its events, places it on its first show and writes
 * its place each time it hides. The place is stored under the section "Placement", keyed by the
 * dialog's object name, as "x,y,width,height". The geometry helpers only compute rectangles. With
 * no helper in the session, a dialog gets its first placement and nothing is stored.
 */
#include "WindowPlacement.h"

#include "HelperService.h"
#include "Session.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace qlts {

namespace {

const QString Section = QStringLiteral("Placement");

HelperService *settings()
{
    return Session::current().helper.get();
}

// The screen's free area less the window frame, taken from the owner's: the dialog is placed by
// its inside and its title bar must stay on the screen.
QRect availableFor(const QWidget *dialog)
{
    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : dialog;
    const QScreen *screen = owner->screen();
    if (!screen)
        return {};
    const QRect frame = owner->frameGeometry();
    const QRect inside = owner->geometry();
    const QMargins border(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                          frame.bottom() - inside.bottom());
    // Example: a free area of 0,0 1920x1040 with borders of 8, 31, 8 and 8 gives 8,31 1904x1001.
    return screen->availableGeometry().marginsRemoved(border);
}

class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QWidget *dialog, const QSize &designed) : QObject(dialog), m_dialog(dialog), m_designed(designed)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events of other objects, or of the dialog while it is embedded rather than a window,
        // pass on untouched; the filter never consumes an event.
        if (watched != m_dialog || !m_dialog->isWindow())
            return false;
        // Only the first show places the dialog; later shows leave it where it stands.
        if (event->type() == QEvent::Show && !m_placed) {
            place();
            m_placed = true;
        } else if (event->type() == QEvent::Hide && m_placed) {
            remember();
        }
        return false;
    }

private:
    void place()
    {
        const QRect available = availableFor(m_dialog);
        if (available.isEmpty())
            return;
        const QRect left = settings() ? placementFromText(settings()->readSetting(Section, m_dialog->objectName()))
                                      : QRect();
        const QWidget *owner = m_dialog->parentWidget() ? m_dialog->parentWidget()->window() : nullptr;
        // No stored place, or one that does not parse, gives the first placement.
        m_dialog->setGeometry(left.isEmpty()
                                  ? firstPlacement(m_designed, owner ? owner->frameGeometry() : QRect(), available)
                                  : fitInside(left, available));
    }

    void remember()
    {
        // A maximised dialog keeps the place it will come back to.
        const QRect normal = m_dialog->normalGeometry();
        if (settings())
            settings()->writeSetting(Section, m_dialog->objectName(),
                                     placementText(normal.isEmpty() ? m_dialog->geometry() : normal));
    }

    QWidget *m_dialog;
    QSize m_designed;
    bool m_placed = false;
};

} // namespace

QRect fitInside(const QRect &wanted, const QRect &available)
{
    // The size is bounded first so that the clamp's upper bound cannot fall below its lower one;
    // right() is left + width - 1, hence the + 1. Example: 300 wide at x 900 inside 0..999 moves
    // to x 700.
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
    return fitted;
}

QRect firstPlacement(const QSize &designed, const QRect &owner, const QRect &available)
{
    const QSize roomy(available.width() * 3 / 4, available.height() * 3 / 4);
    // Example: designed 600x400 on a 1600x900 area gives 1200x675, which is then centred on the
    // owner.
    QRect place(QPoint(), designed.expandedTo(roomy).boundedTo(available.size()));
    place.moveCenter(owner.isEmpty() ? available.center() : owner.center());
    return fitInside(place, available);
}

QString placementText(const QRect &place)
{
    return QStringLiteral("%1,%2,%3,%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

QRect placementFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // A wrong count of parts, or any part that is not an integer, gives an empty rectangle, which
    // place() treats as no stored place.
    if (parts.size() != 4)
        return {};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

void keepPlacement(QWidget *dialog, const QSize &designed)
{
    new PlacementKeeper(dialog, designed);
}

} // namespace qlts
