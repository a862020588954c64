#pragma once
// "GRIB Data": one line per record of the GRIB data file (date, time,
// speed and direction, the two further values, position), record 1, the
// header, left out. A file whose length is no whole number of records is
// said once and listed to its last whole record.
#include <QDialog>

class QListWidget;
class QPushButton;

class frmViewWind : public QDialog {
public:
    explicit frmViewWind(const QString& path, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton* cmdOK = nullptr;

    // What the load found wrong with the file; empty when nothing.
    const QString& Notice() const { return notice_; }
    // Says the notice, if any (the window's opener calls it once shown).
    void ShowNotice() const;

private:
    QString notice_;
};
