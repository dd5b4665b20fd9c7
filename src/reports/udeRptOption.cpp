/*
 * Builds and runs a modal dialog for editing one report's layout options: fonts, background and
 * title toggles, paper type and margins, row heights, signer blocks and header and footer notes.
 * The fields are created in build(), and each keyed widget is recorded in a map under its option
 * key (m_ticks, m_numbers, m_texts, m_samples, m_boldTicks). Because of those maps, fill() and
 * takeFields() can copy values between the widgets and the ReportOptions in m_options without
 * naming each field. setMaBaocao() loads the options for a path and refills the form. Save pulls
 * the fields back into m_options, validates paper, heights and margins, writes the file and
 * accepts; Done rejects without writing.
 */
#include "udeRptOption.h"

#include "data/ActivityLog.h"
#include "platform/Access.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qlts {

namespace {

// Used both as the window title and as the prefix of every button log entry.
const QString kCaption = QStringLiteral("Tùy chọn báo cáo");

QString markupTip()
{
    return QStringList{QStringLiteral("1. Các dòng cách nhau dấu (|)."),
                       QStringLiteral("2. Ví dụ: [12,BEIU] Thông tin dòng1 | Thông tin dòng 2."),
                       QStringLiteral("Dòng 1 sẽ thay đổi font theo thông tin trong []"),
                       QStringLiteral("12: font size"),
                       QStringLiteral("B: In đậm"),
                       QStringLiteral("E: In thường"),
                       QStringLiteral("I: In nghiên"),
                       QStringLiteral("U: Gạch chân.")}
        .join(QLatin1Char('\n'));
}

// Tooltip for the statistics box only: [A] stands for the hidden grid row count and [H] for the
// shown count.
QString statisticTip()
{
    return QStringList{QStringLiteral("Thống kê số lượng dòng trên lưới:"), QStringLiteral("[A]: Số dòng ẩn;"),
                       QStringLiteral("[H]: Số dòng hiện;"),
                       QStringLiteral("Ví dụ: Tổng số: [H]+[A] dòng, ẩn [A] dòng")}
        .join(QLatin1Char('\n'));
}

struct Paper {
    const char *key;
    QString caption;
};

// The combo box shows each caption and keeps its key as item data; fill() finds the stored paper
// by that key and save() writes the key back.
const Paper kPapers[] = {
    {"90", QStringLiteral("A4 đứng")},
    {"91", QStringLiteral("A4 ngang")},
    {"80", QStringLiteral("A3 đứng")},
    {"81", QStringLiteral("A3 ngang")},
};

// Paired by index with the three captions in fontGroup(), so the two arrays must stay the same
// length and order.
const char *const kFontKeys[] = {"Font_tenBC", "Font_Tieude", "Font_CuoiBC"};

// The text boxes that hold a number, with their captions.
const std::pair<const char *, QString> kHeights[] = {
    {"Rep_TDeHight", QStringLiteral("Độ cao tiêu đề(mm)")},
    {"Rep_RowHight", QStringLiteral("Độ cao dòng (mm)")},
    {"layRep_RowTen", QStringLiteral("Độ rộng tên (px)")},
};

// A font sample that opens the font chooser when clicked.
class FontSample : public QLabel {
public:
    FontSample(const QString &text, std::function<void()> onClick) : QLabel(text), m_onClick(std::move(onClick))
    {
        setFrameShape(QFrame::StyledPanel);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(26);
    }

protected:
    // Only a left-button release opens the chooser; other buttons are ignored.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// build() must run before fill(), because fill() walks the widget maps that build() populates.
udeRptOption::udeRptOption(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    setModal(true);
    build();
    fill();
}

void udeRptOption::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(fontGroup(), 1);
    top->addWidget(paperGroup(), 1);
    layout->addLayout(top);
    layout->addWidget(infoGroup());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *saveButton = new QPushButton(QStringLiteral("&Lưu"));
    saveButton->setObjectName(QStringLiteral("cmdLuu"));
    saveButton->setToolTip(QStringLiteral("Lưu định dạng"));
    auto *doneButton = new QPushButton(QStringLiteral("&Xong"));
    doneButton->setObjectName(QStringLiteral("cmdXong"));
    doneButton->setToolTip(QStringLiteral("Đóng cửa sổ"));
    buttons->addWidget(saveButton);
    buttons->addWidget(doneButton);
    layout->addLayout(buttons);
    // Both buttons log their caption before acting; Done only rejects, so edits not yet taken into
    // m_options are dropped.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        logButton(QStringLiteral("Lưu"));
        save();
    });
    connect(doneButton, &QPushButton::clicked, this, [this] {
        logButton(QStringLiteral("Xong"));
        finish();
    });

    // The window's designed size is 7425 x 9105 twips; it never grows below what its fields need.
    const QSize designed(495, 607);
    // Each dimension takes the larger of the design and the hint: a hint of 520x580 gives a fixed
    // 520x607.
    setFixedSize(designed.expandedTo(sizeHint()));
}

