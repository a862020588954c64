#pragma once
// A chart shell with no chart behind it, for the windows a command hands
// the shell to: it binds no item and records what it was asked to show.
// Its clock is a real timer, running at one tick a second from the start.
// Header only: the GUI test programs link the widgets themselves.
#include "core/navigation.h"
#include "core/ui/chart_shell.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace TestSupport {

class ChartShellDouble : public ChartShell {
public:
    ChartShellDouble() { startClock(); }

    QWidget* dialogParent() override { return nullptr; }
    QAction* bindCommand(const QString&, std::function<void()>) override { return nullptr; }
    QAction* menuItem(const QString&) const override { return nullptr; }
    void applyMenuStates(const MenuStates&) override {}
    void refresh() override { ++refreshes; }
    void updateStatus() override { ++statusUpdates; }
    void updateCaption() override { ++captionUpdates; }
    void setStatusPanelText(int, const QString&) override {}
    void addChartKeyHandler(ChartKeyHandler) override {}
    CMQuorvel1::Position cursorPosition() const override { return {}; }
    void cursorFromTouch() override {}
    void centreOnPosition(const CMQuorvel1::Position&) override {}
    void handOver(PointerAction, std::function<void()>) override {}
    void setWaypointEntryByMouse(bool) override {}
    void addMenuStates(std::function<MenuStates()>) override {}
    bool clockRunning() const override { return clock.isActive(); }
    void startClock() override
    {
        clock.setInterval(1000);
        clock.start();
    }
    void stopClock() override { clock.stop(); }
    void runClockRoutine() override {}
    void setGpsFrameVisible(bool) override {}
    void showGpsReadout(const QStringList&) override {}
    void onMobTextDoubleClicked(std::function<void()>) override {}
    void setToolPicture(ToolGroup, int, const QString&) override {}
    void ShowCursorPosition() override {}
    void LocateGPS(const CMQuorvel1::Position&) override {}
    void offerAnimation() override { ++animationOffers; }
    void withdrawAnimation() override {}
    void showRouteLegs() override { ++legRefills; }
    void dividersOff() override { ++dividersSwitchedOff; }
    void offerResults() override { ++resultsOffers; }
    void showLegResults(const QString& text, const QStringList& items) override
    {
        legText = text;
        legItems = items;
    }

    int refreshes = 0;
    int statusUpdates = 0;
    int captionUpdates = 0;
    int animationOffers = 0;
    int legRefills = 0;
    int dividersSwitchedOff = 0;
    int resultsOffers = 0;
    // The leg list as a calculation last showed it.
    QString legText;
    QStringList legItems;
    QTimer clock;
};

}  // namespace TestSupport
