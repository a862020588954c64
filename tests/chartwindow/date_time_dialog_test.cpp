// "Date Entry": the user types a time and picks a date from the lists; OK
// makes them the chart's selected time, refusals leave everything as it was.
#include "support/gui_app.h"
#include "support/reference_tools.h"
#include "support/computer_zone.h"
#include "support/recorder.h"
#include "chartwindow/frmchart.h"
#include "chartwindow/program_state_owners.h"
#include "chartwindow/frmtimdat.h"
#include "chartwindow/tide_time_commands.h"
#include "charts/chart_database.h"
#include "charts/sea_area_state.h"
#include "core/area_clock.h"
#include "core/config.h"
#include "core/dates.h"
#include "core/route_records.h"
#include "core/startup.h"
#include "platform/program_folder.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The dialogs open on this moment (a Sunday).
const QDateTime kNow(QDate(2026, 12, 13), QTime(8, 42, 17));

// Finds the named child of type W. It uses EXPECT rather than ASSERT so that it can still return a
// value: a missing child is reported under its name, and nullptr comes back to the caller.
template <typename W>
W* Child(QWidget& dialog, const char* name)
{
    W* w = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Clicks the centre of a list row, as a user does. The row is scrolled into view first, so that
// visualItemRect lies inside the viewport and the click lands on that item.
void ClickItem(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    // ASSERT in a void helper returns only from this helper, so a missing row stops the click and
    // not the test.
    ASSERT_NE(item, nullptr) << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Replaces a box's text by typing.
void TypeInto(QLineEdit* box, const QString& text)
{
    // The box needs focus for the key events below to reach it.
    box->setFocus();
    // Backspace deletes to the left of the caret. From the end, each press removes one character
    // until the box is empty. Deleting by key keeps the text changes on the same path a user
    // takes.
    QTest::keyClick(box, Qt::Key_End);
    while (!box->text().isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    // keyClicks sends one key event per character, so the dialog's key filter sees and judges each
    // one, just as it does for typing.
    QTest::keyClicks(box, text);
}

// A date picked from the lists: day, month and year.
void PickDate(frmtimdat& d, int day, int month, int year)
{
    // The day list's row 0 is day 1, so day 7 is row 6.
    ClickItem(Child<QListWidget>(d, "daylist"), day - 1);
    ClickItem(Child<QListWidget>(d, "monthlist"), month - 1);
    // The year list of a dialog opened on kNow starts at kNow's year. For example, 2027 is row 1.
    ClickItem(Child<QListWidget>(d, "yearlist"), year - kNow.date().year());
}

// The time and the day of month the Date command's dialog opens with; the
// dialog is then cancelled.
struct Opening {
    QString time;
    QString day;
};
// Opens the Date command's dialog and returns what its boxes showed. trigger() does not return
// while the modal dialog runs its own event loop. The zero-delay timer therefore fires inside that
// loop, reads the boxes and clicks Cancel, which ends the loop and lets trigger() return.
// Capturing shown by reference is sound because the lambda has run before this function returns.
Opening OpeningOfDateCommand(frmChart& w)
{
    Opening shown;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmtimdat*>(QApplication::activeModalWidget());
        // ASSERT inside the lambda leaves only the lambda. The dialog then stays open, and shown
        // keeps empty strings.
        ASSERT_NE(d, nullptr);
        shown.time = Child<QLineEdit>(*d, "txtSelTime")->text();
        shown.day = Child<QLineEdit>(*d, "selectedday")->text();
        QTest::mouseClick(Child<QPushButton>(*d, "datecancel"), Qt::LeftButton);
    });
    w.menuItem(QStringLiteral("mnudate"))->trigger();
    return shown;
}

// The selected time as the start-up leaves it: every field zero.
void ClearSelectedTime(SelectedTimeState& t)
{
    // Zeroing every field gives each table case the same starting point, so leftovers from an
    // earlier case cannot pass as this case's result.
    t.SelDateSerial = 0;
    t.SelJulianDay = 0;
    t.TideJulianDay = 0;
    t.SelDayOfYear = 0;
    t.TodayDayOfYear = 0;
    t.TodayYear = 0;
    t.TidesDayOfYear = 0;
    t.TidesYear = 0;
    t.SelYear = 0;
    t.SelMonth = 0;
    t.SelDay = 0;
    t.SelTime = 0;
    t.UserTime = false;
}

class DateDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared application object is set up before any widget in the test is made.
        TestSupport::GuiApp();
        // Each test starts from a default-constructed configuration record.
        Config = ConfigRecord{};
        // The previous pattern is saved so that TearDown can restore it. Every test here then
        // parses dates and builds captions as day first, which is why the caption reads 10/1/2026.
        oldFormat_ = ShortDateFormat;
        ShortDateFormat = QStringLiteral("DD/MM/YYYY");
    }
    void TearDown() override
    {
        ShortDateFormat = oldFormat_;
    }
    QString oldFormat_;
    // This test's route and selected time.
    ProgramStateOwners owners_;
    // This test's configuration, selected time and chart view, by the names
    // the program gives them.
    ConfigRecord& Config = owners_.settings.Config;
    // These references bind to fields of owners_, which is declared above them and so is
    // constructed first. They let the tests use the names the program gives these fields.
    SelectedTimeState& Time = owners_.time;
    ChartViewState& View = owners_.chartView;
    WindSettingsRecord& WindSettings = owners_.settings.WindSettings;
    QString& DocumentsFolder = owners_.settings.DocumentsFolder;
    QString& ShortDateFormat = owners_.settings.ShortDateFormat;
};

}  // namespace

