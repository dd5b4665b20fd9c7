/*
 * Keeps a report layout's printing options as a table of typed values, and reads and writes them
 * as a UTF-8 text file. A list of definitions, built once, gives each key its type, the value a
 * missing key reads as, and the save default that decides whether the value is written. The
 * constructor fills every key with its read default. load() checks the header line, then takes
 * each key/type/value line whose type matches and whose value parses and lies in range, marking
 * that key chosen. serialize() walks the same list in order and produces the lines that save()
 * stores.
 */
#include "ReportOptions.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <optional>
#include <vector>

namespace qlts {

namespace {

// The first line of every written file. load() compares the trimmed first line of a file with it
// and ignores the whole file when they differ.
constexpr char kHeader[] = "kybZEMO report options 1";

// One option: its key, its type, the value it holds when no file entry sets it, and the rules that
// decide whether serialize() writes it.
struct OptionDef {
    QString key;
    ReportOptions::Type type;
    QVariant readDefault;
    // Save default: a value equal to it is left out of the file. Absent: always written (fonts)
    // or, with neverSaved, never written.
    std::optional<QVariant> saveDefault;
    // Set only for Rep_NguoiBan, which therefore never gets a line in a written file; load() still
    // accepts a line for it.
    bool neverSaved = false;
    bool keptWhenChosen = false; // written even when equal to the save default, once chosen
};

// A Times New Roman font of the given point size and style, used for the read defaults of the four
// font options.
QFont timesFont(int size, bool bold, bool italic = false)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Builds the definitions on the first call and returns the same list afterwards. Its order is the
// order of lines in a written file and of keys(), and definition() hands out pointers into it.
const std::vector<OptionDef> &definitions()
{
    using T = ReportOptions::Type;
    static const std::vector<OptionDef> defs = [] {
        const QVariant no(false), yes(true), empty{QString()}, thirty(30.0), zero(0.0), ten(10.0);
        std::vector<OptionDef> d = {
            {"Font_tenBC", T::Font, QVariant::fromValue(timesFont(14, true)), std::nullopt},
            {"Font_Tieude", T::Font, QVariant::fromValue(timesFont(10, true)), std::nullopt},
            {"Font_noidung", T::Font, QVariant::fromValue(timesFont(10, false)), std::nullopt},
            {"Font_CuoiBC", T::Font, QVariant::fromValue(timesFont(11, false, true)), std::nullopt},
            {"layRep_maunoidung", T::Bool, no, no},
            {"layRep_mauTieuDe", T::Bool, no, no},
            {"layRep_InlapTieuDe", T::Bool, no, no},
            {"Rep_tenBC", T::Text, empty, empty},
            {"layRep_SautenBC", T::Text, empty, empty},
            {"Rep_TruocBC", T::Text, empty, empty},
            {"Rep_SauBC", T::Text, empty, empty},
            {"layRep_ThongKe", T::Text, empty, empty},
            {"Rep_NguoiBan", T::Bool, no, std::nullopt, true},
            {"Rep_InSoTrang", T::Bool, yes, yes},
            {"Rep_InngayThang", T::Bool, yes, yes},
            {"Rep_GhiChu", T::Bool, no, no},
            {"Rep_GhiChuText", T::Text, QStringLiteral("Ghi chú"), QStringLiteral("Ghi chú")},
            {"Rep_GhiChuRong", T::Number, 100.0, zero},
            {"layRep_KyHoTen", T::Bool, no, no},
            {"Rep_InGiua", T::Bool, yes, yes},
            {"Rep_TieuDeVNI", T::Bool, no, no},
            {"Giay_loai", T::Text, QStringLiteral("90"), QStringLiteral("90"), false, true},
            {"Giay_Trai", T::Number, ten, ten},
            {"Giay_Phai", T::Number, ten, ten},
            {"Giay_Tren", T::Number, ten, ten},
            {"Giay_Duoi", T::Number, ten, ten},
            {"Rep_RowHight", T::Text, QStringLiteral("5"), QStringLiteral("5")},
            {"Rep_TDeHight", T::Text, QStringLiteral("0"), QStringLiteral("0")},
            {"layRep_RowTen", T::Text, QStringLiteral("850"), QStringLiteral("850")},
            {"layRep_InTenKhoa", T::Bool, no, no},
            {"layRep_VuaTrang", T::Bool, yes, yes},
        };
        // The four signers: ticked, title, name, title-to-name distance, upward shift of the title.
        struct Signer {
            const char *stem;
            bool signs;
            QString title;
            QString titleSaveDefault;
        };
        const Signer signers[] = {
            {"Rep_NguoiLap", true, QStringLiteral("Người lập"), QString()},
            {"Rep_TruongPhong", false, QStringLiteral("Trưởng phòng"), QString()},
            {"Rep_TruongKhoa", false, QStringLiteral("Trưởng khoa"), QString()},
            {"Rep_Giamdoc", false, QStringLiteral("Hiệu trưởng"), QStringLiteral("KT.Hiệu trưởng")},
        };
        for (const Signer &s : signers) {
            const QString stem = QString::fromLatin1(s.stem);
            d.push_back({stem, T::Bool, QVariant(s.signs), QVariant(s.signs)});
            // The read default is the title shown, while the save default is an empty text (or
            // another title, for Rep_Giamdoc). An unchanged default title therefore differs from
            // its save default and is written, while an empty title is left out.
            d.push_back({stem + QLatin1Char('1'), T::Text, s.title, QVariant(s.titleSaveDefault)});
            d.push_back({stem + QLatin1Char('2'), T::Text, empty, empty});
            d.push_back({stem + QLatin1String("Cao"), T::Number, thirty, thirty});
            d.push_back({stem + QLatin1String("CaoT"), T::Number, zero, zero});
        }
        // The read default differs from the save default, so the read default is written until the
        // value is changed to the save default.
        d.push_back({"Rep_Kythay", T::Text, QStringLiteral("Ký thay HT"), QStringLiteral("TP.Đào tạo")});
        return d;
    }();
    return defs;
}

// Finds a key's definition through an index built once from definitions(), comparing keys exactly,
// case included. Returns null for an unknown key, which set(), typeOf(), readDefault() and load()
// each treat as no option.
const OptionDef *definition(const QString &key)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &defs = definitions();
        for (int i = 0; i < int(defs.size()); ++i)
            h.insert(defs[i].key, i);
        return h;
    }();
    auto it = index.constFind(key);
    return it == index.constEnd() ? nullptr : &definitions()[*it];
}

