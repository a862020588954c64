// The tide window's copies, saved files, printouts and the month of sun
// times on the sample area, driven as a user would; printouts go to a PDF
// read back with pdftotext, dialogs are answered by the recorder.
#include "chartwindow/sample_area_window.h"
#include "core/folders.h"
#include "core/position_text.h"
#include "streams/selected_time.h"
#include "support/modal.h"
#include "support/pdf_text.h"
#include "support/recorder.h"
#include "tidewindow/ui/frm_quorvel_tides.h"
#include "tidewindow/ui/sun_dialogs.h"
#include "tidewindow/ui/tide_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

using TestSupport::WhenShown;

namespace {

template <class W = QWidget>
W* Child(QObject& parent, const char* name)
{
    W* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

QString Label(QObject& parent, const char* name)
{
    auto* l = parent.findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QString();
}

// Whether the lines `want` appear in `got` in this order (each a part of a line).
bool InOrder(const QStringList& got, const QStringList& want, QString* missing)
{
    int at = 0;
    for (const QString& w : want) {
        while (at < got.size() && !got[at].contains(w))
            ++at;
        if (at == got.size()) {
            *missing = w;
            return false;
        }
        ++at;
    }
    return true;
}

struct Word {
    double x = 0, y = 0;
    QString text;
};

// Every word of the first page of a PDF with its top-left corner in points
// (pdftotext -bbox).
QVector<Word> PdfWords(const QString& pdf)
{
    QProcess run;
    run.start(PdfText::Pdftotext(), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                     QStringLiteral("-")});
    run.waitForFinished(60000);
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    QVector<Word> out;
    static const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

// The first page of a PDF as a grey image at 100 dots per inch (pdftoppm).
QImage PdfPage(const QString& pdf, const QString& folder)
{
    QProcess run;
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
              {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), QStringLiteral("-f"),
               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    run.waitForFinished(60000);
    return QImage(prefix + QStringLiteral(".pgm"));
}

}  // namespace

class TideOutputsTest : public SampleAreaWindowTest {
protected:
    void SetUp() override
    {
        SampleAreaWindowTest::SetUp();
        open();
        ASSERT_TRUE(
            SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, QDate(2026, 3, 5), 12.0f));
        ASSERT_TRUE(dir_.isValid());
        pdf_ = dir_.filePath(QStringLiteral("page.pdf"));
        PdfText::PrintToPdf(pdf_);
    }
    // The printed lines of the PDF, or a failed expectation.
    QStringList Printed()
    {
        const std::optional<QString> text = PdfText::LayoutText(pdf_);
        EXPECT_TRUE(text);
        QFile::remove(pdf_);
        return text ? PdfText::PrintedLines(*text) : QStringList();
    }
    // Calculates the month of sun times for the window's port through the dialogs.
    void CalculateSun(frmQuorvelTides& w)
    {
        WhenShown<Frmsunrise>([](Frmsunrise& d) {
            WhenShown<Frmriseresults>([](Frmriseresults& r) { Child<QPushButton>(r, "cancel")->click(); });
            Child<QPushButton>(d, "ok")->click();
        });
        w.SunriseLunarPhases();
    }
    SettingsState& settings = owners_.settings;
    TestSupport::DialogRecorder recorder_;
    QTemporaryDir dir_;
    QString pdf_;
};