// Selected-time fields are set to 2030 without UserTime. The dialog is still expected to open on
// kNow, not on the selected time.
TEST_F(DateDialog, OpensOnThePresentDateAndTime)
{
    Time.SelDayOfYear = 100;
    Time.SelYear = 2030;
    Time.SelTime = 3.5f;
    // kNow is passed as the present moment, so the opening date and time do not depend on the real
    // clock.
    frmtimdat d(owners_.time, owners_.model, owners_.route, owners_.settings.Config, owners_.settings.ShortDateFormat, nullptr, kNow);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Date Entry"));
    // The seconds of kNow, 17, are dropped; the box holds hours and minutes only.
    EXPECT_EQ(Child<QLineEdit>(d, "txtSelTime")->text(), QStringLiteral("08:42"));
    EXPECT_EQ(Child<QLineEdit>(d, "selectedday")->text(), QStringLiteral("13"));
    EXPECT_EQ(Child<QLineEdit>(d, "selectedmonth")->text(), QLocale::system().monthName(12));
    EXPECT_EQ(Child<QLineEdit>(d, "selectedyear")->text(), QStringLiteral("2026"));
    // Qt numbers days 1 for Monday to 7 for Sunday. kNow is a Sunday, so the weekday read-out
    // shows dayName(7) in brackets.
    EXPECT_EQ(Child<QLineEdit>(d, "Predictedday")->text(), QStringLiteral("(") + QLocale::system().dayName(7) + ")");
    // List texts are padded with one leading and two trailing spaces. Row 6 is day 7.
    EXPECT_EQ(Child<QListWidget>(d, "daylist")->item(6)->text(), QStringLiteral(" 7  "));
    // 51 years run from kNow's year, 2026, to 2076.
    EXPECT_EQ(Child<QListWidget>(d, "yearlist")->count(), 51);
    EXPECT_EQ(Child<QListWidget>(d, "yearlist")->item(50)->text(), QStringLiteral(" 2076  "));
    // The month list holds English names, while the month box is loaded with the system locale's
    // name.
    EXPECT_EQ(Child<QListWidget>(d, "monthlist")->item(8)->text(), QStringLiteral("September"));
    EXPECT_EQ(Child<QListWidget>(d, "lstmins")->count(), 60);

    // The month name as loaded and list texts make a date.
    ClickItem(Child<QListWidget>(d, "yearlist"), 1);
    // Picking a row copies its padded text into the box. EnteredDate still reads " 2027  "
    // together with the locale month name and "13" as 13 December 2027.
    EXPECT_EQ(Child<QLineEdit>(d, "selectedyear")->text(), QStringLiteral(" 2027  "));
    EXPECT_EQ(d.EnteredDate(), QDate(2027, 12, 13));
    EXPECT_EQ(d.Beeps(), 0);

    // The time lists write the time box.
    ClickItem(Child<QListWidget>(d, "lstHours"), 7);
    ClickItem(Child<QListWidget>(d, "lstmins"), 5);
    EXPECT_EQ(Child<QLineEdit>(d, "txtSelTime")->text(), QStringLiteral("07:05"));
    // A key on a date list picks the item it moves to.
    QListWidget* days = Child<QListWidget>(d, "daylist");
    // Row 10 is day 11. Key_Down moves the current row to 11, and that keyed move counts as a pick
    // of day 12.
    days->setFocus();
    days->setCurrentRow(10);
    QTest::keyClick(days, Qt::Key_Down);
    EXPECT_EQ(Child<QLineEdit>(d, "selectedday")->text(), QStringLiteral(" 12  "));
    EXPECT_EQ(d.EnteredDate(), QDate(2027, 12, 12));
    // Nothing reaches the selected time before OK.
    EXPECT_EQ(Time.SelYear, 2030);
}