// Registers the checkbox under its option key so fill() and takeFields() reach it; a repeated key
// would replace the earlier map entry.
QCheckBox *udeRptOption::tick(const QString &key, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(key);
    m_ticks.insert(key, box);
    return box;
}

QDoubleSpinBox *udeRptOption::numberBox(const QString &key, const QString &tip)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(key);
    const std::optional<ReportOptions::Range> range = ReportOptions::range(key);
    // Bounds come from ReportOptions for this key; a key with no range gets 0 to 0. One decimal
    // and no arrow buttons keep the box a narrow typed field.
    box->setRange(range ? range->least : 0, range ? range->most : 0);
    box->setDecimals(1);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setToolTip(tip);
    box->setMaximumWidth(60);
    m_numbers.insert(key, box);
    return box;
}

QLineEdit *udeRptOption::textBox(const QString &key, const QString &tip)
{
    auto *box = new QLineEdit;
    box->setObjectName(key);
    box->setToolTip(tip);
    m_texts.insert(key, box);
    return box;
}

// Each font row pairs a clickable sample, a "..." button that opens the same chooser, and a bold
// tick; the sample label's font is the stored value, not a separate QFont member.
QWidget *udeRptOption::fontGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Font chữ - màu nền"));
    auto *grid = new QGridLayout(group);
    const QString captions[] = {QStringLiteral("Tên báo cáo"), QStringLiteral("Tiêu đề cột"),
                                QStringLiteral("Cuối báo cáo")};
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(kFontKeys[i]);
        auto *sample = new FontSample(captions[i], [this, key] { chooseFont(key); });
        sample->setObjectName(key);
        auto *button = new QToolButton;
        button->setText(QStringLiteral("..."));
        connect(button, &QToolButton::clicked, this, [this, key] { chooseFont(key); });
        auto *bold = new QCheckBox;
        bold->setObjectName(key + QStringLiteral("_bold"));
        bold->setToolTip(QStringLiteral("In đậm"));
        // Toggling bold restyles the sample directly; setSampleFont() also checks this tick, which
        // then reapplies the same bold state and leaves the font unchanged.
        connect(bold, &QCheckBox::toggled, this, [this, key](bool on) {
            QFont f = sampleFont(key);
            f.setBold(on);
            m_samples[key]->setFont(f);
        });
        m_samples.insert(key, sample);
        m_boldTicks.insert(key, bold);
        grid->addWidget(sample, i, 0);
        grid->addWidget(button, i, 1);
        grid->addWidget(bold, i, 2);
    }
    // The three background and title ticks span all three columns under the font rows.
    grid->addWidget(tick(QStringLiteral("layRep_mauTieuDe"), QStringLiteral("Không in màu nền TIÊU ĐỀ")), 3, 0, 1, 3);
    grid->addWidget(tick(QStringLiteral("layRep_InlapTieuDe"), QStringLiteral("Không lặp lại TIÊU ĐỀ mỗi trang")), 4, 0,
                    1, 3);
    grid->addWidget(tick(QStringLiteral("layRep_maunoidung"), QStringLiteral("Không in màu nền NỘI DUNG")), 5, 0, 1, 3);
    return group;
}

