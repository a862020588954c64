// The chart window's AIS commands: the predicted-track and heading-vector
// switches of all targets, the target list, the built-in type 21 test
// message (its menu entry stays disabled), the details of the target nearest
// the chart cursor (pop-up, double-click, F2, and the summary from the GPS
// panel's lblMOB), a single target's display flags (F3 to F6), and the
// details and historical-track switches of all targets that the View
// switches call through the window's hooks.
#include "chartwindow/frmchart.h"

#include "ais/ais_details.h"
#include "ais/ais_sentences.h"
#include "ais/ui/frm_ais_details.h"
#include "ais/ui/frm_ais_summary.h"
#include "chartwindow/chart_window_hooks.h"
#include "chartwindow/instrument_commands.h"
#include "core/config.h"
#include "core/program_state.h"
#include "instruments/instrument_loop.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <memory>

namespace {

bool AisRunning() { return State.AisEnabled || State.ReplayActive; }

// One display flag of every target.
void SetEveryTarget(bool AIS::AISTarget::*flag, bool on)
{
    for (AIS::AISTarget& t : AIS::ProgramTargets().targets())
        t.*flag = on;
}

// A double-click on the GPS panel's lblMOB opens the target list.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void frmChart::installAisCommands()
{
    // The instrument loop hands checked "!AIVDM" sentences to the decoder
    // and runs the CPA and purge step on every tick.
    if (Instruments::InstrumentLoop* loop = InstrumentLoopOf(*this)) {
        loop->aisSentence = [fragments = std::make_shared<AIS::AisFragments>()](QByteArrayView s) {
            AIS::DecodeSentence(s, *fragments, AIS::ProgramTargets());
        };
        loop->cpa = [] { AIS::CpaAndPurgeStep(AIS::ProgramTargets(), State); };
    }
    ChartWindowHooks::SetAisDetailBoxes = [](bool on) { SetEveryTarget(&AIS::AISTarget::ShowDetails, on); };
    ChartWindowHooks::SetAisHistoricalTracks = [](bool on) { SetEveryTarget(&AIS::AISTarget::ShowHistory, on); };
    bindHandlers({
        {"mnuAISDisplayPredicted", &frmChart::mnuAISDisplayPredicted_Click, true},
        {"mnuAISShowHeadVect", &frmChart::mnuAISShowHeadVect_Click, true},
        {"mnuAISTargetList", &frmChart::mnuAISTargetList_Click},
        {"mnuDecode21", &frmChart::mnuDecode21_Click},
        {"mnuPUAISDetails", &frmChart::mnuPUAISDetails_Click},
    });
    // A test entry point: built, never offered to the user.
    setEnabled(QStringLiteral("mnuDecode21"), false);
    if (lblMOB_)
        lblMOB_->installEventFilter(new DoubleClickFilter(lblMOB_, [this] {
            if (State.AisEnabled)
                frmAISSummary::Open(this);
        }));
}

void frmChart::mnuAISDisplayPredicted_Click()
{
    QAction* a = item(QStringLiteral("mnuAISDisplayPredicted"));
    const bool on = !(a && a->isChecked());
    setChecked(QStringLiteral("mnuAISDisplayPredicted"), on);
    keepConfigInStep([on] { Config.AisPredictedTrack = on; });
    SetEveryTarget(&AIS::AISTarget::ShowPredicted, on);
    RefreshView();
}

void frmChart::mnuAISShowHeadVect_Click()
{
    QAction* a = item(QStringLiteral("mnuAISShowHeadVect"));
    const bool on = !(a && a->isChecked());
    setChecked(QStringLiteral("mnuAISShowHeadVect"), on);
    keepConfigInStep([on] { Config.AisHeadingVector = on; });
    SetEveryTarget(&AIS::AISTarget::ShowHeadingVector, on);
    RefreshView();
}

void frmChart::mnuAISTargetList_Click()
{
    // A running replay halts at its sentence; "Pause Log Replay" goes on.
    if (ChartWindowHooks::StopLogReplay)
        ChartWindowHooks::StopLogReplay();
    frmAISSummary::Open(this);
}

void frmChart::mnuDecode21_Click()
{
    State.AisEnabled = true;
    AIS::AisFragments fragments;
    AIS::DecodeSentence(QByteArrayView(AIS::kTestType21Sentence), fragments, AIS::ProgramTargets());
    RefreshView();
}

void frmChart::mnuPUAISDetails_Click()
{
    cursorFromTouch();
    ShowAisDetailsAtCursor();
}

void frmChart::ShowAisDetailsAtCursor()
{
    if (!AisRunning())
        return;
    AIS::SelectedAisTarget = AIS::NearestTarget(AIS::ProgramTargets().targets(), State.CursorLat, State.CursorLon);
    frmAisDetails::Open(this);
    RefreshView();
}

void frmChart::ToggleAisFlagAtCursor(int key)
{
    if (!AisRunning())
        return;
    std::vector<AIS::AISTarget>& targets = AIS::ProgramTargets().targets();
    const int i = AIS::NearestTarget(targets, State.CursorLat, State.CursorLon);
    if (i == 0)
        return;
    AIS::AISTarget& t = targets[static_cast<size_t>(i - 1)];
    switch (key) {
    case Qt::Key_F3: t.ShowDetails = !t.ShowDetails; break;
    case Qt::Key_F4: t.ShowHistory = !t.ShowHistory; break;
    case Qt::Key_F5: t.ShowPredicted = !t.ShowPredicted; break;
    case Qt::Key_F6: t.ShowHeadingVector = !t.ShowHeadingVector; break;
    default: return;
    }
    RefreshView();
}

void frmChart::EnableAISDetails()
{
    if (AisRunning())
        SetEveryTarget(&AIS::AISTarget::ShowDetails, true);
    setChecked(QStringLiteral("mnuShowAISDetails"), true);
    Config.ShowAisDetails = true;
}

void frmChart::DisableAISDetails()
{
    if (AisRunning())
        SetEveryTarget(&AIS::AISTarget::ShowDetails, false);
    setChecked(QStringLiteral("mnuShowAISDetails"), false);
    Config.ShowAisDetails = false;
}
