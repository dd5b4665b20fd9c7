#pragma once

#include "LabelStore.h"
#include "shell/ListWindow.h"

#include <QPointer>

namespace qlts {

class zxPrev;

// "In tem mã vạch": the queue of barcode labels. The user sets how many labels each asset gets and
// the unit, person and note they show, saves the list, and prints the saved queue as sheets of
// labels in the preview "In tem". Two ticks choose, for every later printing, whether the code
// text and the unit and person are printed.
class InMaVach : public ListWindow {
    Q_OBJECT
public:
    enum Column { ColOrdinal = 1, ColCode, ColName, ColQuantity, ColUnit, ColPerson, ColNote };

    static constexpr const char *kHideCodeKey = "khonginma";
    static constexpr const char *kHideUnitPersonKey = "khongdv";

    explicit InMaVach(QWidget *parent = nullptr);

    void load();
    void reloadData() override { load(); }
    // Writes the list to the queue; false (with the message shown) when nothing was written.
    bool LuuIn();
    bool hasUnsavedChanges() const override;

    // The preview the last printing opened (null when it is closed or none was opened).
    zxPrev *preview() const { return m_preview; }

signals:
    void previewReady(zxPrev *preview);

protected:
    void runCommand(const QString &command, bool checked) override;

private:
    void setupGrid();
    void showTicks();
    void setTick(const char *key, bool checked);
    void deleteMarked();
    void deleteAll();
    void print();
    void updateTotal();
    bool isAssetRow(int row) const;

    QPointer<zxPrev> m_preview;
};

} // namespace qlts