QWidget *udeRptOption::paperGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Qui cách giấy"));
    auto *grid = new QGridLayout(group);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("Giay_loai"));
    for (const Paper &p : kPapers)
        m_paper->addItem(p.caption, QString::fromLatin1(p.key));
    // Any index change marks the paper as chosen by the user; fill() clears the mark afterwards,
    // since its own setCurrentIndex also fires this.
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this] { m_paperTouched = true; });
    grid->addWidget(new QLabel(QStringLiteral("Loại giấy")), 0, 0);
    grid->addWidget(m_paper, 0, 1);
    grid->addWidget(tick(QStringLiteral("layRep_VuaTrang"), QStringLiteral("Vừa trang")), 0, 2, 1, 2);
    const std::pair<const char *, QString> margins[] = {
        {"Giay_Trai", QStringLiteral("Lề trái (mm):")},
        {"Giay_Phai", QStringLiteral("Lề phải (mm):")},
        {"Giay_Tren", QStringLiteral("Lề trên (mm):")},
        {"Giay_Duoi", QStringLiteral("Lề dưới (mm):")},
    };
    // Lays the four margins out in a 2x2 block: i=0 and 1 share row 1 (columns 0/1 and 2/3), and
    // i=2 and 3 share row 2.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(margins[i].second), 1 + i / 2, (i % 2) * 2);
        grid->addWidget(numberBox(QString::fromLatin1(margins[i].first)), 1 + i / 2, (i % 2) * 2 + 1);
    }
    // These heights are free text rather than spin boxes; heightProblem() checks them at save
    // time.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(kHeights[i].second), 3 + i, 0, 1, 3);
        QLineEdit *box = textBox(QString::fromLatin1(kHeights[i].first));
        box->setMaximumWidth(60);
        grid->addWidget(box, 3 + i, 3);
    }
    return group;
}

