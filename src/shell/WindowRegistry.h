#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace qlts {

// The windows the commands open, by window name ("frmKho", "udeListHosoGV", …). Each subsystem
// registers a factory for its windows at start-up; the factory creates the window and sets the
// public properties the command hands over (for example {"vmaDV": 12}). A command whose window is
// not registered tells the user that the function is not there yet.
class WindowRegistry {
public:
    using Factory = std::function<QWidget *(const QVariantMap &properties)>;

    static WindowRegistry &instance();

    void add(const QString &windowName, Factory factory) { m_factories.insert(windowName, std::move(factory)); }
    void remove(const QString &windowName) { m_factories.remove(windowName); }
    bool has(const QString &windowName) const { return m_factories.contains(windowName); }
    // A new window, or null when the name is not registered.
    QWidget *create(const QString &windowName, const QVariantMap &properties) const;

private:
    QHash<QString, Factory> m_factories;
};

// A single-instance window that can be asked for again with other properties (another voucher
// kind, another holder) while it is open: the command hands them over instead of only bringing the
// window to the front. The window may keep what it shows (the user chose to keep unsaved work);
// it says so by returning false.
class PropertyTarget {
public:
    virtual ~PropertyTarget() = default;
    virtual bool takeProperties(const QVariantMap &properties) = 0;
};

// Registers a factory for the lifetime of the object (tests and optional modules).
class ScopedWindowFactory {
public:
    ScopedWindowFactory(QString windowName, WindowRegistry::Factory factory);
    ~ScopedWindowFactory();
    ScopedWindowFactory(const ScopedWindowFactory &) = delete;
    ScopedWindowFactory &operator=(const ScopedWindowFactory &) = delete;

private:
    QString m_name;
};

} // namespace qlts
