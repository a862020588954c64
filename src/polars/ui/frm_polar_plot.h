#pragma once
// "Polar Plot", the polar viewer: the polar diagram with the curves of a
// chosen true wind speed and its neighbours, and boat speed against wind
// angle for that speed. The pointer is read out on both; a click picks a
// boat speed, shown here and handed back to the window that opened it.
#include "polars/ui/polar_drawing.h"

#include <QDialog>
#include <functional>

namespace Polars {
class PolarDatabase;
}
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPolarPlot : public QDialog {
public:
    using HandBack = std::function<void(const QString& speedText)>;
    // Shows the set-up open in `db`. Opens on the wind-speed option the
    // entered wind speed falls in; the picks go to `handBack`. The set-up's
    // name heads the printout.
    frmPolarPlot(Polars::PolarDatabase& db, float manualWindSpeed, const QString& setUpName, HandBack handBack,
                 QWidget* parent = nullptr);

    void optWindPlot_Click(int index);
    void cmdPrint_Click();

    QGroupBox* frmPolarCursor = nullptr;
    QLabel* lblPolarCursor = nullptr;
    Polars::PolarCanvas* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QButtonGroup* optWindPlot = nullptr;
    QGroupBox* frmSpeedvsAngleMouse = nullptr;
    QLabel* lblWindAngle = nullptr;
    Polars::PolarCanvas* pctSpeedVsAngle = nullptr;
    QLabel* lblBoatSpeedvsWindAngle = nullptr;
    QLineEdit* txtEstBoatSpeed = nullptr;
    QPushButton* cmdPrint = nullptr;

    // The graph group shown: the graph, its read-out and its title.
    bool graphShown() const;

private:
    Polars::PolarDatabase& db_;
    void pick(const QString& speedText);
    void showGraphGroup(bool shown);
    QString setUp_;
    HandBack handBack_;
};
