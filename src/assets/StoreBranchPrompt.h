#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QTreeWidget;

namespace qlts {

// A branch of the asset store: a top-level store unit or any unit under one.
struct StoreBranch {
    int id = 0;
    QString name;
    int parentId = 0; // 0 for a top-level store unit
};

// Every store branch, parents before their children, in the store tree's order.
QList<StoreBranch> storeBranches();

// The small prompt that asks which store branch new assets go to, when they are saved from a
// view that names no branch (a category of the store tree).
class StoreBranchPrompt : public QDialog {
    Q_OBJECT
public:
    explicit StoreBranchPrompt(QWidget *parent = nullptr);

    // The chosen branch's id, 0 when none is chosen.
    int chosenBranch() const;
    void chooseBranch(int id);
    QTreeWidget *tree() const { return m_tree; }

    // Shows the prompt modally; the chosen id, or 0 when the user cancels.
    static int ask(QWidget *parent);

private:
    QTreeWidget *m_tree;
};

} // namespace qlts
