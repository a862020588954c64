// The chart window's repaint of the sample area: the stream labels it writes
// stay apart and on the chart, and the View item says how the model's
// arrows are told from the diamonds'.
#include "sample_area_window.h"
#include "charts/ui/chart_viewer.h"
#include "streams/program_streams.h"
#include "streams/stream_layers.h"
#include "support/recorder.h"

#include <QAction>

namespace {

class StreamLabelsWindowTest : public SampleAreaWindowTest {};

}  // namespace

TEST_F(StreamLabelsWindowTest, RepaintWritesLabelsApartAndOnTheChart)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    ASSERT_TRUE(w.viewer()->hasImage());
    State.UserTime = true;
    State.SelDayOfYear = 196;
    State.SelYear = 2026;
    for (float hour : {3.0f, 9.0f, 15.0f}) {
        SCOPED_TRACE(hour);
        State.SelTime = hour;
        w.viewer()->grab();  // one repaint of the viewer, overlays and all
        const std::vector<ChartOverlays::PlacedLabel>& labels = ChartOverlays::LastLabels();
        const QRect image = ChartOverlays::LastView().ImageOnScreen();
        ASSERT_FALSE(image.isEmpty());
        EXPECT_GT(labels.size(), 5u);
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(image.contains(labels[i].rect)) << labels[i].text.toStdString();
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                    << labels[i].text.toStdString() << " over " << labels[j].text.toStdString();
        }
    }
    // The model's arrows are green with the default stream colour, and the
    // View item says so.
    EXPECT_EQ(Streams::LayerSettingsFromConfig().modelColour, QColor(0, 140, 0));
    const QString item = w.menuItem(QStringLiteral("mnuShowTidalStreams"))->text();
    EXPECT_TRUE(item.contains(QStringLiteral("model arrows green"))) << item.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}
