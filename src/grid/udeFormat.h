#pragma once

#include <QWidget>

namespace qlts {

class zxCmdBar;
class zxSheet;

// "Định dạng hiển thị": edits the field dictionary of the staff or the student records and of
// their related tables: each field's caption, extra text, four flags and the order of the fields.
class udeFormat : public QWidget {
    Q_OBJECT
public:
    explicit udeFormat(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Định dạng hiển thị"); }

    // Students (chosen when the window opens) or staff; choosing rebuilds the grid and drops
    // unsaved edits without a question.
    bool students() const { return m_students; }
    void setStudents(bool students);

    // Toolbar commands: "sv", "gv" (the two options), "up", "down", "save".
    void doToolBar(const QString &key, bool checked = false);

    zxSheet *grid() const { return m_grid; }
    zxCmdBar *commandBar() const { return m_bar; }

    void buildGrid();
    void moveRow(bool up);
    void saveDictionary();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addBlockHeader(const QString &table, const QString &title, bool titleAsDisplay);
    void addFieldRows(const QString &table);

    zxCmdBar *m_bar;
    zxSheet *m_grid;
    bool m_students = true;
};

} // namespace qlts
