/*
 * Shared behaviour of the staff and student lists: a grid built from fixed columns plus dictionary
 * fields, filled from the records read, and written back through savePeople with each record's row
 * version. fillRows notes each id's version and list position and keeps each code in the cell's
 * tag, while cellValueText gives the text shown. fieldsOf turns each cell back into a stored value
 * by column kind, and saveRows writes only new, changed or moved rows. The drop-down editors are
 * children of the grid, hidden until onDropDown places one over a cell.
 */
#include "PeopleList.h"

#include "data/Lookups.h"
#include "data/RowVersion.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/PasswordHash.h"
#include "platform/Session.h"
#include "shell/CommandCenter.h"
#include "shell/SheetImport.h"
#include "shell/WindowRegistry.h"

#include <QStringList>

namespace qlts {

namespace {

bool isNumberKind(const QString &tag)
{
    // Any tag that reads as a whole number counts ("11", "3", "4", "135", "202"); "MDP", "COD" and
    // criteria groups do not.
    bool numeric = false;
    tag.trimmed().toInt(&numeric);
    return numeric;
}

bool isPasswordColumn(const QString &key)
{
    // Case-insensitive, so a key spelled "MatKhau" is a password column too.
    return key.compare(QLatin1String("MATKHAU"), Qt::CaseInsensitive) == 0;
}

QString numberText(const QVariant &value)
{
    // Fifteen significant digits with no trailing zeros: 2.50 gives "2.5" and 1234567 gives
    // "1234567". A null value gives empty text.
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
}

// Opens a window another part of the program registers, owned by the main window; tells the user
// when that part is not in this build.
void openOwnedWindow(const QString &name, const QString &what, const QVariantMap &properties)
{
    CommandCenter *center = CommandCenter::instance();
    if (!center || !WindowRegistry::instance().has(name)) {
        showError(CommandCenter::notAvailableMessage(what));
        return;
    }
    center->openWindow(name, {}, properties, name == QLatin1String("tmClipImport"), CommandCenter::Placement::Owned);
}

} // namespace

PeopleList::PeopleList(PeopleKind kind, QString menuKey, QString bandWord, QString bandCaption, QWidget *parent)
    : ListWindow(std::move(menuKey), std::move(bandWord), std::move(bandCaption), parent), m_kind(kind)
{
    m_list = new zxTxCombo(grid());
    m_list->setObjectName(QStringLiteral("listEditor"));
    m_list->hide();
    m_localities = new zxTxCombo(grid());
    m_localities->setObjectName(QStringLiteral("localityEditor"));
    m_localities->hide();
    m_date = new zxLich(grid());
    m_date->setObjectName(QStringLiteral("dateEditor"));
    m_date->hide();
    // The locality editor is wired separately below because it writes the item's name, not its
    // full text.
    connectOutsideEditors(*grid(), m_list, m_date);
    // A locality cell shows the chosen item's name without its code: the text after the first "-".
    connect(m_localities, &zxTxCombo::itemChosen, this, [this] {
        const int i = m_localities->listIndex();
        if (i >= 0) {
            const QString key = m_localities->itemKey(i);
            const QString text = m_localities->itemText(i);
            // An item "01 - Hà Nội" writes "Hà Nội", with its key alongside. Text without "-"
            // gives indexOf -1, so mid(0) keeps all of it.
            writeEditorAnswer(*grid(), text.mid(text.indexOf(QLatin1Char('-')) + 1).trimmed(), &key);
        }
        // The editor is hidden and the edit ended even when no item is chosen (index below 0).
        m_localities->hide();
        grid()->endEdit();
    });
    connect(m_localities, &zxTxCombo::keyDown, this, [this](int code) {
        // Key code 27 closes the list without writing anything to the cell.
        if (code == 27) {
            m_localities->hide();
            grid()->endEdit();
        }
    });
    // Scrolling would leave the editor floating over some other cell, so it is hidden.
    connect(grid(), &zxSheet::scrolled, m_localities, &QWidget::hide);

    zxSheet *g = grid();
    connect(g, &zxSheet::dropDown, this, &PeopleList::onDropDown);
    // A code typed twice is taken back at once: the database keeps each code once.
    connect(g, &zxSheet::duplicateValue, this, [g](int row, int col, int) { g->setCellText(row, col, QString()); });
}

// ---- grid ---------------------------------------------------------------------------------------

void PeopleList::buildGrid(const std::function<void(zxSheet &)> &fixed, const QStringList &except)
{
    Database &db = *Session::current().db;
    auto checked = checkedDictionaryFields(db, m_kind);
    // When the dictionary cannot be read, the grid is still built, with the fixed columns only.
    if (!checked)
        showReadError(checked.error());
    for (const QString &name : checked ? checked->skipped : QStringList())
        showError(QStringLiteral("Trường <<") + name + QStringLiteral(">> của từ điển dữ liệu không có trong bảng ")
                  + peopleTable(m_kind) + QStringLiteral(", không hiện cột này."));
    const QList<DictionaryField> fields = checked ? checked->fields : QList<DictionaryField>();
    ListGridSetup setup;
    setup.listWord = peopleListWord(m_kind);
    setup.layoutWord = peopleListWord(m_kind);
    setup.windowName = windowName();
    setup.rights = rights();
    const bool staff = m_kind == PeopleKind::Staff;
    // The lambda captures locals by reference, so it must not be kept past this call.
    setup.columns = [&](zxSheet &g) {
        fixed(g);
        addDictionaryColumns(g, fields, staff, g.font(), except);
    };
    setupListGrid(*grid(), setup);
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QString PeopleList::cellValueText(const QVariant &value, const QString &tag, const QString &key)
{
    // The password check comes first, so a password column is masked whatever its tag.
    if (isPasswordColumn(key))
        return value.toString().isEmpty() ? QString() : maskedPassword();
    if (tag == QLatin1String("11"))
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // A stored 0 shows as an empty cell and 3.5 as "3.5".
    if (tag == QLatin1String("4"))
        return value.toDouble() == 0 ? QString() : numberText(value);
    if (tag == QLatin1String("135")) {
        const QDate d = storedDate(value);
        // A value that is not a stored date is shown as it stands.
        return d.isValid() ? formatDate(d) : value.toString();
    }
    if (isNumberKind(tag))
        return tag == QLatin1String("3") ? numberText(value) : value.toString();
    const QString code = value.toString();
    if (code.isEmpty() || tag.compare(QLatin1String("COD"), Qt::CaseInsensitive) == 0)
        return {};
    if (tag.compare(QLatin1String("MNG"), Qt::CaseInsensitive) == 0)
        return m_majors.value(code.toUpper());
    // Localities and criteria names, read once per code.
    const QString nameKey = tag.toUpper() + QLatin1Char(':') + code.toUpper();
    // The cache key is the tag and the code in upper case, so tag "mdp" with code "01" gives
    // "MDP:01". Only the first miss reads the database. Criteria names are looked up by the code
    // alone.
    auto it = m_names.constFind(nameKey);
    if (it == m_names.constEnd()) {
        const bool locality = tag.compare(QLatin1String("MDP"), Qt::CaseInsensitive) == 0;
        it = m_names.insert(nameKey, locality ? localityText(code) : criteriaName(code));
    }
    return *it;
}

void PeopleList::fillRows(const PeopleRows &people, int ordinal)
{
    zxSheet *g = grid();
    // The caches are cleared on each fill so that codes renamed since the last load show their new
    // names.
    m_versions.clear();
    m_positions.clear();
    m_names.clear();
    m_majors.clear();
    if (m_kind == PeopleKind::Students) {
        auto majors = majorNames(*Session::current().db);
        if (majors)
            m_majors = majors.value();
    }
    const int idColumn = people.columnIndex(QStringLiteral("ID"));
    const int codeColumn = people.columnIndex(QStringLiteral("MaHS"));
    const int versionColumn = people.columnIndex(rowVersionColumn());
    const int orderColumn = people.columnIndex(QStringLiteral("stt"));
    // A column the records lack reads as null, so its id and version become 0.
    auto at = [](const QVector<QVariant> &row, int column) { return column >= 0 ? row[column] : QVariant(); };
    Progress progress(int(people.rows.size()), QStringLiteral("Danh sách"));
    g->setRedraw(false);
    g->clear();
    // Grid column -> record column, for the grid's columns the records hold.
    QList<QPair<int, int>> shown;
    // Grid columns count from 1, up to and including columns(). A grid column the records do not
    // hold stays empty.
    for (int c = FirstDataColumn; c <= g->columns(); ++c) {
        const int column = people.columnIndex(g->columnKey(c));
        if (column >= 0)
            shown.append({c, column});
    }
    for (const QVector<QVariant> &person : people.rows) {
        progress.step();
        const qint64 id = at(person, idColumn).toLongLong();
        // The row's key is the code (MaHS) and its RowData is the record id, which saveRows later
        // reads back.
        const int r = g->addRow(-1, at(person, codeColumn).toString(), id);
        if (ordinal)
            g->setCellText(r, ordinal, QString::number(r));
        for (const auto &[c, column] : shown) {
            const QString tag = g->columnTag(c);
            const QVariant &value = person[column];
            g->setCellText(r, c, cellValueText(value, tag, g->columnKey(c)));
            if (!isNumberKind(tag))
                g->setCellTag(r, c, value.toString());
        }
        m_versions.insert(id, at(person, versionColumn).toLongLong());
        // The position read here lets saveRows notice rows that moved: a row now at another place
        // than its stt is written again.
        m_positions.insert(id, at(person, orderColumn).toInt());
    }
    g->setRedraw(true);
}

// ---- save ---------------------------------------------------------------------------------------

QVariantMap PeopleList::fieldsOf(int r, bool isNew) const
{
    const zxSheet *g = grid();
    QVariantMap fields;
    for (int c = FirstDataColumn; c <= g->columns(); ++c) {
        const QString key = g->columnKey(c);
        const QString tag = g->columnTag(c);
        const QString text = g->cellText(r, c);
        if (tag == QLatin1String("11")) {
            // Any cell text other than "1" is stored as 0.
            fields.insert(key, text == QLatin1String("1") ? 1 : 0);
        } else if (tag == QLatin1String("4") || tag == QLatin1String("3")) {
            fields.insert(key, g->cellValue(r, c));
        } else if (tag == QLatin1String("135")) {
            // A date the cell cannot parse is never stored. For an existing student it is written
            // as a null date, which clears the stored one; for a new student it is left out.
            const QDate d = parseDate(text);
            if (d.isValid())
                fields.insert(key, d);
            else if (m_kind == PeopleKind::Students && !isNew)
                fields.insert(key, QVariant(QMetaType::fromType<QDate>()));
            // The staff list keeps what is stored when the cell holds no date.
        } else if (isPasswordColumn(key)) {
            // A stored password is shown masked and stays as it is unless something else is typed.
            if (text != maskedPassword())
                fields.insert(key, hashPassword(text));
        } else if (isNumberKind(tag)) {
            // Number kinds other than the numeric ones ("202" and the like) are stored as the
            // typed text.
            fields.insert(key, text);
        } else {
            QString code = g->cellTag(r, c);
            // A new row whose "COD" cell has no code is stored with code "1".
            if (isNew && code.isEmpty() && tag.compare(QLatin1String("COD"), Qt::CaseInsensitive) == 0)
                code = QStringLiteral("1");
            fields.insert(key, code);
        }
    }
    const int nameCol = g->columnIndex(QStringLiteral("HOTEN"));
    // columnIndex gives 0 for a missing column, so TenViet is written only when there is a HOTEN
    // column.
    if (nameCol)
        fields.insert(QStringLiteral("TenViet"), nameSortKey(g->cellText(r, nameCol)));
    // The row's grid position becomes stt, which is why moving a row makes it one to save.
    fields.insert(QStringLiteral("stt"), r);
    return fields;
}

bool PeopleList::saveRows(const QString &unit)
{
    zxSheet *g = grid();
    // Ends an open edit first so that the text being typed counts in this save.
    g->endEdit();
    const int codeCol = g->columnIndex(QStringLiteral("MaHS"));
    const QVariantMap defaults = insertDefaults();
    QList<int> rows;
    QList<PersonRecord> records;
    {
        Progress progress(g->rows(), QStringLiteral("Lưu danh sách"));
        for (int r = 1; r <= g->rows(); ++r) {
            progress.step();
            const qint64 id = g->rowData(r);
            const bool isNew = id <= 0;
            // Existing rows that are unchanged and still at their read position are not sent.
            if (!isNew && !g->rowChanged(r) && m_positions.value(id) == r)
                continue;
            PersonRecord record;
            record.id = id;
            record.code = g->cellText(r, codeCol).trimmed();
            if (record.code.isEmpty()) {
                showError(QStringLiteral("Dòng ") + QString::number(r)
                          + QStringLiteral(" chưa có mã, không lưu được."));
                // One row without a code stops the whole save before anything is written.
                return false;
            }
            // A new row has no entry, so its version is 0.
            record.version = m_versions.value(id);
            record.fields = fieldsOf(r, isNew);
            if (!unit.isEmpty())
                record.fields.insert(QStringLiteral("MaDV"), unit);
            if (isNew) {
                // Field names are matched case-insensitively. A default fills only a field that is
                // missing or empty, under the field's own spelling: an empty "madv" receives the
                // "MaDV" default as "madv".
                for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
                    const auto field =
                        std::find_if(record.fields.keyBegin(), record.fields.keyEnd(),
                                     [&](const QString &k) { return k.compare(it.key(), Qt::CaseInsensitive) == 0; });
                    if (field == record.fields.keyEnd() || record.fields.value(*field).toString().isEmpty())
                        record.fields.insert(field == record.fields.keyEnd() ? it.key() : *field, it.value());
                }
            }
            rows << r;
            records << record;
        }
    }
    if (records.isEmpty())
        return true;
    auto saved = savePeople(*Session::current().db, m_kind, records);
    if (!saved) {
        showError(saved.error().line(saveErrorOperation()));
        return false;
    }
    if (saved->duplicate >= 0) {
        // `duplicate` indexes the records sent, so `rows` maps it back to its grid row.
        const int r = rows[saved->duplicate];
        g->selectCell(r, codeCol);
        showError(duplicateMessage(r));
        return false;
    }
    g->setRedraw(false);
    QList<int> changedElsewhere;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows changed elsewhere keep their changed flag, version and position, so a later save
        // sends them again with the old version.
        if (saved->changedElsewhere.contains(i)) {
            changedElsewhere << rows[i];
            continue;
        }
        // New rows get their new ids here, so the next save updates them instead of adding them
        // again.
        const qint64 id = saved->ids.value(i);
        g->setRowData(rows[i], id);
        g->setRowChanged(rows[i], false);
        m_versions.insert(id, saved->versions.value(i));
        m_positions.insert(id, rows[i]);
    }
    g->setRedraw(true);
    if (!changedElsewhere.isEmpty()) {
        offerToReload(changedElsewhere);
        return false;
    }
    return true;
}

