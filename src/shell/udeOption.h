#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qlts {

// "Tùy chọn hệ thống": the depreciation basis, the place-and-date line of reports, the school logo,
// the backup folder and automatic backup, and the two optional student databases. Some settings
// live in the configuration store, the others in the settings file. Non-modal; opened by
// "sys_option", whose rights it applies (save needs bit 2, choosing and clearing the logo bit 4).
class udeOption : public QDialog {
    Q_OBJECT
public:
    explicit udeOption(QWidget *parent = nullptr);

    static constexpr const char *MenuKey = "sys_option";
    static QString defaultPlaceDateLine();
    // The part of `shared` up to and including its first comma (nothing when it has none), then
    // " ngày dd tháng MM năm yyyy" for `date`, or " ngày ... tháng ... năm 20..." without one.
    static QString placeDateLine(const QString &shared, const QDate &date);

    // The day "Lấy ngày hệ thống" writes (today unless set).
    QDate today = QDate::currentDate();

    // Fills the fields from the stores and applies the rights.
    void load();
    // "&Lưu": stores every field; the window stays open.
    void save();
    // "Chọn" with the file already picked: a file that exists becomes the logo.
    void chooseLogo(const QString &file);
    // "Xoá": no logo.
    void clearLogo();
    QString logoPath() const { return m_logoPath; }
    int rights() const { return m_rights; }

    QLineEdit *superiorName = nullptr; // the school's superior body, printed on reports
    QLineEdit *unitName = nullptr; // the school's name
    QLineEdit *unitAddress = nullptr;
    QRadioButton *byPurchase = nullptr; // "Ngày mua"
    QRadioButton *byUse = nullptr; // "Ngày sử dụng"
    QLineEdit *placeDate = nullptr;
    QCheckBox *systemDate = nullptr; // "Lấy ngày hệ thống"
    QCheckBox *fullFirstYear = nullptr; // "Hao mòn tính cả năm ngay năm đầu"
    QLabel *logo = nullptr;
    QPushButton *chooseButton = nullptr; // "Chọn"
    QPushButton *clearButton = nullptr; // "Xoá"
    QCheckBox *printLogo = nullptr; // "In logo"
    QLineEdit *backupFolder = nullptr;
    QPushButton *browseButton = nullptr;
    QCheckBox *autoBackup = nullptr; // "Tự động sao lưu"
    QCheckBox *nienCheBox = nullptr;
    QLineEdit *nienCheName = nullptr;
    QCheckBox *tinChiBox = nullptr;
    QLineEdit *tinChiName = nullptr;
    QPushButton *saveButton = nullptr; // "&Lưu"
    QPushButton *closeButton = nullptr; // "&Xong"

private:
    void build();
    void systemDateToggled(bool on);
    void showLogo();
    void browseFolder();
    void pickLogo();

    QString m_logoPath;
    int m_rights = 0;
};

} // namespace qlts
