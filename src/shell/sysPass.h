#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace qlts {

// The password dialog: the current user changes his own password (kept as a hash; an empty new
// password leaves the account without one).
class sysPass : public QDialog {
    Q_OBJECT
public:
    explicit sysPass(QWidget *owner = nullptr);

    QLineEdit *oldField() const { return m_old; }
    QLineEdit *newField() const { return m_new; }
    QLineEdit *repeatField() const { return m_repeat; }
    // The hint shown at the "Gõ lại" field (empty when none).
    QString hint() const;

    // "Chấp nhận": true when the password was changed (the dialog is then closed).
    bool changePassword();
    // "Hủy".
    void cancel();

private:
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_repeat;
    QLabel *m_hint;
};

} // namespace qlts
