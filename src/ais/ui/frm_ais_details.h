#pragma once
// "AIS Target Details": everything held about one AIS target, read once when
// the window opens. A vessel or aircraft shows a large-print header (MMSI,
// name, CPA) over its detail list, which can be copied to the clipboard or
// printed; an aid to navigation shows a short text alone. Opened modally by
// the chart window for the target it picked (the instruments owner's
// SelectedAisTarget).
#include "ais/ais_targets.h"

#include <QDialog>

class InstrumentsState;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmAisDetails : public QDialog {
    Q_OBJECT
public:
    // `nowH` the present time of day (seconds are dropped).
    frmAisDetails(const AIS::AISTarget& target, bool gpsEnabled, float nowH, QWidget* parent = nullptr);

    // The target SelectedAisTarget of the owner's list (the empty entry
    // when it names none), with the owner's GPS switch, shown modally;
    // returns when it closes.
    static void Open(const InstrumentsState& instruments, QWidget* parent);

    static constexpr int kBlankLinesBeforePrint = 6;

    QPlainTextEdit* txtMMSI = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void cmdCopy_Click();
    void cmdPrint_Click();
};