void PeopleList::offerToReload(const QList<int> &rows)
{
    const zxSheet *g = grid();
    const int nameCol = g->columnIndex(QStringLiteral("HOTEN"));
    QStringList names;
    for (int r : rows)
        names << g->rowKey(r) + QStringLiteral(" - ") + (nameCol ? g->cellText(r, nameCol) : QString());
    const QString text = QStringLiteral("Hồ sơ sau đã được người khác thay đổi sau khi bạn đọc danh sách nên "
                                        "chưa được lưu:\n")
        + names.join(QLatin1Char('\n'))
        + QStringLiteral("\nĐọc lại từ cơ sở dữ liệu (bỏ những gì bạn đã sửa trên dòng này)?");
    if (askQuestion(text))
        load(); // every other row is saved: reading the list again loses nothing
}

// ---- commands -----------------------------------------------------------------------------------

void PeopleList::reload()
{
    if (settleChanges())
        load();
}

void PeopleList::runCommand(const QString &command, bool)
{
    // Unknown commands are ignored, and the result of the save is not used.
    if (command == QLatin1String("refresh"))
        reload();
    else if (command == QLatin1String("new"))
        addRow();
    else if (command == QLatin1String("del"))
        deleteRow();
    else if (command == QLatin1String("save"))
        saveRows(saveUnit());
    else if (command == QLatin1String("sort"))
        sortByName();
    else if (command == QLatin1String("excel"))
        importClipboard(importRefusal());
    else if (command == QLatin1String("xlsin"))
        importSheet(importRefusal());
    else if (command == QLatin1String("capphat") || command == QLatin1String("thu"))
        openVoucher(command == QLatin1String("capphat"), voucherTree(), voucherHolder());
}

