#pragma once

#include "frmbaoHanh.h"
#include "shell/ListWindow.h"

#include <QPointer>

namespace qlts {

// "Danh sách sửa chữa - bảo hành": the repairs of the year chosen in the main window, those made
// under a voucher first, then those made in the store; opens and deletes them.
class frmListbaoHanh : public ListWindow {
    Q_OBJECT
public:
    enum Column {
        ColOrdinal = 1,
        ColDate,
        ColHolder,
        ColPerson,
        ColCode,
        ColName,
        ColUnit,
        ColReason,
        ColRepairer,
        ColBefore,
        ColAfter,
        ColAmount,
        ColNote
    };

    explicit frmListbaoHanh(QWidget *parent = nullptr);

    void load();
    void reloadData() override { load(); }

    // The dialog "bh" opened last (null when it is closed).
    frmbaoHanh *repairDialog() const { return m_dialog; }

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    void setupGrid();
    bool hasCurrentRow() const;
    void openCurrent();
    void deleteCurrent();

    QPointer<frmbaoHanh> m_dialog;
};

} // namespace qlts