// 31 January 2027 is a Sunday, so dayName(7) is shown. Switching the month to February leaves day
// 31 selected. That date does not exist, so the weekday box is emptied and exactly one beep is
// counted.
TEST_F(DateDialog, DayTheMonthDoesNotHaveEmptiesTheWeekdayWithABeep)
{
    frmtimdat d(owners_.time, owners_.model, owners_.route, owners_.settings.Config, owners_.settings.ShortDateFormat, nullptr, kNow);
    d.show();
    PickDate(d, 31, 1, 2027);
    EXPECT_EQ(Child<QLineEdit>(d, "Predictedday")->text(), QStringLiteral("(") + QLocale::system().dayName(7) + ")");
    EXPECT_EQ(d.Beeps(), 0);
    ClickItem(Child<QListWidget>(d, "monthlist"), 1);  // February
    EXPECT_TRUE(Child<QLineEdit>(d, "Predictedday")->text().isEmpty());
    EXPECT_EQ(d.Beeps(), 1);
}

TEST_F(DateDialog, TimeBoxTakesOnlyDigitsAndColon)
{
    frmtimdat d(owners_.time, owners_.model, owners_.route, owners_.settings.Config, owners_.settings.ShortDateFormat, nullptr, kNow);
    d.show();
    QLineEdit* time = Child<QLineEdit>(d, "txtSelTime");
    // Typed through the key filter, the letter a, the space and the dot are refused with one beep
    // each, 3 in all. Only 12:30 reaches the box.
    TypeInto(time, QStringLiteral("1a2:3 0."));
    EXPECT_EQ(time->text(), QStringLiteral("12:30"));
    EXPECT_EQ(d.Beeps(), 3);

    // Pasted text is not filtered by the keys: OK refuses what is no time.
    TestSupport::DialogRecorder rec;
    for (const char* pasted : {"-1:30", "1a:30", "12:3x"}) {
        time->clear();
        // insert() bypasses key events, so only the check made on OK can refuse these texts. Each
        // of the three gets the format message.
        time->insert(QString::fromLatin1(pasted));
        QTest::mouseClick(Child<QPushButton>(d, "date1ok"), Qt::LeftButton);
    }
    // UserTime stays false because none of the three entries was accepted.
    EXPECT_EQ(rec.texts(), QStringList(3, QStringLiteral("Please enter a valid time i.e. 12:35")));
    EXPECT_FALSE(Time.UserTime);
}

