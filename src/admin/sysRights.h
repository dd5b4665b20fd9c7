#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qlts {

class zxSheet;

// "Phân quyền truy cập": one person's rights per menu function. The functions, their captions and
// the rights that apply to each come from the menu definition; each function row is followed by
// one row per right ("Cập nhật thông tin" 2, "Xóa thông tin" 4, "In thông tin" 8) with a mark.
// Opened modally from the user list, which listens to Phamvi.
class sysRights : public QDialog {
    Q_OBJECT
public:
    explicit sysRights(QWidget *parent = nullptr);
    ~sysRights() override;

    // Remembers the person, fills the grid and shows the person's name and account.
    void CheckUser(const QString &staffCode);
    QString staffCode() const { return m_code; }

    // "Chọn tất" marks every right; "Xóa tất" clears every mark.
    void selectAll();
    void clearAll();
    // "&Lưu": replaces the person's rights rows with the marked rights. The window stays open.
    bool save();

    zxSheet *grid() const { return m_grid; }
    QLabel *nameLabel() const { return m_name; }
    QLineEdit *accountBox() const { return m_account; }
    QPushButton *saveButton() const { return m_save; }

    // The three rights a function row may carry: bit, row-key prefix and text.
    struct Right {
        int bit;
        const char *prefix;
        const char *text;
    };
    static const Right rightsTable[3];

signals:
    // After saving: the person's AccountRight value and whether any rights row was stored.
    void Phamvi(int value, bool any);

private:
    void build();
    void load();
    void cellChanged(int row, int col);
    bool isRightRow(int row) const;

    QString m_code;
    zxSheet *m_grid = nullptr;
    QLabel *m_name = nullptr;
    QLineEdit *m_account = nullptr;
    QPushButton *m_save = nullptr;
    bool m_filling = false;
};

} // namespace qlts
