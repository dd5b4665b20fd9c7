/*
 * Fills a database that has no assets yet with a generated sample school, all inside one
 * transaction: organisation trees, catalogue criteria, training units, localities and school
 * options, staff and students, assets with their components, then allocation, recall and disposal
 * vouchers with their lines, repairs, barcode labels and a usage log. BulkInsert collects rows
 * into multi-row parameterised INSERT statements and prepares a full-size statement only once.
 * Generator draws every value from its own seeded Random, so the same seed and shape produce the
 * same rows; its steps must run in the order run() gives, because each reads node ids, people and
 * assets that earlier steps stored in its members. Movements are planned in memory first,
 * following the stock of each asset and the quantity each holder has, and are written only
 * afterwards, with the new voucher ids read back by voucher number.
 */
#include "SampleData.h"

#include "ConfigStore.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qlts {

// ---- bulk insert ----------------------------------------------------------------------------

BulkInsert::BulkInsert(Database &db, const QString &table, const QStringList &columns, int rowsPerStatement)
    : m_db(db), m_table(table), m_columns(columns), m_rowsPerStatement(std::max(1, rowsPerStatement))
{
    // The pending values are one flat list in row-major order, so a full batch holds
    // rowsPerStatement times the column count values; the constructor clamps a zero or negative
    // rowsPerStatement to 1.
    m_pending.reserve(m_rowsPerStatement * int(m_columns.size()));
}

BulkInsert::~BulkInsert() = default;

// Only the placeholders carry values; the table and column names are pasted into the text. With
// columns a, b, c and rows = 2 this gives "INSERT INTO t (a, b, c) VALUES (?, ?, ?), (?, ?, ?)".
QString BulkInsert::statement(int rows) const
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), m_columns.size());
    const QString one = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    QStringList values;
    values.fill(one, rows);
    return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + m_columns.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES ") + values.join(QStringLiteral(", "));
}

void BulkInsert::add(const QVariantList &row)
{
    // After a failed flush, later rows are dropped without a word: the first error stays in
    // m_status and finish() returns it.
    if (!m_status)
        return;
    // Values are bound by position, so a row with too few or too many values would shift every
    // later value into the wrong column.
    Q_ASSERT(row.size() == m_columns.size());
    m_pending.append(row);
    // The pending size counts values, not rows: with 4 columns and 60 rows per statement a flush
    // happens at 240 values.
    if (m_pending.size() >= m_rowsPerStatement * m_columns.size())
        m_status = flush(m_rowsPerStatement);
}

// Sends the last partial batch. With 25 rows per statement and 60 rows added, add() has already
// flushed two batches of 25 and this flushes the remaining 10 with a statement sized for 10. With
// nothing pending, or after an earlier error, it only returns the status.
Status BulkInsert::finish()
{
    // Reached only with whole rows pending, so the integer division is exact.
    if (m_status && !m_pending.isEmpty())
        m_status = flush(int(m_pending.size() / m_columns.size()));
    return m_status;
}

// Executes whatever is pending as `rows` rows; callers pass either the full batch size or the
// exact number of pending rows.
Status BulkInsert::flush(int rows)
{
    std::unique_ptr<QSqlQuery> tail;
    QSqlQuery *q = nullptr;
    // Full batches reuse m_full, prepared at the first full flush. A partial batch only happens
    // once, at finish(), so its statement lives in `tail` and is dropped when the method returns.
    const bool full = rows == m_rowsPerStatement;
    if (full && m_full) {
        q = m_full.get();
    } else {
        // A new query on the database's own connection, so the rows join whatever transaction is
        // open there.
        auto fresh = std::make_unique<QSqlQuery>(m_db.sql());
        if (!fresh->prepare(statement(rows)))
            return Database::errorOf(fresh->lastError());
        q = fresh.get();
        (full ? m_full : tail) = std::move(fresh);
    }
    // Placeholder i matches pending value i because statement() lists the placeholders row by row,
    // column by column, in the same order that add() appended the values. Each value goes through
    // the database's bindable() before binding.
    for (int i = 0; i < m_pending.size(); ++i)
        q->bindValue(i, m_db.bindable(m_pending.at(i)));
    // The error carries the table name in front of the driver text and keeps the driver's number.
    // Neither the pending values nor the written count change.
    if (!q->exec()) {
        const Error e = Database::errorOf(q->lastError());
        return Error{m_table + QStringLiteral(": ") + e.text, e.number};
    }
    // m_written counts only rows whose statement ran; callers read it through rowsWritten() for
    // their totals.
    m_written += rows;
    m_pending.clear();
    return {};
}

// ---- sizes -----------------------------------------------------------------------------------

QStringList sampleSizeNames()
{
    // sampleSizeFromName casts the index in this list to SampleSize, so the order of these names
    // fixes which enumerator each name maps to.
    return {QStringLiteral("small"), QStringLiteral("school"), QStringLiteral("large")};
}

std::optional<SampleSize> sampleSizeFromName(const QString &name)
{
    // Surrounding spaces and case are ignored: " School " becomes "school", index 1,
    // SampleSize(1); an unknown name gives -1 and no value.
    const int i = int(sampleSizeNames().indexOf(name.trimmed().toLower()));
    if (i < 0)
        return std::nullopt;
    return SampleSize(i);
}

// Small takes the default values of SampleShape; the other sizes list every field in the order
// SampleShape declares them.
SampleShape sampleShape(SampleSize size)
{
    switch (size) {
    case SampleSize::Small:
        return SampleShape{};
    case SampleSize::School:
        return SampleShape{5, 4, 20, 300, 5000, 8000, 1500, 30000, 1500, 30, 300, 200, 5000};
    case SampleSize::Large:
        return SampleShape{6, 8, 30, 1500, 50000, 100000, 20000, 500000, 20000, 200, 3000, 1000, 50000};
    }
    // Reached only for a value outside the enumerators, which also gets the default shape.
    return {};
}

// Each chained arg() fills the lowest placeholder number still left, and Qt reads %10 to %12 as
// two-digit placeholders, so the twelve counts land in the order given.
QString SampleCounts::summary() const
{
    return QStringLiteral("%1 nút cây, %2 cán bộ, %3 sinh viên, %4 tài sản (%5 thành phần), %6 phiếu cấp phát/thu hồi "
                          "(%7 dòng), %8 lần sửa chữa, %9 phiếu thanh lý (%10 dòng), %11 nhãn, %12 dòng nhật ký")
        .arg(nodes)
        .arg(staff)
        .arg(students)
        .arg(assets)
        .arg(components)
        .arg(vouchers)
        .arg(voucherLines)
        .arg(repairs)
        .arg(disposals)
        .arg(disposalLines)
        .arg(labels)
        .arg(logRows);
}