TEST_F(DateDialog, EntriesAcceptedAndRefused)
{
    // A case with an empty message must be accepted. dayOfYear and timeH are given only for
    // accepted cases; aggregate initialisation leaves them zero in the rest.
    struct Case {
        const char* name;
        const char* pattern;
        int day, month, year;   // picked from the lists
        const char* typedYear;  // typed into the year box instead, when set
        const char* time;
        const char* message;  // empty: accepted
        int dayOfYear;
        float timeH;
    };
    // Day-of-year arithmetic for the accepted cases: 7 March 2027 is 31+28+7 = 66, 29 February
    // 2028 is 31+29 = 60, and 31 December 2028 is 366 because 2028 is a leap year. Malformed times
    // such as 7:5 or 1234 get the message with the example, while a well-formed but out-of-range
    // time such as 24:00 or 12:60 gets the shorter one.
    const Case cases[] = {
        {"day first", "DD/MM/YYYY", 7, 3, 2027, nullptr, "14:05", "", 66, 14 + 5 / 60.0f},
        {"month first, leap day", "MM.DD.YYYY", 29, 2, 2028, nullptr, "00:00", "", 60, 0},
        {"year first, last day of a leap year", "YYYY-MM-DD", 31, 12, 2028, nullptr, "23:59", "", 366,
         23 + 59 / 60.0f},
        {"year, day, month", "YYYY/DD/MM", 1, 1, 2027, nullptr, "06:30", "", 1, 6.5f},
        {"extra minute digit ignored", "DD/MM/YYYY", 7, 3, 2027, nullptr, "12:345", "", 66, 12 + 34 / 60.0f},
        {"short time", "DD/MM/YYYY", 7, 3, 2027, nullptr, "7:5", "Please enter a valid time i.e. 12:35"},
        {"no colon", "DD/MM/YYYY", 7, 3, 2027, nullptr, "1234", "Please enter a valid time i.e. 12:35"},
        {"hour 24", "DD/MM/YYYY", 7, 3, 2027, nullptr, "24:00", "Please enter a valid time"},
        {"minute 60", "DD/MM/YYYY", 7, 3, 2027, nullptr, "12:60", "Please enter a valid time"},
        {"hour 123", "DD/MM/YYYY", 7, 3, 2027, nullptr, "123:45", "Please enter a valid time"},
        {"31 February", "DD/MM/YYYY", 31, 2, 2028, nullptr, "12:00", "Please enter a valid date"},
        {"29 February of a common year", "DD/MM/YYYY", 29, 2, 2027, nullptr, "12:00", "Please enter a valid date"},
        {"31 April", "MM/DD/YYYY", 31, 4, 2027, nullptr, "12:00", "Please enter a valid date"},
        {"two-digit year", "DD/MM/YYYY", 7, 3, 0, "27", "12:00", "Please enter a valid date"},
        {"typed four-digit year", "DD/MM/YYYY", 7, 3, 0, "2031", "12:00", "", 66, 12},
        {"unknown date pattern", "D/M/YY", 7, 3, 2027, nullptr, "12:00", "Please enter a valid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSelectedTime(Time);
        // A known selected time is set before each case, so a refusal can be shown to leave day
        // 200 of 2026 at 9.25 h untouched.
        Time.SelDayOfYear = 200;
        Time.SelYear = 2026;
        Time.SelTime = 9.25f;
        ShortDateFormat = QString::fromLatin1(c.pattern);
        // A fresh recorder per case collects only the messages shown during that case.
        TestSupport::DialogRecorder rec;
        frmtimdat d(owners_.time, owners_.model, owners_.route, owners_.settings.Config, owners_.settings.ShortDateFormat, nullptr, kNow);
        d.show();
        // Cases with a typed year still pick 2027 from the list first. The typed text then
        // replaces the year box, which is what OK reads.
        PickDate(d, c.day, c.month, c.year ? c.year : 2027);
        if (c.typedYear)
            TypeInto(Child<QLineEdit>(d, "selectedyear"), QString::fromLatin1(c.typedYear));
        TypeInto(Child<QLineEdit>(d, "txtSelTime"), QString::fromLatin1(c.time));
        QTest::mouseClick(Child<QPushButton>(d, "date1ok"), Qt::LeftButton);

        // An empty message string marks a case that must be accepted.
        if (*c.message) {
            EXPECT_EQ(rec.texts(), QStringList{QString::fromLatin1(c.message)});
            ASSERT_EQ(rec.messages().size(), 1u);
            EXPECT_EQ(rec.messages()[0].title, QStringLiteral("Quorvel"));
            // A refused entry keeps the dialog open.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Time.SelDayOfYear, 200);
            EXPECT_EQ(Time.SelYear, 2026);
            EXPECT_FLOAT_EQ(Time.SelTime, 9.25f);
            EXPECT_FALSE(Time.UserTime);
            // The entries stay for the user to correct.
            EXPECT_EQ(Child<QLineEdit>(d, "txtSelTime")->text(), QString::fromLatin1(c.time));
            continue;
        }
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        // The expected year comes from the typed text when there is one; otherwise it is the year
        // picked from the list.
        const int year = c.typedYear ? QString::fromLatin1(c.typedYear).toInt() : c.year;
        EXPECT_EQ(Time.SelDayOfYear, c.dayOfYear);
        EXPECT_EQ(Time.SelYear, year);
        EXPECT_EQ(Time.SelMonth, c.month);
        EXPECT_EQ(Time.SelDay, c.day);
        EXPECT_EQ(owners_.time.SelDayText, QString::number(c.day));
        EXPECT_NEAR(Time.SelTime, c.timeH, 1e-5);
        EXPECT_TRUE(Time.UserTime);
        // Hours and minutes are recovered from the float hour. Adding 1e-4 keeps a value that
        // lands just below a whole hour from losing that hour. For example, 14+5/60 = 14.0833
        // gives h 14, and lround(0.0833*60) gives m 5.
        const int h = static_cast<int>(c.timeH + 1e-4f);
        const int m = static_cast<int>(std::lround((c.timeH - h) * 60));
        // SelJulianDay carries the time of day. SelDateSerial is the same day at midnight.
        EXPECT_DOUBLE_EQ(Time.SelJulianDay, DecodeGrib::JulianDay(c.day, c.month, year, h, m, 0));
        EXPECT_DOUBLE_EQ(Time.SelDateSerial, DecodeGrib::JulianDay(c.day, c.month, year, 0, 0, 0));
    }
}

TEST_F(DateDialog, MenuCommandSetsTheTimeAndCaptionAndDropsTheLastCalculation)
{
    TestSupport::DialogRecorder rec;
    // The window is built over the fixture's owners_, so what the command changes is seen through
    // Time, View and owners_.route.
    frmChart w(owners_);
    // The menu item the test triggers comes from AddCommands.
    TideTimeCommands::AddCommands(w, w.owners());
    QAction* date = w.menuItem(QStringLiteral("mnudate"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("&Date and Time"));
    EXPECT_EQ(w.menus().menuNamed(QStringLiteral("mnuSelect"))->actions().first(), date);

    // A calculation and its animation on show.
    owners_.route.CogPoints = QVector<CogPoint>(5);
    owners_.route.Route = QVector<RouteLeg>(3);
    owners_.route.Route[0].TrackCount = 4;
    owners_.route.Route[1].TrackCount = 2;
    View.AnimActive = true;
    View.AnimIndex = 3;

    // Shows the dialog from the menu and hands it to user while its modal loop runs. seen proves
    // that the dialog actually opened.
    const auto run = [&](const std::function<void(frmtimdat&)>& user) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmtimdat*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            seen = true;
            user(*d);
        });
        date->trigger();
        EXPECT_TRUE(seen);
    };

    // Cancel changes nothing.
    Time.SelDayOfYear = 10;
    Time.SelYear = 2026;
    Time.SelTime = 1.0f;
    Time.SelDay = 10;
    Time.SelMonth = 1;
    run([](frmtimdat& d) {
        PickDate(d, 7, 3, 2027);
        TypeInto(Child<QLineEdit>(d, "txtSelTime"), QStringLiteral("14:05"));
        QTest::mouseClick(Child<QPushButton>(d, "datecancel"), Qt::LeftButton);
    });
    EXPECT_EQ(Time.SelDayOfYear, 10);
    EXPECT_FALSE(Time.UserTime);
    EXPECT_EQ(owners_.route.CogPoints.size(), 5);
    EXPECT_EQ(owners_.route.Route[0].TrackCount, 4);
    EXPECT_TRUE(View.AnimActive);
    // The caption is built from the selected time: 1.0 h, day 10, month 1, 2026, printed without
    // zero padding in day-first order.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = 01:00  10/1/2026 UT  "));

    run([](frmtimdat& d) {
        PickDate(d, 7, 3, 2027);
        TypeInto(Child<QLineEdit>(d, "txtSelTime"), QStringLiteral("14:05"));
        QTest::mouseClick(Child<QPushButton>(d, "date1ok"), Qt::LeftButton);
    });
    // 7 March 2027 is day 31+28+7 = 66.
    EXPECT_EQ(Time.SelDayOfYear, 66);
    EXPECT_EQ(Time.SelYear, 2027);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel - Selected Time = 14:05  7/3/2027 UT  "));
    // Accepting a time clears the COG points, zeroes every leg's track count and stops the
    // animation at index 0.
    EXPECT_TRUE(owners_.route.CogPoints.isEmpty());
    EXPECT_EQ(owners_.route.Route[0].TrackCount, 0);
    EXPECT_EQ(owners_.route.Route[1].TrackCount, 0);
    EXPECT_FALSE(View.AnimActive);
    EXPECT_EQ(View.AnimIndex, 0);
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_F(DateDialog, StreamsFollowTheEnteredTimeOnTheSampleArea)
{
    const QString data = QStringLiteral(QUORVEL_SOURCE_DIR "/data");
    const QString area = QStringLiteral("Sample Outline");
    // The test needs the sample area's chart file from the repository's data folder, and reports
    // it missing otherwise.
    if (!QFile::exists(data + QStringLiteral("/Charts/") + area + QStringLiteral(".l35")))
        QUORVEL_REFERENCE_MISSING("the sample area", "data/ of the repository");
    const QString oldFolder = Platform::ProgramFolder();
    // Data files are read relative to the program folder. It is restored at the end of the test.
    Platform::SetProgramFolder(data);
    TestSupport::DialogRecorder rec;
    Config = DefaultConfig(ConfigRecord{}, data, data);
    SeaAreaState seaArea;
    // Diamonds are read for the area and then loaded into the tidal model, whose Results the
    // dialog's OK is expected to update.
    ReadDataBases::ReadDiamonds(seaArea, area);
    Streams::LoadAreaDiamonds(owners_.model, seaArea.Diamonds, owners_.settings.Config);
    const auto& diamonds = owners_.model.Area.Diamonds();
    ASSERT_GE(diamonds.size(), 10);

    // Each call makes a fresh dialog, enters 21 June 2027 at the given time, clicks OK and returns
    // a copy of the results. 21 June 2027 is day 31+28+31+30+31+21 = 172.
    const auto enter = [this](const char* time) {
        frmtimdat d(owners_.time, owners_.model, owners_.route, owners_.settings.Config, owners_.settings.ShortDateFormat, nullptr, kNow);
        d.show();
        PickDate(d, 21, 6, 2027);
        TypeInto(Child<QLineEdit>(d, "txtSelTime"), QString::fromLatin1(time));
        QTest::mouseClick(Child<QPushButton>(d, "date1ok"), Qt::LeftButton);
        return owners_.model.Area.Results();
    };
    // Each diamond's shown rate must equal the stream field's rate at the selected time rounded to
    // tenths. For example, 1.26 kn must be shown as 1.3.
    const auto expectStreamsOfSelectedTime = [&] {
        for (int i = 0; i < diamonds.size(); ++i) {
            const auto s = Streams::ProgramStreamField(owners_.model, owners_.settings.Config).DiamondAt(i, Time.Selected());
            ASSERT_TRUE(s.has_value()) << i;
            EXPECT_FLOAT_EQ(owners_.model.Area.Results()[i].Rate, std::round(s->rateKn * 10.0f) / 10.0f) << i;
        }
    };
    const QVector<Streams::StreamResult> morning = enter("09:00");
    EXPECT_EQ(Time.SelDayOfYear, 172);
    expectStreamsOfSelectedTime();
    const QVector<Streams::StreamResult> afternoon = enter("12:10");
    EXPECT_FLOAT_EQ(Time.SelTime, 12 + 10 / 60.0f);
    expectStreamsOfSelectedTime();
    // A diamond counts as changed if either its rate or its direction differs between 09:00 and
    // 12:10.
    int changed = 0;
    for (int i = 0; i < diamonds.size(); ++i)
        changed += morning[i].Rate != afternoon[i].Rate || morning[i].Direction != afternoon[i].Direction;
    // Three hours on, the streams have turned or changed their rate.
    EXPECT_GT(changed, diamonds.size() / 2);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();

    // The program folder and configuration are restored for the tests that follow.
    Platform::SetProgramFolder(oldFolder);
    Config = ConfigRecord{};
}

