#pragma once

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>

class QCalendarWidget;
class QKeyEvent;
class QToolButton;

namespace qlts {

// Windows key codes the KeyDown events carry (Esc 27 ends a cell edit).
int windowsKeyCode(int qtKey);
// Tab or Shift+Tab (which arrives as Backtab, or as Tab with Shift); forward for Tab alone.
bool isTabKey(const QKeyEvent &key);
bool tabsForward(const QKeyEvent &key);

// Combo with a drop-down list whose items carry a key, a value, an indent and an emphasis flag;
// used on its own and as the list editor placed over a grid cell.
class zxTxCombo : public QComboBox {
    Q_OBJECT
public:
    explicit zxTxCombo(QWidget *parent = nullptr);

    using QComboBox::addItem;
    // text, -1, False, -1, key[, value[, indent in pixels]]
    int addItem(const QString &text, int unused2, bool unused3, int unused4, const QString &key,
                const QString &value = {}, int indent = 0);
    // Emphasis (bold) of the item added last.
    void setItemEmphasis(bool on);
    bool itemEmphasis(int index) const;

    int listIndex() const { return currentIndex(); }
    void setListIndex(int index) { setCurrentIndex(index); }
    int listCount() const { return count(); }
    QString itemKey(int index) const;
    QString itemValue(int index) const;
    int itemIndent(int index) const;
    QString text() const { return currentText(); }
    void setText(const QString &text);
    // Index of the item whose text (column 0), key (1) or value (2) equals `value`; -1 when none.
    // With `select` the item found becomes the chosen one.
    int findItem(const QString &value, int column, bool select);
    void openList() { showPopup(); }

    void hidePopup() override;

signals:
    void itemChosen();
    void keyDown(int keyCode);
    // The list closed, whether an item was chosen or not.
    void listClosed();
    // Tab (forward) or Shift+Tab in the open list: the highlighted item is chosen first.
    void tabbedAway(bool forward);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Text box; its text is its value.
class zxSText : public QLineEdit {
    Q_OBJECT
public:
    explicit zxSText(QWidget *parent = nullptr);
signals:
    void keyDown(int keyCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Date box dd/mm/yyyy with a drop-down calendar. The clerk types the date (any form parseDate
// takes); Return, Tab or leaving the box accepts it, Esc takes back what was typed. A text that is
// no date is refused with a message and stays in the box for correction. The calendar (F4,
// Alt+Down or the button) is a help: keys typed while it is open go to the box.
class zxLich : public QWidget {
    Q_OBJECT
public:
    explicit zxLich(QWidget *parent = nullptr);

    QString dateText() const;
    QDate date() const; // invalid when the box holds no date
    void setDateText(const QString &text); // any date form; anything else empties it
    // How messages name the box; without one, the text of the label whose buddy it is.
    void setCaption(const QString &caption) { m_caption = caption; }
    QString caption() const;
    void openCalendar();
    // The user picks a day in the calendar.
    void pickDate(const QDate &date);
    QCalendarWidget *calendar() const { return m_calendar; }
    QLineEdit *editor() const { return m_edit; }
    QToolButton *button() const { return m_button; }

signals:
    // A date the user picked or typed (empty when the box was cleared), as dd/mm/yyyy.
    void datePicked(const QString &dateText);
    void keyDown(int keyCode);
    // Tab (forward) or Shift+Tab took the date and whoever placed the box put it away meanwhile:
    // the key is theirs to follow (a box that stays shown passes Tab on to the next widget).
    void tabbedAway(bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool acceptTyped();
    bool editorKey(QKeyEvent *key);
    bool calendarKey(QKeyEvent *key);

    QLineEdit *m_edit;
    QToolButton *m_button;
    QCalendarWidget *m_calendar;
    QString m_caption;
    QString m_accepted; // the last date the box held before the user typed
    bool m_accepting = false;
};

// Tree whose nodes carry a key, a tag and a long.
class zxTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit zxTreeView(QWidget *parent = nullptr);

    void clear();
    // parent (none for a top node), relation 0, key, text, image, selected image, flag, tag
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, int relation, const QString &key, const QString &text,
                             int image = 0, int selectedImage = 0, bool flag = false, const QString &tag = {});
    QTreeWidgetItem *addNode(const QString &parentKey, int relation, const QString &key, const QString &text,
                             int image = 0, int selectedImage = 0, bool flag = false, const QString &tag = {});
    void removeNode(QTreeWidgetItem *node); // with the nodes under it
    static QString nodeKey(const QTreeWidgetItem *node);
    static QString nodeText(const QTreeWidgetItem *node);
    static void setNodeText(QTreeWidgetItem *node, const QString &text);
    static QString nodeTag(const QTreeWidgetItem *node);
    static void setNodeTag(QTreeWidgetItem *node, const QString &tag);
    static qint64 nodeData(const QTreeWidgetItem *node);
    static void setNodeData(QTreeWidgetItem *node, qint64 data);
    static bool nodeFlag(const QTreeWidgetItem *node);
    QTreeWidgetItem *findNode(const QString &key) const;
    int nodeCount() const { return m_nodes.size(); }
    QTreeWidgetItem *nodeAt(int index) const; // in the order the nodes were added
    void setNodeExpanded(QTreeWidgetItem *node, bool expanded = true);
    QTreeWidgetItem *selectedNode() const { return currentItem(); }
    void selectNode(QTreeWidgetItem *node) { setCurrentItem(node); }

signals:
    void nodeClick(QTreeWidgetItem *node);

private:
    QList<QTreeWidgetItem *> m_nodes;
    QHash<QString, QTreeWidgetItem *> m_byKey;
};

} // namespace qlts
