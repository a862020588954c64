/*
 * Binds the chart window's AIS menu commands, chart keys, pointer action and panel double-click to
 * actions on the instruments owner and to the details and summary windows. Per-target actions
 * require AIS input or a replay, pick the target nearest the chart cursor and announce the
 * targets' change. The every-target switches write the configuration and every target's flag. Menu
 * states are recomputed from one closure whenever the settings announce a change.
 */
#include "ais/ui/ais_commands.h"

#include "ais/ais_details.h"
#include "ais/ais_sentences.h"
#include "ais/instruments_state.h"
#include "ais/ui/frm_ais_details.h"
#include "ais/ui/frm_ais_summary.h"
#include "core/settings_state.h"
#include "platform/messages.h"

#include <QAction>
#include <functional>

namespace AisCommands {

namespace {

// Targets are live while either the AIS port is enabled or a log replay feeds them.
bool AisRunning(const InstrumentReadings& running) { return running.AisEnabled || running.ReplayActive; }

// The details window on the target nearest the cursor, while AIS input or
// a log replay runs.
void ShowDetailsAtCursor(ChartShell& shell, InstrumentsState& instruments)
{
    if (!AisRunning(instruments.Running))
        return;
    // Stored before the window opens, because Open reads SelectedAisTarget; with no targets it
    // becomes empty and the window shows the empty entry.
    instruments.SelectedAisTarget =
        AIS::NearestTarget(instruments.Targets.targets(), shell.cursorPosition());
    frmAisDetails::Open(instruments, shell.dialogParent());
    // Runs after the modal window has closed.
    instruments.AnnounceTargets();
}

// Key F3 to F6: one flag of the target nearest the cursor.
bool ToggleFlagAtCursor(const ChartShell& shell, InstrumentsState& instruments, int key)
{
    bool AIS::AISTarget::*flag = nullptr;
    switch (key) {
    case Qt::Key_F3: flag = &AIS::AISTarget::ShowDetails; break;
    case Qt::Key_F4: flag = &AIS::AISTarget::ShowHistory; break;
    case Qt::Key_F5: flag = &AIS::AISTarget::ShowPredicted; break;
    case Qt::Key_F6: flag = &AIS::AISTarget::ShowHeadingVector; break;
    default: return false;
    }
    // Any of F3 to F6 returns true even when nothing changes; only other keys return false.
    if (!AisRunning(instruments.Running))
        return true;
    const std::span<AIS::AISTarget> targets = instruments.Targets.targets();
    const std::optional<int> i = AIS::NearestTarget(targets, shell.cursorPosition());
    if (!i)
        return true;
    AIS::AISTarget& t = targets[static_cast<size_t>(*i)];
    // Flips the flag of this one target, not of every target.
    t.*flag = !(t.*flag);
    instruments.AnnounceTargets();
    return true;
}

// A switch of every target: the item's mark (Qt flipped it on the click)
// is the new setting, kept in the configuration file.
void BindEveryTargetSwitch(ChartShell& shell, InstrumentsState& instruments, SettingsState& settings,
                           const QString& name, bool ConfigRecord::*field, bool AIS::AISTarget::*flag)
{
    // The shell, owner and settings are captured by reference and must outlive the command; the
    // name, field and flag are copied.
    QAction* a = shell.bindCommand(name, [&shell, &instruments, &settings, name, field, flag] {
        QAction* item = shell.menuItem(name);
        // A missing menu item reads as off, so the switch clears both the setting and every
        // target's flag.
        const bool on = item && item->isChecked();
        settings.KeepConfigInStep([field, on](ConfigRecord& c) { c.*field = on; });
        instruments.SetEveryTarget(flag, on);
    });
    if (a)
        a->setCheckable(true);
}

}  // namespace

MenuStates AisMenuStates(const InstrumentReadings& running, const ConfigRecord& config)
{
    return {
        // A test entry point: built, never offered to the user.
        {QStringLiteral("mnuDecode21"), false, {}, {}},
        {QStringLiteral("mnuPUAISDetails"), AisRunning(running), {}, {}},
        {QStringLiteral("mnuShowAISDetails"), {}, config.ShowAisDetails, {}},
        {QStringLiteral("mnuShowHistorical"), {}, config.AisHistoricalTrack, {}},
        {QStringLiteral("mnuAISDisplayPredicted"), {}, config.AisPredictedTrack, {}},
        {QStringLiteral("mnuAISShowHeadVect"), {}, config.AisHeadingVector, {}},
    };
}

void ShowEveryTargetsDetails(InstrumentsState& instruments, SettingsState& settings, bool on)
{
    // Targets change only while AIS runs, but the configuration flag and its announcement happen
    // either way.
    if (AisRunning(instruments.Running))
        instruments.SetEveryTarget(&AIS::AISTarget::ShowDetails, on);
    settings.Config.ShowAisDetails = on;
    settings.Announce();
}

void Install(ChartShell& shell, InstrumentsState& instruments, SettingsState& settings)
{
    BindEveryTargetSwitch(shell, instruments, settings, QStringLiteral("mnuAISDisplayPredicted"),
                          &ConfigRecord::AisPredictedTrack, &AIS::AISTarget::ShowPredicted);
    BindEveryTargetSwitch(shell, instruments, settings, QStringLiteral("mnuAISShowHeadVect"),
                          &ConfigRecord::AisHeadingVector, &AIS::AISTarget::ShowHeadingVector);
    shell.bindCommand(QStringLiteral("mnuAISTargetList"),
                      [&shell, &instruments] {
                          instruments.AskToPauseReplay();
                          // The pause is asked for first because Open runs modally and returns
                          // only when the list closes.
                          frmAISSummary::Open(instruments.Targets, instruments.Running, shell.dialogParent());
                      });
    shell.bindCommand(QStringLiteral("mnuDecode21"), [&instruments] {
        // Forces AisEnabled on so the decoded test target counts as live input; the flag stays set
        // afterwards.
        instruments.Running.AisEnabled = true;
        AIS::AisFragments fragments;
        AIS::DecodeSentence(QByteArrayView(AIS::kTestType21Sentence), fragments, instruments.Targets);
        instruments.AnnounceTargets();
    });
    shell.bindCommand(QStringLiteral("mnuPUAISDetails"), [&shell, &instruments] {
        shell.cursorFromTouch();
        ShowDetailsAtCursor(shell, instruments);
    });
    shell.addChartKeyHandler([&shell, &instruments](int key, Qt::KeyboardModifiers) {
        // F2 is consumed here; F3 to F6 go to the flag toggle, which returns false for any other
        // key.
        if (key == Qt::Key_F2) {
            ShowDetailsAtCursor(shell, instruments);
            return true;
        }
        return ToggleFlagAtCursor(shell, instruments, key);
    });
    shell.handOver(ChartShell::PointerAction::AisTargetAt,
                   [&shell, &instruments] { ShowDetailsAtCursor(shell, instruments); });
    // A double-click on the GPS panel's MOB line opens the target list.
    shell.onMobTextDoubleClicked([&shell, &instruments] {
        // Only live AIS input opens the list here; a replay alone does not, unlike the details
        // commands.
        if (instruments.Running.AisEnabled)
            frmAISSummary::Open(instruments.Targets, instruments.Running, shell.dialogParent());
    });

    const auto states = [&instruments, &settings] { return AisMenuStates(instruments.Running, settings.Config); };
    shell.addMenuStates(states);
    // The connection's context is the dialog parent, so the refresh stops when that widget is
    // destroyed.
    QObject::connect(&settings, &SettingsState::changed, shell.dialogParent(),
                     [&shell, states] { shell.applyMenuStates(states()); });
}

}  // namespace AisCommands
