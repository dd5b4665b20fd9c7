#pragma once

#include <QFont>
#include <QHash>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace qlts {

// The printing options of one grid layout: paper, margins, fonts, table width, signers, report
// name, statistic and switches. Stored in "<layout name>.brt" in the program folder as a typed
// text file that keeps only the values differing from their save defaults.
class ReportOptions {
public:
    enum class Type { Font, Bool, Text, Number };

    // Every option with its read default (the value of a missing key).
    ReportOptions();

    // The options of a file; a missing, unreadable or damaged file gives the read defaults, and so
    // does any single entry that cannot be read.
    static ReportOptions load(const QString &path);
    // Replaces the file with this option set, atomically; false when it cannot be written (the old
    // file is then left as it was).
    bool save(const QString &path) const;

    // The path of a layout's options file.
    static QString pathFor(const QString &programFolder, const QString &layoutName);

    static QStringList keys();
    static Type typeOf(const QString &key);
    static QVariant readDefault(const QString &key);

    QFont font(const QString &key) const { return m_values.value(key).value<QFont>(); }
    bool flag(const QString &key) const { return m_values.value(key).toBool(); }
    QString text(const QString &key) const { return m_values.value(key).toString(); }
    double number(const QString &key) const { return m_values.value(key).toDouble(); }
    // A text option that holds a number ("5"); 0 when it is not one.
    double textNumber(const QString &key) const;
    QVariant value(const QString &key) const { return m_values.value(key); }

    // Unknown keys are refused; the value is converted to the key's type. A key set (or read from
    // the file) counts as chosen.
    void set(const QString &key, const QVariant &value);
    // Whether the key holds a value the user gave, as opposed to its read default. The paper is
    // written to the file whenever it was chosen, so that a chosen "A4 đứng" stays portrait.
    bool chosen(const QString &key) const { return m_chosen.contains(key); }

    // The values the options dialog accepts for a number (margins, heights, widths, distances), for
    // a text that holds a number (row and title heights, name width) or for a font's point size;
    // empty for other keys. A file's value outside them reads as the default.
    struct Range {
        double least;
        double most;
        bool holds(double v) const { return v >= least && v <= most; }
    };
    static std::optional<Range> range(const QString &key);

    // The paper of a "Giay_loai" code in millimetres, orientation applied; empty for unknown codes.
    static QSizeF paperSizeMm(const QString &code);
    // The least room the margins must leave on the paper for the heading and the table, in mm.
    static constexpr double kMinimumRoomMm = 50;
    // Why the margins leave no room on the chosen paper (a message for the user); empty when they
    // are fine.
    QString marginProblem() const;

    // The file's body as written by save().
    QByteArray serialize() const;

private:
    QHash<QString, QVariant> m_values;
    QSet<QString> m_chosen;
};

} // namespace qlts
