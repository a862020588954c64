/*
 * Runs the start-up window. The constructor builds the list, the Accept and Decline buttons and
 * two menus, then Form_Load sets up folders and fills the whole screen. It also stores the usable
 * screen height and the short-date pattern in the shared SettingsState, then places the controls.
 * The button and menu handlers defer to the Actions callbacks handed in; when Decline has no
 * callback, it closes the window and quits instead. The Tidal Diamonds item stays hidden until a
 * Shift-press on the window's surface.
 */
#include "core/ui/frmdisclaimer.h"

#include "core/config.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "core/startup.h"
#include "platform/messages.h"
#include "platform/regional.h"
#include "platform/screen.h"
#include "platform/ui/window_fit.h"
#include "platform/wrappers.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// Window layout as designed, in twips.
constexpr int kListWidthTw = 9255;
constexpr int kListHeightTw = 6800;
constexpr int kButtonWidthTw = 1335;
constexpr int kButtonHeightTw = 615;

// The maker's terms-and-conditions page.
const QString kTermsAddress = QStringLiteral("https://www.quorvel.example/terms");

}  // namespace

// The About window's title label reads this too, so both windows show the same title.
QString Frmdisclaimer::ProgramTitle() { return Platform::kTitle; }

QStringList Frmdisclaimer::DisclaimerLines()
{
    const char* const lines[] = {
        "",
        "This program is a passage planning and secondary navigation aid. If it used as a primary",
        "navigation tool, then this is done at the users own risk. For the terms and conditions",
        nullptr,  // the terms page, below
        "",
        "The authors accept no responsibility or liability whatsoever from the use of this program",
        "neither do they accept any responsibility for the results.",
        "Furthermore the authors acknowledge and the user accepts that programs such as this",
        "may produce errors from time to time. It is users responsibility to validate results before use.",
        "Please ensure that configurations are correct for your area.",
        "",
        "The program results are derived from certain published constants and predicted orbital",
        "elements, the results are therefore to be considered as approximate only.",
        "",
        "Plane sailing calculations are used throughout and calculation accuracy are only claimed",
        "to within a few percent.",
        "NOAA CO-OPS and TICON-4 harmonic constants and NOAA tidal currents are used as source data",
        "and no claims are made on calculation accuracy, tide time, height or tidal stream predictions.",
        "",
        "Copying or distributing this program, or data produced with it, is forbidden and offenders",
        "will be prosecuted. The program is licensed to a single user for non-commercial use only.",
        "It may not be sold, hired, lent or used to provide a service to others, and its results",
        "may not be published or passed on for reward.",
        "",
        "Tidal information is reproduced by permission of the offices that own it: NOAA CO-OPS (public",
        "domain) and the TICON-4 data set (licence CC BY 4.0), as named in the program's README.",
        "The owners' rights in the tidal data are reserved and acknowledged.",
        "Chart coastlines are drawn from GSHHG, distributed under the GNU LGPL.",
        "",
        "The owners of the tidal data have not verified the data as reproduced here and accept no",
        "liability for its accuracy or for any loss arising from its use, nor for any modification",
        "made to it after its supply.",
    };
    // The count check fails the build if a line is added or removed without updating it.
    static_assert(std::size(lines) == 32);
    const QString indent(16, QLatin1Char(' '));
    QStringList out;
    for (const char* l : lines) {
        // The null entry is the only one rebuilt, into the sentence that points at the terms page.
        const QString text = l ? QString::fromLatin1(l) : QStringLiteral("governing its use and ownership see ") + kTermsAddress;
        // Empty entries stay empty rather than becoming 16 spaces, so blank rows carry no indent.
        // Every other line is prefixed with the 16-space indent.
        out << (text.isEmpty() ? QString() : indent + text);
    }
    return out;
}

