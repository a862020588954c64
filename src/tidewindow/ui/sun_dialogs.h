#pragma once
// The month of sun times: `Frmsunrise` asks for the position (the tide
// window's port, or one the user types) and works out the month;
// `Frmriseresults` shows it a day at a time with the length of daylight
// and the Moon's phases, and prints it.
#include "tidewindow/tide_outputs.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

struct SunDialogInput {
    QString place;          // the port's name; empty without a port
    QString latitudeText;   // the port's position, empty without a port
    QString longitudeText;
    int year = 0, month = 0, day = 1;  // the tide window's day
    double clockHoursFromUT = 0;       // the port's clock, summer time apart
    bool summerTime = false;
};

class Frmsunrise : public QDialog {
    Q_OBJECT
public:
    // `print` prints the month just calculated (the results' Print);
    // `dayButtons` switches the tide window's day buttons.
    Frmsunrise(const SunDialogInput& input, std::function<void(const TideWindow::SunMonth&)> print,
               std::function<void(bool)> dayButtons, QWidget* parent = nullptr);

    // Checks the position and works out the month; a refused position
    // beeps and keeps the dialog open with the fields as typed.
    void Calculate();
    // The month worked out by the last Calculate that was not refused.
    const std::optional<TideWindow::SunMonth>& Result() const { return result_; }

private:
    SunDialogInput input_;
    std::function<void(const TideWindow::SunMonth&)> print_;
    std::function<void(bool)> dayButtons_;
    std::optional<TideWindow::SunMonth> result_;
    QLabel* port = nullptr;
    QLineEdit* latitude = nullptr;
    QLineEdit* longitude = nullptr;
};

class Frmriseresults : public QDialog {
    Q_OBJECT
public:
    Frmriseresults(const TideWindow::SunMonth& table, int dayShown, std::function<void()> print,
                   QWidget* parent = nullptr);
    void ShowDay(int day);
    int DayShown() const { return shownDay_; }

private:
    const TideWindow::SunMonth& table_;
    int shownDay_ = 1;
    QScrollBar* VScroll1 = nullptr;
    QLabel *risedate = nullptr, *risetime = nullptr, *settime = nullptr, *civildawn = nullptr, *civildusk = nullptr;
    QLabel *nautdawn = nullptr, *nautdusk = nullptr, *daylighthours = nullptr, *twilighthours = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label2 = nullptr;
};