TEST_F(TideOutputsTest, SunDialogOpensOnThePortAndItsDay)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    w.show();
    ASSERT_EQ(w.PortName(), QStringLiteral("Woods Hole"));
    bool results = false;
    WhenShown<Frmsunrise>([&](Frmsunrise& d) {
        EXPECT_EQ(Label(d, "port"), QStringLiteral("Woods Hole"));
        EXPECT_FALSE(Child<QLineEdit>(d, "latitude")->text().isEmpty());
        WhenShown<Frmriseresults>([&](Frmriseresults& r) {
            results = true;
            EXPECT_EQ(r.DayShown(), 5);
            EXPECT_TRUE(Label(r, "risedate").startsWith(QStringLiteral(" 5 ")));
            EXPECT_FALSE(Child<QPushButton>(w, "Previousday")->isEnabled());
            EXPECT_FALSE(Child<QPushButton>(w, "Nextday")->isEnabled());
            EXPECT_FALSE(Child<QPushButton>(w, "Nextday")->isHidden());
            EXPECT_EQ(Label(r, "Label1"), QStringLiteral("Daylight hours"));
            EXPECT_TRUE(Label(r, "clock").contains(QStringLiteral("UT-5")));
            EXPECT_EQ(Label(r, "Label2").count(QLatin1Char('\n')), 3);  // four phases
            auto* scroll = Child<QScrollBar>(r, "VScroll1");
            scroll->setValue(scroll->minimum());
            EXPECT_TRUE(Label(r, "risedate").startsWith(QStringLiteral(" 1 ")));
            scroll->setValue(scroll->maximum());
            EXPECT_TRUE(Label(r, "risedate").startsWith(QStringLiteral(" 31 ")));
            Child<QPushButton>(r, "cancel")->click();
        });
        Child<QPushButton>(d, "ok")->click();
    });
    w.SunriseLunarPhases();
    EXPECT_TRUE(results);
    EXPECT_TRUE(Child<QPushButton>(w, "Nextday")->isEnabled());
    ASSERT_TRUE(w.SunTable().calculated());
    EXPECT_EQ(w.SunTable().days.size(), 31);
    EXPECT_EQ(w.SunTable().place, QStringLiteral("Woods Hole"));
    EXPECT_EQ(w.SunTable().clockHoursFromUT, -5.0);
}

TEST_F(TideOutputsTest, WithoutAPortTheDialogAsksForAPosition)
{
    settings.Config.PortFile = QStringLiteral("No such area.hc");
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    ASSERT_EQ(w.PortRecordNumber(), 0);
    bool seen = false;
    WhenShown<Frmsunrise>([&](Frmsunrise& d) {
        seen = true;
        EXPECT_EQ(Label(d, "port"), QStringLiteral("User entry"));
        EXPECT_TRUE(Child<QLineEdit>(d, "latitude")->text().isEmpty());
        EXPECT_TRUE(Child<QLineEdit>(d, "longitude")->text().isEmpty());
        Child<QPushButton>(d, "ok")->click();  // empty fields are refused
        EXPECT_TRUE(d.isVisible());
        Child<QPushButton>(d, "cancel")->click();
    });
    w.SunriseLunarPhases();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(w.SunTable().calculated());
    EXPECT_EQ(w.Day(), QDate(2026, 3, 5));
}

TEST_F(TideOutputsTest, RefusedPositionsKeepTheLastTable)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    CalculateSun(w);
    ASSERT_TRUE(w.SunTable().calculated());
    const QString before = TideWindow::SunFileText(w.SunTable());

    struct Case {
        const char* name;
        const char* lat;
        const char* lon;
    };
    const Case refused[] = {
        {"letter first", "N50.30.00", "001.05.00W"},
        {"no letter", "50.30.00", "001.05.00W"},
        {"latitude 95", "95.00.00N", "001.05.00W"},
        {"11 characters", "50.30.00N", "0001.05.00W"},
    };
    bool stayed = true;
    WhenShown<Frmsunrise>([&](Frmsunrise& d) {
        auto* lat = Child<QLineEdit>(d, "latitude");
        auto* lon = Child<QLineEdit>(d, "longitude");
        for (const Case& c : refused) {
            SCOPED_TRACE(c.name);
            lat->clear();
            lon->clear();
            QTest::keyClicks(lat, QLatin1String(c.lat));
            QTest::keyClicks(lon, QLatin1String(c.lon));
            EXPECT_EQ(Label(d, "port"), QStringLiteral("User entry"));
            Child<QPushButton>(d, "ok")->click();
            stayed = stayed && d.isVisible() && !d.Result();
            EXPECT_EQ(lat->text(), QLatin1String(c.lat));  // the fields stay as typed
        }
        // Typed letters other than the hemisphere's are dropped, small ones raised.
        lat->clear();
        QTest::keyClicks(lat, QStringLiteral("6x0.10.00n"));
        EXPECT_EQ(lat->text(), QStringLiteral("60.10.00N"));
        Child<QPushButton>(d, "cancel")->click();
    });
    w.SunriseLunarPhases();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(TideWindow::SunFileText(w.SunTable()), before);
}