QWidget *udeRptOption::infoGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Thông tin báo cáo"));
    auto *grid = new QGridLayout(group);
    int row = 0;
    // Each signer stem yields five keys, e.g. "Rep_NguoiLap", "Rep_NguoiLapCaoT", "Rep_NguoiLap1",
    // "Rep_NguoiLapCao" and "Rep_NguoiLap2", for the tick, the lift, the title, the gap and the
    // name.
    for (const char *stem : {"Rep_NguoiLap", "Rep_TruongPhong", "Rep_TruongKhoa", "Rep_Giamdoc"}) {
        const QString s = QString::fromLatin1(stem);
        grid->addWidget(tick(s, QString()), row, 0);
        grid->addWidget(numberBox(s + QStringLiteral("CaoT"), QStringLiteral("Chuyển chức vụ người ký lên trên (mm)")),
                        row, 1);
        grid->addWidget(textBox(s + QLatin1Char('1'), QStringLiteral("Chức vụ người ký")), row, 2);
        grid->addWidget(numberBox(s + QStringLiteral("Cao"), QStringLiteral("Khoảng cách từ chức vụ đến họ tên (mm)")),
                        row, 3);
        grid->addWidget(textBox(s + QLatin1Char('2'), QStringLiteral("Họ và tên người ký theo chức vụ phía trước")),
                        row, 4);
        ++row;
    }
    // Placed in column 2 so the substitute signer's title lines up under the signer titles.
    grid->addWidget(textBox(QStringLiteral("Rep_Kythay"), QStringLiteral("Chức vụ người ký thay")), row++, 2);

    auto *ticks = new QGridLayout;
    ticks->addWidget(tick(QStringLiteral("Rep_InSoTrang"), QStringLiteral("In số trang")), 0, 0);
    ticks->addWidget(tick(QStringLiteral("Rep_InngayThang"), QStringLiteral("In ngày tháng")), 0, 1);
    ticks->addWidget(tick(QStringLiteral("Rep_InGiua"), QStringLiteral("In báo cáo cân giữa trang")), 0, 2);
    ticks->addWidget(tick(QStringLiteral("layRep_InTenKhoa"), QStringLiteral("In TÊN KHOA thay cho TÊN TRƯỜNG")), 1, 0,
                     1, 2);
    ticks->addWidget(tick(QStringLiteral("Rep_TieuDeVNI"), QStringLiteral("Chuyển tiêu đề sang font VNI")), 1, 2);
    ticks->addWidget(tick(QStringLiteral("layRep_KyHoTen"), QStringLiteral("In (Ký, ghi rõ họ tên)")), 2, 0, 1, 2);
    grid->addLayout(ticks, row++, 0, 1, 5);

    // The extra column: the name and width boxes sit in the gaps of the tick's caption.
    auto *extra = new QHBoxLayout;
    QCheckBox *extraTick = tick(QStringLiteral("Rep_GhiChu"), QStringLiteral("Thêm cột cuối, Tên:"));
    extra->addWidget(extraTick);
    QLineEdit *extraName = textBox(QStringLiteral("Rep_GhiChuText"));
    extra->addWidget(extraName);
    extra->addWidget(new QLabel(QStringLiteral("rộng")));
    extra->addWidget(numberBox(QStringLiteral("Rep_GhiChuRong")));
    extra->addWidget(new QLabel(QStringLiteral("mm")));
    extra->addStretch();
    grid->addLayout(extra, row++, 0, 1, 5);
    // This only follows later toggles; fill() sets the starting state itself, because setChecked
    // emits nothing when the state does not change.
    connect(extraTick, &QCheckBox::toggled, extraName, &QLineEdit::setEnabled);

    const std::pair<const char *, QString> notes[] = {
        {"Rep_tenBC", QStringLiteral("Tên báo cáo:")},
        {"layRep_SautenBC", QStringLiteral("Ghi chú sau tiêu để:")},
        {"Rep_TruocBC", QStringLiteral("Ghi chú trước lưới:")},
        {"layRep_ThongKe", QStringLiteral("Thống kê sau lưới:")},
        {"Rep_SauBC", QStringLiteral("Ghi chú cuối:")},
    };
    for (const auto &[key, caption] : notes) {
        const QString k = QString::fromLatin1(key);
        // The statistics note gets the [A]/[H] tooltip; every other note gets the markup tooltip.
        QLineEdit *box = textBox(k, k == QLatin1String("layRep_ThongKe") ? statisticTip() : markupTip());
        if (k == QLatin1String("Rep_tenBC")) {
            QFont f = box->font();
            f.setBold(true);
            box->setFont(f);
        }
        grid->addWidget(new QLabel(caption), row, 0, 1, 2);
        grid->addWidget(box, row++, 2, 1, 3);
    }
    return group;
}

// An unknown key yields a default QFont rather than failing.
QFont udeRptOption::sampleFont(const QString &key) const
{
    QLabel *sample = m_samples.value(key);
    return sample ? sample->font() : QFont();
}

void udeRptOption::setSampleFont(const QString &key, const QFont &font)
{
    if (QLabel *sample = m_samples.value(key)) {
        sample->setFont(font);
        // Keeps the bold tick in step with the font that was just applied.
        m_boldTicks[key]->setChecked(font.bold());
    }
}

void udeRptOption::chooseFont(const QString &key)
{
    bool ok = false;
    // The dialog opens on the sample's current font; on cancel the sample stays as it was.
    QFont chosen = QFontDialog::getFont(&ok, sampleFont(key), this);
    if (!ok)
        return;
    // The same bounds as a file's fonts, so what is chosen here reads back as chosen.
    const ReportOptions::Range sizes = *ReportOptions::range(key);
    // The point size is clamped into the key's range; with a range of 8 to 20, a 24 pt choice
    // becomes 20.
    chosen.setPointSizeF(std::clamp(chosen.pointSizeF(), sizes.least, sizes.most));
    setSampleFont(key, chosen);
}

// Replaces all of m_options with what is loaded from the path, and remembers the path for save().
void udeRptOption::setMaBaocao(const QString &path)
{
    m_path = path;
    m_options = ReportOptions::load(path);
    fill();
}

