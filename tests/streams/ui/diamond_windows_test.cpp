// The tidal diamond windows on the sample area, opened from the chart as a
// user opens them and driven with the mouse and keys; dialogs are answered
// by the recorder and printouts go to PDF.
#include "chartwindow/sample_area_window.h"
#include "support/reference_tools.h"
#include "charts/ui/chart_viewer.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/settings_state.h"
#include "platform/ui/printing.h"
#include "streams/diamond_reports.h"
#include "streams/program_streams.h"
#include "streams/selected_time.h"
#include "streams/ui/frm_dia_info.h"
#include "streams/ui/frm_dia_rate.h"
#include "support/recorder.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include "support/modal.h"

using TestSupport::WhenShown;

namespace {

// Finds a named child of type W; a missing child is recorded as a non-fatal failure that names it,
// and null is returned.
template <class W>
W* Child(QObject& parent, const char* name)
{
    W* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// A click on an option's round button at its left.
void ClickOption(QRadioButton* b)
{
    // Clicks at x = 6, on the round indicator rather than the label text, halfway down the button.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// The monthly report runs on a worker thread: its list comes back later.
void WaitForMonth(const frmDiaInfo& w)
{
    // Polls for up to 20 seconds while the worker runs; a time-out counts as a failure but the
    // test carries on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.MonthRunning(); }, 20000));
}

// Makes a locale the application default for the guard's lifetime and puts back the earlier
// default on destruction, so one test's locale does not reach later tests.
class LocaleGuard {
public:
    // saved_ is built from QLocale() before setDefault runs, so it holds the default in force
    // until then.
    explicit LocaleGuard(const QLocale& l) : saved_(QLocale()) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

}  // namespace

class DiamondWindowsTest : public SampleAreaWindowTest {
protected:
    // Every test starts with the sample area open at noon on 5 March 2026 with streams shown, and
    // the area must have at least one diamond.
    void SetUp() override
    {
        SampleAreaWindowTest::SetUp();
        open();
        select(QDate(2026, 3, 5));
        owners_.settings.Config.ShowStreams = 1.0f;
        owners_.settings.Config.ShowTideHeights = false;  // no tide window on the double-click
        owners_.settings.Config.SearchCircle = 0.5f;
        ASSERT_FALSE(owners_.model.Area.Diamonds().isEmpty());
    }
    void select(const QDate& day)
    {
        ASSERT_TRUE(SelectedTime::SelectUserTime(owners_.time, owners_.model, owners_.settings.Config, owners_.route, day, 12.0f));
    }
    // The first diamond that lies on the chart shown, centred in the view.
    int centreOnADiamond(QPoint& at)
    {
        using namespace GeoTiffChartDeclares;
        Charts::ChartViewer* v = window_->viewer();
        const QVector<Diamond>& ds = owners_.model.Area.Diamonds();
        for (int i = 0; i < ds.size(); ++i) {
            // Converts the diamond's longitude and latitude to chart-image pixels; only points
            // strictly inside the image, not on its edges, qualify.
            const QPoint px(LonToPixel(owners_.area, ds[i].Lon), LatToPixel(owners_.area, ds[i].lat));
            if (px.x() > 0 && px.y() > 0 && px.x() < v->imageWidth() && px.y() < v->imageHeight()) {
                v->centreOn(QPointF(px));
                // Processing events lets the scroll from centreOn take effect before the image
                // point is mapped to screen coordinates.
                QCoreApplication::processEvents();
                at = v->imageToScreen(px);
                return i;
            }
        }
        // When no diamond lies on the shown chart, -1 is returned and at is left unchanged.
        return -1;
    }
    // Opens the window on diamond `index` and runs f in it.
    void openOn(int index, std::function<void(frmDiaInfo&)> f)
    {
        // A copy of the diamond is taken before the window opens, because the window's own actions
        // may change the area's list.
        const Diamond d = owners_.model.Area.Diamonds()[index];
        bool seen = false;
        // WhenShown runs f once the modal frmDiaInfo appears and then closes it, which lets
        // ShowTidalStreamDetails return; seen is set only if f actually ran.
        WhenShown<frmDiaInfo>(
            [&](frmDiaInfo& w) {
                f(w);
                w.close();
            },
            &seen);
        // The window opens on the diamond's own position, so the nearest-diamond search lands on
        // this index.
        EXPECT_TRUE(DiamondWindowOpener::ShowTidalStreamDetails(owners_.settings, owners_.model, owners_.time, owners_.chartView, window_.get(), {d.lat, d.Lon}, false,
                                                                owners_.area.LoadedAreaClock));
        EXPECT_TRUE(seen);
    }
    TestSupport::DialogRecorder recorder_;
};

TEST_F(DiamondWindowsTest, DoubleClickShowsTheNearestDiamondsTableDayAndStreamAndCopiesWithCrLf)
{
    QPoint at;
    const int index = centreOnADiamond(at);
    ASSERT_GE(index, 0);
    const Diamond d = owners_.model.Area.Diamonds()[index];
    QStringList copied;
    bool seen = false;
    WhenShown<frmDiaInfo>(
        [&](frmDiaInfo& w) {
            EXPECT_EQ(w.DiamondIndex(), index);
            const QStringList table = w.DiamondLines();
            ASSERT_EQ(table.size(), 19);
            EXPECT_TRUE(table[0].startsWith(QStringLiteral("Reference Port "))) << table[0].toStdString();
            EXPECT_EQ(table[3], QLatin1Char('\t') + CMQuorvel1::LatitudeToText(d.lat) + QLatin1Char(',') +
                                    CMQuorvel1::LongitudeToText(d.Lon));
            EXPECT_TRUE(table[12].startsWith(QStringLiteral("\t+0\t")));
            const QStringList tides = w.TidesLines();
            ASSERT_GE(tides.size(), 3);
            EXPECT_EQ(tides[0], QStringLiteral("Tidal Streams"));
            EXPECT_EQ(tides[2], DiamondReports::DayLine(QDate(2026, 3, 5), QLocale()));
            EXPECT_TRUE(tides.contains(QStringLiteral("Tidal Height Prediction")));
            // The expected stream is worked out separately for the selected day at hour 12, the
            // same moment the window uses.
            const auto now = GeoTiffChartDeclares::GetDiamondStreamAtTime(
                owners_.model, owners_.settings.Config, d, Moment::FromDayOfYear(2026, owners_.time.SelDayOfYear, 12.0f));
            ASSERT_TRUE(now);
            // In the read-outs' own precision, never "0.6471574kn".
            EXPECT_EQ(Child<QLabel>(w, "lblRate")->text(),
                      QStringLiteral("Tidal Stream = %1kn @%2\u00b0T")
                          .arg(CMQuorvel1::FormatTenths(now->rateKn), CMQuorvel1::FormatBearing(now->setTrueDeg)));
            // The label must show exactly one decimal place for the rate and a three-digit
            // bearing.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^Tidal Stream = \\d+\\.\\dkn @\\d{3}\u00b0T$"))
                            .match(Child<QLabel>(w, "lblRate")->text())
                            .hasMatch())
                << Child<QLabel>(w, "lblRate")->text().toStdString();
            // Opening the window turns the chart highlight on; another test checks it goes back
            // when the window closes.
            EXPECT_TRUE(owners_.chartView.HighlightOn);
            QTest::mouseClick(Child<QPushButton>(w, "cmdCopy"), Qt::LeftButton);
            // The lines are kept here because the window is gone by the time the clipboard is
            // checked.
            copied = tides;
            w.close();
        },
        &seen);
    QTest::mouseDClick(window_->viewer()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(seen);
    QString expected;
    // The clipboard text is each list line followed by CR LF, the last line included.
    for (const QString& l : copied)
        expected += l + QStringLiteral("\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    // With the streams layer hidden the double-click opens nothing.
    owners_.settings.Config.ShowStreams = 0.0f;
    // The same double-click with ShowStreams at 0 must leave no modal window open.
    QTest::mouseDClick(window_->viewer()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DiamondWindowsTest, RecalculateKeepsTheTypedRate)
{
    // SlackThreshold 3 is what fills the rate box when the window opens, and the Recalculate
    // button stays hidden until the rate is edited.
    owners_.settings.Config.SlackThreshold = 3;
    openOn(0, [&](frmDiaInfo& w) {
        QLineEdit* rate = Child<QLineEdit>(w, "txtRate");
        QPushButton* recalc = Child<QPushButton>(w, "cmdRecalculate");
        EXPECT_EQ(rate->text(), QStringLiteral("3"));
        EXPECT_TRUE(recalc->isHidden());
        rate->setFocus();
        // The cursor goes to the end so one Backspace removes the "3" before "1.5" is typed; the
        // box accepts the digits and point but drops the letter.
        rate->end(false);
        QTest::keyClick(rate, Qt::Key_Backspace);
        QTest::keyClicks(rate, QStringLiteral("1.5"));
        QTest::keyClick(rate, Qt::Key_A);
        EXPECT_EQ(rate->text(), QStringLiteral("1.5")) << "a letter is dropped";
        EXPECT_FALSE(recalc->isHidden());
        ClickOption(Child<QRadioButton>(w, "OptAbove"));
        QTest::mouseClick(recalc, Qt::LeftButton);
        EXPECT_EQ(rate->text(), QStringLiteral("1.5"));
        bool crossing = false;
        // Any of three outcomes passes, since whether the stream crosses 1.5 kn on this day
        // depends on the area's data; the gap after "Above" and "Below" differs.
        for (const QString& l : w.TidesLines())
            crossing = crossing || l.startsWith(QStringLiteral("Above  1.5kn at ")) ||
                       l.startsWith(QStringLiteral("Below   1.5kn at ")) ||
                       l == QStringLiteral("Rate is always outside threshold");
        EXPECT_TRUE(crossing);
    });
}

TEST_F(DiamondWindowsTest, TheMonthRunsAsideCancelLeavesTheListAndTheEndIsTheProgramsMonth)
{
    openOn(0, [&](frmDiaInfo& w) {
        ClickOption(Child<QRadioButton>(w, "OptSlack"));
        const QStringList daily = w.TidesLines();
        ASSERT_FALSE(daily.isEmpty());
        // The day's samples are kept to show afterwards that a cancelled month run did not
        // overwrite them.
        const DiamondReports::DaySteps steps = w.study().steps;

        // Cancelled while it runs: the day's list stays.
        QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
        ASSERT_TRUE(w.MonthRunning());
        ASSERT_TRUE(w.MonthProgress());
        // The first push button inside the progress dialog is its cancel button.
        QPushButton* cancel = w.MonthProgress()->findChild<QPushButton*>();
        ASSERT_TRUE(cancel);
        cancel->click();
        WaitForMonth(w);
        EXPECT_EQ(w.TidesLines(), daily);
        EXPECT_EQ(w.ReportKind(), 1);
        // Sample 40 stands for the whole study: it must match the value taken before the month
        // began.
        EXPECT_EQ(w.study().steps[40].Rate, steps[40].Rate);
        EXPECT_FALSE(w.MonthProgress());

        // Run to its end: the month the program's own streams give.
        QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
        WaitForMonth(w);
        // The expected month is built from the same sampler, year, month and rate text the window
        // uses; running to its end switches the report kind from 1 to 2.
        DiamondReports::ReportOptions o;
        o.slack = true;
        o.rateText = Child<QLineEdit>(w, "txtRate")->text();
        o.thresholdKn = o.rateText.toFloat();
        const DiamondReports::MonthStreamReport direct = DiamondReports::MonthOfStreams(
            DiamondReports::ProgramSampler(owners_.model, owners_.settings.Config, w.study().detail),
            owners_.time.SelYear, owners_.time.SelMonth, o, QLocale(), {},
            DiamondReports::NoStreamLine(w.study().detail));
        EXPECT_EQ(w.TidesLines(), direct.lines);
        EXPECT_EQ(w.ReportKind(), 2);
    });
}

TEST_F(DiamondWindowsTest, NoToTheZeroRateQuestionLeavesTheListShownAndEmpty)
{
    openOn(0, [&](frmDiaInfo& w) {
        // With the rate box empty, choosing Above or starting the month asks a question, and each
        // queued No answers one of them.
        Child<QLineEdit>(w, "txtRate")->clear();
        recorder_.queueAnswer(Platform::MsgResult::No);
        ClickOption(Child<QRadioButton>(w, "OptAbove"));
        EXPECT_TRUE(w.TidesLines().isEmpty());
        recorder_.queueAnswer(Platform::MsgResult::No);
        QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
        WaitForMonth(w);
        EXPECT_TRUE(w.TidesLines().isEmpty());
        // After both refusals the empty list and the instructions stay on screen instead of being
        // hidden.
        EXPECT_TRUE(Child<QListWidget>(w, "lstTides")->isVisible());
        EXPECT_TRUE(Child<QLabel>(w, "lblInstructions")->isVisible());
    });
    // The first recorded message is the question about the missing rate.
    EXPECT_TRUE(recorder_.texts().at(0).startsWith(QStringLiteral("No Rate set for required option")));
}

TEST_F(DiamondWindowsTest, ClosingKeepsAClockChangeAndThePortFile)
{
    owners_.settings.Config.PortFile = QStringLiteral("Sample Outline.hc");
    owners_.settings.Config.PortNumber = 7;
    owners_.chartView.HighlightOn = false;
    openOn(3, [&](frmDiaInfo& w) {
        // Meanwhile the clock moves on and a fix comes in.
        owners_.time.TodayDayOfYear = 65;
        owners_.instruments.Running.GpsFix.lat = 41.25f;
        QTest::mouseClick(Child<QPushButton>(w, "cmdMonthsTides"), Qt::LeftButton);
        const QStringList lines = w.TidesLines();
        EXPECT_EQ(lines.value(0), QStringLiteral("Monthly Tidal Height Times"));
        // Selected time is March 2026, so the monthly tide heights carry one "Days Range" line for
        // each of its 31 days.
        EXPECT_EQ(lines.filter(QStringLiteral("Days Range = ")).size(), 31);
        EXPECT_EQ(w.ReportKind(), 3);
        EXPECT_EQ(owners_.settings.Config.PortFile, QStringLiteral("Sample Outline.hc"));
    });
    EXPECT_EQ(owners_.time.TodayDayOfYear, 65);
    EXPECT_EQ(owners_.instruments.Running.GpsFix.lat, 41.25f);
    EXPECT_EQ(owners_.settings.Config.PortFile, QStringLiteral("Sample Outline.hc"));
    EXPECT_EQ(owners_.settings.Config.PortNumber, 7);
    // The highlight was off before opening, and closing returns it to off rather than leaving it
    // on.
    EXPECT_FALSE(owners_.chartView.HighlightOn) << "the highlight went back as it was";
}

TEST_F(DiamondWindowsTest, ADayLineOpensTheRateGraphWhichReadsOutAndExports)
{
    // The export is given a .txt name, but the file checked later is day1.csv and the .txt path
    // must not exist.
    const QString csvPath = tmp_.filePath(QStringLiteral("Documents/day1.txt"));
    bool rateSeen = false;
    openOn(0, [&](frmDiaInfo& w) {
        QListWidget* list = Child<QListWidget>(w, "lstTides");
        // A line that is no day line opens nothing.
        w.TidesLineClicked(static_cast<int>(w.TidesLines().indexOf(QStringLiteral("Tidal Height Prediction"))));
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        WhenShown<frmDiaRate>(
            [&](frmDiaRate& r) {
                const DiamondReports::DaySteps& s = w.study().steps;
                EXPECT_EQ(r.ScaleTop(), DiamondReports::ScaleTop(s));
                DiamondRateGraph* g = r.Graph();
                // Graph x = 80 maps to 13:20 because each x unit is ten minutes: 80 × 10 = 800
                // minutes; the CSV likewise runs from 00:00 to 23:50.
                const QPoint p = g->toWidget(QPointF(80, 0)).toPoint();
                QTest::mouseMove(g, QPoint(p.x(), g->height() / 2));
                QMouseEvent move(QEvent::MouseMove, QPointF(g->toWidget(QPointF(80, 0)).x(), g->height() / 2.0),
                                 g->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                // sendEvent hands the move to the graph at once, with no buttons held, before the
                // read-out is read.
                QApplication::sendEvent(g, &move);
                EXPECT_EQ(r.ReadOutText(), DiamondReports::ReadOut(s, 80.0));
                EXPECT_TRUE(r.ReadOutText().startsWith(QStringLiteral("Time: 13:20")));
                QPrinter& printer = Platform::Printer();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(tmp_.filePath(QStringLiteral("rate.pdf")));
                QTest::mouseClick(Child<QPushButton>(r, "cmdPrint"), Qt::LeftButton);
                // Clearing the file name after the print keeps later printing from going to
                // rate.pdf.
                printer.setOutputFileName({});
                recorder_.queueFile(std::nullopt);  // cancelled: nothing written, nothing said
                r.ExportCsv();
                recorder_.queueFile(csvPath);
                r.ExportCsv();
                r.close();
            },
            &rateSeen);
        // Row 2 is the day line; selecting it and then clicking its centre opens the rate graph.
        list->setCurrentRow(2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    });
    EXPECT_TRUE(rateSeen);
    EXPECT_FALSE(QFile::exists(csvPath));
    QFile f(tmp_.filePath(QStringLiteral("Documents/day1.csv")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("Time,Rate kn.,Dir.\xb0T,,"));
    EXPECT_TRUE(bytes.contains("\r\n00:00,"));
    EXPECT_TRUE(bytes.contains("\r\n23:50,"));
    // The CSV ends with an empty line, so its last bytes are two CR LF pairs.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    // The cancelled export said nothing; the single message is for the file written.
    EXPECT_EQ(recorder_.texts().size(), 1) << "one message, for the file written";

    // The printed report: heading, the diamond's table and the notices.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
              {QStringLiteral("-layout"), tmp_.filePath(QStringLiteral("rate.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    const Diamond d = owners_.model.Area.Diamonds()[0];
    // The printout must carry the heading with the chart number and reference, the details section
    // and the notices.
    for (const QString& want :
         {QStringLiteral("Prediction for Tidal Diamond Reference: %1:%2").arg(d.chartNumber).arg(d.DiaRef),
          QStringLiteral("TIDAL DIAMOND DETAILS"), QStringLiteral("Diamond Referenced to: "),
          QStringLiteral("WITHOUT SUMMER TIME CORRECTION"), QStringLiteral("NOAA CO-OPS"), QStringLiteral("CC BY 4.0")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString();
}

// On a machine without a printer, before one is chosen, both diamond
// printouts say why nothing was printed under their title "printer error"
// (they used to say only "printer error"), and the windows stay open.
TEST_F(DiamondWindowsTest, APrintWithNoPrinterChosenSaysHowToChooseOne)
{
    QPrinter& printer = Platform::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // PDF output with no file name is the state in which both printouts must give the no-printer
    // reason.
    printer.setOutputFileName({});
    // Each check wants exactly one message with the reason sentence, the menu hint and the title,
    // then clears the recorder so the next check counts afresh.
    const auto expectOneNoPrinterMessage = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(recorder_.messages().size(), 1u) << recorder_.texts().join('\n').toStdString();
        EXPECT_EQ(recorder_.messages()[0].text, Platform::ReasonSentence(Platform::kNoPrinterChosen));
        EXPECT_TRUE(recorder_.messages()[0].text.contains(QStringLiteral("choose one with File > \"Select Printer\"")));
        EXPECT_EQ(recorder_.messages()[0].title, QStringLiteral("printer error"));
        recorder_.clear();
    };
    bool rateSeen = false;
    openOn(0, [&](frmDiaInfo& w) {
        // Messages recorded while the window opened are cleared so that only the print's message
        // is counted.
        recorder_.clear();
        QTest::mouseClick(Child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
        expectOneNoPrinterMessage("the diamond's list");
        EXPECT_TRUE(w.isVisible());

        QListWidget* list = Child<QListWidget>(w, "lstTides");
        WhenShown<frmDiaRate>(
            [&](frmDiaRate& r) {
                QTest::mouseClick(Child<QPushButton>(r, "cmdPrint"), Qt::LeftButton);
                expectOneNoPrinterMessage("the day's rate graph");
                EXPECT_TRUE(r.isVisible());
                r.close();
            },
            &rateSeen);
        list->setCurrentRow(2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    });
    EXPECT_TRUE(rateSeen);
}

TEST_F(DiamondWindowsTest, ADiamondWhosePortHasNoTideShowsNoCurveAndSaysSo)
{
    // Reference port 9 is not in the area's reference-port file.
    Diamond d = owners_.model.Area.Diamonds()[0];
    d.RefPort = 9;
    // Reloading the area with this single diamond makes it index 0 for openOn.
    Streams::LoadAreaDiamonds(owners_.model, {d}, owners_.settings.Config);
    // Samples of an earlier diamond must not survive into this one's graph:
    // each window starts its own study.
    openOn(0, [&](frmDiaInfo& w) {
        const QStringList lines = w.TidesLines();
        EXPECT_TRUE(lines.contains(DiamondReports::kNoTideLine));
        // With no tide for its port, the diamond's samples are zero, as sample 10 shows.
        EXPECT_EQ(w.study().steps[10].Rate, 0.0f);
        EXPECT_TRUE(Child<QLabel>(w, "lblRate")->text().contains(QStringLiteral("no tide")));
        w.TidesLineClicked(2);  // the day line
        EXPECT_EQ(QApplication::activeModalWidget(), &w) << "no graph opened";
        ASSERT_FALSE(recorder_.texts().isEmpty());
        // Clicking the day line shows a message about the missing tide instead of a graph.
        EXPECT_TRUE(recorder_.texts().last().contains(QStringLiteral("no tide")));
        QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
        WaitForMonth(w);
        // The month run writes the no-tide line once for each of March 2026's 31 days.
        EXPECT_EQ(w.TidesLines().filter(DiamondReports::kNoTideLine).size(), 31);
    });
}

namespace {

// One word of pdftotext's box output: page counted from 1, the top-left corner of its box in
// points, and its text.
struct Word {
    int page = 0;
    double x = 0, y = 0;
    QString text;
};

// Every word of a PDF with its page and top-left corner (pdftotext -bbox).
std::vector<Word> PdfWords(const QString& pdf)
{
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    run.waitForFinished(60000);
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    std::vector<Word> out;
    int page = 0;
    // Each match is either a page tag, which moves the page count on, or a word element, whose
    // xMin, yMin and text are captured.
    static const QRegularExpression re(
        QStringLiteral("<page|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

// The first word of each day line "d Mar 2027 (...)": day of month -> word.
std::map<int, Word> DayWords(const std::vector<Word>& words, const QString& month)
{
    std::map<int, Word> out;
    // A word counts as a day when it parses to a positive number and the next word is the month;
    // toInt gives 0 for other words, and only the first match per day is kept.
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i + 1].text == month && words[i].text.toInt() > 0 && !out.count(words[i].text.toInt()))
            out[words[i].text.toInt()] = words[i];
    return out;
}

}  // namespace

TEST_F(DiamondWindowsTest, PrintedMonthPutsDaysByWeekColumnAndWeekdayRow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QUORVEL_REFERENCE_MISSING("pdftotext", "poppler-utils");
    // The German default locale is in force, yet the PDF must still contain words "Mar" and "Aug",
    // so the check expects English month abbreviations in the printout.
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    QPrinter& p = Platform::Printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setPageSize(QPageSize(QPageSize::A4));
    const struct {
        QDate day;  // a day of the month printed
        const char* month;
        int pages;
    } cases[] = {{QDate(2027, 3, 10), "Mar", 1}, {QDate(2026, 8, 10), "Aug", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        select(c.day);
        const QString pdf = tmp_.filePath(QString::fromLatin1(c.month) + QStringLiteral(".pdf"));
        p.setOutputFileName(pdf);
        openOn(0, [&](frmDiaInfo& w) {
            ClickOption(Child<QRadioButton>(w, "OptSlack"));
            QTest::mouseClick(Child<QPushButton>(w, "Command1"), Qt::LeftButton);
            WaitForMonth(w);
            EXPECT_TRUE(w.TidesLines().contains(DiamondReports::DayLine(QDate(c.day.year(), c.day.month(), 1), QLocale())));
            QTest::mouseClick(Child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
        });
        p.setOutputFileName({});
        const std::vector<Word> words = PdfWords(pdf);
        const std::map<int, Word> days = DayWords(words, QString::fromLatin1(c.month));
        // Every day of the month must be found exactly once as the start of a day line.
        ASSERT_EQ(days.size(), size_t(c.day.daysInMonth()));
        int maxPage = 0;
        for (const Word& wd : words)
            maxPage = std::max(maxPage, wd.page);
        EXPECT_EQ(maxPage, c.pages);
        // The weekday's place down the column and the week's column.
        const QDate first(c.day.year(), c.day.month(), 1);
        std::map<int, double> yOfWeekday, xOfWeek;
        for (const auto& [d, wd] : days) {
            const QDate date(c.day.year(), c.day.month(), d);
            // Weeks start on Monday: for August 2026, dayOfWeek of the 1st is 6, so the 1st gives
            // (1 + 6 − 2) / 7 = 0 and the 31st gives 35 / 7 = 5, the sixth week.
            const int week = (d + first.dayOfWeek() - 2) / 7;  // 0 for the first week
            const int weekday = date.dayOfWeek();
            // Five week columns fit on a page, so weeks 0 to 4 go on page 1 and week 5 on page 2.
            EXPECT_EQ(wd.page, week < 5 ? 1 : 2) << d;
            if (!yOfWeekday.count(weekday))
                yOfWeekday[weekday] = wd.y;
            // The first day found for each weekday fixes that row's height, and every later day
            // must be within one point of it.
            EXPECT_NEAR(wd.y, yOfWeekday[weekday], 1.0) << "day " << d << " at its weekday's height";
            if (!xOfWeek.count(week))
                xOfWeek[week] = wd.x;
            EXPECT_NEAR(wd.x, xOfWeek[week], 1.0) << "day " << d << " in its week's column";
        }
        // yMin grows down the page, so the rows run Monday to Sunday from top to bottom.
        for (int k = 2; k <= 7; ++k)
            EXPECT_GT(yOfWeekday[k], yOfWeekday[k - 1]) << "weekday " << k << " below " << k - 1;
        // Week columns on the first page go left to right, stopping at the first week that has no
        // day.
        for (int wk = 1; wk < 5 && xOfWeek.count(wk); ++wk)
            EXPECT_GT(xOfWeek[wk], xOfWeek[wk - 1]);
        // The sixth week starts the second page at the same x as the first week's column.
        if (xOfWeek.count(5))
            EXPECT_NEAR(xOfWeek[5], xOfWeek[0], 1.0) << "the sixth week starts the second page's first column";
    }
}

TEST_F(DiamondWindowsTest, AddEntryAppendsThroughTheCodecAndNeverCreatesTheFileOnAFill)
{
    // A program folder of our own whose area file is absent.
    QDir(tmp_.path()).mkpath(QStringLiteral("Program/TS"));
    // The program folder holds the reference-port file and an empty TS folder, with no file yet
    // for the area "Test Area".
    QFile::copy(QStringLiteral(QUORVEL_SOURCE_DIR "/data/Refports.hc"), tmp_.filePath(QStringLiteral("Program/Refports.hc")));
    Platform::SetProgramFolder(tmp_.filePath(QStringLiteral("Program")));
    owners_.settings.Config.StreamArea = QStringLiteral("Test Area");
    const QString area = tmp_.filePath(QStringLiteral("Program/TS/Test Area.l25"));
    // Building the window with this flag set must count the area's entries without creating the
    // area file.
    frmDiaInfo w(owners_.settings, owners_.model, owners_.time, owners_.chartView, true, AreaClock{});
    EXPECT_FALSE(QFile::exists(area)) << "the fill counts, never creates";
    w.AddEntry();
    w.AddEntry();
    // Two AddEntry calls create the file and append two diamonds through the codec; the second has
    // chart number 999 and Sprange 3.9.
    const DiamondCodec::FileContents f = DiamondCodec::ReadFile(area);
    ASSERT_TRUE(f.ok());
    ASSERT_EQ(f.diamonds.size(), 2);
    EXPECT_EQ(f.diamonds[1].chartNumber, 999.0f);
    EXPECT_EQ(f.diamonds[1].Sprange, 3.9f);
    EXPECT_EQ(w.DiamondIndex(), 2);
    EXPECT_EQ(w.DiamondLines().value(2), QStringLiteral("ID : 999-190"));

    // A file that cannot be written is said, not passed over.
    QDir(tmp_.path()).mkpath(QStringLiteral("Program/TS/Blocked.l25"));
    owners_.settings.Config.StreamArea = QStringLiteral("Blocked");
    w.AddEntry();
    EXPECT_TRUE(recorder_.texts().last().startsWith(QStringLiteral("The diamond was not added")));

    // A name that climbs out of TS is refused and nothing is written outside it.
    owners_.settings.Config.StreamArea = QStringLiteral("../escape");
    w.AddEntry();
    EXPECT_FALSE(QFile::exists(tmp_.filePath(QStringLiteral("Program/escape.l25"))));
    EXPECT_TRUE(recorder_.texts().last().contains(QStringLiteral("not a plain file name")));
    w.close();
    // Clearing the program folder keeps later tests off this temporary one.
    Platform::SetProgramFolder({});
}