TEST_F(TideOutputsTest, PrintFromTheResultsAndAfterANewDate)
{
    REQUIRE_PDFTOTEXT();
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    recorder_.queueAnswer(Platform::MsgResult::Yes);
    WhenShown<Frmsunrise>([](Frmsunrise& d) {
        WhenShown<Frmriseresults>([](Frmriseresults& r) {
            Child<QPushButton>(r, "cmdsunprint")->click();
            Child<QPushButton>(r, "cancel")->click();
        });
        Child<QPushButton>(d, "ok")->click();
    });
    w.SunriseLunarPhases();
    ASSERT_EQ(recorder_.messages().size(), 1u);
    EXPECT_EQ(recorder_.messages()[0].text, QStringLiteral("Print Sun and Lunar times?"));
    EXPECT_EQ(recorder_.messages()[0].title, QStringLiteral("Monthly Calculation"));
    const QStringList lines = Printed();
    QString missing;
    const TideWindow::SunMonth& t = w.SunTable();
    EXPECT_TRUE(InOrder(lines,
                        {QStringLiteral("Woods Hole"), QStringLiteral("Date"), t.days[0].dateText.trimmed(),
                         t.days[30].dateText.trimmed(), t.phases.texts.value(0).trimmed(), t.phases.texts.value(3).trimmed(),
                         TideWindow::kApproximateNote, QStringLiteral("WITHOUT SUMMER TIME CORRECTION, clock UT-5"),
                         TideWindow::PublisherLine()},
                        &missing))
        << missing.toStdString();

    // A new date empties the table: print and export ask for a calculation.
    WhenShown<frmTidesTimeDate>([](frmTidesTimeDate& d) {
        Child<QLineEdit>(d, "selectedday")->setText(QStringLiteral("9"));
        Child<QLineEdit>(d, "selectedmonth")->setText(QStringLiteral("4"));
        Child<QLineEdit>(d, "selectedyear")->setText(QStringLiteral("2026"));
        Child<QPushButton>(d, "date1ok")->click();
    });
    w.SelectDate();
    ASSERT_EQ(w.Day(), QDate(2026, 4, 9));
    EXPECT_FALSE(w.SunTable().calculated());
    recorder_.clear();
    w.findChild<QAction*>(QStringLiteral("mnusunprint"))->trigger();
    w.findChild<QAction*>(QStringLiteral("mnusavesun"))->trigger();
    EXPECT_EQ(recorder_.texts(), (QStringList{QStringLiteral("Calculate suntimes\rbefore choosing this option"),
                                              QStringLiteral("Calculate a months suntimes\rbefore choosing this option")}));
    EXPECT_TRUE(recorder_.fileDialogs().empty());
    EXPECT_FALSE(QFile::exists(pdf_));
}

TEST_F(TideOutputsTest, NoPrintsNothing)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    w.MonthsTide();
    CalculateSun(w);
    recorder_.clear();
    for (const char* item : {"mnudayprint", "mnuhrprint", "mnumonthprint", "mnusunprint"}) {
        SCOPED_TRACE(item);
        recorder_.queueAnswer(Platform::MsgResult::No);
        w.findChild<QAction*>(QLatin1String(item))->trigger();
        EXPECT_FALSE(QFile::exists(pdf_));
    }
    EXPECT_EQ(recorder_.texts(), (QStringList{"Print curve?", "Print rise at 10 minute intervals?",
                                              "Print Months Tide Table?", "Print Sun and Lunar times?"}));
}

