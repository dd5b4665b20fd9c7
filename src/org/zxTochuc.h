#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QLineEdit;

namespace qlts {

class NavigationTree;
class zxTxCombo;

// The organization window: the name and note of one unit of a navigation tree, and the sibling it
// is to stand before. Saving renumbers the siblings and updates the tree.
class zxTochuc : public QDialog {
    Q_OBJECT
public:
    // `flag`: the current node's flag (udeTochuc.luu); siblings with the same flag are renumbered.
    zxTochuc(NavigationTree *tree, int unitId, int flag, QWidget *owner = nullptr);

    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *noteBox() const { return m_note; }
    zxTxCombo *positionList() const { return m_position; }
    int parentId() const { return m_parent; }

    // "Lưu": saves and closes; false (the dialog stays open) when nothing could be saved.
    bool save();
    // "Xong".
    void finish();

    // The order numbers the siblings get when the unit is to stand before `before` (0: keep the
    // order): the ids in their new order, the unit itself included when it moves.
    static QList<int> newOrder(const QList<int> &siblings, int unit, int before);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void logButton(const QString &caption);
    void updateTree(bool moved);

    QPointer<NavigationTree> m_tree; // the window is not modal: its tree may go first
    int m_id;
    int m_flag;
    int m_parent = 0;
    int m_kind = 0;
    QString m_openedName;
    QLineEdit *m_name;
    QLineEdit *m_note;
    zxTxCombo *m_position;
};

} // namespace qlts
