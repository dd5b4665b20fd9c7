#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

namespace qlts {

// Names in the order a Vietnamese reader looks them up: a ă â b c d đ e ê … y, the tone marks
// after the letters, case ignored ("Đơn vị tính" before "Tình trạng", "Máy tính để bàn" before
// "Máy tính xách tay"). Names equal but for case still come in a fixed order, so that a sort never
// depends on the order the rows came in. Grids and lists sort with this; the stores' statements ask
// every backend for the same order through `Dialect::orderByName`.
int compareNames(QStringView a, QStringView b);

// A key per name giving the order of compareNames (case ties aside) when keys are compared: for
// sorting many names, where a key made once per name is cheaper than comparing names each time.
QCollatorSortKey vietnameseSortKey(const QString &name);

inline bool namesInOrder(QStringView a, QStringView b)
{
    return compareNames(a, b) < 0;
}

} // namespace qlts