TEST_F(TideOutputsTest, APrinterFailureIsSaidWithItsReason)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    Platform::Printer().setOutputFileName(dir_.filePath(QStringLiteral("no such folder/page.pdf")));
    recorder_.queueAnswer(Platform::MsgResult::Yes);
    w.PrintCurve();
    ASSERT_EQ(recorder_.messages().size(), 2u);
    EXPECT_EQ(recorder_.texts()[1], QStringLiteral("Nothing more was printed: the printer did not accept the job"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the hourglass is gone
}

TEST_F(TideOutputsTest, BothCopies)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    // The month's copy empties nothing the day's copy reads.
    w.MonthsTide();
    w.findChild<QAction*>(QStringLiteral("mnuCopyMonth"))->trigger();
    w.findChild<QAction*>(QStringLiteral("mnuCopyDaysTides"))->trigger();
    const QString day = QGuiApplication::clipboard()->text();
    ASSERT_TRUE(w.Shown());
    const QStringList dayLines = TideWindow::DayTextLines(*w.Shown(), w.PortName());
    EXPECT_TRUE(day.startsWith(QStringLiteral("Port : Woods Hole\r\nDate : 5/3/2026\r\n\r\n") + dayLines[3] + "\r\n"))
        << day.toStdString();
    const std::optional<TideWindow::SpringsNeaps> sn = TideWindow::SpringsNeapsFor(w.Shown()->curve);
    EXPECT_TRUE(day.endsWith(QStringLiteral("(Standard Time)\r\n") +
                             TideWindow::SpringsNeapsPhase(sn ? std::optional<double>(sn->lagHours) : std::nullopt) +
                             QStringLiteral("\r\n")));
    EXPECT_GE(day.count(QStringLiteral("\r\n")), 3 + w.Shown()->highLow.count() + 3);

    w.findChild<QAction*>(QStringLiteral("mnuCopySunTimes"))->trigger();
    const QString sun = QGuiApplication::clipboard()->text();
    EXPECT_EQ(sun, TideWindow::SunCopyText(QStringLiteral("Woods Hole"), QDate(2026, 3, 5), w.Shown()->sunrise,
                                           w.Shown()->sunset));
    EXPECT_TRUE(sun.contains(QStringLiteral("Sun rise : ") + CMQuorvel1::HoursToHHMM(float(*w.Shown()->sunrise))));
    EXPECT_TRUE(recorder_.messages().empty()) << recorder_.texts().join('|').toStdString();
}

