// "Wind Conditions" and the GRIB request for the chart, from the Wind menu
// on the sample area.
#include "chartwindow/menu_table.h"
#include "chartwindow/sample_area_window.h"
#include "support/recorder.h"

#include "charts/chart_calibration.h"
#include "weather/grib_request.h"
#include "weather/ui/frm_wind.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class PolarCommandsTest : public SampleAreaWindowTest {};

}  // namespace

TEST_F(PolarCommandsTest, WindConditionsChoosesASetUpAndEstimates)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    QAction* item = w.menuItem(QStringLiteral("mnuWindEnter"));
    ASSERT_TRUE(item && item->isEnabled());
    bool seen = false;
    QString result;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<frmWind*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        seen = true;
        EXPECT_GE(d->lstSetUps->count(), 3);
        for (int i = 0; i < d->lstSetUps->count(); ++i)
            if (d->lstSetUps->item(i)->text().trimmed() == QStringLiteral("Racer36")) {
                d->lstSetUps->setCurrentRow(i);
                d->lstSetUps_Click();
            }
        EXPECT_EQ(d->lblBoat->text(), QStringLiteral("Racer36"));
        EXPECT_TRUE(d->cmdCalc->isEnabled());
        d->txtWindSpeed->setText(QStringLiteral("12"));
        d->txtWindDir->setText(QStringLiteral("45"));
        d->txtHeading->setText(QStringLiteral("135"));
        QTest::mouseClick(d->cmdCalc, Qt::LeftButton);
        result = d->txtResult->text();
        QTest::mouseClick(d->cmdExit, Qt::LeftButton);
    });
    item->trigger();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(result.isEmpty());
    EXPECT_GT(result.toFloat(), 1.0f);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(PolarCommandsTest, TheRequestForThisChartGoesToTheClipboardAlone)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    QAction* item = w.menuItem(QStringLiteral("mnuSailDocs"));
    ASSERT_TRUE(item && item->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("earlier"));
    item->trigger();
    const auto& c = owners_.area.CurrentChart;
    const QString expected = GribRequest::RequestText({c.UpperLat, c.LeftLon}, {c.LowerLat, c.rightLon});
    EXPECT_TRUE(expected.startsWith(QStringLiteral("send gfs:")));
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages().front().title, QStringLiteral("Quorvel"));
    EXPECT_TRUE(dialogs.texts().first().startsWith(QStringLiteral("A request for a GRIB file for this chart area\r\n")));
    EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("     ") + GribRequest::ServiceAddress()));
}
