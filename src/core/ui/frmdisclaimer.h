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
    // What the window's choices lead to, handed in by whoever starts it.
    struct Actions {
        // What Accept opens (the chart window).
        std::function<void()> accept;
        // How Decline ends the program; by default the application quits.
        std::function<void()> decline;
        // Shows the tidal-diamond editor modally over `parent` and returns
        // when it closes. Without one, Help > Tidal Diamonds is disabled.
        std::function<void(QWidget* parent)> diamondEditor;
    };

    // Runs the start-up sequence, keeping what it learns in `settings`;
    // the caller shows the window.
    explicit Frmdisclaimer(SettingsState& settings, Actions actions = {}, QWidget* parent = nullptr);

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
    Actions actions_;
    void Form_Load();
    void placeControls(int screenWidth);
    void cmdCCok_Click();
    void cmddecline_Click();
    void mnuRestoreDefaults_Click();
    void mnuDiamond_Click();
};