namespace {

// ---- the school's vocabulary ------------------------------------------------------------------

// A generator of our own (splitmix64), so that a seed gives the same school on every library.
class Random {
public:
    // The whole state is one 64-bit word set from the seed, so equal seeds give equal sequences.
    explicit Random(quint64 seed) : m_state(seed) { }
    // Each call moves the state on by a fixed increment and mixes it into the returned value. The
    // state never depends on what the caller does with a value, only on how many calls were made.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Maps a 64-bit draw onto 0..n-1 by taking the high 64 bits of the 128-bit product, with no
    // modulo. For n = 100 a draw of 2^63 gives 50. For n of 0 or 1 it returns 0 and draws nothing.
    // It needs a compiler that has unsigned __int128.
    int below(int n) { return n <= 1 ? 0 : int((unsigned __int128)next() * quint64(n) >> 64); }
    // Both bounds are included: between(1, 12) is 1 + below(12), one of 1..12. When hi <= lo it
    // returns lo without drawing, which changes how many draws later values see.
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    // below(100) takes 100 equally likely values, so chance(60) is true for 60 of them.
    bool chance(int percent) { return below(100) < percent; }
    // Takes one uniform element and costs one draw when the list has more than one element. Where
    // a list can be empty (staff of a unit, students of a node, staff names), the callers check
    // before picking.
    template <typename List> const auto &pick(const List &list) { return list.at(below(int(list.size()))); }

private:
    quint64 m_state;
};

const QStringList kFamily = {QStringLiteral("Nguyễn"), QStringLiteral("Trần"),  QStringLiteral("Lê"),
                             QStringLiteral("Phạm"),   QStringLiteral("Hoàng"), QStringLiteral("Huỳnh"),
                             QStringLiteral("Phan"),   QStringLiteral("Vũ"),    QStringLiteral("Võ"),
                             QStringLiteral("Đặng"),   QStringLiteral("Bùi"),   QStringLiteral("Đỗ"),
                             QStringLiteral("Hồ"),     QStringLiteral("Ngô"),   QStringLiteral("Dương"),
                             QStringLiteral("Lý"),     QStringLiteral("Đinh"),  QStringLiteral("Trương")};
const QStringList kMiddleMale = {QStringLiteral("Văn"),  QStringLiteral("Hữu"),   QStringLiteral("Đức"),
                                 QStringLiteral("Minh"), QStringLiteral("Quang"), QStringLiteral("Xuân"),
                                 QStringLiteral("Công"), QStringLiteral("Thành")};
const QStringList kMiddleFemale = {QStringLiteral("Thị"),    QStringLiteral("Ngọc"), QStringLiteral("Thu"),
                                   QStringLiteral("Thanh"),  QStringLiteral("Thùy"), QStringLiteral("Kim"),
                                   QStringLiteral("Phương"), QStringLiteral("Mỹ")};
const QStringList kGivenMale = {
    QStringLiteral("An"),    QStringLiteral("Bình"),  QStringLiteral("Cường"), QStringLiteral("Dũng"),
    QStringLiteral("Đạt"),   QStringLiteral("Hải"),   QStringLiteral("Hiếu"),  QStringLiteral("Hùng"),
    QStringLiteral("Khánh"), QStringLiteral("Long"),  QStringLiteral("Minh"),  QStringLiteral("Nam"),
    QStringLiteral("Phong"), QStringLiteral("Phúc"),  QStringLiteral("Quân"),  QStringLiteral("Sơn"),
    QStringLiteral("Thắng"), QStringLiteral("Trung"), QStringLiteral("Tuấn"),  QStringLiteral("Việt")};
const QStringList kGivenFemale = {
    QStringLiteral("Anh"),   QStringLiteral("Chi"),    QStringLiteral("Giang"), QStringLiteral("Hà"),
    QStringLiteral("Hạnh"),  QStringLiteral("Hoa"),    QStringLiteral("Hương"), QStringLiteral("Lan"),
    QStringLiteral("Linh"),  QStringLiteral("Mai"),    QStringLiteral("Nga"),   QStringLiteral("Ngọc"),
    QStringLiteral("Nhung"), QStringLiteral("Phương"), QStringLiteral("Quỳnh"), QStringLiteral("Tâm"),
    QStringLiteral("Thảo"),  QStringLiteral("Thủy"),   QStringLiteral("Trang"), QStringLiteral("Yến")};

// Family, middle and given names are picked in that order, three draws per call, with the middle
// and given lists chosen by sex; changing this order changes every value generated after it for a
// seed.
QString personName(Random &rnd, bool male)
{
    return rnd.pick(kFamily) + QLatin1Char(' ') + rnd.pick(male ? kMiddleMale : kMiddleFemale) + QLatin1Char(' ')
        + rnd.pick(male ? kGivenMale : kGivenFemale);
}

// One template of asset. addAssets multiplies the price range by 1000, uses lifeYears for the
// monthly wear rate and the expiry date, draws the quantity owned from the owned range and the
// origin from `origins`, and may turn each component name into a child asset.
struct AssetKind {
    const char *category;
    QString name;
    const char *unit;
    int priceLow, priceHigh; // thousands of đồng
    // Useful life in years: 5 gives a monthly rate of 100 / 60, rounded to 1.67 percent.
    int lifeYears;
    // Quantity bounds: addAssets takes ownedLow in 60 percent of cases and otherwise a uniform
    // value in the whole range.
    int ownedLow, ownedHigh;
    QString spec;
    QStringList origins;
    QStringList components;
};

// Origin lists for the asset kinds; kLocal has a single element, so picking from it always gives
// that element.
const QStringList kAsia = {QStringLiteral("Trung Quốc"), QStringLiteral("Nhật Bản"), QStringLiteral("Hàn Quốc"),
                           QStringLiteral("Đài Loan"), QStringLiteral("Thái Lan")};
const QStringList kLocal = {QStringLiteral("Việt Nam")};
const QStringList kWorld = {QStringLiteral("Mỹ"), QStringLiteral("Đức"), QStringLiteral("Nhật Bản"),
                            QStringLiteral("Trung Quốc")};

// A function-local static, so the table is built once, on the first call, and shared by every
// later run.
const std::vector<AssetKind> &assetKinds()
{
    static const std::vector<AssetKind> kinds = {
        {"LO01",
         QStringLiteral("Máy tính để bàn Dell OptiPlex"),
         "DV02",
         12000,
         22000,
         5,
         1,
         40,
         QStringLiteral("Core i5, RAM 8GB, SSD 256GB"),
         kWorld,
         {QStringLiteral("Màn hình Dell 22 inch"), QStringLiteral("Bàn phím"), QStringLiteral("Chuột quang"),
          QStringLiteral("Bộ lưu điện UPS 600VA")}},
        {"LO01",
         QStringLiteral("Máy tính xách tay Lenovo ThinkPad"),
         "DV01",
         15000,
         28000,
         4,
         1,
         10,
         QStringLiteral("Core i7, RAM 16GB, SSD 512GB"),
         kAsia,
         {QStringLiteral("Bộ sạc"), QStringLiteral("Túi đựng")}},
        {"LO01",
         QStringLiteral("Máy in laser Canon LBP"),
         "DV01",
         3000,
         8000,
         5,
         1,
         12,
         QStringLiteral("A4, 30 trang/phút"),
         kAsia,
         {}},
        {"LO01",
         QStringLiteral("Bộ chuyển mạch Cisco 24 cổng"),
         "DV01",
         8000,
         20000,
         6,
         1,
         6,
         QStringLiteral("24 x 1Gbps"),
         kWorld,
         {}},
        {"LO01",
         QStringLiteral("Máy chủ Dell PowerEdge"),
         "DV02",
         60000,
         150000,
         6,
         1,
         2,
         QStringLiteral("2 CPU Xeon, RAM 64GB"),
         kWorld,
         {QStringLiteral("Ổ cứng 2TB"), QStringLiteral("Nguồn dự phòng")}},
        {"LO02",
         QStringLiteral("Máy photocopy Ricoh"),
         "DV01",
         35000,
         70000,
         8,
         1,
         3,
         QStringLiteral("A3, 45 bản/phút"),
         kAsia,
         {}},
        {"LO02", QStringLiteral("Điện thoại bàn Panasonic"), "DV01", 400, 1200, 5, 2, 30, QString(), kAsia, {}},
        {"LO02", QStringLiteral("Máy hủy tài liệu"), "DV01", 2000, 6000, 6, 1, 5, QString(), kAsia, {}},
        {"LO03",
         QStringLiteral("Bàn học sinh 2 chỗ ngồi"),
         "DV01",
         900,
         1600,
         10,
         20,
         120,
         QStringLiteral("Gỗ ép, khung sắt"),
         kLocal,
         {}},
        {"LO03", QStringLiteral("Ghế tựa giáo viên"), "DV01", 400, 900, 8, 10, 80, QString(), kLocal, {}},
        {"LO03",
         QStringLiteral("Bàn làm việc"),
         "DV01",
         2000,
         4500,
         10,
         2,
         30,
         QStringLiteral("Gỗ công nghiệp 1m4"),
         kLocal,
         {}},
        {"LO03", QStringLiteral("Tủ hồ sơ sắt 4 ngăn"), "DV01", 2500, 4000, 15, 1, 20, QString(), kLocal, {}},
        {"LO03",
         QStringLiteral("Bảng từ xanh chống lóa"),
         "DV06",
         1800,
         3500,
         10,
         5,
         40,
         QStringLiteral("1m2 x 3m6"),
         kLocal,
         {}},
        {"LO04",
         QStringLiteral("Bộ thí nghiệm Vật lý"),
         "DV02",
         3000,
         9000,
         8,
         2,
         25,
         QString(),
         kAsia,
         {QStringLiteral("Đồng hồ đo điện"), QStringLiteral("Bộ dây nối")}},
        {"LO04",
         QStringLiteral("Bảng tương tác thông minh"),
         "DV02",
         30000,
         60000,
         7,
         1,
         8,
         QStringLiteral("86 inch, cảm ứng"),
         kAsia,
         {QStringLiteral("Bút trình chiếu"), QStringLiteral("Giá treo di động")}},
        {"LO05",
         QStringLiteral("Máy chiếu Epson EB"),
         "DV01",
         9000,
         18000,
         5,
         1,
         20,
         QStringLiteral("3600 lumen, XGA"),
         kAsia,
         {QStringLiteral("Màn chiếu treo tường"), QStringLiteral("Điều khiển từ xa")}},
        {"LO06",
         QStringLiteral("Điều hòa Daikin 12000 BTU"),
         "DV01",
         9000,
         15000,
         8,
         1,
         25,
         QStringLiteral("Inverter, 1 chiều"),
         kAsia,
         {QStringLiteral("Dàn nóng"), QStringLiteral("Dàn lạnh")}},
        {"LO06", QStringLiteral("Quạt trần Panasonic"), "DV01", 1200, 2500, 8, 4, 60, QString(), kAsia, {}},
        {"LO06",
         QStringLiteral("Máy phát điện Honda"),
         "DV01",
         40000,
         90000,
         10,
         1,
         2,
         QStringLiteral("10 kVA"),
         kAsia,
         {}},
        {"LO07", QStringLiteral("Loa hội trường JBL"), "DV03", 5000, 12000, 7, 2, 12, QString(), kWorld, {}},
        {"LO07", QStringLiteral("Micro không dây Shure"), "DV02", 3000, 7000, 5, 1, 10, QString(), kWorld, {}},
        {"LO08",
         QStringLiteral("Máy tiện CNC"),
         "DV01",
         250000,
         600000,
         12,
         1,
         2,
         QStringLiteral("Đường kính 400mm"),
         kAsia,
         {QStringLiteral("Mâm cặp 3 chấu"), QStringLiteral("Bộ dao tiện")}},
        {"LO08", QStringLiteral("Mô hình động cơ ô tô"), "DV02", 40000, 120000, 10, 1, 4, QString(), kAsia, {}},
        {"LO08", QStringLiteral("Máy hàn điện tử"), "DV01", 4000, 12000, 6, 2, 15, QString(), kAsia, {}},
        {"LO09", QStringLiteral("Giáo trình Cơ sở dữ liệu"), "DV07", 60, 150, 5, 30, 200, QString(), kLocal, {}},
        {"LO09", QStringLiteral("Từ điển Anh - Việt"), "DV07", 150, 400, 5, 10, 100, QString(), kLocal, {}},
    };
    return kinds;
}

// Fixed vocabularies that the writers below pick from at random, so their sizes affect how draws
// map to rows.
const QStringList kSuppliers = {
    QStringLiteral("Công ty TNHH Tin học Thành Công"),         QStringLiteral("Công ty CP Thiết bị giáo dục Hồng Đức"),
    QStringLiteral("Công ty TNHH Nội thất Hòa Phát"),          QStringLiteral("Công ty CP Điện lạnh Bách Khoa"),
    QStringLiteral("Công ty TNHH Thiết bị văn phòng Sao Mai"), QStringLiteral("Nhà sách Phương Nam")};
const QStringList kRepairers = {
    QStringLiteral("Trung tâm bảo hành Dell Việt Nam"), QStringLiteral("Công ty TNHH Tin học Thành Công"),
    QStringLiteral("Công ty CP Điện lạnh Bách Khoa"), QStringLiteral("Tổ Quản trị - Thiết bị"),
    QStringLiteral("Cửa hàng sửa chữa Minh Phát")};
const QStringList kRepairReasons = {QStringLiteral("Hỏng nguồn"),         QStringLiteral("Thay linh kiện"),
                                    QStringLiteral("Bảo trì định kỳ"),    QStringLiteral("Không khởi động được"),
                                    QStringLiteral("Gãy chân, bong mặt"), QStringLiteral("Bảo hành theo hợp đồng")};
const QStringList kPurposes = {QStringLiteral("Phục vụ giảng dạy"), QStringLiteral("Phục vụ công tác"),
                               QStringLiteral("Trang bị phòng học"), QStringLiteral("Thực hành"),
                               QStringLiteral("Làm việc")};
const QStringList kLogTexts = {
    QStringLiteral("Đăng nhập chương trình"),      QStringLiteral("Menu: Danh mục tài sản"),
    QStringLiteral("Phiếu cấp phát -> Lưu phiếu"), QStringLiteral("Danh sách cán bộ -> Đọc lại dữ liệu"),
    QStringLiteral("Menu: Báo cáo tổng hợp"),      QStringLiteral("Kết thúc chương trình")};

// A top-level tree node and the names of its children. addTree treats a node with no children as a
// leaf itself; children are always leaves, since only one level is built.
struct NodeSpec {
    QString name;
    QStringList children;
};

// When storeGroups asks for more than the six groups listed, addTree reuses them with a number
// added to the name.
const QList<NodeSpec> kStoreGroups = {
    {QStringLiteral("Kho trung tâm"), {QStringLiteral("Thiết bị tin học"), QStringLiteral("Bàn ghế, tủ kệ")}},
    {QStringLiteral("Kho Khoa Công nghệ thông tin"), {QStringLiteral("Phòng máy"), QStringLiteral("Thiết bị mạng")}},
    {QStringLiteral("Kho Khoa Cơ khí"), {QStringLiteral("Xưởng thực hành"), QStringLiteral("Dụng cụ")}},
    {QStringLiteral("Kho Thư viện"), {QStringLiteral("Sách, giáo trình"), QStringLiteral("Thiết bị đọc")}},
    {QStringLiteral("Kho Khoa Điện - Điện tử"), {QStringLiteral("Thiết bị thí nghiệm"), QStringLiteral("Vật tư điện")}},
    {QStringLiteral("Kho Ký túc xá"), {QStringLiteral("Giường, tủ"), QStringLiteral("Thiết bị điện")}},
};

// Every unit is built once; m_staffUnits takes every node, parents and children alike, so staff
// can belong to a faculty as well as to one of its departments.
const QList<NodeSpec> kStaffUnits = {
    {QStringLiteral("Ban Giám hiệu"), {}},
    {QStringLiteral("Phòng Đào tạo"), {}},
    {QStringLiteral("Phòng Tổ chức - Hành chính"), {}},
    {QStringLiteral("Phòng Tài chính - Kế toán"), {}},
    {QStringLiteral("Phòng Quản trị - Thiết bị"), {}},
    {QStringLiteral("Phòng Công tác học sinh - sinh viên"), {}},
    {QStringLiteral("Khoa Công nghệ thông tin"),
     {QStringLiteral("Bộ môn Mạng máy tính"), QStringLiteral("Bộ môn Kỹ thuật phần mềm")}},
    {QStringLiteral("Khoa Kinh tế"), {QStringLiteral("Bộ môn Kế toán"), QStringLiteral("Bộ môn Quản trị kinh doanh")}},
    {QStringLiteral("Khoa Ngoại ngữ"), {QStringLiteral("Bộ môn Tiếng Anh"), QStringLiteral("Bộ môn Tiếng Nhật")}},
    {QStringLiteral("Khoa Cơ khí"), {QStringLiteral("Bộ môn Cơ khí chế tạo"), QStringLiteral("Bộ môn Công nghệ ô tô")}},
    {QStringLiteral("Khoa Điện - Điện tử"),
     {QStringLiteral("Bộ môn Điện công nghiệp"), QStringLiteral("Bộ môn Điện tử viễn thông")}},
    {QStringLiteral("Trung tâm Thông tin - Thư viện"), {}},
};

// Only the leaves of this tree are kept, so students always attach to a course or class node and
// never to a faculty.
const QList<NodeSpec> kTrainingUnits = {
    {QStringLiteral("Khoa Công nghệ thông tin"),
     {QStringLiteral("Khóa 2022"), QStringLiteral("Khóa 2023"), QStringLiteral("Khóa 2024")}},
    {QStringLiteral("Khoa Kinh tế"),
     {QStringLiteral("Khóa 2022"), QStringLiteral("Khóa 2023"), QStringLiteral("Khóa 2024")}},
    {QStringLiteral("Khoa Ngoại ngữ"), {QStringLiteral("Khóa 2023"), QStringLiteral("Khóa 2024")}},
    {QStringLiteral("Khoa Cơ khí"), {QStringLiteral("Khóa 2023"), QStringLiteral("Khóa 2024")}},
    {QStringLiteral("Học viên ngắn hạn"),
     {QStringLiteral("Lớp bồi dưỡng tin học"), QStringLiteral("Lớp tiếng Anh giao tiếp")}},
};

// One catalogue row; addCriteria inserts it only when its code is not already in the table.
struct Criterion {
    const char *code;
    QString name;
    int defa;
};

const QList<Criterion> kCriteria = {
    {"LO05", QStringLiteral("Máy chiếu và thiết bị trình chiếu"), 0},
    {"LO06", QStringLiteral("Thiết bị điện, điện lạnh"), 0},
    {"LO07", QStringLiteral("Thiết bị âm thanh"), 0},
    {"LO08", QStringLiteral("Máy móc thực hành"), 0},
    {"LO09", QStringLiteral("Sách và tài liệu"), 0},
    {"DV04", QStringLiteral("Hộp"), 0},
    {"DV05", QStringLiteral("Mét"), 0},
    {"DV06", QStringLiteral("Tấm"), 0},
    {"DV07", QStringLiteral("Quyển"), 0},
    {"CV", QStringLiteral("Chức vụ"), 0},
    {"CV01", QStringLiteral("Hiệu trưởng"), 0},
    {"CV02", QStringLiteral("Phó hiệu trưởng"), 0},
    {"CV03", QStringLiteral("Trưởng phòng"), 0},
    {"CV04", QStringLiteral("Trưởng khoa"), 0},
    {"CV05", QStringLiteral("Giảng viên"), 1},
    {"CV06", QStringLiteral("Chuyên viên"), 0},
    {"CV07", QStringLiteral("Nhân viên"), 0},
};

// A faculty code and its majors; addTrainingCatalogue derives major and class codes from the
// faculty code.
struct Faculty {
    const char *code;
    QString name;
    QStringList majors;
};

const QList<Faculty> kFaculties = {
    {"101",
     QStringLiteral("Khoa Công nghệ thông tin"),
     {QStringLiteral("Công nghệ thông tin"), QStringLiteral("Mạng máy tính và truyền thông")}},
    {"102", QStringLiteral("Khoa Kinh tế"), {QStringLiteral("Kế toán"), QStringLiteral("Quản trị kinh doanh")}},
    {"103", QStringLiteral("Khoa Ngoại ngữ"), {QStringLiteral("Tiếng Anh"), QStringLiteral("Tiếng Nhật")}},
    {"104", QStringLiteral("Khoa Cơ khí"), {QStringLiteral("Công nghệ chế tạo máy"), QStringLiteral("Công nghệ ô tô")}},
    {"105",
     QStringLiteral("Khoa Điện - Điện tử"),
     {QStringLiteral("Điện công nghiệp"), QStringLiteral("Điện tử viễn thông")}},
};

// Anchor dates: purchases fall between the first date and 60 days before the first voucher, and
// vouchers, repairs and log rows fall between the first and last voucher dates.
const QDate kFirstPurchase(2016, 1, 4);
const QDate kFirstVoucher(2024, 1, 2);
const QDate kLastVoucher(2026, 11, 30);

// ---- the generator ---------------------------------------------------------------------------

struct Asset {
    // The planning state of one asset; its index in m_assets is what Line, Holder and m_held refer
    // to.
    QString code;
    double price = 0;
    // Wear rate in percent per month, as written to KhauHao.
    double rate = 0;
    QDate inUse;
    int stock = 0; // in the store now, as the movements so far leave it
};

// One distinct receiver of allocations, a unit alone or a unit with a person; `loai` is 0 for a
// staff unit, 1 for a training node and 2 for a room, as planVoucher sets it.
struct Holder {
    int loai = 0;
    QString unit;
    QString person;
    std::vector<int> assets; // assets it may hold (some may have gone back to 0)
};

// One voucher or disposal line; `asset` indexes m_assets.
struct Line {
    int asset;
    int quantity;
    int condition; // 1..3: TT01..TT03
};

// A planned allocation or recall. Its lines are m_lines[firstLine, firstLine + lines), and
// `holder` indexes m_holders.
struct Voucher {
    QString number;
    QDate date;
    bool allocation = true;
    int holder = -1;
    int firstLine = 0;
    int lines = 0;
};

// A planned disposal, whose lines are m_disposalLines[firstLine, firstLine + lines).
struct Disposal {
    QString number;
    QDate date;
    QString person;
    int firstLine = 0;
    int lines = 0;
};

// Holds all the planning state of one run. The step methods fill the member lists that later steps
// read, so one Generator serves one run().
class Generator {
public:
    // Only references to the database and the options are kept, so both must outlive the
    // Generator; the shape is copied, and Random starts from the seed.
    Generator(Database &db, const SampleOptions &options)
        : m_db(db), m_opt(options), m_shape(options.shape), m_rnd(options.seed)
    {
    }