void udeRptOption::fill()
{
    for (const char *key : kFontKeys)
        setSampleFont(QString::fromLatin1(key), m_options.font(QString::fromLatin1(key)));
    for (auto it = m_ticks.cbegin(); it != m_ticks.cend(); ++it)
        it.value()->setChecked(m_options.flag(it.key()));
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        it.value()->setValue(m_options.number(it.key()));
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        it.value()->setText(m_options.text(it.key()));
    // An empty stored report name falls back to m_tenBaoCao.
    if (m_options.text(QStringLiteral("Rep_tenBC")).isEmpty())
        m_texts[QStringLiteral("Rep_tenBC")]->setText(m_tenBaoCao);
    // findData returns -1 for a stored key that is not in kPapers, which leaves the combo box
    // blank, and save() then refuses.
    m_paper->setCurrentIndex(m_paper->findData(m_options.text(QStringLiteral("Giay_loai"))));
    // Must come after setCurrentIndex, whose signal would otherwise mark the paper as touched.
    m_paperTouched = false;
    m_texts[QStringLiteral("Rep_GhiChuText")]->setEnabled(m_ticks[QStringLiteral("Rep_GhiChu")]->isChecked());
}

void udeRptOption::takeFields()
{
    // Fonts are stored as QFont variants taken from the sample labels. The paper combo box is in
    // no map, so save() handles Giay_loai separately.
    for (const char *key : kFontKeys)
        m_options.set(QString::fromLatin1(key), QVariant::fromValue(sampleFont(QString::fromLatin1(key))));
    for (auto it = m_ticks.cbegin(); it != m_ticks.cend(); ++it)
        m_options.set(it.key(), it.value()->isChecked());
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it)
        m_options.set(it.key(), it.value()->value());
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        m_options.set(it.key(), it.value()->text());
}

bool udeRptOption::save()
{
    // Fields are taken into m_options before validation, so m_options keeps the edits even when a
    // later check fails.
    takeFields();
    // A blank paper selection, from an unmatched stored key, blocks the save.
    if (m_paper->currentIndex() < 0) {
        showError(QStringLiteral("Phải chọn loại giấy in"));
        return false;
    }
    // A paper the user never looked at stays unchosen: a grid too wide for portrait then prints
    // landscape.
    if (m_paperTouched || m_options.chosen(QStringLiteral("Giay_loai")))
        m_options.set(QStringLiteral("Giay_loai"), m_paper->currentData().toString());
    // Checks run in order (paper, heights, margins, file write), and the first failure is shown
    // and stops the save.
    if (const QString problem = heightProblem(); !problem.isEmpty()) {
        showError(problem);
        return false;
    }
    if (const QString problem = m_options.marginProblem(); !problem.isEmpty()) {
        showError(problem);
        return false;
    }
    if (!m_options.save(m_path)) {
        showError(QStringLiteral("Không ghi được tệp tùy chọn báo cáo ") + m_path);
        return false;
    }
    // The dialog closes with Accepted only after the file is written.
    accept();
    return true;
}

// A typed height outside what the options file keeps would silently read back as its default.
QString udeRptOption::heightProblem() const
{
    // The check reads the text just taken into m_options, not the widgets themselves.
    for (const auto &[key, caption] : kHeights) {
        const QString k = QString::fromLatin1(key);
        bool ok = false;
        // Empty or non-numeric text such as "abc" leaves ok false and passes without a message.
        const double typed = m_options.text(k).trimmed().toDouble(&ok);
        const ReportOptions::Range range = *ReportOptions::range(k);
        // Only the first out-of-range height is reported, with its caption and the bounds.
        if (ok && !range.holds(typed))
            return QStringLiteral("%1 phải từ %2 đến %3").arg(caption).arg(range.least).arg(range.most);
    }
    return {};
}

// Closes without calling takeFields() or writing, so m_options and the file keep their earlier
// values.
void udeRptOption::finish()
{
    reject();
}

// Produces entries of the form "<window title> -> Lưu".
void udeRptOption::logButton(const QString &caption)
{
    writeLog(kCaption + QStringLiteral(" -> ") + caption);
}

} // namespace qlts
