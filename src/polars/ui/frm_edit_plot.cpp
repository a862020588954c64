/*
 * A modal dialog that edits one set-up's polar table, held by db_, in three ways: a whole column
 * written from the 31 boxes ("Accept Change"), one cell at the angle picked on the diagram, and
 * one cell at a typed angle. Picking on the diagram stores the snapped angle in db_.PickedAngle
 * and draws the speed-against-wind graph. Choosing a wind-speed option draws the
 * speed-against-angle graph and fills the boxes from that column. Each write is checked by the
 * polar_plot functions and sent to the database; only on success are the diagram and the affected
 * graph redrawn. The checked option, db_.PickedAngle and speedVsWindDrawn_ together decide what is
 * redrawn and printed.
 */
#include "polars/ui/frm_edit_plot.h"

#include "core/number_patterns.h"
#include "polars/polar_database.h"
#include "polars/polar_plot.h"
#include "polars/ui/polar_print.h"
#include "polars/ui/polar_window_parts.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

using namespace Polars;

namespace {

// A line entry at most 60 pixels wide, named after its field.
QLineEdit* entry(const char* name, QWidget* parent = nullptr)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(60);
    return e;
}

// A key filter that also filters pasted text.
void filter(QLineEdit* e, const QString& pattern)
{
    // The validator is parented to the entry, so it lives and dies with it. Every pattern used
    // here ends in *, so an empty text stays acceptable.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

// Seven significant digits, so a snapped angle of 90.0 shows as "90".
QString shortest(double v) { return QString::number(v, 'g', 7); }

}  // namespace

