#pragma once
// "AIS Target Summary": one row per AIS target with its index, message type,
// MMSI, name and either its range and bearing from the own vessel or its
// position. Selecting a row shows that target's detail list; "Mark This
// Point" marks its position on the chart (the instruments' AisMark and
// AisMarkOn) and "Clear Marked Point" removes the mark; the rows or the
// details can be copied.
//
// The list is filled once, when the window opens, while the instrument loop
// goes on updating, adding and purging targets: each row keeps its target's
// MMSI and a selection looks the target up by it, so a row shows the target
// it names, or an empty detail list once that target has gone.
#include "ais/ais_targets.h"
#include "ais/instrument_readings.h"

#include <QDialog>
#include <initializer_list>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class frmAISSummary : public QDialog {
    Q_OBJECT
public:
    // The own position, the GPS switch and the mark are the instruments'
    // `running` fields.
    frmAISSummary(AIS::AisTargetList& targets, InstrumentReadings& running, QWidget* parent = nullptr);

    // The target list, shown modally; returns when it closes.
    static void Open(AIS::AisTargetList& targets, InstrumentReadings& running, QWidget* parent);

    QLabel* Label1 = nullptr;
    QListWidget* lstAISTargets = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* cmdMarkAISPt = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void centre();
    void widenToTheRows();
    void growColumn(int fromX, std::initializer_list<QWidget*> spanning, int grow);
    void rowSelected(int row);
    void cmdMarkAISPt_Click();
    void cmdClear_Click();
    void Command1_Click();
    void Command2_Click();

    AIS::AisTargetList& targets_;
    InstrumentReadings& running_;
    std::vector<uint32_t> rowMmsi_;
    CMQuorvel1::Position selected_;  // the selected target's, at 32-bit precision
    bool collectingDetails_ = false;
};
