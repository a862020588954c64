// The chart window's AIS commands: the predicted-track and heading-vector
// switches of all targets, the target list, the built-in type 21 test
// message (its menu entry stays disabled), the details of the target nearest
// the chart cursor (pop-up, double-click, F2, and the summary from the GPS
// panel's lblMOB), a single target's display flags (F3 to F6), and the
// details switch of all targets that the View menu's switch and the
// configuration call. The targets are the instruments owner's.
#include "chartwindow/frmchart.h"

#include "ais/ais_details.h"
#include "ais/ais_sentences.h"
#include "ais/ui/frm_ais_details.h"
#include "ais/ui/frm_ais_summary.h"
#include "chartwindow/instrument_commands.h"
#include "chartwindow/program_state_owners.h"
#include "core/config.h"
#include "core/program_state.h"
#include "instruments/instrument_loop.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <memory>

namespace {

bool AisRunning() { return State.AisEnabled || State.ReplayActive; }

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
                frmAISSummary::Open(owners_.instruments.Targets, owners_.settings, this);
        }));
}

void frmChart::mnuAISDisplayPredicted_Click()
{
    QAction* a = item(QStringLiteral("mnuAISDisplayPredicted"));
    const bool on = !(a && a->isChecked());
    setChecked(QStringLiteral("mnuAISDisplayPredicted"), on);
    keepConfigInStep([on] { Config.AisPredictedTrack = on; });
    owners_.instruments.SetEveryTarget(&AIS::AISTarget::ShowPredicted, on);
}

void frmChart::mnuAISShowHeadVect_Click()
{
    QAction* a = item(QStringLiteral("mnuAISShowHeadVect"));
    const bool on = !(a && a->isChecked());
    setChecked(QStringLiteral("mnuAISShowHeadVect"), on);
    keepConfigInStep([on] { Config.AisHeadingVector = on; });
    owners_.instruments.SetEveryTarget(&AIS::AISTarget::ShowHeadingVector, on);
}

void frmChart::mnuAISTargetList_Click()
{
    frmAISSummary::Open(owners_.instruments.Targets, owners_.settings, this);
}

void frmChart::mnuDecode21_Click()
{
    State.AisEnabled = true;
    AIS::AisFragments fragments;
    AIS::DecodeSentence(QByteArrayView(AIS::kTestType21Sentence), fragments, owners_.instruments.Targets);
    owners_.instruments.AnnounceTargets();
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
    InstrumentsState& instruments = owners_.instruments;
    instruments.SelectedAisTarget = AIS::NearestTarget(instruments.Targets.targets(), State.CursorLat, State.CursorLon);
    frmAisDetails::Open(instruments, owners_.settings, this);
    instruments.AnnounceTargets();
}

void frmChart::ToggleAisFlagAtCursor(int key)
{
    if (!AisRunning())
        return;
    std::vector<AIS::AISTarget>& targets = owners_.instruments.Targets.targets();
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
    owners_.instruments.AnnounceTargets();
}

void frmChart::EnableAISDetails()
{
    if (AisRunning())
        owners_.instruments.SetEveryTarget(&AIS::AISTarget::ShowDetails, true);
    setChecked(QStringLiteral("mnuShowAISDetails"), true);
    Config.ShowAisDetails = true;
}

void frmChart::DisableAISDetails()
{
    if (AisRunning())
        owners_.instruments.SetEveryTarget(&AIS::AISTarget::ShowDetails, false);
    setChecked(QStringLiteral("mnuShowAISDetails"), false);
    Config.ShowAisDetails = false;
}