frmEditPlot::frmEditPlot(Polars::PolarDatabase& db, const QString& setUpName, QWidget* parent)
    : QDialog(parent), db_(db), setUp_(setUpName)
{
    setObjectName(QStringLiteral("frmEditPlot"));
    setWindowTitle(QStringLiteral("Polar Plot"));
    setModal(true);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("File"));
    mnuFilePrint = file->addAction(QStringLiteral("Print Polar Plot"));
    mnuFileExit = file->addAction(QStringLiteral("E&xit"));
    QMenu* modes = menus->addMenu(QStringLiteral("&Edit Modes"));
    mnuGraphBoatvsWindSpeed = modes->addAction(QStringLiteral("Graph of Wind Speed vs Boat Speed"));
    mnuGraphWindAnglevsBoatSpeed = modes->addAction(QStringLiteral("Graph of Wind Angle vs Boat Speed"));
    mnuGraphBoatvsWindSpeed->setCheckable(true);
    mnuGraphWindAnglevsBoatSpeed->setCheckable(true);

    auto* frmPolarCursor = new QGroupBox(QStringLiteral("Cursor Position"));
    lblPolarCursor = new QLabel;
    lblPolarCursor->setObjectName(QStringLiteral("lblPolarCursor"));
    // Two lines high, because the diagram read-out is two lines split by a line break.
    lblPolarCursor->setMinimumHeight(2 * fontMetrics().height());
    (new QVBoxLayout(frmPolarCursor))->addWidget(lblPolarCursor);
    Picture1 = NewDiagramCanvas(db_, this);

    auto* Frame4 = new QGroupBox(QStringLiteral("Est. Boat Speed for Wind"));
    txtEstBoatSpeed = entry("txtEstBoatSpeed");
    auto* f4 = new QHBoxLayout(Frame4);
    f4->addWidget(txtEstBoatSpeed);
    f4->addWidget(new QLabel(QStringLiteral("kn")));
    Frame1 = new QGroupBox(QStringLiteral("Plot Boat Speed Vs Wind Angle"));
    optWindPlot = AddWindOptions(Frame1, this);

    frmSpeedvsAngleMouse = new QGroupBox(QStringLiteral("Cursor Position"));
    lblWindAngle = new QLabel(QStringLiteral("Click on a Boat Speed to activate this graph"));
    lblWindAngle->setObjectName(QStringLiteral("lblWindAngle"));
    (new QVBoxLayout(frmSpeedvsAngleMouse))->addWidget(lblWindAngle);
    // The 180 here, and the 30 for pctGraph2, match the values that drawSpeedVsAngle and
    // drawSpeedVsWind pass to SetGraphTop.
    pctSpeedVsAngle = NewGraphCanvas(180, this);
    pctSpeedVsAngle->setObjectName(QStringLiteral("pctSpeedVsAngle"));
    lblBoatSpeedvsWindAngle = new QLabel(QStringLiteral("BoatSpeed Vs Wind Angle for 10kn Wind"));
    lblBoatSpeedvsWindAngle->setObjectName(QStringLiteral("lblBoatSpeedvsWindAngle"));

    auto* Frame2 = new QGroupBox(QStringLiteral("Modify Data for Selected True Wind Speed Wind"));
    txtAngle = entry("txtAngle");
    txtBoatSpeed2 = entry("txtBoatSpeed2");
    cmdChangeData2 = new QPushButton(QStringLiteral("Change Data"));
    cmdChangeData2->setObjectName(QStringLiteral("cmdChangeData2"));
    auto* f2 = new QGridLayout(Frame2);
    f2->addWidget(new QLabel(QStringLiteral("Wind Angle")), 0, 0);
    f2->addWidget(txtAngle, 0, 1);
    f2->addWidget(new QLabel(QStringLiteral("Boat Speed")), 0, 2);
    f2->addWidget(txtBoatSpeed2, 0, 3);
    f2->addWidget(cmdChangeData2, 1, 2, 1, 2);

    auto* frmGraph2Mouse = new QGroupBox(QStringLiteral("Cursor Position"));
    lblWindMousePos1 = new QLabel(QStringLiteral("Click on the Polar Plot to activate this graph"));
    lblWindMousePos1->setObjectName(QStringLiteral("lblWindMousePos1"));
    (new QVBoxLayout(frmGraph2Mouse))->addWidget(lblWindMousePos1);
    pctGraph2 = NewGraphCanvas(30, this);
    pctGraph2->setObjectName(QStringLiteral("pctGraph2"));
    lblAngletoWind = new QLabel(QStringLiteral("Boat Speed vs Wind Speed at Fixed Wind Angle"));
    lblAngletoWind->setObjectName(QStringLiteral("lblAngletoWind"));

    auto* frameModify = new QGroupBox(QStringLiteral("Modify Data for Selected Wind Angle to Boat"));
    txtWindSpeed1 = entry("txtWindSpeed1");
    // Signs and points pass the key filter; CheckPickedAngleCell refuses any wind speed that is
    // not an even value from 2 to 30.
    filter(txtWindSpeed1, QStringLiteral("[0-9.+-]*"));
    // The boat-speed and angle entries take any text; the cell checks refuse whatever is not a
    // valid number.
    txtBoatSpeed1 = entry("txtBoatSpeed1");
    cmdChange1 = new QPushButton(QStringLiteral("Change Data"));
    cmdChange1->setObjectName(QStringLiteral("cmdChange1"));
    auto* fm = new QGridLayout(frameModify);
    fm->addWidget(new QLabel(QStringLiteral("Wind Speed")), 0, 0);
    fm->addWidget(txtWindSpeed1, 0, 1);
    fm->addWidget(new QLabel(QStringLiteral("Boat Speed")), 0, 2);
    fm->addWidget(txtBoatSpeed1, 0, 3);
    fm->addWidget(cmdChange1, 1, 2, 1, 2);

    auto* Frame3 = new QGroupBox(QStringLiteral("Text Edit Polar Data (Select Wind Speed)"));
    auto* f3 = new QGridLayout(Frame3);
    f3->setHorizontalSpacing(4);
    // The 31 boxes sit in groups of 13, each label above its box: k from 0 to 12 on grid rows 0
    // and 1, 13 to 25 on rows 2 and 3, 26 to 30 on rows 4 and 5. Labels read 30 + 5k (30 to 180),
    // while box k holds table row k in stored order.
    for (int k = 0; k < kBoxCount; ++k) {
        const int r = k / 13, c = k % 13;
        auto* l = new QLabel(QString::number(30 + 5 * k));
        l->setAlignment(Qt::AlignCenter);
        auto* e = new QLineEdit;
        e->setObjectName(QStringLiteral("txtEditSpeed_%1").arg(k));
        // The box length matches the length BoxText fits a speed into, so a shown value is never
        // cut.
        e->setMaxLength(kBoxLength);
        filter(e, QStringLiteral("[0-9.]*"));
        // Wide enough for "00.00" plus a margin.
        e->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00")) + 10);
        f3->addWidget(l, 2 * r, c);
        f3->addWidget(e, 2 * r + 1, c);
        Label3 << l;
        txtEditSpeed << e;
    }
    Label1 = new QLabel;
    Label1->setWordWrap(true);
    cmdAdjust = new QPushButton(QStringLiteral("Adjust +/-"));
    cmdAdjust->setObjectName(QStringLiteral("cmdAdjust"));
    txtAddSubtract = entry("txtAddSubtract");
    Command1 = new QPushButton(QStringLiteral("Accept Change"));
    Command1->setObjectName(QStringLiteral("Command1"));
    // Label1 and the buttons fill columns 5 to 12, which the last group of five boxes leaves free.
    f3->addWidget(Label1, 4, 5, 1, 8);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdjust);
    buttons->addWidget(txtAddSubtract);
    buttons->addStretch();
    buttons->addWidget(Command1);
    f3->addLayout(buttons, 6, 5, 1, 8);

    // Three columns: the diagram, the wind-speed options, the two graphs
    // with their change frames; the 31 boxes under the first two.
    auto* left = new QVBoxLayout;
    left->addWidget(frmPolarCursor);
    left->addWidget(Picture1, 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(Frame4);
    middle->addWidget(Frame1, 1);
    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 3);
    upper->addLayout(middle, 2);
    auto* leftBlock = new QVBoxLayout;
    leftBlock->addLayout(upper, 1);
    // The boxes scroll when the screen has too little room for the whole
    // window (a desktop font larger than the designer's on a laptop screen);
    // they never scroll sideways.
    auto* boxes = new QScrollArea;
    boxes->setObjectName(QStringLiteral("scrEditSpeeds"));
    boxes->setFrameShape(QFrame::NoFrame);
    boxes->setWidgetResizable(true);
    boxes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    boxes->setWidget(Frame3);
    // The scroll bar's width is added, so a vertical bar never covers the boxes or forces a
    // sideways one.
    boxes->setMinimumWidth(Frame3->minimumSizeHint().width() +
                           boxes->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, boxes));
    leftBlock->addWidget(boxes);
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    for (QWidget* w : {static_cast<QWidget*>(frmSpeedvsAngleMouse), static_cast<QWidget*>(pctSpeedVsAngle),
                       static_cast<QWidget*>(lblBoatSpeedvsWindAngle), static_cast<QWidget*>(Frame2),
                       static_cast<QWidget*>(frmGraph2Mouse), static_cast<QWidget*>(pctGraph2),
                       static_cast<QWidget*>(lblAngletoWind), static_cast<QWidget*>(frameModify)})
        right->addWidget(w, w == pctSpeedVsAngle || w == pctGraph2 ? 1 : 0);
    auto* top = new QHBoxLayout(this);
    top->setMenuBar(menus);
    top->addLayout(leftBlock, 3);
    top->addLayout(right, 2);
    resize(814, 654);

    Picture1->onMove = [this](QPointF at) {
        // The cross-hair spans the whole user rectangle through the pointer.
        const QRectF box = Picture1->userRect();
        Picture1->setCrossHair(PolarCanvas::CrossHair{at, box.left(), box.right(), box.top(), box.bottom()});
        lblPolarCursor->setText(DiagramReadOut(at));
    };
    Picture1->onPress = [this](QPointF at, Qt::MouseButton b) { pickOnDiagram(at, b); };
    pctSpeedVsAngle->onMove = [this](QPointF at) { lblWindAngle->setText(SpeedVsAngleReadOut(at)); };
    pctSpeedVsAngle->onPress = [this](QPointF at, Qt::MouseButton) {
        // Stays 30 when SnapWindAngle refuses an x below 0 or above 180.5.
        float snapped = 30;
        SnapWindAngle(static_cast<float>(at.x()), snapped);
        // Only the entries are filled; nothing is written until "Change Data" is pressed.
        txtAngle->setText(shortest(snapped));
        const QString speed = CMQuorvel1::FormatTenths(static_cast<float>(at.y()));
        txtBoatSpeed2->setText(speed);
        txtEstBoatSpeed->setText(speed);
    };
    pctGraph2->onMove = [this](QPointF at) { lblWindMousePos1->setText(SpeedVsWindReadOut(at)); };
    pctGraph2->onPress = [this](QPointF at, Qt::MouseButton) {
        const QString speed = CMQuorvel1::FormatTenths(static_cast<float>(at.y()));
        txtBoatSpeed1->setText(speed);
        // The x picks an even wind speed: 7.2 gives 6 and 7.6 gives 8.
        txtWindSpeed1->setText(QString::number(WindSpeedAtGraphX(static_cast<float>(at.x()))));
        txtEstBoatSpeed->setText(speed);
    };
    // idClicked passes the button's id, which optWindPlot_Click turns into a wind speed of 2 × id
    // kn.
    connect(optWindPlot, &QButtonGroup::idClicked, this, &frmEditPlot::optWindPlot_Click);
    connect(cmdAdjust, &QPushButton::clicked, this, &frmEditPlot::cmdAdjust_Click);
    connect(Command1, &QPushButton::clicked, this, &frmEditPlot::Command1_Click);
    connect(cmdChange1, &QPushButton::clicked, this, &frmEditPlot::cmdChange1_Click);
    connect(cmdChangeData2, &QPushButton::clicked, this, &frmEditPlot::cmdChangeData2_Click);
    connect(mnuFilePrint, &QAction::triggered, this, &frmEditPlot::mnuFilePrint_Click);
    connect(mnuFileExit, &QAction::triggered, this, &QDialog::close);

    // The load: the diagram with every curve; no option, no box, no graph.
    redrawAfterChange();
    Label1->setText(QStringLiteral("Select a wind speed, enter a boat speed for the specific true wind angle to the "
                                   "boat, press 'Change Data' when complete"));
}