bool PeopleList::hasCurrentRow() const
{
    const int r = grid()->row();
    // grid()->row() can be 0 or beyond the last row when nothing is current.
    return r >= 1 && r <= grid()->rows();
}

void PeopleList::addRow()
{
    zxSheet *g = grid();
    // A grid the user may not edit gets no new row.
    if (!g->editable())
        return;
    const int r = g->addRow();
    // Only an ordinal column in first place gets the new row's number.
    if (g->columnIndex(QStringLiteral("~tt")) == 1)
        g->setCellText(r, 1, QString::number(r));
    g->setRowChanged(r, true);
    g->selectCell(r, FirstDataColumn);
    // Editing starts in the first data column so the user can type at once.
    g->setCellEditing(r, FirstDataColumn);
}

void PeopleList::deleteRow()
{
    if (!hasCurrentRow())
        return;
    zxSheet *g = grid();
    const int r = g->row();
    if (!askQuestion(QStringLiteral("Chắc chắn xóa hồ sơ này?")))
        return;
    const qint64 id = g->rowData(r);
    // Rows with no id were never stored and are only removed from the grid. For a stored row, a
    // failed delete leaves it in the grid.
    if (id > 0) {
        const Status done = deletePerson(*Session::current().db, m_kind, id);
        if (!done) {
            showError(done.error().line(QStringLiteral("dbquery")));
            return;
        }
        m_versions.remove(id);
        m_positions.remove(id);
    }
    // The rows below move up, so their positions no longer match m_positions and the next save
    // writes them again.
    g->removeRow(r);
}

