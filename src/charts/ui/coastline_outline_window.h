#pragma once
// The coastline outline on the chart window: loading an outline file and
// drawing it into the shown copy of the chart image (never into the chart's
// file), and the outline editor "Edit Outline", which shifts the points of
// the loaded outline file by a latitude and a longitude offset.
#include "core/route_records.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class SeaAreaState;

namespace Charts {
class ChartViewer;
}

namespace CoastlineOutline {

// Asks for an outline file (starting in the folder of the last one, the
// area's OutlineFolder, else the program folder's OutlineData), keeps its
// folder and name in the area, reads it and draws it over the chart shown
// in `viewer`; the points become the area's OutlinePoints (announced).
// A cancelled dialog changes nothing and returns false.
bool LoadOutlineFile(SeaAreaState& area, Charts::ChartViewer& viewer);

// Draws the area's OutlinePoints into a copy of the clean chart image and
// shows that copy: lines of an earlier drawing are gone, the view stays
// where it is.
// A new chart image opened in the viewer becomes the clean image.
void DrawOutline(const SeaAreaState& area, Charts::ChartViewer& viewer);

// The image without outline lines of the chart shown in `viewer`.
QImage CleanImage(const Charts::ChartViewer& viewer);

}  // namespace CoastlineOutline

class frmOutlineEdit : public QDialog {
    Q_OBJECT
public:
    // The outline adjusted is the area's OutlinePoints, its file the one
    // the area names (OutlineFolder, OutlineFileName); `route`: the points whose first two legs give the
    // offsets offered.
    frmOutlineEdit(SeaAreaState& area, Charts::ChartViewer& viewer,
                   const QVector<RouteLeg>& route, QWidget* parent = nullptr);

    // Shows the editor modally; when it closes the outline is drawn again.
    static void Open(SeaAreaState& area, Charts::ChartViewer& viewer,
                     const QVector<RouteLeg>& route, QWidget* parent);

    QLineEdit* txtLatDiff = nullptr;
    QLineEdit* txtLonDiff = nullptr;
    QLineEdit* txtTopLimit = nullptr;
    QLineEdit* txtBottomLimit = nullptr;
    QPushButton* cmdAdjust = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void done(int result) override;

private:
    void cmdAdjust_Click();
    SeaAreaState& area_;
    Charts::ChartViewer& viewer_;
};
