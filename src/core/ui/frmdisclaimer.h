#pragma once
// The start-up window: finds the user's folders and makes the data folder
// tree, learns the screen height and the regional short-date pattern, and
// shows the disclaimer. Accept opens the chart window; Decline ends the
// program. A Shift-click on the window's own surface reveals Help > Tidal
// Diamonds; MENU > Restore Settings writes the default configuration.
#include <QMainWindow>
#include <functional>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class SettingsState;

class Frmdisclaimer : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence, keeping what it learns in `settings`;
    // the caller shows the window.
    explicit Frmdisclaimer(SettingsState& settings, QWidget* parent = nullptr);

    // What Accept opens (the chart window), set by main.
    static void SetAcceptHook(std::function<void()> hook);
    // How Decline ends the program; by default the application quits.
    static void SetDeclineHook(std::function<void()> hook);
    // Shows the tidal-diamond editor modally over `parent` and returns when
    // it closes. Without one, Help > Tidal Diamonds is disabled.
    static void SetDiamondEditorHook(std::function<void(QWidget* parent)> hook);

    // The program's title and the version shown in the caption.
    static QString ProgramTitle();
    static QStringList DisclaimerLines();

    QListWidget* List1 = nullptr;
    QPushButton* cmdCCok = nullptr;
    QPushButton* cmddecline = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuRestoreDefaults = nullptr;
    QMenu* mnuHlp = nullptr;
    QAction* mnuDiamond = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    SettingsState& settings_;
    void Form_Load();
    void placeControls(int screenWidth);
    void cmdCCok_Click();
    void cmddecline_Click();
    void mnuRestoreDefaults_Click();
    void mnuDiamond_Click();
};