void PeopleList::sortByName()
{
    sortByFullName(*grid());
}

void PeopleList::importClipboard(const QString &refusal)
{
    if (!grid()->editable()) {
        showError(refusal);
        return;
    }
    openOwnedWindow(QStringLiteral("tmClipImport"), QStringLiteral("Cập nhật dữ liệu từ Windows Clipboard"),
                    {{QStringLiteral("DestinSheet"), QVariant::fromValue<QObject *>(grid())}});
}

void PeopleList::importSheet(const QString &refusal)
{
    if (!grid()->editable()) {
        showError(refusal);
        return;
    }
    importSheetFile(grid());
}

void PeopleList::openVoucher(bool allocation, TreeMode tree, const QString &holder)
{
    if (!hasCurrentRow())
        return;
    // The voucher is made out to the holder and the current row's code. DocPhieu 0 is passed with
    // it; the meaning of 0 is left to frmCapPhat.
    openOwnedWindow(QStringLiteral("frmCapPhat"), QStringLiteral("Cấp phát Vật tư - thiết bị"),
                    {{QStringLiteral("LoaiCapPhat"), allocation},
                     {QStringLiteral("DocPhieu"), 0},
                     {QStringLiteral("VsTreeMode"), treeModeName(tree)},
                     {QStringLiteral("CapChoCN"), QStringList{holder, grid()->rowKey(grid()->row())}}});
}