// isHidden reads the widget's own hide flag, so the answer holds even before the dialog is shown,
// when isVisible would still be false.
bool frmEditPlot::speedVsAngleShown() const { return !pctSpeedVsAngle->isHidden(); }

QStringList frmEditPlot::boxes() const
{
    QStringList texts;
    for (const QLineEdit* e : txtEditSpeed)
        texts << e->text();
    return texts;
}

int frmEditPlot::chosenWindSpeed() const
{
    // checkedId is -1 when no button is checked; that and any id outside 1 to 15 give 0, which
    // callers take as no column chosen.
    const int i = optWindPlot->checkedId();
    return i >= 1 && i <= 15 ? 2 * i : 0;
}

void frmEditPlot::showSpeedVsAngle(bool shown)
{
    for (QWidget* w : {static_cast<QWidget*>(pctSpeedVsAngle), static_cast<QWidget*>(frmSpeedvsAngleMouse),
                       static_cast<QWidget*>(lblBoatSpeedvsWindAngle)})
        w->setVisible(shown);
}

void frmEditPlot::drawSpeedVsAngle(int windSpeedKn)
{
    // The graph is shown before it is drawn. A column with no speed has largest -1 and gets the 10
    // kn scale.
    showSpeedVsAngle(true);
    SetGraphTop(*pctSpeedVsAngle, 180, ScaleTop(SpeedVsAngle(db_.Table(), windSpeedKn).largest));
    pctSpeedVsAngle->setDrawing(SpeedVsAngleDrawing(db_, windSpeedKn));
}

