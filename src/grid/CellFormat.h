#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace qlts {

// How the grid turns what its cells hold into what they show, and the few conversions the windows
// share with it (colours, alignment flags, numbers typed or read as text).

// The number mask of quantities and money.
inline const QString NumberMask = QStringLiteral("### ### ### ###");

// Colours travel as the long values the windows use: red in the low byte, blue in the high byte;
// -1 means "default".
QColor colorFromLong(int value);
int colorToLong(const QColor &color);
// Horizontal and vertical placement from text-drawing flags.
Qt::Alignment alignmentFromFlags(int flags);

// A number through a mask: digit places ('#' optional, '0' always written), one grouping character
// (space or comma) and an optional '.' before the decimal places. An empty mask gives
// numberText(value); a zero through a mask with no '0' gives "".
QString formatNumber(double value, const QString &mask);
// A text through a mask: the number it reads as (parseNumber), else the text unchanged.
QString formatWithMask(const QString &text, const QString &mask);
// Whether formatWithMask can show numbers through `mask`: digit places ('#', '0'), one kind of
// grouping (space or comma) and at most one '.', nothing else.
bool isNumberMask(const QString &mask);
QString formatDateText(const QString &text); // ISO or dd/mm/yyyy in, dd/mm/yyyy out
// A number as typed or stored: spaces and no-break spaces ignored, ',' read as the decimal point
// when there is no '.', else as grouping. 0 (and *ok false) when it is no number.
double parseNumber(const QString &text, bool *ok = nullptr);

// The plain text of a number: as many digits as it has (up to 15), none of them lost, no grouping.
QString numberText(double value);
// The number whose plain text `text` is, when numberText would give back exactly `text`: an
// optional '-', digits without a leading zero, an optional '.' and digits without a trailing zero,
// at most 15 significant digits and no exponent. Anything else (grouping, ',' for the point,
// "1.50", "007", "-0") is not.
std::optional<double> numberOfPlainText(QStringView text);
// The date whose dd/MM/yyyy text `text` is (years 1000–9999), else invalid.
QDate dateOfPlainText(QStringView text);
// dd/MM/yyyy as formatDate writes it, made without the general formatter (lists show thousands).
QString dateText(const QDate &date);

// What a cell holds: nothing, a text, a number or a date. A number or a date is kept as itself and
// becomes text only to be shown: its text is numberText or dateText, so a cell written with the
// number 1500000 reads back the text "1500000", as if that text had been written.
class SheetValue {
public:
    enum Kind : quint8 { Empty, Text, Number, Date };

    SheetValue() = default;
    SheetValue(const QString &text) : m_text(text), m_kind(text.isEmpty() ? Empty : Text) { } // NOLINT: implicit
    SheetValue(QString &&text) : m_text(std::move(text)), m_kind(m_text.isEmpty() ? Empty : Text) { } // NOLINT
    static SheetValue number(double value);
    static SheetValue number(const std::optional<double> &value); // empty without a value
    static SheetValue date(const QDate &date); // empty for an invalid date

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Empty; }
    QString text() const;
    double number() const { return m_kind == Number ? m_number : 0.0; }
    QDate date() const { return m_kind == Date ? QDate::fromJulianDay(qint64(m_number)) : QDate(); }

private:
    QString m_text;
    double m_number = 0.0;
    Kind m_kind = Empty;
};

} // namespace qlts
