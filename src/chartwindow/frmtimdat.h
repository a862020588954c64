#pragma once
// "Date Entry": the user sets the chart's selected date and time by hand.
// The dialog opens on the selected date and time when they are the user's,
// else on the present date and time of the area's clock; OK
// makes the entered date and time the selected time (see
// SelectedTime::SelectUserTime), drops the last calculation's tracks and
// stops the passage animation.
#include "core/area_clock.h"
#include "core/config.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ChartShell;
class RouteState;
class SelectedTimeState;
class TidalModelState;

class frmtimdat : public QDialog {
    Q_OBJECT
public:
    // OK moves `time` (its streams, those of `model`, computed with
    // `config`, the settings' Config) and drops `route`'s calculated tracks;
    // `chart` (may be null) has its animation stopped on OK; `now` is the
    // present date and time on the area's clock, which the dialog opens with
    // unless the selected time of `time` is the user's. The date boxes read
    // in the order of `shortDateFormat` (the settings' ShortDateFormat).
    explicit frmtimdat(SelectedTimeState& time, TidalModelState& model, RouteState& route, const ConfigRecord& config,
                       const QString& shortDateFormat, ChartShell* chart, const QDateTime& now,
                       QWidget* parent = nullptr);

    // The date of the three date boxes read in the order of the regional
    // short-date pattern; nothing when they do not make a date.
    std::optional<QDate> EnteredDate() const;
    // How often the dialog has beeped (refused a key or a date).
    int Beeps() const { return beeps_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load(const QDateTime& opening);
    void UpdateTimeText();
    void DateListPicked(QListWidget* list);
    void CheckWeekday();
    void date1ok_Click();
    void Beep();

    SelectedTimeState& time_;
    TidalModelState& model_;
    RouteState& route_;
    const ConfigRecord& config_;
    const QString& shortDateFormat_;
    ChartShell* chart_ = nullptr;
    QLineEdit* txtSelTime_ = nullptr;
    QListWidget* lstHours_ = nullptr;
    QListWidget* lstmins_ = nullptr;
    QListWidget* daylist_ = nullptr;
    QListWidget* monthlist_ = nullptr;
    QListWidget* yearlist_ = nullptr;
    QLineEdit* selectedday_ = nullptr;
    QLineEdit* selectedmonth_ = nullptr;
    QLineEdit* selectedyear_ = nullptr;
    QLineEdit* Predictedday_ = nullptr;
    QPushButton* date1ok_ = nullptr;
    QPushButton* datecancel_ = nullptr;
    int beeps_ = 0;
    // A key on a date list moves its selection: that counts as a pick.
    QListWidget* keyOnList_ = nullptr;
};