void frmEditPlot::drawSpeedVsWind(int angle)
{
    SetGraphTop(*pctGraph2, 30, MaxSpeedAtAngle(db_.Table(), angle));
    pctGraph2->setDrawing(SpeedVsWindDrawing(db_, static_cast<float>(angle)));
    // Remembered so that "Accept Change" and printing redraw or print this graph only after it has
    // been drawn.
    speedVsWindDrawn_ = true;
}

void frmEditPlot::redrawAfterChange()
{
    QVector<int> all;
    // All fifteen wind speeds, 2 to 30 kn.
    for (int w = 2; w <= 30; w += 2)
        all << w;
    Picture1->setDrawing(DiagramDrawing(db_, all));
}

void frmEditPlot::optWindPlot_Click(int i)
{
    if (i >= 1 && i <= 15) {
        drawSpeedVsAngle(2 * i);
        lblBoatSpeedvsWindAngle->setText(QStringLiteral("Boat Speed Vs Wind Angle for %1kn Wind").arg(2 * i));
        // ColumnBoxTexts always returns 31 texts, so every box is set; a box is emptied where the
        // table has no row.
        const QStringList texts = ColumnBoxTexts(db_.Table(), 2 * i);
        for (int k = 0; k < kBoxCount; ++k)
            txtEditSpeed[k]->setText(texts[k]);
        return;
    }
    // "No Plot": no column is shown, so none can be stored by mistake.
    showSpeedVsAngle(false);
    for (QLineEdit* e : txtEditSpeed)
        e->clear();
}

