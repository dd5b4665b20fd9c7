#pragma once

#include <QCollatorSortKey>
#include <QString>

namespace qlts {

// The order of Vietnamese texts as a clerk reads a list: the Vietnamese alphabet (a ă â, d đ,
// e ê, o ô ơ, u ư; tones after the bare letter), capitals and small letters alike, "Máy tính
// để bàn" before "Máy tính xách tay" and "Đơn vị tính" before "Tình trạng". Negative, 0 or
// positive as `a` comes before, with or after `b`.
int compareVietnamese(const QString &a, const QString &b);

// A key per text giving the same order when keys are compared: for sorting many texts, where a
// key made once per text is cheaper than comparing the texts each time.
QCollatorSortKey vietnameseSortKey(const QString &text);

} // namespace qlts
