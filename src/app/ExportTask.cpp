#include "ExportTask.h"

#include "Console.h"
#include "assets/AssetStore.h"
#include "assets/frmKho.h"
#include "data/OrgStore.h"
#include "grid/zxSheet.h"
#include "holdings/frmThietBi.h"
#include "movements/frmListCapPhat.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/MessageService.h"
#include "platform/Session.h"
#include "reports/SheetExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <variant>

namespace qlts {

namespace {

// What the windows say during the task goes to the error output; a question is answered No (the
// task saves nothing), and an error message marks the task failed.
class ConsoleMessages : public MessageService {
public:
    int showMessage(const QString &text, const QString &, int style) override
    {
        say(stderr, text);
        const int kind = style & 0x70;
        if (kind == StyleError)
            m_failed = true;
        if (kind == (StyleQuestion & 0x70))
            return (style & 0x0F) == (StyleQuestionCancel & 0x0F) ? AnswerCancel : AnswerNo;
        return AnswerOk;
    }
    QString inputBox(const QString &, const QString &, const QString &, int) override { return {}; }
    void beginProgress(int, const QString &) override { }
    void advanceProgress(const QString &) override { }
    void endProgress() override { }
    void showStatus(const QString &) override { }

    bool failed() const { return m_failed; }

private:
    bool m_failed = false;
};

enum class ListKind { Register, Holdings, Allocations, Recalls };

struct ListName {
    ListKind kind;
    QString value;
};

std::optional<ListName> parseListName(const QString &name)
{
    static const QHash<QString, ListKind> kinds{{QStringLiteral("register"), ListKind::Register},
                                                {QStringLiteral("holdings"), ListKind::Holdings},
                                                {QStringLiteral("allocations"), ListKind::Allocations},
                                                {QStringLiteral("recalls"), ListKind::Recalls}};
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QString value = name.mid(colon + 1).trimmed();
    const auto kind = kinds.constFind(name.left(colon).trimmed().toLower());
    if (colon <= 0 || value.isEmpty() || kind == kinds.constEnd())
        return std::nullopt;
    return ListName{*kind, value};
}

// A failure of the task: its message and its exit code.
struct Refusal {
    QString text;
    int code;
};

// A unit of the organization: its name, its kind and its parent.
struct Unit {
    QString name;
    int kind = 0;
    int parent = 0;
};

std::variant<Unit, Refusal> unitOf(Database &db, const QString &idText)
{
    bool ok = false;
    const int id = idText.toInt(&ok);
    if (!ok)
        return Refusal{QStringLiteral("Mã đơn vị không hợp lệ: ") + idText, 2};
    auto rs = unitRecord(db, id);
    if (!rs)
        return Refusal{rs.error().line(QStringLiteral("export")), 1};
    if (rs->count() == 0)
        return Refusal{QStringLiteral("Không có đơn vị số %1.").arg(idText), 2};
    return Unit{rs->value(QStringLiteral("tendv")).toString(), rs->value(QStringLiteral("loai")).toInt(),
                rs->value(QStringLiteral("macha")).toInt()};
}

// The top-level store unit above a store branch, as the store tree hands it to the register.
QString storeRoot(Database &db, const QString &branch)
{
    QString id = branch;
    for (int depth = 0; depth < 100; ++depth) { // a damaged tree with a loop ends too
        const auto unit = unitOf(db, id);
        if (!std::holds_alternative<Unit>(unit) || std::get<Unit>(unit).parent <= 0)
            break;
        id = QString::number(std::get<Unit>(unit).parent);
    }
    return id;
}

// The register of a store branch or of a category, as the store tree opens it.
std::variant<std::unique_ptr<ListWindow>, Refusal> openRegister(Session &s, const QString &view)
{
    s.treeMode = TreeMode::Store;
    s.nodeId = view;
    if (!isCategoryCode(view)) {
        const auto unit = unitOf(*s.db, view);
        if (const auto *refusal = std::get_if<Refusal>(&unit))
            return *refusal;
        if (std::get<Unit>(unit).kind != unitKindOf(TreeMode::Store))
            return Refusal{QStringLiteral("Đơn vị số %1 không phải là kho tài sản.").arg(view), 2};
        s.nodeName = std::get<Unit>(unit).name;
        s.storeRootId = storeRoot(*s.db, view);
    }
    auto w = std::make_unique<frmKho>();
    w->setVmaDV(view);
    w->load();
    return std::unique_ptr<ListWindow>(std::move(w));
}

// What a unit of the staff, training or room tree holds, as its tree opens it.
std::variant<std::unique_ptr<ListWindow>, Refusal> openHoldings(Session &s, const QString &id)
{
    const auto unit = unitOf(*s.db, id);
    if (const auto *refusal = std::get_if<Refusal>(&unit))
        return *refusal;
    const TreeMode tree = treeModeOfUnitKind(std::get<Unit>(unit).kind);
    if (tree == TreeMode::None || tree == TreeMode::Store)
        return Refusal{QStringLiteral("Đơn vị số %1 không giữ tài sản (là kho hoặc không thuộc cây nào).").arg(id), 2};
    s.treeMode = tree;
    s.nodeId = id;
    s.nodeName = std::get<Unit>(unit).name;
    auto w = std::make_unique<frmThietBi>();
    w->setVmaLop(id);
    w->load();
    return std::unique_ptr<ListWindow>(std::move(w));
}

// The allocation or recall vouchers of one year, as the year box chooses them.
std::variant<std::unique_ptr<ListWindow>, Refusal> openVouchers(Session &s, const QString &yearText, bool allocation)
{
    bool ok = false;
    const int year = yearText.toInt(&ok);
    if (!ok || year < 1753 || year > 9999)
        return Refusal{QStringLiteral("Năm không hợp lệ: ") + yearText, 2};
    s.yearBox = year;
    auto w = std::make_unique<frmListCapPhat>(allocation);
    w->load();
    return std::unique_ptr<ListWindow>(std::move(w));
}

std::variant<std::unique_ptr<ListWindow>, Refusal> openList(Session &s, const ListName &list)
{
    switch (list.kind) {
    case ListKind::Register:
        return openRegister(s, list.value);
    case ListKind::Holdings:
        return openHoldings(s, list.value);
    case ListKind::Allocations:
    case ListKind::Recalls:
        break;
    }
    return openVouchers(s, list.value, list.kind == ListKind::Allocations);
}

} // namespace

int runExport(const ConnectionSettings &connection, const QString &name, const QString &out)
{
    const auto list = parseListName(name);
    if (!list) {
        say(stderr,
            QStringLiteral("Tên danh sách không hợp lệ: %1 (register:KHO hoặc register:LOxx, holdings:ĐƠN_VỊ, "
                           "allocations:NĂM, recalls:NĂM).")
                .arg(name));
        return 2;
    }
    const auto format = sheetFormatOf(out);
    if (!format) {
        say(stderr, QStringLiteral("Tệp cần ghi phải có đuôi .xlsx hoặc .csv: ") + out);
        return 2;
    }
    // A session of the task's own: an administrator on a fresh program folder, so that the list
    // has the window's own columns whatever a user arranged.
    QTemporaryDir folder;
    Session session;
    auto messages = std::make_unique<ConsoleMessages>();
    const ConsoleMessages &console = *messages;
    session.helper = std::make_unique<HelperService>(std::move(messages));
    session.programFolder = folder.path();
    session.settingsFilePath = QDir(folder.path()).filePath(QStringLiteral("kybZEMO.ini"));
    session.helper->openSettings(session.settingsFilePath);
    session.user = QStringLiteral("ADMIN");
    session.isAdmin = true;
    session.connection = connection;
    auto db = Database::open(connection);
    if (!db) {
        say(stderr, db.error().text);
        return 1;
    }
    session.db = std::move(db.value());

    auto opened = openList(session, *list);
    if (const auto *refusal = std::get_if<Refusal>(&opened)) {
        say(stderr, refusal->text);
        return refusal->code;
    }
    const auto &window = std::get<std::unique_ptr<ListWindow>>(opened);
    if (console.failed())
        return 1;
    const Status written = exportSheet(GridSnapshot::fromSheet(*window->grid()), out, *format);
    if (!written) {
        say(stderr, written.error().text);
        return 1;
    }
    say(stdout, QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()));
    return 0;
}

} // namespace qlts