void frmEditPlot::cmdAdjust_Click()
{
    // Only the boxes change; the table keeps its values until "Accept Change" writes them.
    QStringList texts = boxes();
    if (const auto refused = AdjustBoxes(texts, txtAddSubtract->text()))
        return Tell(*refused);
    for (int k = 0; k < kBoxCount; ++k)
        txtEditSpeed[k]->setText(texts[k]);
}

void frmEditPlot::Command1_Click()
{
    const int w = chosenWindSpeed();
    // With no column chosen there is nothing to write, and nothing is told.
    if (w == 0)
        return;
    // The box texts go as typed. A refused column leaves the table and the drawings as they were.
    const Outcome o = db_.WriteColumn(w, boxes());
    if (!o.ok)
        return Tell(o.message);
    // The table now holds the boxes: draw it again as after a single cell.
    redrawAfterChange();
    drawSpeedVsAngle(w);
    // The graph is redrawn only when an angle is picked and the graph has already been drawn, so
    // accepting a column never draws a graph the user has not opened.
    if (db_.PickedAngle && speedVsWindDrawn_)
        drawSpeedVsWind(*db_.PickedAngle);
}

void frmEditPlot::setBoxOfChangedCell(int angle, int windSpeedKn, double value)
{
    // A change in another column has no box on screen.
    if (windSpeedKn != chosenWindSpeed())
        return;
    const std::optional<int> row = RowOfAngle(db_.Table(), angle);
    // The row is looked up in the table after the write, and only rows 0 to 30 have a box.
    if (row && *row < kBoxCount)
        txtEditSpeed[*row]->setText(BoxText(static_cast<float>(value)));
}