// The type word of the middle column. serialize() writes it, and load() skips any line whose word
// does not match the key's own type, so an entry cannot change a key's type.
const char *typeName(ReportOptions::Type t)
{
    switch (t) {
    case ReportOptions::Type::Font:
        return "font";
    case ReportOptions::Type::Bool:
        return "bool";
    case ReportOptions::Type::Text:
        return "text";
    case ReportOptions::Type::Number:
        return "number";
    }
    return "";
}

// Makes a text fit on one tab-separated line: backslash, tab, newline and carriage return each
// become a backslash plus one character. A real tab, for example, becomes a backslash followed by
// t.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Reverses escaped(). A backslash at the very end, or one before anything other than a backslash,
// t, n or r, gives nullopt, and load() then ignores that entry so the key keeps its read default.
std::optional<QString> unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\\')) {
            out += ch;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Joins family, point size, and the bold, italic and underline flags with '|'. The read default of
// Font_tenBC gives Times New Roman|14|1|0|0.
QString fontText(const QFont &f)
{
    auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringList{f.family(), QString::number(f.pointSizeF()), bit(f.bold()), bit(f.italic()), bit(f.underline())}
        .join(QLatin1Char('|'));
}

// Reads fontText()'s form back. It refuses a text that does not split into exactly five parts, has
// a blank family, has a size that is not a positive number, or has a flag other than 0 or 1. A
// family containing '|' therefore splits into too many parts and is refused.
std::optional<QFont> parseFont(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() != 5 || parts[0].trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double size = parts[1].toDouble(&ok);
    if (!ok || size <= 0)
        return std::nullopt;
    for (int i = 2; i < 5; ++i)
        if (parts[i] != QLatin1String("0") && parts[i] != QLatin1String("1"))
            return std::nullopt;
    QFont f(parts[0]);
    f.setPointSizeF(size);
    f.setBold(parts[2] == QLatin1String("1"));
    f.setItalic(parts[3] == QLatin1String("1"));
    f.setUnderline(parts[4] == QLatin1String("1"));
    return f;
}

