#pragma once
// The tide window's dialogs: the port chooser, the date dialog, the
// display options and the sea-area chooser. Each is modal, owned by the
// tide window; controls carry their conventional names as object names.
#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class SettingsState;

// "Home Port Configuration": the ports of the configured sea-area file.
// A click only changes the dialog's labels; O.K. stores the record number
// in the configuration and hands the port file and record to `chosen` (the
// tide window makes it its port).
class frmPortName : public QDialog {
    Q_OBJECT
public:
    using PortChosen = std::function<void(const QString& portFilePath, int record)>;
    frmPortName(SettingsState& settings, QWidget* parent, PortChosen chosen = {});
    void PortClicked(int row);
    void Ok();
    QString Problem() const { return problem_; }

private:
    SettingsState& settings_;
    PortChosen portChosen_;
    QString path_;
    QString problem_;
    int chosen_ = 0;
    QListWidget* portlist2_ = nullptr;
    QLabel* portconfigbox_ = nullptr;
    QLabel* confportnolabel_ = nullptr;
};

// "Date Entry": a day, a month (English or regional name, or a number)
// and a year; O.K. hands a valid date to `chosen` (the tide window shows
// its day) and refuses others.
class frmTidesTimeDate : public QDialog {
    Q_OBJECT
public:
    using DateChosen = std::function<void(const QDate& day)>;
    frmTidesTimeDate(QWidget* parent, const QDate& today, DateChosen chosen = {});
    std::optional<QDate> EnteredDate() const;
    void Ok();

private:
    DateChosen dateChosen_;
    QLineEdit *selectedday_ = nullptr, *selectedmonth_ = nullptr, *selectedyear_ = nullptr;
    QLineEdit* Predictedday_ = nullptr;
};

// "Tide Configurations Settings": display option, summer time, draught and
// under-keel clearance. A box without a number is refused, named.
class frmTideOptions : public QDialog {
    Q_OBJECT
public:
    frmTideOptions(SettingsState& settings, QWidget* parent);
    void Ok();

private:
    SettingsState& settings_;
    QRadioButton* options_[3] = {};
    QRadioButton *optDaylightSavings_ = nullptr, *optNonDaylightsavings_ = nullptr;
    QLineEdit *draughttext_ = nullptr, *ukctext_ = nullptr;
};

// "Select Sea Area": the "*.hc" files (any case) of the TS folder; OK
// stores the clicked name in the configuration.
class frmTidesSeaArea : public QDialog {
    Q_OBJECT
public:
    frmTidesSeaArea(SettingsState& settings, QWidget* parent);
    void Ok();
    QString TsFolder() const;

private:
    SettingsState& settings_;
    QListWidget* FileList_ = nullptr;
    QLabel* lblAreaToUse_ = nullptr;
};