Frmdisclaimer::Frmdisclaimer(SettingsState& settings, Actions actions, QWidget* parent)
    : QMainWindow(parent), settings_(settings), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("Frmdisclaimer"));
    QFont bold = font();
    bold.setBold(true);
    // Set on the main window, the bold font is inherited by the list and the buttons unless they
    // set their own.
    setFont(bold);

    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("surface"));
    setCentralWidget(surface);

    List1 = new QListWidget(surface);
    List1->setObjectName(QStringLiteral("List1"));
    // With no selection, clicks on the disclaimer do not highlight rows.
    List1->setSelectionMode(QAbstractItemView::NoSelection);
    cmdCCok = new QPushButton(QStringLiteral("Accept"), surface);
    cmdCCok->setObjectName(QStringLiteral("cmdCCok"));
    cmddecline = new QPushButton(QStringLiteral("Decline"), surface);
    cmddecline->setObjectName(QStringLiteral("cmddecline"));
    setTabOrder(cmdCCok, cmddecline);
    cmdCCok->setDefault(true);

    mnuOptions = menuBar()->addMenu(QStringLiteral("&MENU"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuRestoreDefaults = mnuOptions->addAction(QStringLiteral("&Restore Settings"));
    mnuRestoreDefaults->setObjectName(QStringLiteral("mnuRestoreDefaults"));
    mnuHlp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuHlp->setObjectName(QStringLiteral("mnuHlp"));
    mnuDiamond = mnuHlp->addAction(QStringLiteral("Tidal Diamonds"));
    mnuDiamond->setObjectName(QStringLiteral("mnuDiamond"));

    connect(cmdCCok, &QPushButton::clicked, this, &Frmdisclaimer::cmdCCok_Click);
    connect(cmddecline, &QPushButton::clicked, this, &Frmdisclaimer::cmddecline_Click);
    connect(mnuRestoreDefaults, &QAction::triggered, this, &Frmdisclaimer::mnuRestoreDefaults_Click);
    connect(mnuDiamond, &QAction::triggered, this, &Frmdisclaimer::mnuDiamond_Click);

    // Form_Load comes last because it uses the list, the menu bar and the diamond action created
    // above.
    Form_Load();
}

void Frmdisclaimer::Form_Load()
{
    const Platform::ScreenMetrics screen = Platform::CurrentScreenMetrics();

    // The user's folders and the data folder tree.
    settings_.SetUpUserFolders();

    setWindowTitle(ProgramTitle() + QStringLiteral(" (v10.1.0.0)"));
    // Hidden until a Shift-press on the window's surface reveals it in mousePressEvent.
    mnuDiamond->setVisible(false);

    // The whole screen, frame and all; the overlays scale their symbols by
    // the inside height.
    move(0, 0);
    const QSize room = Platform::WindowRoom(*this);
    resize(room);
    // The menu bar's height is taken off the screen height: a 768 px screen with a 21 px menu bar
    // gives 747.
    settings_.ScreenHeight = screen.heightPx - menuBar()->sizeHint().height();

    // A regional setting the program does not recognise no longer stops it:
    // dates are then written year first, which cannot be misread.
    settings_.ShortDateFormat =
        CMQuorvel1::DetectShortDateFormat(Platform::SystemRegionalDates(), QDate::currentDate());

    // The lines are added before placeControls, which measures their widest item to size the list.
    List1->addItems(DisclaimerLines());
    placeControls(room.width());
    // Runs after placeControls, whose setGeometry calls would otherwise undo any widening.
    Platform::WidenButtonsToTheirTexts(*this);
}

void Frmdisclaimer::placeControls(int screenWidth)
{
    // The list is centred at the top; the buttons sit below its right end,
    // Accept flush with it and Decline half a button further left. The
    // designed width is widened when the desktop's font needs more room.
    int listWidth = Twips::TwipsToPixels(kListWidthTw, 0);
    const int contentWidth = List1->sizeHintForColumn(0) + 2 * List1->frameWidth() +
                             List1->verticalScrollBar()->sizeHint().width() + 8;
    // Example: a designed width of 617 px, a widest line needing 700 px and a 1366 px screen give
    // max(617, min(700, 1366)) = 700. On a 640 px screen, min(700, 640) = 640, and the result is
    // 640.
    listWidth = std::max(listWidth, std::min(contentWidth, screenWidth));
    const int listHeight = Twips::TwipsToPixels(kListHeightTw, 1);
    // The guard at 0 keeps the list on screen when its designed width is wider than the screen.
    const int listLeft = std::max(0, (screenWidth - listWidth) / 2);
    List1->setGeometry(listLeft, 0, listWidth, listHeight);

    const int buttonWidth = Twips::TwipsToPixels(kButtonWidthTw, 0);
    const int buttonHeight = Twips::TwipsToPixels(kButtonHeightTw, 1);
    // With listLeft 333, listWidth 700, buttonWidth 89 and buttonHeight 41, Accept's left edge is
    // 333 + 700 - 89 = 944 and Decline's is 944 - 133 = 811. Both tops sit a third of a button, 13
    // px, below the list.
    const int buttonTop = listHeight + buttonHeight / 3;
    const int acceptLeft = listLeft + listWidth - buttonWidth;
    cmdCCok->setGeometry(acceptLeft, buttonTop, buttonWidth, buttonHeight);
    cmddecline->setGeometry(acceptLeft - buttonWidth * 3 / 2, buttonTop, buttonWidth, buttonHeight);
}

void Frmdisclaimer::mousePressEvent(QMouseEvent* event)
{
    // Only presses on the window's own surface arrive here: the list and
    // the buttons take their own.
    if (event->modifiers() == Qt::ShiftModifier) {
        mnuDiamond->setVisible(true);
        mnuDiamond->setEnabled(static_cast<bool>(actions_.diamondEditor));
    }
    QMainWindow::mousePressEvent(event);
}

void Frmdisclaimer::cmdCCok_Click()
{
    setCursor(Qt::BusyCursor);
    // The window is hidden before the accept action runs, so the chart window opens without the
    // disclaimer in front of it. It is closed only once that action returns.
    hide();
    if (actions_.accept)
        actions_.accept();
    close();
}

void Frmdisclaimer::cmddecline_Click()
{
    // A decline action replaces the default entirely; in that case the window is neither closed
    // nor the application exited here.
    if (actions_.decline) {
        actions_.decline();
        return;
    }
    close();
    QCoreApplication::exit(0);
}

void Frmdisclaimer::mnuRestoreDefaults_Click()
{
    // The defaults writer reports its own failure; success is told only
    // when the defaults were written.
    if (settings_.CreateDefaultConfig())
        Platform::MsgBox(QStringLiteral("Settings restored to defaults"));
}

void Frmdisclaimer::mnuDiamond_Click()
{
    // Does nothing without an editor, which is the same case in which the item is disabled.
    if (actions_.diamondEditor)
        actions_.diamondEditor(this);
}
