#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace qlts {

class zxSheet;

// The column chooser ("Tùy chọn hiển thị danh sách"): one row per column of a list's grid with
// its caption (editable, stored as a caption override) and a box for showing it.
class SheetOption : public QDialog {
    Q_OBJECT
public:
    enum Button { Apply, ShowAll, Fit, Close, Reset };

    explicit SheetOption(QWidget *parent = nullptr);
    ~SheetOption() override;

    QString vFName; // window name, set before the grid
    void setCustomgrid(zxSheet *grid);
    zxSheet *customgrid() const { return m_custom; }
    zxSheet *grid() const { return m_grid; }
    QString keyPrefix() const { return m_prefix; }
    bool edited() const { return m_edited; }
    QPushButton *button(Button which) const { return m_buttons[which]; }

    // A button click: stores the captions when something was edited, runs the button's action and
    // closes the dialog. When a caption cannot be stored, shows the error and stays open.
    void press(Button which);

private:
    bool storeCaptions();
    void applyVisibility();
    void showAll();
    bool removeOverrides();

    zxSheet *m_grid;
    QPointer<zxSheet> m_custom;
    QString m_prefix;
    bool m_edited = false;
    QPushButton *m_buttons[5] = {};
};

} // namespace qlts
