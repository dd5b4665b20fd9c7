#pragma once

#include <QHash>
#include <QTabWidget>

class QToolButton;

namespace qlts {

class MenuFile;

// The ribbon: one tab per ribbon section of the menu file, each a row of large buttons in groups.
// A click raises buttonClick with the button's key.
class zxRibbon : public QTabWidget {
    Q_OBJECT
public:
    explicit zxRibbon(QWidget *parent = nullptr);

    // Builds the tabs from the menu file and shows the first one.
    void load(const MenuFile &menu);
    QToolButton *button(const QString &key) const { return m_buttons.value(key, nullptr); }
    void setButtonEnabled(const QString &key, bool enabled);
    // Runs a button as if clicked (enabled buttons only).
    bool click(const QString &key);

signals:
    void buttonClick(const QString &key);

private:
    QHash<QString, QToolButton *> m_buttons;
};

} // namespace qlts