void frmEditPlot::cmdChange1_Click()
{
    // Refused when no angle has been picked on the diagram yet, or when either entry fails its
    // check.
    const CellCheck check = CheckPickedAngleCell(db_.PickedAngle, txtWindSpeed1->text(), txtBoatSpeed1->text());
    if (!check.change)
        return Tell(check.message);
    const CellChange& c = *check.change;
    const Outcome o = db_.WriteCell(c.angle, c.windSpeedKn, c.value);
    if (!o.ok)
        return Tell(o.message);
    setBoxOfChangedCell(c.angle, c.windSpeedKn, c.value);
    redrawAfterChange();
    // Only the speed-against-wind graph at the changed angle is redrawn here, and it also sets
    // speedVsWindDrawn_.
    drawSpeedVsWind(c.angle);
}

void frmEditPlot::cmdChangeData2_Click()
{
    // With no column chosen, the check refuses before it reads the entries.
    const CellCheck check = CheckTypedAngleCell(chosenWindSpeed(), txtAngle->text(), txtBoatSpeed2->text());
    if (!check.change)
        return Tell(check.message);
    const CellChange& c = *check.change;
    const Outcome o = db_.WriteCell(c.angle, c.windSpeedKn, c.value);
    if (!o.ok)
        return Tell(o.message);
    // The box follows the table, so "Accept Change" cannot put the old value back.
    setBoxOfChangedCell(c.angle, c.windSpeedKn, c.value);
    redrawAfterChange();
    // The changed cell is always in the chosen column, because the check took its wind speed from
    // chosenWindSpeed.
    drawSpeedVsAngle(c.windSpeedKn);
}

void frmEditPlot::pickOnDiagram(QPointF at, Qt::MouseButton button)
{
    float r = 0, a = 0;
    // User y grows downwards, so it is negated to give up. The radius is in diagram units, ten per
    // knot: a press at (65, 0) picks 90° and 6.5 kn.
    CartesianToPolar(static_cast<float>(-at.y()), static_cast<float>(at.x()), r, a);
    // Stays 30 if the angle cannot be snapped.
    float snapped = 30;
    SnapWindAngle(a, snapped);
    const int angle = static_cast<int>(snapped);
    // Stored before drawing, because cmdChange1_Click, "Accept Change" and printing read the
    // picked angle from the database.
    db_.PickedAngle = angle;
    drawSpeedVsWind(angle);
    lblAngletoWind->setText(QStringLiteral("Boat Speed vs Wind Speed at Wind Angle of %1°").arg(angle));
    const QString speed = CMQuorvel1::FormatTenths(r / 10.0f);
    txtEstBoatSpeed->setText(speed);
    // A right press writes at once. The chosen column's wind speed (the entry is kept when no
    // column is chosen) and the speed under the pointer go into the picked-angle frame, then
    // through its check and write.
    if (button == Qt::RightButton) {
        if (const int w = chosenWindSpeed())
            txtWindSpeed1->setText(QString::number(w));
        txtBoatSpeed1->setText(speed);
        cmdChange1_Click();
    }
}

void frmEditPlot::mnuFilePrint_Click()
{
    QVector<PrintedGraph> graphs;
    // Up to two graphs are printed: the chosen column's, and the speed-against-wind graph only
    // once it has been drawn at a picked angle.
    if (const int w = chosenWindSpeed())
        graphs << PrintedGraph{lblBoatSpeedvsWindAngle->text(), SpeedVsAngleDrawing(db_, w)};
    if (speedVsWindDrawn_ && db_.PickedAngle)
        graphs << PrintedGraph{lblAngletoWind->text(), SpeedVsWindDrawing(db_, static_cast<float>(*db_.PickedAngle))};
    QVector<int> all;
    for (int w = 2; w <= 30; w += 2)
        all << w;
    // The diagram always prints with all fifteen curves; any reason returned is told to the user.
    if (const auto why = PrintPolarPlot(setUp_, DiagramDrawing(db_, all), graphs))
        Tell(*why);
}