    Result<SampleCounts> run();

private:
    // Progress text goes to the optional callback; without one, nothing is reported.
    void say(const QString &text) const
    {
        if (m_opt.progress)
            m_opt.progress(text);
    }
    // Without a callback the sort-key column gets an empty string.
    QString sortKey(const QString &name) const { return m_opt.nameSortKey ? m_opt.nameSortKey(name) : QString(); }
    Result<int> rootOf(int loai);
    Result<int> addNode(int loai, int parent, const QString &name, int position);
    Status addTree(int loai, const QList<NodeSpec> &nodes, int count, std::vector<int> *leaves, std::vector<int> *all);
    Status addTrees();
    Status addCriteria();
    Status addTrainingCatalogue();
    Status addSchool();
    Status addPeople();
    Status addAssets();
    void planMovements();
    bool planVoucher(Voucher &v, int wantLines);
    int holderFor(int loai, const QString &unit, const QString &person);
    Status writeMovements();
    Status rememberLastNumbers();
    Result<QHash<QString, int>> idsByNumber(const QString &table);
    Status addRepairs(const std::vector<int> &voucherIds);
    Status addLabels();
    Status addLog();

    Database &m_db;
    // A reference: the caller's SampleOptions must stay alive during run().
    const SampleOptions &m_opt;
    const SampleShape m_shape;
    Random m_rnd;
    SampleCounts m_counts;

