/*
 * Builds the two student navigation trees from the training database and shows one of them in a
 * NavigationTree. Each builder first counts training units through studentTreeSteps and returns a
 * bare root when there are none. Otherwise readCatalogue fetches units, open majors and open
 * classes in three queries, and the tree is assembled in memory by matching code lengths and code
 * prefixes. The optional callback runs as nodes or units are produced, so a caller can move a
 * progress display sized by studentTreeSteps. showStudentTree then turns the finished StudentNode
 * value into tree items, taking font, colour and expansion from each node's Look.
 */
#include "StudentTrees.h"

#include "IconTable.h"
#include "NavigationTree.h"
#include "grid/SheetData.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <algorithm>

namespace qlts {

namespace {

// A row of udeDonvi; the year-based tree puts `kind` into the unit node's tag, and the
// credit-based tree keeps only units whose kind is 1.
struct UnitRow {
    QString code;
    QString name;
    int kind = 0; // IsDaotao
};
// A row of udeNganh; `semesters` (sohk) becomes the tag of the major and specialization nodes.
struct MajorRow {
    QString code;
    QString name;
    QString description;
    QString semesters;
};
// A row of udeLop; `intake` (Khoa, trimmed) is what the year-based tree groups classes by, so two
// classes whose Khoa differs only by spaces share one intake node.
struct ClassRow {
    QString code;
    QString name;
    QString intake;
};

// The whole catalogue as read, in the order the queries return it; both builders scan these lists
// repeatedly instead of querying again.
struct Catalogue {
    QList<UnitRow> units;
    QList<MajorRow> majors;
    QList<ClassRow> classes;
};

// The three tables in one read each: the trees are built from them in memory, not with a
// statement per unit and major (a seat on a network pays for every round trip).
Result<Catalogue> readCatalogue(Database &db, const QString &unitFilter, const QString &majorOrder,
                                const QString &classOrder)
{
    Catalogue c;
    // unitFilter and the two orders are spliced into the statement text, so they must be valid SQL
    // fragments; both builders pass fixed literals.
    auto units = db.rows(QStringLiteral("select madv, tendv, IsDaotao from udeDonvi where ") + unitFilter
                             + QStringLiteral(" order by STT"),
                         {}, [](const QSqlQuery &q) {
                             // Codes are trimmed because every tree rule tests code length and
                             // prefix, and a trailing space would change both.
                             return UnitRow{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toInt()};
                         });
    // The first failed read returns its error and the later reads are not attempted.
    if (!units)
        return units.error();
    auto majors = db.rows(QStringLiteral("select manganh, tennganh, MoTa, sohk from udeNganh"
                                         " where (ketthuc = 0 or ketthuc is null) order by ")
                              + majorOrder,
                          {}, [](const QSqlQuery &q) {
                              return MajorRow{q.value(0).toString().trimmed(), q.value(1).toString(),
                                              q.value(2).toString().trimmed(), q.value(3).toString()};
                          });
    if (!majors)
        return majors.error();
    auto classes = db.rows(
        QStringLiteral("select Malop, Tenlop, Khoa from udeLop"
                       " where (ketthuc = 0 or ketthuc is null) order by ")
            + classOrder,
        {}, [](const QSqlQuery &q) {
            return ClassRow{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString().trimmed()};
        });
    if (!classes)
        return classes.error();
    c.units = units.value();
    c.majors = majors.value();
    c.classes = classes.value();
    return c;
}

// The key is prefix plus code, e.g. "ko" and "101" give "ko101"; the node starts Plain, collapsed
// and childless.
StudentNode node(const QString &prefix, const QString &code, const QString &caption, const QString &tag = {})
{
    return StudentNode{prefix + code, caption, tag, StudentNode::Look::Plain, false, {}};
}

StudentNode classNode(const ClassRow &c)
{
    return node(QStringLiteral("lo"), c.code, c.name);
}

// `name (description)`, or the name alone when there is no description.
QString majorCaption(const MajorRow &m, const QString &separator)
{
    // With name "A" and description "B", separator " " gives "A (B)" and an empty separator gives
    // "A(B)".
    return m.description.isEmpty() ? m.name
                                   : m.name + separator + QStringLiteral("(") + m.description + QStringLiteral(")");
}

// Lets the builders report progress without testing for an empty callback each time.
void step(const std::function<void()> &fn)
{
    if (fn)
        fn();
}

// The intakes of a year-based major: a node per intake, the classes of no intake directly under
// the major, first.
void addIntakes(StudentNode &major, const QString &majorCode, const QList<ClassRow> &classes,
                const std::function<void()> &onNode)
{
    // Distinct intakes of the major's classes, in order of first appearance, which follows the
    // query's order (Khoa, Tenlop).
    QStringList intakes;
    for (const ClassRow &c : classes) {
        if (c.code.startsWith(majorCode) && !intakes.contains(c.intake))
            intakes.append(c.intake);
    }
    // Moves the empty intake to the front while the others keep their order, so classes without an
    // intake are appended to the major before any intake node.
    std::stable_partition(intakes.begin(), intakes.end(), [](const QString &i) { return i.isEmpty(); });
    for (const QString &intake : std::as_const(intakes)) {
        // Points either at the major or at the intake node just appended; it is reset on each
        // pass, and nothing is appended to major.children while it points into that list.
        StudentNode *holder = &major;
        if (!intake.isEmpty()) {
            // Intake keys join major code and intake, e.g. major "10101" and intake "K5" give
            // "no10101K5".
            major.children.append(node(QStringLiteral("no"), majorCode + intake, intake));
            holder = &major.children.last();
            step(onNode);
        }
        for (const ClassRow &c : classes) {
            if (c.code.startsWith(majorCode) && c.intake == intake) {
                holder->children.append(classNode(c));
                step(onNode);
            }
        }
    }
}

} // namespace

Result<int> studentTreeSteps(Database &db, bool creditBased)
{
    // Year-based counts only training units that are not hidden (an 0 or null); credit-based
    // counts all training units.
    auto count = db.scalar(
        creditBased ? QStringLiteral("select count(madv) from udeDonvi where IsDaotao = 1")
                    : QStringLiteral("select count(madv) from udeDonvi where IsDaotao = 1 and (an = 0 or an is null)"));
    if (!count)
        return count.error();
    return count.value().toInt();
}

Result<StudentNode> readYearBasedTree(Database &db, const std::function<void()> &onNode)
{
    // The year-based root is expanded and keyed "ro1".
    StudentNode root{QStringLiteral("ro1"), QStringLiteral("Đào tạo niên chế"), {}, StudentNode::Look::Root, true, {}};
    auto steps = studentTreeSteps(db, false);
    if (!steps)
        return steps.error();
    // No training units: the empty root is returned and the catalogue is not read.
    if (steps.value() == 0)
        return root;
    // Units are restricted to visible training units; majors sort by name and description, classes
    // by intake and name.
    auto read = readCatalogue(db, QStringLiteral("IsDaotao = 1 and (an = 0 or an is null)"),
                              QStringLiteral("tennganh, MoTa"), QStringLiteral("Khoa, Tenlop"));
    if (!read)
        return read.error();
    const Catalogue &c = read.value();
    for (const UnitRow &u : c.units) {
        // Only three-character codes starting with '1' become unit nodes: "101" is kept, "201" and
        // "10" are skipped.
        if (u.code.size() != 3 || !u.code.startsWith(QLatin1Char('1')))
            continue;
        // The unit's tag carries its IsDaotao value as text.
        StudentNode unit = node(QStringLiteral("ko"), u.code, u.name, QString::number(u.kind));
        step(onNode);
        for (const UnitRow &d : c.units) {
            // Departments are five-character unit codes under the unit, e.g. "10102" under "101";
            // they are matched from the whole unit list, not only training units.
            if (d.code.size() == 5 && d.code.startsWith(u.code)) {
                unit.children.append(node(QStringLiteral("bm"), d.code, d.name));
                step(onNode);
            }
        }
        for (const MajorRow &m : c.majors) {
            // Majors are five-character codes under the unit; a longer code under a major is a
            // specialization.
            if (m.code.size() != 5 || !m.code.startsWith(u.code))
                continue;
            // Here the caption has a space before the description, while specializations and
            // credit-based majors get none.
            StudentNode major = node(QStringLiteral("ng"), m.code, majorCaption(m, QStringLiteral(" ")), m.semesters);
            step(onNode);
            for (const MajorRow &s : c.majors) {
                if (s.code.size() > 5 && s.code.startsWith(m.code)) {
                    major.children.append(node(QStringLiteral("cn"), s.code, majorCaption(s, {}), s.semesters));
                    step(onNode);
                }
            }
            // Intakes and classes come after the specializations, so the major's children list
            // specializations first.
            addIntakes(major, m.code, c.classes, onNode);
            unit.children.append(major);
        }
        // Each qualifying unit is appended, even one without departments or majors.
        root.children.append(unit);
    }
    return root;
}

Result<StudentNode> readCreditBasedTree(Database &db, const std::function<void()> &onUnit)
{
    // The credit-based root is keyed "ro~", which keeps it apart from division keys, which are
    // "ro" plus one character.
    StudentNode root{QStringLiteral("ro~"), QStringLiteral("Đào tạo tín chỉ"), {}, StudentNode::Look::Root, true, {}};
    auto steps = studentTreeSteps(db, true);
    if (!steps)
        return steps.error();
    if (steps.value() == 0)
        return root;
    auto read =
        readCatalogue(db, QStringLiteral("(an = 0 or an is null)"), QStringLiteral("manganh"), QStringLiteral("Malop"));
    if (!read)
        return read.error();
    const Catalogue &c = read.value();
    for (const UnitRow &d : c.units) {
        // Divisions are the one-character unit codes.
        if (d.code.size() != 1)
            continue;
        StudentNode division{QStringLiteral("ro") + d.code, d.name, {}, StudentNode::Look::Division, true, {}};
        bool hasTrainingUnits = false;
        for (const UnitRow &u : c.units) {
            // A training unit (kind 1) with a three-character code under the division, e.g. "101"
            // under "1".
            if (u.kind != 1 || u.code.size() != 3 || !u.code.startsWith(d.code))
                continue;
            hasTrainingUnits = true;
            // Called once per training unit found here, before its majors are examined.
            step(onUnit);
            StudentNode unit = node(QStringLiteral("ko"), u.code, u.name);
            unit.expanded = true;
            bool hasMajors = false;
            for (const MajorRow &m : c.majors) {
                if (m.code.size() != 5 || !m.code.startsWith(u.code))
                    continue;
                hasMajors = true;
                QStringList years;
                for (const ClassRow &cl : c.classes) {
                    // The intake year is characters 6 and 7 of the class code, after the
                    // five-character major and one letter: "10101A2305" gives "23".
                    if (cl.code.startsWith(m.code) && !years.contains(cl.code.mid(6, 2)))
                        years.append(cl.code.mid(6, 2));
                }
                // A major with no class gets no node.
                if (years.isEmpty())
                    continue;
                // Years sort as two-character strings, so "09" comes before "23".
                std::sort(years.begin(), years.end());
                StudentNode major = node(QStringLiteral("ng"), m.code, majorCaption(m, {}), m.semesters);
                for (const QString &year : std::as_const(years)) {
                    // Year "23" of major "10101" gives key "ka2310101" and caption "Năm 2023".
                    StudentNode intake = node(QStringLiteral("ka"), year + m.code, QStringLiteral("Năm 20") + year);
                    intake.look = StudentNode::Look::IntakeYear;
                    for (const ClassRow &cl : c.classes) {
                        if (cl.code.startsWith(m.code) && cl.code.mid(6, 2) == year)
                            intake.children.append(classNode(cl));
                    }
                    major.children.append(intake);
                }
                unit.children.append(major);
            }
            // The unit is appended only when it had at least one five-character major under it.
            if (hasMajors)
                division.children.append(unit);
        }
        // A division appears only if some training unit was found under it.
        if (hasTrainingUnits)
            root.children.append(division);
    }
    return root;
}

namespace {

QFont lookFont(StudentNode::Look look)
{
    // Root and division nodes are bold Arial; all others use plain Tahoma, both at size 9.
    if (look == StudentNode::Look::Root || look == StudentNode::Look::Division) {
        QFont f(QStringLiteral("Arial"), 9);
        f.setBold(true);
        return f;
    }
    return QFont(QStringLiteral("Tahoma"), 9);
}

int lookColour(StudentNode::Look look)
{
    // -1 means no colour; addNodes then leaves the item's foreground unchanged, which is the case
    // for Plain nodes.
    switch (look) {
    case StudentNode::Look::Root:
        return 10472893;
    case StudentNode::Look::Division:
    case StudentNode::Look::IntakeYear:
        return 16711680;
    case StudentNode::Look::Plain:
        break;
    }
    return -1;
}

void addNodes(NavigationTree &tree, QTreeWidgetItem *parent, const StudentNode &n)
{
    const bool root = n.look == StudentNode::Look::Root;
    // The node's key is what showStudentTree later finds the item by, and its tag is stored with
    // the item; the root gets values different from other nodes here and for its icon.
    QTreeWidgetItem *item = tree.addNode(parent, 0, n.key, n.caption, 54, root ? 4 : 48, false, n.tag);
    item->setFont(0, lookFont(n.look));
    if (const int colour = lookColour(n.look); colour >= 0)
        item->setForeground(0, colorFromLong(colour));
    item->setIcon(0, commandIcon(root ? 54 : 48));
    // Depth-first: the whole subtree is added under the item before the item itself is expanded.
    for (const StudentNode &child : n.children)
        addNodes(tree, item, child);
    if (n.expanded)
        tree.setNodeExpanded(item);
}

} // namespace

void showStudentTree(NavigationTree &tree, const StudentNode &root)
{
    // The previous content is removed first, so calling this twice does not duplicate the tree.
    tree.clear();
    addNodes(tree, nullptr, root);
    // Finds the root by key and scrolls it into view; if it is not found, nothing scrolls.
    if (QTreeWidgetItem *top = tree.findNode(root.key))
        tree.scrollToItem(top);
}

} // namespace qlts
