/*
 * A process-wide table from window name to factory; create runs the factory and
 * ScopedWindowFactory ties a registration to an object's lifetime.
 */
#include "WindowRegistry.h"

#include <QWidget>

namespace qlts {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

QWidget *WindowRegistry::create(const QString &windowName, const QVariantMap &properties) const
{
    auto it = m_factories.constFind(windowName);
    if (it == m_factories.constEnd())
        return nullptr;
    QWidget *w = (*it)(properties);
    // A window that sets its own objectName keeps it; otherwise it is named after its
    // registration.
    if (w && w->objectName().isEmpty())
        w->setObjectName(windowName);
    return w;
}

ScopedWindowFactory::ScopedWindowFactory(QString windowName, WindowRegistry::Factory factory)
    : m_name(std::move(windowName))
{
    WindowRegistry::instance().add(m_name, std::move(factory));
}

ScopedWindowFactory::~ScopedWindowFactory()
{
    WindowRegistry::instance().remove(m_name);
}

} // namespace qlts
