/*
 * Builds the modal viewer: the diagram canvas with its read-out on the left, the wind-speed
 * options and the speed-versus-angle graph on the right, and the estimate box with Print below.
 * Choosing option k draws the diagram with the curves ViewerCurveSpeeds gives for k and graphs the
 * 2k-knot wind. Any option outside 1 to 15 falls back to the bare diagram and hides the graph
 * group. Moving the pointer over either canvas only updates its read-out label, while a press on
 * either goes through pick, which fills the estimate box and calls the hand-back when one was
 * given.
 */
#include "polars/ui/frm_polar_plot.h"

#include "core/number_patterns.h"
#include "polars/polar_database.h"
#include "polars/polar_plot.h"
#include "polars/ui/polar_print.h"
#include "polars/ui/polar_window_parts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Polars;

frmPolarPlot::frmPolarPlot(Polars::PolarDatabase& db, float manualWindSpeed, const QString& setUpName,
                           HandBack handBack, QWidget* parent)
    : QDialog(parent), db_(db), setUp_(setUpName), handBack_(std::move(handBack))
{
    setObjectName(QStringLiteral("frmPolarPlot"));
    setWindowTitle(QStringLiteral("Polar Plot"));
    setModal(true);

    frmPolarCursor = new QGroupBox(QStringLiteral("Cursor Position"));
    lblPolarCursor = new QLabel(frmPolarCursor);
    lblPolarCursor->setObjectName(QStringLiteral("lblPolarCursor"));
    lblPolarCursor->setMinimumHeight(2 * fontMetrics().height());
    (new QVBoxLayout(frmPolarCursor))->addWidget(lblPolarCursor);
    Picture1 = NewDiagramCanvas(db_, this);
    Frame1 = new QGroupBox(QStringLiteral("Select Wind Speed"));
    optWindPlot = AddWindOptions(Frame1, this);
    // Option 0 is checked first; the end of the constructor moves the check to the entered wind's
    // option when PreselectOption finds one.
    optWindPlot->button(0)->setChecked(true);
    frmSpeedvsAngleMouse = new QGroupBox(QStringLiteral("Cursor Position"));
    lblWindAngle = new QLabel(frmSpeedvsAngleMouse);
    lblWindAngle->setObjectName(QStringLiteral("lblWindAngle"));
    (new QVBoxLayout(frmSpeedvsAngleMouse))->addWidget(lblWindAngle);
    pctSpeedVsAngle = NewGraphCanvas(180, this);
    pctSpeedVsAngle->setObjectName(QStringLiteral("pctSpeedVsAngle"));
    lblBoatSpeedvsWindAngle = new QLabel;
    lblBoatSpeedvsWindAngle->setObjectName(QStringLiteral("lblBoatSpeedvsWindAngle"));
    txtEstBoatSpeed = new QLineEdit;
    txtEstBoatSpeed->setObjectName(QStringLiteral("txtEstBoatSpeed"));
    // Wide enough for about six digits plus the box's frame and margins.
    txtEstBoatSpeed->setMaximumWidth(6 * fontMetrics().horizontalAdvance(QLatin1Char('0')) + 12);
    cmdPrint = new QPushButton(QStringLiteral("Print"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(frmPolarCursor, 0, 0);
    grid->addWidget(Picture1, 1, 0, 3, 1);
    auto* estimate = new QHBoxLayout;
    estimate->addWidget(new QLabel(QStringLiteral("Estimated Boat Speed for Conditions")));
    estimate->addWidget(txtEstBoatSpeed);
    estimate->addWidget(new QLabel(QStringLiteral("kn")));
    estimate->addStretch();
    estimate->addWidget(cmdPrint);
    grid->addLayout(estimate, 4, 0, 1, 2);
    grid->addWidget(Frame1, 0, 1, 2, 1);
    grid->addWidget(frmSpeedvsAngleMouse, 2, 1);
    auto* graph = new QVBoxLayout;
    graph->addWidget(pctSpeedVsAngle, 1);
    graph->addWidget(lblBoatSpeedvsWindAngle);
    grid->addLayout(graph, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    resize(719, 613);

    // The cross-hair spans the whole user rectangle the canvas shows, so both of its lines run
    // edge to edge through the pointer.
    Picture1->onMove = [this](QPointF at) {
        const QRectF box = Picture1->userRect();
        Picture1->setCrossHair(PolarCanvas::CrossHair{at, box.left(), box.right(), box.top(), box.bottom()});
        lblPolarCursor->setText(DiagramReadOut(at));
    };
    Picture1->onPress = [this](QPointF at, Qt::MouseButton) {
        // Cleared on a press so it does not stay drawn after the pick; the next move over the
        // canvas draws it again.
        Picture1->setCrossHair(std::nullopt);
        pick(DiagramPick(at));
    };
    pctSpeedVsAngle->onMove = [this](QPointF at) { lblWindAngle->setText(SpeedVsAngleReadOut(at)); };
    pctSpeedVsAngle->onPress = [this](QPointF at, Qt::MouseButton) {
        // On this graph the user y coordinate is boat speed in knots, so the pick is that height
        // formatted to tenths, whatever the angle.
        pick(CMQuorvel1::FormatTenths(static_cast<float>(at.y())));
    };
    connect(optWindPlot, &QButtonGroup::idClicked, this, &frmPolarPlot::optWindPlot_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPolarPlot::cmdPrint_Click);

    // The load: the diagram's base, then the entered wind's option.
    showGraphGroup(false);
    // The diagram starts with no curves; if PreselectOption gives nothing, the window stays on
    // option 0 with the graph group hidden.
    Picture1->setDrawing(DiagramDrawing(db_, {}));
    if (const std::optional<int> k = PreselectOption(manualWindSpeed)) {
        optWindPlot->button(*k)->setChecked(true);
        // setChecked does not emit idClicked, so the handler is called directly to draw the
        // option.
        optWindPlot_Click(*k);
    }
}

// isHidden rather than isVisible, so the answer is right even before the dialog itself is shown.
bool frmPolarPlot::graphShown() const { return !pctSpeedVsAngle->isHidden(); }

void frmPolarPlot::showGraphGroup(bool shown)
{
    // The casts give the initializer list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(frmSpeedvsAngleMouse), static_cast<QWidget*>(pctSpeedVsAngle),
                       static_cast<QWidget*>(lblBoatSpeedvsWindAngle)})
        w->setVisible(shown);
}

void frmPolarPlot::optWindPlot_Click(int k)
{
    // Options 1 to 15 stand for winds of 2k knots; option 0, or any id outside that range, resets
    // to the bare diagram.
    if (k <= 0 || k > 15) {
        Picture1->setDrawing(DiagramDrawing(db_, {}));
        showGraphGroup(false);
        return;
    }
    Picture1->setDrawing(DiagramDrawing(db_, ViewerCurveSpeeds(k)));
    showGraphGroup(true);
    // The graph's top is set before its drawing is installed, so the canvas maps the pointer with
    // the same top the curve is drawn with; for example, option 5 graphs the 10 kn wind.
    SetGraphTop(*pctSpeedVsAngle, 180, ScaleTop(SpeedVsAngle(db_.Table(), 2 * k).largest));
    pctSpeedVsAngle->setDrawing(SpeedVsAngleDrawing(db_, 2 * k));
    lblBoatSpeedvsWindAngle->setText(QStringLiteral("Boat Speed Vs Wind Angle for %1kn Wind").arg(2 * k));
}

void frmPolarPlot::pick(const QString& speedText)
{
    txtEstBoatSpeed->setText(speedText);
    // With no hand-back the pick is still shown in the estimate box.
    if (handBack_)
        handBack_(speedText);
}

void frmPolarPlot::cmdPrint_Click()
{
    // checkedId is -1 when no option is checked; only options 1 to 15 add the graph to the
    // printout, but the diagram is printed for any id.
    const int k = optWindPlot->checkedId();
    QVector<PrintedGraph> graphs;
    if (k >= 1 && k <= 15)
        graphs << PrintedGraph{lblBoatSpeedvsWindAngle->text(), SpeedVsAngleDrawing(db_, 2 * k)};
    // A returned message is shown with Tell; an empty optional leaves nothing to report.
    if (const auto why = PrintPolarPlot(setUp_, DiagramDrawing(db_, ViewerCurveSpeeds(k)), graphs))
        Tell(*why);
}