// Parses the value column by the key's type: a bool must be exactly true or false, a text must
// unescape, and a number must parse and be finite, so one that parses as infinite or NaN is
// refused. nullopt makes load() ignore the entry.
std::optional<QVariant> parseValue(ReportOptions::Type type, const QString &text)
{
    switch (type) {
    case ReportOptions::Type::Font:
        if (auto f = parseFont(text))
            return QVariant::fromValue(*f);
        return std::nullopt;
    case ReportOptions::Type::Bool:
        if (text == QLatin1String("true") || text == QLatin1String("false"))
            return QVariant(text == QLatin1String("true"));
        return std::nullopt;
    case ReportOptions::Type::Text:
        if (auto t = unescaped(text))
            return QVariant(*t);
        return std::nullopt;
    case ReportOptions::Type::Number: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok && std::isfinite(v))
            return QVariant(v);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Whether a value read from a file lies where the options dialog could have put it.
bool withinRange(const QString &key, ReportOptions::Type type, const QVariant &v)
{
    // A key without a range accepts any value. A font is checked by its point size, so a 300-point
    // font falls outside 1..200 and the key reads as its default.
    const std::optional<ReportOptions::Range> range = ReportOptions::range(key);
    if (!range)
        return true;
    switch (type) {
    case ReportOptions::Type::Font:
        return range->holds(v.value<QFont>().pointSizeF());
    case ReportOptions::Type::Number:
        return range->holds(v.toDouble());
    case ReportOptions::Type::Text: {
        bool ok = false;
        const double number = v.toString().trimmed().toDouble(&ok);
        return !ok || range->holds(number); // a text that is no number prints as 0 anyway
    }
    case ReportOptions::Type::Bool:
        return true;
    }
    return true;
}

// Formats a value for the third column. Numbers keep up to 15 significant digits, so 10 is written
// as 10 and 12.5 as 12.5.
QString valueText(ReportOptions::Type type, const QVariant &v)
{
    switch (type) {
    case ReportOptions::Type::Font:
        return fontText(v.value<QFont>());
    case ReportOptions::Type::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ReportOptions::Type::Text:
        return escaped(v.toString());
    case ReportOptions::Type::Number:
        return QString::number(v.toDouble(), 'g', 15);
    }
    return {};
}

// Compares a value with a save default in the key's type. Fonts never compare equal, but none of
// the font definitions has a save default, so serialize() writes fonts without reaching this.
bool sameValue(ReportOptions::Type type, const QVariant &a, const QVariant &b)
{
    switch (type) {
    case ReportOptions::Type::Bool:
        return a.toBool() == b.toBool();
    case ReportOptions::Type::Number:
        return a.toDouble() == b.toDouble();
    case ReportOptions::Type::Text:
        return a.toString() == b.toString();
    case ReportOptions::Type::Font:
        return false;
    }
    return false;
}

// Brings a value given to set() into the key's type. The text "15" for a margin becomes the number
// 15, and a text that is no number becomes 0.
QVariant converted(ReportOptions::Type type, const QVariant &v)
{
    switch (type) {
    case ReportOptions::Type::Font:
        return QVariant::fromValue(v.value<QFont>());
    case ReportOptions::Type::Bool:
        return QVariant(v.toBool());
    case ReportOptions::Type::Text:
        return QVariant(v.toString());
    case ReportOptions::Type::Number:
        return QVariant(v.toDouble());
    }
    return v;
}

} // namespace

