#pragma once
// "Polar Plot", the polar editor: the polar diagram with all fifteen
// curves, boat speed against wind angle for a chosen wind speed and against
// wind speed at the angle picked on the diagram. It changes the table a
// whole wind-speed column at a time (the 31 boxes and "Accept Change") or
// one cell at a time, and draws again from the table after each change.
#include "polars/ui/polar_drawing.h"

#include <QDialog>
#include <QVector>

namespace Polars {
class PolarDatabase;
}
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmEditPlot : public QDialog {
public:
    // Shows and changes the set-up open in `db`.
    frmEditPlot(Polars::PolarDatabase& db, const QString& setUpName, QWidget* parent = nullptr);

    void optWindPlot_Click(int index);
    void cmdAdjust_Click();
    void Command1_Click();        // "Accept Change"
    void cmdChange1_Click();      // "Change Data" at the picked angle
    void cmdChangeData2_Click();  // "Change Data" at a typed angle
    void mnuFilePrint_Click();

    QLabel* lblPolarCursor = nullptr;
    Polars::PolarCanvas* Picture1 = nullptr;
    QLineEdit* txtEstBoatSpeed = nullptr;
    QGroupBox* Frame1 = nullptr;
    QButtonGroup* optWindPlot = nullptr;
    QGroupBox* frmSpeedvsAngleMouse = nullptr;
    QLabel* lblWindAngle = nullptr;
    Polars::PolarCanvas* pctSpeedVsAngle = nullptr;
    QLabel* lblBoatSpeedvsWindAngle = nullptr;
    QLineEdit* txtAngle = nullptr;
    QLineEdit* txtBoatSpeed2 = nullptr;
    QPushButton* cmdChangeData2 = nullptr;
    QLabel* lblWindMousePos1 = nullptr;
    Polars::PolarCanvas* pctGraph2 = nullptr;
    QLabel* lblAngletoWind = nullptr;
    QLineEdit* txtWindSpeed1 = nullptr;
    QLineEdit* txtBoatSpeed1 = nullptr;
    QPushButton* cmdChange1 = nullptr;
    QVector<QLabel*> Label3;
    QVector<QLineEdit*> txtEditSpeed;
    QLabel* Label1 = nullptr;
    QPushButton* cmdAdjust = nullptr;
    QLineEdit* txtAddSubtract = nullptr;
    QPushButton* Command1 = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuGraphBoatvsWindSpeed = nullptr;
    QAction* mnuGraphWindAnglevsBoatSpeed = nullptr;

    // The graph of boat speed against wind angle and its labels shown.
    bool speedVsAngleShown() const;
    // The boxes' texts in order.
    QStringList boxes() const;

private:
    Polars::PolarDatabase& db_;
    void showSpeedVsAngle(bool shown);
    void drawSpeedVsAngle(int windSpeedKn);
    void drawSpeedVsWind(int angle);
    void redrawAfterChange();
    void pickOnDiagram(QPointF at, Qt::MouseButton button);
    void setBoxOfChangedCell(int angle, int windSpeedKn, double value);
    int chosenWindSpeed() const;
    QString setUp_;
    bool speedVsWindDrawn_ = false;
};