    // Database ids of tree nodes: every store node, every staff unit, the training leaves, and
    // every room.
    std::vector<int> m_storeNodes, m_staffUnits, m_trainingNodes, m_rooms;
    std::vector<std::vector<QString>> m_staffOf; // per m_staffUnits entry: staff codes
    std::vector<std::vector<QString>> m_studentsOf; // per m_trainingNodes entry: student codes
    // Staff names in the order they were created, used to pick the person on a disposal.
    std::vector<QString> m_staffNames;
    std::vector<Asset> m_assets;

    // m_holderIndex maps a unit and person key to an index in m_holders.
    std::vector<Holder> m_holders;
    QHash<QString, int> m_holderIndex;
    std::unordered_map<quint64, int> m_held; // holder << 32 | asset -> quantity
    // Holders that received their first assets, the candidates a recall picks from.
    std::vector<int> m_activeHolders;
    std::vector<Voucher> m_vouchers;
    std::vector<Line> m_lines;
    std::vector<Disposal> m_disposals;
    std::vector<Line> m_disposalLines;
    std::vector<std::pair<int, int>> m_allocationLines; // voucher index, asset
};

// The smallest id among the parentless nodes (macha 0 or NULL) of one loai. Every generated tree
// hangs from that existing root, so a missing root is an error with number -1 and nothing is
// added.
Result<int> Generator::rootOf(int loai)
{
    auto r = m_db.scalar(
        QStringLiteral("SELECT MIN(id) FROM udeTochuc WHERE loai = ? AND (macha = 0 OR macha IS NULL)"), {loai});
    if (!r)
        return r.error();
    if (r.value().isNull())
        return Error{QStringLiteral("Cơ sở dữ liệu chưa có gốc cây loại %1").arg(loai), QStringLiteral("-1")};
    return r.value().toInt();
}

// Inserts through the dialect's insert-returning statement so the new id comes back in the same
// query. luu is always 0 and GhiChu is empty, and each node adds one to the node count.
Result<int> Generator::addNode(int loai, int parent, const QString &name, int position)
{
    const QStringList columns = {QStringLiteral("macha"), QStringLiteral("tendv"), QStringLiteral("GhiChu"),
                                 QStringLiteral("stt"),   QStringLiteral("luu"),   QStringLiteral("loai")};
    auto q = m_db.query(m_db.dialect().insertReturning(QStringLiteral("udeTochuc"), columns, QStringLiteral("id")),
                        {parent, name, QString(), position, 0, loai});
    if (!q)
        return q.error();
    // A query that ran but returned no row means the backend gave no id back, which is reported as
    // an error.
    if (!q->next())
        return Error{QStringLiteral("udeTochuc: không nhận được mã nút mới"), QStringLiteral("-1")};
    ++m_counts.nodes;
    return q->value(0).toInt();
}

// `count` top-level nodes from `nodes` (numbered when the list runs out), each with its children.
Status Generator::addTree(int loai, const QList<NodeSpec> &nodes, int count, std::vector<int> *leaves,
                          std::vector<int> *all)
{
    auto root = rootOf(loai);
    if (!root)
        return root.error();
    for (int i = 0; i < count; ++i) {
        // Specs repeat past the end of the list with a number added: with 6 specs and count 8, i =
        // 6 gives the first spec's name plus " 2" and i = 7 gives the second's plus " 2". Children
        // keep their plain names.
        const NodeSpec &spec = nodes.at(i % nodes.size());
        const QString name = i < nodes.size() ? spec.name : spec.name + QStringLiteral(" %1").arg(i / nodes.size() + 1);
        auto id = addNode(loai, root.value(), name, i + 1);
        if (!id)
            return id.error();
        if (all)
            all->push_back(id.value());
        // A top-level node is a leaf only when it has no children; when `leaves` or `all` is null,
        // that list is not collected.
        if (spec.children.isEmpty() && leaves)
            leaves->push_back(id.value());
        for (int c = 0; c < spec.children.size(); ++c) {
            auto child = addNode(loai, id.value(), spec.children.at(c), c + 1);
            if (!child)
                return child.error();
            if (all)
                all->push_back(child.value());
            if (leaves)
                leaves->push_back(child.value());
        }
    }
    return {};
}

// Builds four trees under their existing roots: stores (loai 1, storeGroups groups, all nodes
// kept), staff units (loai 2, all kept), training units (loai 3, leaves kept), and buildings with
// their rooms (loai 4).
Status Generator::addTrees()
{
    say(QStringLiteral("Cây tổ chức"));
    if (Status s = addTree(1, kStoreGroups, m_shape.storeGroups, nullptr, &m_storeNodes); !s)
        return s;
    if (Status s = addTree(2, kStaffUnits, int(kStaffUnits.size()), nullptr, &m_staffUnits); !s)
        return s;
    if (Status s = addTree(3, kTrainingUnits, int(kTrainingUnits.size()), &m_trainingNodes, nullptr); !s)
        return s;
    auto root = rootOf(4);
    if (!root)
        return root.error();
    for (int b = 0; b < m_shape.buildings; ++b) {
        // Building b gets the letter 'A' + b: 0 gives A and 1 gives B.
        const QChar letter = QChar(u'A' + b);
        auto building = addNode(4, root.value(), QStringLiteral("Nhà ") + letter, b + 1);
        if (!building)
            return building.error();
        for (int r = 0; r < m_shape.roomsPerBuilding; ++r) {
            // Letter, r / 10 + 1, then r % 10 + 1 in two digits: building B with r = 13 gives
            // "Phòng B204", and r = 0 gives "Phòng B101".
            const QString name =
                QStringLiteral("Phòng %1%2%3").arg(letter).arg(r / 10 + 1).arg(r % 10 + 1, 2, 10, QLatin1Char('0'));
            auto room = addNode(4, building.value(), name, r + 1);
            if (!room)
                return room.error();
            m_rooms.push_back(room.value());
        }
    }
    return {};
}

// Each code is looked up one at a time, so codes the database already holds are skipped instead of
// duplicated; trongso is always 0.
Status Generator::addCriteria()
{
    BulkInsert rows(m_db, QStringLiteral("udeTieuThuc"),
                    {QStringLiteral("ma"), QStringLiteral("ten"), QStringLiteral("trongso"), QStringLiteral("defa")});
    for (const Criterion &c : kCriteria) {
        auto exists =
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeTieuThuc WHERE ma = ?"), {QString::fromLatin1(c.code)});
        if (!exists)
            return exists.error();
        if (exists.value().toInt() == 0)
            rows.add({QString::fromLatin1(c.code), c.name, 0, c.defa});
    }
    if (Status s = rows.finish(); !s)
        return s;
    // Runs after the criteria rows are written, so the category rows it updates already exist.
    return mapSampleCategoriesToWearClasses(m_db);
}

// Provinces (2 digits), their districts (4) and communes (6), as the localities catalogue codes them.
const QList<QPair<const char *, QString>> kLocalities = {
    {"01", QStringLiteral("Hà Nội")},
    {"0101", QStringLiteral("Quận Ba Đình")},
    {"010101", QStringLiteral("Phường Phúc Xá")},
    {"010102", QStringLiteral("Phường Trúc Bạch")},
    {"0102", QStringLiteral("Quận Hoàn Kiếm")},
    {"010201", QStringLiteral("Phường Hàng Bạc")},
    {"010202", QStringLiteral("Phường Hàng Bồ")},
    {"48", QStringLiteral("Đà Nẵng")},
    {"4801", QStringLiteral("Quận Hải Châu")},
    {"480101", QStringLiteral("Phường Thạch Thang")},
    {"79", QStringLiteral("Thành phố Hồ Chí Minh")},
    {"7901", QStringLiteral("Quận 1")},
    {"790101", QStringLiteral("Phường Bến Nghé")},
    {"790102", QStringLiteral("Phường Đa Kao")},
};

// The school's own lines of "Tùy chọn hệ thống", which report headings and labels carry.
const QList<QPair<const char *, QString>> kSchoolOptions = {
    {"tencaptren", QStringLiteral("Sở Giáo dục và Đào tạo Hà Nội")},
    {"tendonvi", QStringLiteral("Trường Cao đẳng Kỹ thuật - Kinh tế Hà Thành")},
    {"diachidonvi", QStringLiteral("Số 12 phố Phúc Xá, phường Phúc Xá, quận Ba Đình, Hà Nội")},
};

// Inserts the localities without checking for existing ones, then writes each school option
// through configSet, stopping at the first error.
Status Generator::addSchool()
{
    say(QStringLiteral("Thông tin trường"));
    BulkInsert rows(m_db, QStringLiteral("udeDiaphuong"), {QStringLiteral("MaDP"), QStringLiteral("TenDP")});
    for (const auto &[code, name] : kLocalities)
        rows.add({QString::fromLatin1(code), name});
    if (Status s = rows.finish(); !s)
        return s;
    for (const auto &[key, value] : kSchoolOptions) {
        if (Status s = configSet(m_db, QString::fromLatin1(key), value); !s)
            return s;
    }
    return {};
}

// Three tables are filled together: two top-level units, then for each faculty its unit, and for
// each major a department unit, a major row and three classes. A major's code is the faculty code
// plus a two-digit index, so "101" and its first major give "10101".
Status Generator::addTrainingCatalogue()
{
    BulkInsert units(m_db, QStringLiteral("udeDonvi"),
                     {QStringLiteral("madv"), QStringLiteral("tendv"), QStringLiteral("IsDaotao"), QStringLiteral("an"),
                      QStringLiteral("STT")});
    BulkInsert majors(m_db, QStringLiteral("udeNganh"),
                      {QStringLiteral("manganh"), QStringLiteral("tennganh"), QStringLiteral("MoTa"),
                       QStringLiteral("sohk"), QStringLiteral("ThoiGian"), QStringLiteral("ketthuc")});
    BulkInsert classes(
        m_db, QStringLiteral("udeLop"),
        {QStringLiteral("Malop"), QStringLiteral("Tenlop"), QStringLiteral("Khoa"), QStringLiteral("ketthuc")});
    // The two top-level units: IsDaotao 1 for the first and 0 for the second; faculties and
    // departments below also get IsDaotao 1.
    units.add({QStringLiteral("1"), QStringLiteral("Khối đào tạo"), 1, 0, 1});
    units.add({QStringLiteral("2"), QStringLiteral("Khối hành chính"), 0, 0, 2});
    for (int f = 0; f < kFaculties.size(); ++f) {
        const Faculty &faculty = kFaculties.at(f);
        const QString code = QString::fromLatin1(faculty.code);
        units.add({code, faculty.name, 1, 0, f + 1});
        for (int m = 0; m < faculty.majors.size(); ++m) {
            const QString major = code + QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'));
            units.add({major, QStringLiteral("Bộ môn ") + faculty.majors.at(m), 1, 0, m + 1});
            majors.add({major, faculty.majors.at(m), QString(), 6, QStringLiteral("3 năm"), 0});
            for (int year = 22; year <= 24; ++year) {
                // Code: the major, "K", the two-digit intake year, the class letter and number.
                const QString cls = major + QStringLiteral("K%1A1").arg(year);
                // Class "10101K22A1" belongs to intake year "2022" through Khoa; only the year-22
                // classes get ketthuc 1.
                classes.add({cls, faculty.majors.at(m) + QStringLiteral(" K%1A1").arg(year),
                             QStringLiteral("20%1").arg(year), year == 22 ? 1 : 0});
            }
        }
    }
    // Stops at the first table that fails; the tables after it are not finished, so their pending
    // rows are never sent.
    for (BulkInsert *b : {&units, &majors, &classes}) {
        if (Status s = b->finish(); !s)
            return s;
    }
    return {};
}

// Days are kept to 1..28 so every month gives a valid date; the date is stored as text through
// formatDate.
QString birthDate(Random &rnd, int firstYear, int lastYear)
{
    return formatDate(QDate(rnd.between(firstYear, lastYear), rnd.between(1, 12), rnd.between(1, 28)));
}

// Staff are placed one per unit for the first ones, so every unit gets someone when staff is at
// least the unit count; the rest go to random units. Codes are "CB" plus five digits (CB00001),
// and each person's stt is their 1-based position within their unit.
Status Generator::addPeople()
{
    say(QStringLiteral("Cán bộ và sinh viên"));
    BulkInsert staff(m_db, QStringLiteral("udeHoSoGV"),
                     {QStringLiteral("MaHS"), QStringLiteral("HoTen"), QStringLiteral("NgaySinh"),
                      QStringLiteral("GioiTinh"), QStringLiteral("MaDV"), QStringLiteral("stt"),
                      QStringLiteral("TenViet"), QStringLiteral("AccountRight"), QStringLiteral("machucvu")});
    m_staffOf.assign(m_staffUnits.size(), {});
    for (int i = 0; i < m_shape.staff; ++i) {
        const int unit = i < int(m_staffUnits.size()) ? i : m_rnd.below(int(m_staffUnits.size()));
        const bool male = m_rnd.chance(50);
        const QString name = personName(m_rnd, male);
        const QString code = QStringLiteral("CB%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        m_staffOf[unit].push_back(code);
        m_staffNames.push_back(name);
        // The first person gets CV01, the next two CV02, and everyone else a random one of CV03 to
        // CV07.
        const QString position = i == 0 ? QStringLiteral("CV01")
            : i < 3                     ? QStringLiteral("CV02")
                                        : QStringLiteral("CV0%1").arg(m_rnd.between(3, 7));
        // MaDV holds the unit's node id as text, which planVoucher uses in the same form as a
        // holder's unit.
        staff.add({code, name, birthDate(m_rnd, 1962, 1998), male ? 1 : 0, QString::number(m_staffUnits[unit]),
                   int(m_staffOf[unit].size()), sortKey(name), 0, position});
    }
    if (Status s = staff.finish(); !s)
        return s;
    m_counts.staff = staff.rowsWritten();

    BulkInsert students(m_db, QStringLiteral("udeHoSoSV"),
                        {QStringLiteral("MaHS"), QStringLiteral("HoTen"), QStringLiteral("NgaySinh"),
                         QStringLiteral("GioiTinh"), QStringLiteral("MaDV"), QStringLiteral("stt"),
                         QStringLiteral("TenViet")});
    // Each student goes to a random training leaf, with code "SV" plus eight digits and stt
    // counted within that leaf.
    m_studentsOf.assign(m_trainingNodes.size(), {});
    for (int i = 0; i < m_shape.students; ++i) {
        const int node = m_rnd.below(int(m_trainingNodes.size()));
        const bool male = m_rnd.chance(50);
        const QString name = personName(m_rnd, male);
        const QString code = QStringLiteral("SV%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        m_studentsOf[node].push_back(code);
        students.add({code, name, birthDate(m_rnd, 2000, 2007), male ? 1 : 0, QString::number(m_trainingNodes[node]),
                      int(m_studentsOf[node].size()), sortKey(name)});
    }
    if (Status s = students.finish(); !s)
        return s;
    m_counts.students = students.rowsWritten();
    return {};
}

// Decimals may be negative: -3 gives a factor of 0.001, so 1,234,567 becomes 1,235,000. Halves
// round away from zero, as std::round does.
double rounded(double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(value * f) / f;
}

// Each statement carries 25 rows of 19 columns, 475 parameters. Assets are generated until exactly
// m_shape.assets rows exist, counting components; `parents` numbers only the parent assets, as
// TS000001 and so on.
Status Generator::addAssets()
{
    say(QStringLiteral("Tài sản"));
    BulkInsert rows(m_db, QStringLiteral("udeVatTu"),
                    {QStringLiteral("MaVt"), QStringLiteral("TenVT"), QStringLiteral("DVT"), QStringLiteral("SoHieu"),
                     QStringLiteral("MaLoai"), QStringLiteral("SoLuong"), QStringLiteral("GiaGoc"),
                     QStringLiteral("NamSx"), QStringLiteral("DacTinh"), QStringLiteral("XuatXu"),
                     QStringLiteral("NgayMua"), QStringLiteral("NgaySD"), QStringLiteral("KhauHao"),
                     QStringLiteral("NgayHH"), QStringLiteral("DonViCC"), QStringLiteral("NgayBH"),
                     QStringLiteral("GhiChu"), QStringLiteral("MaDV"), QStringLiteral("MaCT")},
                    25);
    const auto &kinds = assetKinds();
    // 60 days are taken off the range, and the in-use date comes at most 29 days after purchase,
    // so every asset is in use before the first voucher.
    const int purchaseDays = int(kFirstPurchase.daysTo(kFirstVoucher)) - 60;
    int parents = 0;
    while (int(m_assets.size()) < m_shape.assets) {
        const AssetKind &kind = kinds.at(m_rnd.below(int(kinds.size())));
        const QString code = QStringLiteral("TS%1").arg(++parents, 6, 10, QLatin1Char('0'));
        const QDate bought = kFirstPurchase.addDays(m_rnd.below(purchaseDays));
        const QDate inUse = bought.addDays(m_rnd.below(30));
        // Percent per month from the useful life, with two decimals: 8 years gives 100 / 96 =
        // 1.04.
        const double rate = rounded(100.0 / (kind.lifeYears * 12), 2);
        // The quantity owned is also the starting stock that planMovements moves.
        const int owned = m_rnd.chance(60) ? kind.ownedLow : m_rnd.between(kind.ownedLow, kind.ownedHigh);
        const QString store = QString::number(m_storeNodes[m_rnd.below(int(m_storeNodes.size()))]);
        const QString supplier = m_rnd.pick(kSuppliers);
        // The low 32 bits of one draw as eight hex digits, so the text is "SN" followed by eight
        // upper-case hex digits.
        const QString serial =
            QStringLiteral("SN%1").arg(m_rnd.next() & 0xFFFFFFFFu, 8, 16, QLatin1Char('0')).toUpper();
        const QDate warranty = bought.addMonths(12 * m_rnd.between(1, 3));
        // A parent and its components share the serial, supplier, store, dates, rate and quantity.
        // Each call still draws the manufacturing year (the purchase year or one before it) and an
        // origin. The expiry date is the in-use date plus the useful life, less one day.
        auto add = [&](const QString &assetCode, const QString &name, const char *unit, double price,
                       const QString &spec, const QString &parent) {
            m_assets.push_back({assetCode, price, rate, inUse, owned});
            rows.add({assetCode, name, QString::fromLatin1(unit), serial, QString::fromLatin1(kind.category), owned,
                      price, QString::number(bought.year() - m_rnd.below(2)), spec, m_rnd.pick(kind.origins), bought,
                      inUse, rate, inUse.addYears(kind.lifeYears).addDays(-1), supplier, warranty, QString(), store,
                      parent});
        };
        // The kind's price is in thousands, so a draw of 15000 gives 15,000,000.
        const double price = 1000.0 * m_rnd.between(kind.priceLow, kind.priceHigh);
        add(code, kind.name, kind.unit, price, kind.spec, QString());
        // Only kinds that have components, and then only 40 percent of the time, get child assets.
        if (kind.components.isEmpty() || !m_rnd.chance(40))
            continue;
        // Components also stop when the asset target is reached, so the last parent may get only
        // some of its components.
        for (int c = 0; c < kind.components.size() && int(m_assets.size()) < m_shape.assets; ++c) {
            // Code "TS000012.1" and so on, with MaCT pointing at the parent's code; the price is 5
            // to 25 percent of the parent's, rounded to thousands: 15,000,000 at 12 percent gives
            // 1,800,000.
            add(code + QStringLiteral(".%1").arg(c + 1), kind.components.at(c), "DV01",
                rounded(price * m_rnd.between(5, 25) / 100.0, -3), QString(), code);
            ++m_counts.components;
        }
    }
    if (Status s = rows.finish(); !s)
        return s;
    m_counts.assets = rows.rowsWritten();
    return {};
}

// The key joins unit and person with the 0x1f character, so unit "12" with person "3" differs from
// unit "1" with person "23". loai is not part of the key: a later call with the same unit and
// person returns the holder with the loai it was first created with.
int Generator::holderFor(int loai, const QString &unit, const QString &person)
{
    const QString key = unit + QLatin1Char('\x1f') + person;
    auto it = m_holderIndex.constFind(key);
    if (it != m_holderIndex.constEnd())
        return it.value();
    m_holders.push_back({loai, unit, person, {}});
    m_holderIndex.insert(key, int(m_holders.size()) - 1);
    return int(m_holders.size()) - 1;
}

// Fills one voucher from the state so far and moves the quantities; false when it found nothing
// to move. A recall takes back only what its holder holds; an allocation gives only what the store
// has.
bool Generator::planVoucher(Voucher &v, int wantLines)
{
    // firstLine is set before any line is added. When the voucher fails it has added no line, so
    // the retry in planMovements starts at the same index.
    v.firstLine = int(m_lines.size());
    if (!v.allocation) {
        int holder = -1;
        // Up to ten random tries for an active holder that still holds something; when all ten
        // miss, or no holder is active yet, the recall fails.
        for (int tries = 0; tries < 10 && holder < 0 && !m_activeHolders.empty(); ++tries) {
            const int h = m_activeHolders[m_rnd.below(int(m_activeHolders.size()))];
            if (!m_holders[h].assets.empty())
                holder = h;
        }
        if (holder < 0)
            return false;
        v.holder = holder;
        auto &held = m_holders[holder].assets;
        // Each recall line is a different asset, so there are at most as many lines as assets
        // held.
        const int n = std::min<int>(wantLines, int(held.size()));
        for (int i = 0; i < n; ++i) {
            // A partial Fisher-Yates shuffle: each position i gets a random asset from the part
            // not yet taken, so the first n entries are n distinct held assets.
            std::swap(held[i], held[i + m_rnd.below(int(held.size()) - i)]);
            const int asset = held[i];
            int &quantity = m_held[quint64(holder) << 32 | quint64(asset)];
            // Quantity is positive here because a holder's list keeps only assets with a nonzero
            // quantity. 60 percent of the time everything comes back, and otherwise 1 up to all of
            // it.
            const int back = m_rnd.chance(60) ? quantity : m_rnd.between(1, quantity);
            quantity -= back;
            m_assets[asset].stock += back;
            // The second chance() is drawn only when the first fails, so conditions 1, 2 and 3
            // come out at 60, 24 and 16 percent.
            m_lines.push_back({asset, back, m_rnd.chance(60) ? 1 : m_rnd.chance(60) ? 2 : 3});
        }
        // Forget the assets it no longer holds.
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [&](int a) { return m_held[quint64(holder) << 32 | quint64(a)] == 0; }),
                   held.end());
        // A recall always has n lines, at least one, since the holder was chosen for holding
        // something and wantLines is at least 1.
        v.lines = n;
        return n > 0;
    }

    // A draw of 0..99 picks the receiver: below 60 a staff unit, 60 to 74 a training node, and
    // from 75 a room.
    const int kind = m_rnd.below(100);
    int loai = 0;
    QString unit, person;
    if (kind < 60) {
        const int u = m_rnd.below(int(m_staffUnits.size()));
        unit = QString::number(m_staffUnits[u]);
        // A person is named only when the unit has staff and then half of the time; an empty
        // person means the unit holds the assets itself. Rooms never have a person.
        if (!m_staffOf[u].empty() && m_rnd.chance(50))
            person = m_rnd.pick(m_staffOf[u]);
    } else if (kind < 75) {
        loai = 1;
        const int n = m_rnd.below(int(m_trainingNodes.size()));
        unit = QString::number(m_trainingNodes[n]);
        if (!m_studentsOf[n].empty() && m_rnd.chance(70))
            person = m_rnd.pick(m_studentsOf[n]);
    } else {
        loai = 2;
        unit = QString::number(m_rooms[m_rnd.below(int(m_rooms.size()))]);
    }
    const int holder = holderFor(loai, unit, person);
    v.holder = holder;
    // At most 8 tries per wanted line. An asset is skipped when it is out of stock or already on
    // this voucher, which the scan over this voucher's lines checks.
    for (int tries = 0; tries < wantLines * 8 && v.lines < wantLines; ++tries) {
        const int asset = m_rnd.below(int(m_assets.size()));
        Asset &a = m_assets[asset];
        if (a.stock <= 0)
            continue;
        bool already = false;
        for (int l = v.firstLine; l < int(m_lines.size()) && !already; ++l)
            already = m_lines[l].asset == asset;
        if (already)
            continue;
        // Stock of 10 or more allows 1 to 10 units; below 10 at most 2: stock 7 gives 1 or 2, and
        // stock 1 gives 1.
        const int quantity = m_rnd.between(1, std::min(a.stock, a.stock >= 10 ? 10 : 2));
        a.stock -= quantity;
        int &held = m_held[quint64(holder) << 32 | quint64(asset)];
        // The asset enters the holder's list when its quantity goes from zero to positive, which
        // keeps the list matching the nonzero quantities in m_held, the rule a recall relies on.
        if (held == 0)
            m_holders[holder].assets.push_back(asset);
        held += quantity;
        m_lines.push_back({asset, quantity, m_rnd.chance(90) ? 1 : 2});
        ++v.lines;
    }
    // A holder joins the active list when every asset it holds came from this voucher, which is
    // the case for one that held nothing before.
    if (v.lines > 0 && m_holders[holder].assets.size() == size_t(v.lines))
        m_activeHolders.push_back(holder);
    return v.lines > 0;
}

// Vouchers and disposals in date order, quantities followed as they go.
void Generator::planMovements()
{
    // The events are spread evenly over the voucher period by index: with 4 events and a span of
    // 100 days they fall on days 0, 25, 50 and 75.
    say(QStringLiteral("Phiếu cấp phát, thu hồi và thanh lý"));
    const int events = m_shape.vouchers + m_shape.disposals;
    const int span = int(kFirstVoucher.daysTo(kLastVoucher));
    // Numbers run per series, the prefix plus the year, so the third allocation of a year is
    // "3/CP" followed by that year, and each year starts again at 1.
    QHash<QString, int> lastNumber; // series -> last number
    auto nextNumber = [&](const QString &prefix, const QDate &date) {
        const QString series = prefix + QString::number(date.year());
        return QString::number(++lastNumber[series]) + QLatin1Char('/') + series;
    };
    int linesLeft = m_shape.voucherLines;
    int vouchersLeft = m_shape.vouchers;
    int disposalLinesLeft = m_shape.disposalLines;
    int disposalsLeft = m_shape.disposals;
    for (int e = 0; e < events; ++e) {
        const QDate date = kFirstVoucher.addDays(qint64(e) * span / std::max(1, events));
        // Event e is a disposal when floor((e + 1) × D / E) goes up past floor(e × D / E), which
        // spreads D disposals evenly over E events: D = 2 and E = 4 give disposals at e = 1 and e
        // = 3. An event is also a disposal when no vouchers are left.
        const bool disposal = disposalsLeft > 0
            && (qint64(e + 1) * m_shape.disposals / events > qint64(e) * m_shape.disposals / events
                || vouchersLeft == 0);
        if (disposal) {
            Disposal d{nextNumber(QStringLiteral("TL"), date), date,
                       m_staffNames.empty() ? QString() : m_rnd.pick(m_staffNames), int(m_disposalLines.size()), 0};
            // Lines are shared out as the remaining lines divided by the remaining disposals,
            // never fewer than one.
            const int want = std::max(1, disposalLinesLeft / disposalsLeft);
            for (int tries = 0; tries < want * 8 && d.lines < want; ++tries) {
                const int asset = m_rnd.below(int(m_assets.size()));
                if (m_assets[asset].stock <= 0)
                    continue;
                // Each disposal line takes 1 or 2 units from stock, always in condition 3.
                const int quantity = m_rnd.between(1, std::min(m_assets[asset].stock, 2));
                m_assets[asset].stock -= quantity;
                m_disposalLines.push_back({asset, quantity, 3});
                ++d.lines;
            }
            // A disposal counts as used even with no lines, but only one that has lines is kept;
            // an empty one added nothing to m_disposalLines.
            --disposalsLeft;
            disposalLinesLeft -= d.lines;
            if (d.lines > 0)
                m_disposals.push_back(d);
            continue;
        }
        // The wanted line count is drawn from 1 to twice the remaining average less one, so its
        // mean is about the average. It is capped so every remaining voucher can still have one
        // line: with 20 lines left over 5 vouchers, the average is 4, the draw is 1..7 and the cap
        // is 16.
        const int average = std::max(1, linesLeft / std::max(1, vouchersLeft));
        const int want = std::max(1, std::min(m_rnd.between(1, 2 * average - 1), linesLeft - (vouchersLeft - 1)));
        Voucher v;
        v.date = date;
        // The first voucher is always an allocation, since nothing is held yet; after that, 30
        // percent are recalls.
        v.allocation = m_vouchers.empty() || !m_rnd.chance(30);
        // A failed allocation means nothing was found in stock, and the event is skipped. A failed
        // recall is tried again as an allocation, since a default Voucher is an allocation. A
        // skipped event leaves vouchersLeft as it was, so fewer vouchers than the shape asks for
        // can result.
        if (!planVoucher(v, want)) {
            if (v.allocation)
                continue;
            v = Voucher{};
            v.date = date;
            if (!planVoucher(v, want))
                continue;
        }
        // The number is taken only once the voucher has lines, so each series runs without gaps.
        v.number = nextNumber(v.allocation ? QStringLiteral("CP") : QStringLiteral("TH"), date);
        if (v.allocation) {
            // Allocation lines are remembered as voucher and asset pairs, so that addRepairs can
            // tie a repair to an asset that was really handed out.
            for (int l = v.firstLine; l < v.firstLine + v.lines; ++l)
                m_allocationLines.emplace_back(int(m_vouchers.size()), m_lines[l].asset);
        }
        m_vouchers.push_back(v);
        --vouchersLeft;
        linesLeft -= v.lines;
    }
}

// Maps SoCT to ID over the whole table; when a number appears twice, the row read last wins.
Result<QHash<QString, int>> Generator::idsByNumber(const QString &table)
{
    auto q = m_db.query(QStringLiteral("SELECT ID, SoCT FROM ") + table);
    if (!q)
        return q.error();
    QHash<QString, int> ids;
    while (q->next())
        ids.insert(q->value(1).toString(), q->value(0).toInt());
    return ids;
}

// Condition 1 gives "TT01", and conditions 2 and 3 likewise.
QString conditionCode(int condition)
{
    return QStringLiteral("TT0%1").arg(condition);
}

// The voucher windows number on from the last number and series kept per kind in the
// configuration store (disposal vouchers under the keys without a kind): a sample school carries
// on after its own last vouchers instead of proposing a number its history already holds.
Status Generator::rememberLastNumbers()
{
    const auto remember = [this](const QString &number, const QString &kind) -> Status {
        // Numbers built by nextNumber always have a slash: the part before it goes under "soct1"
        // plus the kind, and the series after it under "soct2" plus the kind.
        const qsizetype slash = number.indexOf(QLatin1Char('/'));
        if (Status s = configSet(m_db, QStringLiteral("soct1") + kind, number.left(slash)); !s)
            return s;
        return configSet(m_db, QStringLiteral("soct2") + kind, number.mid(slash + 1));
    };
    // m_vouchers is in date order, so the last voucher of each kind holds the latest number of the
    // latest series.
    for (const bool allocation : {true, false}) {
        const auto last = std::find_if(m_vouchers.rbegin(), m_vouchers.rend(),
                                       [allocation](const Voucher &v) { return v.allocation == allocation; });
        if (last == m_vouchers.rend())
            continue;
        if (Status s = remember(last->number, allocation ? QStringLiteral("CP") : QStringLiteral("TH")); !s)
            return s;
    }
    // Disposals are stored under "soct1" and "soct2" with no kind added.
    if (!m_disposals.empty())
        return remember(m_disposals.back().number, {});
    return {};
}

// Heads are written first, their ids read back by number, then the lines that point at those ids.
// Disposals follow the same order, and repairs come last because they need the voucher ids.
Status Generator::writeMovements()
{
    BulkInsert heads(m_db, QStringLiteral("udeCapPhat"),
                     {QStringLiteral("SoCT"), QStringLiteral("NgayCT"), QStringLiteral("isCapPhat"),
                      QStringLiteral("Loai"), QStringLiteral("MaDV"), QStringLiteral("MaCN"),
                      QStringLiteral("GhiChu")});
    for (const Voucher &v : m_vouchers) {
        const Holder &h = m_holders[v.holder];
        const QString note = v.allocation
            ? QStringLiteral("Cấp phát năm học %1 - %2").arg(v.date.year()).arg(v.date.year() + 1)
            : QStringLiteral("Thu hồi cuối kỳ");
        // Loai, MaDV and MaCN come from the holder: its loai, its unit's node id as text, and its
        // person, which is empty for a unit or room.
        heads.add({v.number, v.date, v.allocation ? 1 : 0, h.loai, h.unit, h.person, note});
    }
    if (Status s = heads.finish(); !s)
        return s;
    if (Status s = rememberLastNumbers(); !s)
        return s;
    auto ids = idsByNumber(QStringLiteral("udeCapPhat"));
    if (!ids)
        return ids.error();
    std::vector<int> voucherIds;
    voucherIds.reserve(m_vouchers.size());
    // value() gives 0 for a number not found, so such a voucher's lines would point at id 0.
    for (const Voucher &v : m_vouchers)
        voucherIds.push_back(ids.value().value(v.number));

    say(QStringLiteral("Dòng phiếu"));
    BulkInsert lines(m_db, QStringLiteral("udeCapPhatCT"),
                     {QStringLiteral("MaCP"), QStringLiteral("MaVT"), QStringLiteral("SoLuong"),
                      QStringLiteral("ConLai"), QStringLiteral("GiatriConLai"), QStringLiteral("TinhTrang"),
                      QStringLiteral("MucDich"), QStringLiteral("GhiChu"), QStringLiteral("MaCN")},
                     60);
    for (size_t i = 0; i < m_vouchers.size(); ++i) {
        const Voucher &v = m_vouchers[i];
        const QString &person = m_holders[v.holder].person;
        for (int l = v.firstLine; l < v.firstLine + v.lines; ++l) {
            const Line &line = m_lines[l];
            const Asset &a = m_assets[line.asset];
            // Whole calendar months, with days ignored: in use in March and a voucher the next
            // January gives 10. percent = 100 - rate × months, so 1.67 × 10 gives 83.3, and the
            // remaining value is price × percent / 100, rounded to a whole number.
            const int months = (v.date.year() - a.inUse.year()) * 12 + v.date.month() - a.inUse.month();
            const double percent = rounded(100 - a.rate * months, 2);
            // A purpose is picked only for allocation lines; recall lines leave it empty.
            lines.add({voucherIds[i], a.code, line.quantity, percent, rounded(a.price * percent / 100, 0),
                       conditionCode(line.condition), v.allocation ? m_rnd.pick(kPurposes) : QString(), QString(),
                       person});
        }
    }
    if (Status s = lines.finish(); !s)
        return s;
    // The voucher count is the planned count; the line count is the rows actually written.
    m_counts.vouchers = int(m_vouchers.size());
    m_counts.voucherLines = lines.rowsWritten();

    BulkInsert disposals(m_db, QStringLiteral("udeThanhLy"),
                         {QStringLiteral("SoCT"), QStringLiteral("NgayCT"), QStringLiteral("NguoiTL"),
                          QStringLiteral("GhiChu"), QStringLiteral("Tongtien")});
    std::vector<double> totals;
    for (const Disposal &d : m_disposals) {
        double total = 0;
        for (int l = d.firstLine; l < d.firstLine + d.lines; ++l)
            total += m_disposalLines[l].quantity * rounded(m_assets[m_disposalLines[l].asset].price / 10, 0);
        disposals.add({d.number, d.date, d.person, QStringLiteral("Thanh lý tài sản hỏng"), total});
    }
    if (Status s = disposals.finish(); !s)
        return s;
    auto disposalIds = idsByNumber(QStringLiteral("udeThanhLy"));
    if (!disposalIds)
        return disposalIds.error();
    BulkInsert disposalLines(m_db, QStringLiteral("udeThanhLyCT"),
                             {QStringLiteral("IDTL"), QStringLiteral("MaVT"), QStringLiteral("TinhTrang"),
                              QStringLiteral("LyDo"), QStringLiteral("GhiChu"), QStringLiteral("SoLuong"),
                              QStringLiteral("DonGia")});
    for (const Disposal &d : m_disposals) {
        for (int l = d.firstLine; l < d.firstLine + d.lines; ++l) {
            const Line &line = m_disposalLines[l];
            // The unit price column holds at most 10 characters of text.
            const QString price = QString::number(qint64(rounded(m_assets[line.asset].price / 10, 0)));
            disposalLines.add({disposalIds.value().value(d.number), m_assets[line.asset].code,
                               conditionCode(line.condition),
                               m_rnd.chance(50) ? QStringLiteral("Hỏng không sửa chữa được")
                                                : QStringLiteral("Hết thời gian sử dụng"),
                               QString(), line.quantity, price.left(10)});
        }
    }
    if (Status s = disposalLines.finish(); !s)
        return s;
    m_counts.disposals = disposals.rowsWritten();
    m_counts.disposalLines = disposalLines.rowsWritten();
    // Repairs are written from here because they need the voucher ids found above.
    return addRepairs(voucherIds);
}

// 70 percent of repairs take a recorded allocation line: its asset, its voucher id, and a date 1
// to 300 days after the voucher, no later than the last voucher date. The rest take a random
// asset, IDCP 0 and a random date in the period. The condition before is TT02 or TT03, and after
// it is TT01 when fixed (80 percent) and TT02 otherwise; the cost is 100,000 to 5,000,000.
Status Generator::addRepairs(const std::vector<int> &voucherIds)
{
    say(QStringLiteral("Sửa chữa"));
    BulkInsert rows(m_db, QStringLiteral("udeSua"),
                    {QStringLiteral("MaVT"), QStringLiteral("IDCP"), QStringLiteral("NgayCT"), QStringLiteral("LyDo"),
                     QStringLiteral("NguoiSua"), QStringLiteral("TinhTrangTruoc"), QStringLiteral("TinhTrang"),
                     QStringLiteral("Tien"), QStringLiteral("GhiChu")});
    const int span = int(kFirstVoucher.daysTo(kLastVoucher));
    for (int i = 0; i < m_shape.repairs && !m_assets.empty(); ++i) {
        int asset = 0, voucher = 0;
        QDate date;
        if (!m_allocationLines.empty() && m_rnd.chance(70)) {
            const auto &[v, a] = m_allocationLines[m_rnd.below(int(m_allocationLines.size()))];
            asset = a;
            voucher = voucherIds[v];
            date = std::min(kLastVoucher, m_vouchers[v].date.addDays(m_rnd.between(1, 300)));
        } else {
            asset = m_rnd.below(int(m_assets.size()));
            date = kFirstVoucher.addDays(m_rnd.below(span));
        }
        const bool fixed = m_rnd.chance(80);
        rows.add({m_assets[asset].code, voucher, date, m_rnd.pick(kRepairReasons), m_rnd.pick(kRepairers),
                  conditionCode(m_rnd.between(2, 3)), conditionCode(fixed ? 1 : 2), 1000.0 * m_rnd.between(100, 5000),
                  QString()});
    }
    if (Status s = rows.finish(); !s)
        return s;
    m_counts.repairs = rows.rowsWritten();
    return {};
}

Status Generator::addLabels()
{
    BulkInsert rows(m_db, QStringLiteral("InMaVach"),
                    {QStringLiteral("MaVT"), QStringLiteral("SoLuong"), QStringLiteral("DonVi"),
                     QStringLiteral("CaNhan"), QStringLiteral("GhiChu")});
    // Labels are spread over all assets: each label draws one asset from its own block of `step`
    // assets. With 1000 assets and 200 labels the step is 5, and label i falls in 5i to 5i + 4;
    // the min() keeps the last block inside the list.
    const int count = std::min(m_shape.labels, int(m_assets.size()));
    const int step = std::max(1, int(m_assets.size()) / std::max(1, count));
    for (int i = 0; i < count; ++i) {
        const int asset = std::min(int(m_assets.size()) - 1, i * step + m_rnd.below(step));
        rows.add({m_assets[asset].code, m_rnd.between(1, 3), QString(), QString(), QString()});
    }
    if (Status s = rows.finish(); !s)
        return s;
    m_counts.labels = rows.rowsWritten();
    return {};
}

Status Generator::addLog()
{
    BulkInsert rows(m_db, QStringLiteral("udeGiamSat"),
                    {QStringLiteral("Ngay"), QStringLiteral("NoiDung"), QStringLiteral("NguoiDung")});
    // Log times run evenly from 07:00 on the first voucher day to 17:00 on the last, in local
    // time, each moved by 0 to 599 seconds, and are stored as text in dd/MM/yyyy HH:mm:ss.
    const qint64 first = QDateTime(kFirstVoucher, QTime(7, 0)).toSecsSinceEpoch();
    const qint64 span = QDateTime(kLastVoucher, QTime(17, 0)).toSecsSinceEpoch() - first;
    for (int i = 0; i < m_shape.logRows; ++i) {
        const QDateTime at =
            QDateTime::fromSecsSinceEpoch(first + span * i / std::max(1, m_shape.logRows) + m_rnd.below(600));
        rows.add({at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), m_rnd.pick(kLogTexts), QStringLiteral("ADMIN")});
    }
    if (Status s = rows.finish(); !s)
        return s;
    m_counts.logRows = rows.rowsWritten();
    return {};
}