// Fills every defined key with its read default; no key counts as chosen yet.
ReportOptions::ReportOptions()
{
    for (const OptionDef &d : definitions())
        m_values.insert(d.key, d.readDefault);
}

// All keys in definition order: the fixed options, then five keys per signer, then Rep_Kythay
// last.
QStringList ReportOptions::keys()
{
    QStringList out;
    for (const OptionDef &d : definitions())
        out << d.key;
    return out;
}

// An unknown key reports Text.
ReportOptions::Type ReportOptions::typeOf(const QString &key)
{
    const OptionDef *d = definition(key);
    return d ? d->type : Type::Text;
}

// An invalid QVariant for an unknown key.
QVariant ReportOptions::readDefault(const QString &key)
{
    const OptionDef *d = definition(key);
    return d ? d->readDefault : QVariant();
}

// Folder F and layout Layout1 give F/Layout1.brt.
QString ReportOptions::pathFor(const QString &programFolder, const QString &layoutName)
{
    return QDir(programFolder).filePath(layoutName + QStringLiteral(".brt"));
}

// Trims the text and reads it as a number: " 12 " gives 12, while "abc" or an infinite value gives
// 0.
double ReportOptions::textNumber(const QString &key) const
{
    bool ok = false;
    const double v = text(key).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// An unknown key changes nothing and is not marked chosen. A known key is converted and marked
// chosen even when the new value equals its default.
void ReportOptions::set(const QString &key, const QVariant &value)
{
    if (const OptionDef *d = definition(key)) {
        m_values.insert(key, converted(d->type, value));
        m_chosen.insert(key);
    }
}

// The table is built on the first call. Bounds are inclusive through Range::holds(), and a key not
// listed below has no range, so load() accepts any parsed value for it.
std::optional<ReportOptions::Range> ReportOptions::range(const QString &key)
{
    static const QHash<QString, Range> ranges = [] {
        QHash<QString, Range> r;
        for (const char *margin : {"Giay_Trai", "Giay_Phai", "Giay_Tren", "Giay_Duoi"})
            r.insert(QLatin1String(margin), {0, 200});
        for (const char *signer : {"Rep_NguoiLap", "Rep_TruongPhong", "Rep_TruongKhoa", "Rep_Giamdoc"}) {
            r.insert(QLatin1String(signer) + QLatin1String("Cao"), {0, 500});
            r.insert(QLatin1String(signer) + QLatin1String("CaoT"), {0, 500});
        }
        r.insert(QStringLiteral("Rep_GhiChuRong"), {0, 2000});
        r.insert(QStringLiteral("Rep_RowHight"), {0, 100}); // mm
        r.insert(QStringLiteral("Rep_TDeHight"), {0, 100}); // mm
        r.insert(QStringLiteral("layRep_RowTen"), {0, 15000}); // twips, wider than any paper
        for (const char *font : {"Font_tenBC", "Font_Tieude", "Font_noidung", "Font_CuoiBC"})
            r.insert(QLatin1String(font), {1, 200}); // points
        return r;
    }();
    const auto it = ranges.constFind(key);
    return it == ranges.constEnd() ? std::nullopt : std::optional<Range>(*it);
}

// 90 and 91 give A4 portrait and landscape, and 80 and 81 give A3 portrait and landscape, with
// landscape swapping width and height. Any other code, the empty one included, gives an empty
// size.
QSizeF ReportOptions::paperSizeMm(const QString &code)
{
    if (code == QLatin1String("90"))
        return {210, 297};
    if (code == QLatin1String("91"))
        return {297, 210};
    if (code == QLatin1String("80"))
        return {297, 420};
    if (code == QLatin1String("81"))
        return {420, 297};
    return {};
}

// For each margin pair, both margins must be non-negative and the paper length less both must
// leave at least kMinimumRoomMm. For example, A4 portrait is 210 mm wide, so left 100 and right 70
// leave 40 mm and the left/right message is returned. The top/bottom pair is checked only after
// the first pair passes.
QString ReportOptions::marginProblem() const
{
    const QString code = text(QStringLiteral("Giay_loai"));
    const QSizeF paper = paperSizeMm(code);
    // An unknown paper code is not checked, so no problem is reported for it.
    if (paper.isEmpty())
        return {};
    // The code's first digit picks the A4 or A3 name, and whether width is less than height picks
    // portrait or landscape.
    const QString paperName = (code.startsWith(QLatin1Char('9')) ? QStringLiteral("A4 ") : QStringLiteral("A3 "))
        + (paper.width() < paper.height() ? QStringLiteral("đứng") : QStringLiteral("ngang"));
    struct Pair {
        const char *first, *second, *sides, *measure;
        double length;
    };
    const Pair pairs[] = {
        {"Giay_Trai", "Giay_Phai", "Lề trái và lề phải", "rộng", paper.width()},
        {"Giay_Tren", "Giay_Duoi", "Lề trên và lề dưới", "cao", paper.height()},
    };
    for (const Pair &p : pairs) {
        const double a = number(QString::fromLatin1(p.first)), b = number(QString::fromLatin1(p.second));
        if (a >= 0 && b >= 0 && p.length - a - b >= kMinimumRoomMm)
            continue;
        // The first arg() fills %1 to %3 with the three strings, and the next two fill %4 with the
        // paper length and %5 with the minimum room.
        return QStringLiteral("%1 quá rộng: giấy %2 %3 %4 mm, cần chừa lại ít nhất %5 mm để in bảng.")
            .arg(QString::fromUtf8(p.sides), paperName, QString::fromUtf8(p.measure))
            .arg(p.length)
            .arg(kMinimumRoomMm);
    }
    return {};
}

// Writes the header, then one tab-separated key/type/value line per definition in list order. A
// definition is skipped when it is never saved, or when its value equals its save default, unless
// it keeps chosen values and this key was chosen. Definitions without a save default are written
// every time.
QByteArray ReportOptions::serialize() const
{
    QString out = QString::fromLatin1(kHeader) + QLatin1Char('\n');
    for (const OptionDef &d : definitions()) {
        if (d.neverSaved)
            continue;
        const QString &key = d.key;
        const QVariant &v = m_values[key];
        if (d.saveDefault && sameValue(d.type, v, *d.saveDefault) && !(d.keptWhenChosen && chosen(key)))
            continue;
        out += key + QLatin1Char('\t') + QLatin1String(typeName(d.type)) + QLatin1Char('\t') + valueText(d.type, v)
            + QLatin1Char('\n');
    }
    return out.toUtf8();
}

// Starts from the read defaults and overlays each usable line; a file that cannot be opened, or
// whose first line is not the header, yields the defaults. A usable line has exactly three
// tab-separated parts, a known key, that key's own type word, and a value that parses and lies in
// range. Any other line is skipped without affecting the rest, and a later line for the same key
// replaces an earlier one.
ReportOptions ReportOptions::load(const QString &path)
{
    ReportOptions options;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return options;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String(kHeader))
        return options;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(QLatin1Char('\t'));
        if (parts.size() != 3)
            continue;
        const OptionDef *d = definition(parts[0]);
        if (!d || parts[1] != QLatin1String(typeName(d->type)))
            continue;
        if (auto v = parseValue(d->type, parts[2]); v && withinRange(parts[0], d->type, *v)) {
            options.m_values.insert(parts[0], *v);
            options.m_chosen.insert(parts[0]);
        }
    }
    return options;
}

// Hands serialize()'s bytes to writeWholeFile and returns its result.
bool ReportOptions::save(const QString &path) const
{
    return writeWholeFile(path, serialize());
}

} // namespace qlts