// The Date command opens the dialog on the present moment of the area's
// clock (UT-5), not of the computer's zone (nine hours ahead of UT).
TEST_F(DateDialog, MenuCommandOpensOnTheAreaClock)
{
    // The process's local zone is set to nine hours ahead of UTC for this test, and the next line
    // confirms it took effect.
    TestSupport::ComputerZone tokyo("JST-9");
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
    // The loaded area's clock is five hours behind UT.
    owners_.area.LoadedAreaClock = {-5, QStringLiteral("EST")};
    TestSupport::DialogRecorder rec;
    frmChart w(owners_);
    TideTimeCommands::AddCommands(w, w.owners());
    // before and after bracket the command. If the minute or the day rolls over while the dialog
    // is open, either value is accepted.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-5 * 3600);
    const auto [shownTime, shownDay] = OpeningOfDateCommand(w);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(-5 * 3600);
    EXPECT_TRUE(shownTime == before.time().toString(QStringLiteral("HH:mm")) ||
                shownTime == after.time().toString(QStringLiteral("HH:mm")))
        << shownTime.toStdString() << " at " << before.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(shownDay == QString::number(before.date().day()) || shownDay == QString::number(after.date().day()))
        << shownDay.toStdString();
}

// Once the selected time is the user's (a date entered, a tide step, a
// calculation's departure), the dialog opens on it rather than on the
// clock, and its year list reaches back to a selected year gone by.
TEST_F(DateDialog, OpensOnTheUsersSelectedTime)
{
    // Each case puts a user-selected time in place and gives the time, date and first listed year
    // the dialog must show.
    const struct Case {
        std::string_view name;
        int16_t year, dayOfYear;
        float timeH;
        QString time;
        QDate date;
        int firstListedYear;
    } cases[] = {
        {"a later year", 2030, 100, 3.5f, QStringLiteral("03:30"), QDate(2030, 4, 10), 2026},
        {"the year before", 2025, 365, 23.75f, QStringLiteral("23:45"), QDate(2025, 12, 31), 2025},
        {"a departure in minutes", 2026, 347, 9.0f + 17.0f / 60.0f, QStringLiteral("09:17"), QDate(2026, 12, 13), 2026},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With UserTime set, the dialog opens on the selected time, so kNow matters only for the
        // start of the year list.
        Time.UserTime = true;
        Time.SelYear = c.year;
        Time.SelDayOfYear = c.dayOfYear;
        Time.SelTime = c.timeH;
        // Constructing the dialog is enough to fill its boxes and lists; it is not shown.
        frmtimdat d(owners_.time, owners_.model, owners_.route, owners_.settings.Config, owners_.settings.ShortDateFormat, nullptr, kNow);
        EXPECT_EQ(Child<QLineEdit>(d, "txtSelTime")->text(), c.time);
        EXPECT_EQ(Child<QLineEdit>(d, "selectedday")->text(), QString::number(c.date.day()));
        EXPECT_EQ(Child<QLineEdit>(d, "selectedmonth")->text(), QLocale::system().monthName(c.date.month()));
        EXPECT_EQ(Child<QLineEdit>(d, "selectedyear")->text(), QString::number(c.date.year()));
        EXPECT_EQ(d.EnteredDate(), c.date);
        QListWidget* years = Child<QListWidget>(d, "yearlist");
        // The year list starts at the earlier of the selected year and kNow's year: 2025 for the
        // year before, otherwise 2026. In every case it ends at 2076. Day 100 of 2030 is
        // 31+28+31+10, which is 10 April, and day 347 of 2026 is 13 December.
        EXPECT_EQ(years->item(0)->text(), QStringLiteral(" %1  ").arg(c.firstListedYear));
        EXPECT_EQ(years->item(years->count() - 1)->text(), QStringLiteral(" 2076  "));
    }
}

TEST_F(DateDialog, MenuCommandOpensOnTheTimeATideStepSelected)
{
    TestSupport::DialogRecorder rec;
    // Tides are switched on in the configuration before the window is built and the tide step
    // command is triggered.
    Config.UseTides = true;
    frmChart w(owners_);
    TideTimeCommands::AddCommands(w, w.owners());
    Time.UserTime = true;
    Time.SelYear = 2026;
    Time.SelDayOfYear = 200;
    Time.SelTime = 9.0f;
    // One step forward adds half an hour, 9.0 to 9.5, as the assertion below checks.
    w.menuItem(QStringLiteral("mnuTideRollPlus"))->trigger();
    ASSERT_FLOAT_EQ(Time.SelTime, 9.5f);
    // The dialog opens on the stepped time, 09:30, not on the clock. Day 200 of 2026 is 181 days
    // through June plus 19.
    const Opening shown = OpeningOfDateCommand(w);
    EXPECT_EQ(shown.time, QStringLiteral("09:30"));
    EXPECT_EQ(shown.day, QStringLiteral("19"));  // 19 July 2026
}