Result<SampleCounts> Generator::run()
{
    // Every step runs inside one call of m_db.transaction, and the lambda returns the Status of
    // the first step that fails. The order matters: trees before people and assets, assets and
    // people before planMovements, and planning before writeMovements.
    Status s = m_db.transaction([&]() -> Status {
        for (auto step : {&Generator::addTrees, &Generator::addCriteria, &Generator::addTrainingCatalogue,
                          &Generator::addSchool, &Generator::addPeople, &Generator::addAssets}) {
            if (Status st = (this->*step)(); !st)
                return st;
        }
        planMovements();
        for (auto step : {&Generator::writeMovements, &Generator::addLabels, &Generator::addLog}) {
            if (Status st = (this->*step)(); !st)
                return st;
        }
        return {};
    });
    if (!s)
        return s.error();
    return m_counts;
}

} // namespace

// Sets MaLoaiTSCD on the nine sample category rows, stopping at the first error; a category code
// that has no row is updated nowhere and raises no error.
Status mapSampleCategoriesToWearClasses(Database &db)
{
    for (const auto &[category, wearClass] :
         {std::pair{"LO01", "0503"}, std::pair{"LO02", "0503"}, std::pair{"LO03", "0501"}, std::pair{"LO04", "0505"},
          std::pair{"LO05", "0505"}, std::pair{"LO06", "0502"}, std::pair{"LO07", "0505"}, std::pair{"LO08", "0505"},
          std::pair{"LO09", "07"}}) {
        auto set = db.exec(QStringLiteral("UPDATE udeTieuThuc SET MaLoaiTSCD = ? WHERE ma = ?"),
                           {QString::fromLatin1(wearClass), QString::fromLatin1(category)});
        if (!set)
            return set.error();
    }
    return {};
}

// Only udeVatTu is checked: any asset row makes it refuse, with error number -1, and the generator
// never starts. Other tables are not checked.
Result<SampleCounts> fillSampleData(Database &db, const SampleOptions &options)
{
    auto existing = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeVatTu"));
    if (!existing)
        return existing.error();
    if (existing.value().toInt() > 0)
        return Error{QStringLiteral("Cơ sở dữ liệu đã có tài sản: dữ liệu mẫu chỉ nạp vào cơ sở dữ liệu mới."),
                     QStringLiteral("-1")};
    Generator generator(db, options);
    return generator.run();
}

} // namespace qlts
