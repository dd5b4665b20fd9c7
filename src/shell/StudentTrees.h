#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <functional>

namespace qlts {

class Database;
class NavigationTree;

// The two student trees: the faculties, majors, intakes and classes of the school's optional
// training databases (year-based and credit-based), which are only read. Node keys are a
// two-letter prefix and a code: "ro" roots and credit-based divisions, "ko" units, "bm"
// departments, "ng" majors, "cn" specializations, "no" year-based intakes (major + intake),
// "ka" credit-based intake years (two year digits + major), "lo" classes.
struct StudentNode {
    enum class Look { Root, Division, Plain, IntakeYear };
    QString key;
    QString caption;
    QString tag; // a unit's IsDaotao, a major's number of semesters
    Look look = Look::Plain;
    bool expanded = false;
    QList<StudentNode> children;
};

// Class codes have ten characters: the major (5), a letter, the intake year (2) and the class.
inline bool isClassCode(const QString &code)
{
    return code.size() == 10;
}

// The training units the tree's progress display counts: year-based ones in use, all credit-based
// ones.
Result<int> studentTreeSteps(Database &db, bool creditBased);

// The year-based tree under the root "Đào tạo niên chế": training units whose code begins with 1,
// each with its departments, then its open majors with their specializations and intakes (classes
// of no intake directly under the major). `step` is called for every node added.
Result<StudentNode> readYearBasedTree(Database &db, const std::function<void()> &step = {});
// The credit-based tree under the root "Đào tạo tín chỉ": divisions, training units, majors and
// the majors' intake years with their classes; a division without training units, a unit without
// open majors and a major without open classes get no node. `step` is called for every training
// unit examined.
Result<StudentNode> readCreditBasedTree(Database &db, const std::function<void()> &step = {});

// Replaces what the tree shows with `root` and what lies under it.
void showStudentTree(NavigationTree &tree, const StudentNode &root);

} // namespace qlts