TEST_F(TideOutputsTest, SavedFilesStartInTheDocumentsFolder)
{
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    const QString docs = CORE::QuorvelDocumentsFolder(settings.DocumentsFolder);
    QDir().mkpath(docs);

    // The month: refused before it is calculated, then offered under the
    // month listed, even after the window has stepped into the next month.
    w.findChild<QAction*>(QStringLiteral("mnusavmonth"))->trigger();
    EXPECT_EQ(recorder_.texts(), QStringList{QStringLiteral("Calculate a months tides\rbefore choosing this option")});
    w.MonthsTide();
    w.ShowDay(QDate(2026, 4, 2));
    recorder_.clear();
    recorder_.queueFile(QDir(docs).filePath(QStringLiteral("month")));
    w.findChild<QAction*>(QStringLiteral("mnusavmonth"))->trigger();
    ASSERT_EQ(recorder_.fileDialogs().size(), 1u);
    const Platform::FileDialogRequest& r = recorder_.fileDialogs()[0];
    EXPECT_EQ(r.kind, Platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(r.folder, docs);
    EXPECT_EQ(r.fileName, QStringLiteral("Woods Hole_Mar_2026"));
    EXPECT_EQ(r.filter, QStringLiteral("Tables (*.txt)"));
    EXPECT_EQ(r.caption, QStringLiteral("Save Months Tides To Text File"));
    QFile month(QDir(docs).filePath(QStringLiteral("month.txt")));
    ASSERT_TRUE(month.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(month.readAll()), *TideWindow::MonthFileText(w.Month()));

    // The day's heights, UTF-8 with CR LF lines.
    recorder_.queueFile(QDir(docs).filePath(QStringLiteral("day.txt")));
    w.findChild<QAction*>(QStringLiteral("mnusaveday"))->trigger();
    QFile day(QDir(docs).filePath(QStringLiteral("day.txt")));
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = day.readAll().split('\n');
    ASSERT_EQ(lines.size(), 147);
    EXPECT_TRUE(lines[0].startsWith("Port    : Woods Hole\r"));
    EXPECT_TRUE(lines[2].startsWith("\t00:00\t"));
    EXPECT_TRUE(lines[145].startsWith("\t23:50\t"));

    // A file that cannot be written is said, and nothing else is touched.
    recorder_.clear();
    recorder_.queueFile(QDir(docs).filePath(QStringLiteral("no such folder/day.txt")));
    w.findChild<QAction*>(QStringLiteral("mnusaveday"))->trigger();
    ASSERT_EQ(recorder_.messages().size(), 1u);
    EXPECT_TRUE(recorder_.texts()[0].startsWith(QStringLiteral("day.txt was not saved: "))) << recorder_.texts()[0].toStdString();
}

TEST_F(TideOutputsTest, PrintoutsHoldTheirLinesInOrder)
{
    REQUIRE_PDFTOTEXT();
    settings.Config.TideDisplayOption = 1;
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    w.show();
    ASSERT_TRUE(w.Shown());
    const QString hl = CMQuorvel1::HoursToHHMM(w.Shown()->highLow.table.value(0).timeH);
    QString missing;

    recorder_.queueAnswer(Platform::MsgResult::Yes);
    w.findChild<QAction*>(QStringLiteral("mnudayprint"))->trigger();
    QStringList lines = Printed();
    EXPECT_TRUE(InOrder(lines,
                        {QStringLiteral("03:00           06:00"), QStringLiteral("Woods Hole"),
                         QStringLiteral("Date"), QStringLiteral("Heights shown in Metres to Chart Datum"), hl,
                         TideWindow::kApproximateNote, QStringLiteral("WITHOUT SUMMER TIME CORRECTION"),
                         TideWindow::PublisherLine()},
                        &missing))
        << "curve: " << missing.toStdString() << "\n" << lines.join('\n').toStdString();
    // The publisher is named with the version, no web address.
    EXPECT_EQ(lines.last(), TideWindow::PublisherLine());
    EXPECT_FALSE(lines.last().contains(QStringLiteral("http")));

    recorder_.queueAnswer(Platform::MsgResult::Yes);
    w.findChild<QAction*>(QStringLiteral("mnuhrprint"))->trigger();
    lines = Printed();
    EXPECT_TRUE(InOrder(lines,
                        {QStringLiteral("Woods Hole"), QStringLiteral("Time Height"), QStringLiteral("00:00"),
                         QStringLiteral("05:50"), QStringLiteral("Heights shown in Metres to Chart Datum"),
                         TideWindow::kApproximateNote},
                        &missing))
        << "hourly: " << missing.toStdString();
    int times = 0;
    for (const QString& l : lines)
        times += l.count(QRegularExpression(QStringLiteral("\\b\\d\\d:\\d0\\s+-?\\d+\\.\\d\\b")));
    EXPECT_EQ(times, 144);

    w.MonthsTide();
    recorder_.queueAnswer(Platform::MsgResult::Yes);
    w.findChild<QAction*>(QStringLiteral("mnumonthprint"))->trigger();
    lines = Printed();
    EXPECT_TRUE(InOrder(lines,
                        {QStringLiteral("Months Predictions"), QStringLiteral("2026 - Heights to Chart Datum"),
                         TideWindow::kApproximateNote},
                        &missing))
        << "month: " << missing.toStdString() << "\n" << lines.join('\n').toStdString();
    EXPECT_TRUE(recorder_.messages().size() == 3u) << recorder_.texts().join('|').toStdString();
}

// The printed curve's geometry: hour labels an eighth of the graph apart,
// metre labels just above their lines, and the curve (and, under option 3,
// the dots of draught and clearance 1.0 m lower) at the predicted heights,
// read off the page between the three-hour grid lines.
TEST_F(TideOutputsTest, PrintedCurveLiesAtThePredictedHeights)
{
    REQUIRE_PDFTOTEXT();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QUORVEL_REFERENCE_MISSING("pdftoppm", "poppler-utils");
    settings.Config.TideDisplayOption = 3;
    settings.Config.Draught = 0.5f;
    settings.Config.UnderKeelClearance = 0.5f;
    frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
    // A day whose lowest water lies below datum.
    for (int day = 1; day <= 28; ++day) {
        w.ShowDay(QDate(2026, 3, day));
        if (w.Shown()->highLow.table.value(0).valueM < 0 || w.Shown()->highLow.table.value(1).valueM < 0)
            break;
    }
    ASSERT_TRUE(w.Shown());
    const TideHtPrediction::TideDayCurve& c = w.Shown()->curve;
    QVector<double> heights;
    for (int k = 0; k < c.curvePointCount - 1; ++k)
        heights << c.tide[k].valueM;
    const TideWindow::CurvePrintScale scale = TideWindow::CurvePrintScaleFor(heights);

    recorder_.queueAnswer(Platform::MsgResult::Yes);
    w.PrintCurve();
    ASSERT_TRUE(QFile::exists(pdf_));
    // The graph in points: the printable area's twentieth and fifteenth in,
    // half its height, nine tenths of its width.
    const QRectF area = Platform::Printer().pageLayout().paintRect(QPageLayout::Point);
    const double ox = area.left() + area.width() / 20, oy = area.top() + area.height() / 15;
    const double P = area.height() / 2, Q = area.width() * 0.9, V = P / scale.metres;

    const QVector<Word> words = PdfWords(pdf_);
    QVector<double> hourX;
    for (int i = 1; i <= 7; ++i)
        for (const Word& word : words)
            if (word.text == QStringLiteral("%1:00").arg(3 * i, 2, 10, QLatin1Char('0')) && word.y > oy + P) {
                hourX << word.x;
                break;
            }
    ASSERT_EQ(hourX.size(), 7);
    for (int i = 1; i < 7; ++i)
        EXPECT_NEAR(hourX[i] - hourX[i - 1], Q / 8, 1.0) << i;
    for (int v = 1; v < scale.metres; ++v) {
        const QString label = QString::number(v - scale.liftM);
        bool found = false;
        for (const Word& word : words)
            found = found || (word.text == label && word.x < ox + Q / 20 && std::fabs(word.y - (oy + P - v * V - 10)) < 3);
        EXPECT_TRUE(found) << "metre label " << label.toStdString();
    }

    const QImage page = PdfPage(pdf_, dir_.path());
    ASSERT_FALSE(page.isNull());
    const double px = 100.0 / 72.0;
    auto isGridRow = [&](double yPt) {
        for (int m = 0; m <= scale.metres; ++m)
            if (std::fabs(yPt - (oy + P - m * V)) * px < 2.5)
                return true;
        return false;
    };
    int judged = 0;
    for (int h = 0; h < 8; ++h) {
        const int k = 9 + 18 * h;  // 01:30, 04:30, ... 22:30
        const double t = c.tide[k].timeH;
        SCOPED_TRACE(t);
        const int x = int(std::lround((ox + t * Q / 24) * px));
        // Runs of dark pixels down the column inside the frame, off the grid
        // and below the scale's caption.
        QVector<double> dark;  // metres of the lifted scale
        for (int y = int((oy + 14) * px); y <= int((oy + P) * px); ++y) {
            // A dot one point across may fall between two pixel columns.
            const int grey = std::min({qGray(page.pixel(x - 1, y)), qGray(page.pixel(x, y)), qGray(page.pixel(x + 1, y))});
            if (isGridRow(y / px) || grey >= 160)
                continue;
            dark << (oy + P - y / px) / V - scale.liftM;
        }
        auto near = [&](double metres) {
            for (double d : dark)
                if (std::fabs(d - metres) <= 0.05)
                    return true;
            return false;
        };
        const double curveM = c.tide[k].valueM;
        if (!isGridRow(oy + P - (curveM + scale.liftM) * V)) {
            EXPECT_TRUE(near(curveM)) << "curve at " << curveM << " m";
            ++judged;
        }
        const double dotM = curveM - 1.0;
        if (dotM + scale.liftM > 0.05 && !isGridRow(oy + P - (dotM + scale.liftM) * V))
            EXPECT_TRUE(near(dotM)) << "dot at " << dotM << " m";
    }
    EXPECT_GE(judged, 6);
}

// The curve page's attribution line ran past the paper's right edge: every
// word of every tide printout lies inside the printable area, under each
// display option (the third adds the draught line).
TEST_F(TideOutputsTest, EveryPrintedWordLiesInsideThePrintableArea)
{
    REQUIRE_PDFTOTEXT();
    for (int option : {1, 2, 3}) {
        settings.Config.TideDisplayOption = option;
        frmQuorvelTides w(owners_.area, settings, owners_.time.Selected(), window_.get());
        w.show();
        ASSERT_TRUE(w.Shown());
        w.MonthsTide();
        CalculateSun(w);
        for (const char* item : {"mnudayprint", "mnuhrprint", "mnumonthprint", "mnusunprint"}) {
            SCOPED_TRACE(std::string(item) + " under option " + std::to_string(option));
            recorder_.queueAnswer(Platform::MsgResult::Yes);
            w.findChild<QAction*>(QLatin1String(item))->trigger();
            const std::optional<std::vector<PdfText::WordBox>> words = PdfText::WordBoxes(pdf_);
            ASSERT_TRUE(words.has_value());
            EXPECT_GT(words->size(), 20u);
            const QStringList outside = PdfText::WordsOutside(*words, PdfText::PrintableArea(Platform::Printer()));
            EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char('\n')).toStdString();
            QFile::remove(pdf_);
        }
    }
}
