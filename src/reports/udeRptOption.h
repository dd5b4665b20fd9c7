#pragma once

#include "ReportOptions.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qlts {

// "Tùy chọn báo cáo": edits the printing options of one grid layout. The caller sets
// TenBaoCao (the name proposed when the layout has none) and then MaBaocao (the ".brt" path),
// which loads the options into the fields. Every field's object name is its option key.
class udeRptOption : public QDialog {
    Q_OBJECT
public:
    explicit udeRptOption(QWidget *parent = nullptr);

    QString tenBaoCao() const { return m_tenBaoCao; }
    void setTenBaoCao(const QString &name) { m_tenBaoCao = name; }
    QString maBaocao() const { return m_path; }
    void setMaBaocao(const QString &path);

    // Never set by the program; kept for callers that name them.
    QString tenGrid;
    bool customReport = false;

    // The option set the dialog edits.
    const ReportOptions &options() const { return m_options; }

    // "&Lưu": copies the fields into the options and writes the file; the dialog closes when the
    // file is written. False (dialog stays open) when no paper is chosen, when the margins leave
    // no room for the table or when the file cannot be written.
    bool save();
    // "&Xong": closes without saving.
    void finish();

    // The font sample of a font option (Font_tenBC, Font_Tieude, Font_CuoiBC).
    QFont sampleFont(const QString &key) const;
    void setSampleFont(const QString &key, const QFont &font);

private:
    void build();
    QWidget *fontGroup();
    QWidget *paperGroup();
    QWidget *infoGroup();
    QCheckBox *tick(const QString &key, const QString &caption);
    QDoubleSpinBox *numberBox(const QString &key, const QString &tip = {});
    QString heightProblem() const;
    QLineEdit *textBox(const QString &key, const QString &tip = {});
    void chooseFont(const QString &key);
    void fill();
    void takeFields();
    void logButton(const QString &caption);

    ReportOptions m_options;
    QString m_tenBaoCao;
    QString m_path;
    QHash<QString, QLabel *> m_samples;
    QHash<QString, QCheckBox *> m_boldTicks;
    QHash<QString, QCheckBox *> m_ticks;
    QHash<QString, QDoubleSpinBox *> m_numbers;
    QHash<QString, QLineEdit *> m_texts;
    QComboBox *m_paper = nullptr;
    bool m_paperTouched = false; // the user chose a paper since the options were loaded
};

} // namespace qlts