void PeopleList::onDropDown(int row, int col)
{
    zxSheet &g = *grid();
    const QString tag = g.columnTag(col);
    if (tag == QLatin1String("135")) {
        showCalendar(g, row, col, *m_date);
        return;
    }
    if (isNumberKind(tag))
        return;
    if (tag.compare(QLatin1String("MDP"), Qt::CaseInsensitive) == 0) {
        // The locality list is filled only while empty; refillLocalities empties it so that the
        // next drop-down reads it again.
        if (m_localities->listCount() == 0) {
            for (const ListItem &item : localityItems()) {
                m_localities->addItem(item.text, -1, false, -1, item.key, {}, item.indent);
                m_localities->setItemEmphasis(item.emphasis);
            }
        }
        showListEditor(g, row, col, *m_localities, 1);
        return;
    }
    // A major column offers the items the list last held; a "COD" column the condition list, the
    // conditions of the criteria catalogue as in the repair dialog.
    if (tag.compare(QLatin1String("MNG"), Qt::CaseInsensitive) != 0) {
        const bool condition = tag.compare(QLatin1String("COD"), Qt::CaseInsensitive) == 0;
        m_list->clear();
        // Any other text tag is taken as a criteria group and lists that group's items.
        for (const ListItem &item : criteriaItems(condition ? QStringLiteral("TT") : tag))
            m_list->addItem(item.text, -1, false, -1, item.key);
    }
    showListEditor(g, row, col, *m_list, 1);
}

void PeopleList::refillLocalities()
{
    m_localities->clear();
    // The cached names are dropped too, so locality codes get their new names when the list is
    // next filled.
    m_names.clear();
}

} // namespace qlts
