/*
 * Shows the chart window's instructions in a fixed-size list dialog laid out in twips, and can
 * print the same text. Lines is the single source for both the list and the printout, so what is
 * printed matches what is shown. Each entry is built by line from a tab level, an optional key and
 * a text. The constructor lays out, centres and fills the dialog, Open runs it modally, and Print
 * hands the lines and the list's font to the platform printer.
 */
#include "core/ui/frm_quick_instructions.h"

#include "platform/messages.h"
#include "platform/screen.h"
#include "platform/ui/printing.h"
#include "platform/wrappers.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Window layout as designed, in twips.
constexpr int kInsideWidthTw = 10695;
constexpr int kInsideHeightTw = 8910;
constexpr int kListLeftTw = 240, kListTopTw = 360, kListWidthTw = 10215, kListHeightTw = 7470;
constexpr int kButtonWidthTw = 1215, kButtonHeightTw = 375, kButtonTopTw = 8280;
constexpr int kPrintLeftTw = 240, kOkLeftTw = 9240;

// Direction 0 converts horizontal lengths and 1 converts vertical ones; every call below pairs
// left and width with 0, and top and height with 1.
int px(int twips, int direction) { return Twips::TwipsToPixels(twips, direction); }

// One instruction line: its tabs, then the key and a tab where there is
// one, then the text.
QString line(int tabs, const char* key, const char* text)
{
    // Example: line(1, "Esc", "Clears Current Route") gives "\tEsc\tClears Current Route", and
    // line(2, nullptr, text) gives two tabs and then the text, with no key column. A tab count of
    // 0 gives an empty prefix.
    QString s(tabs, QLatin1Char('\t'));
    if (key)
        s += QString::fromUtf8(key) + QLatin1Char('\t');
    return s + QString::fromUtf8(text);
}

}  // namespace

// The list is rebuilt on each call. The constructor and the print handler each call it, so both
// see the same strings in the same order.
QStringList frmQuickInstructions::Lines()
{
    // The first passage as the README tells it, then the mouse and the
    // keys. Only keys the chart window answers are listed; K, B and Return
    // do nothing there, and no Start-menu document is installed. Each line
    // fits the list on a 1366 x 768 screen.
    return {
        line(1, nullptr, "QUICK INSTRUCTIONS - (Help > Manual holds the full manuals)"),
        line(0, nullptr, " "),
        line(1, nullptr, "A first passage"),
        line(1, nullptr, "1. Click \"Accept\": the chart window opens with the tidal streams for the present"),
        line(1, nullptr, "    time on the sea area's own clock (the caption names it)."),
        line(1, nullptr, "2. Hold Shift and click on the chart for each route point, for example off"),
        line(1, nullptr, "    Robinsons Hole, off Tarpaulin Cove and off West Chop across Vineyard Sound."),
        line(1, nullptr, "    Backspace takes the last point off again."),
        line(1, nullptr, "3. Select Route > \"Calculate Course for Route\", check the leg speeds and the"),
        line(1, nullptr, "    departure time, and click \"Calculate\"."),
        line(1, nullptr, "4. The results give each leg's \"Steer \u2026\u00b0M\" (magnetic course to steer), its"),
        line(1, nullptr, "    start and arrival times and speed over ground; close them and the same"),
        line(1, nullptr, "    lines stay in the list of the side panel, the passage drawn on the chart."),
        line(1, nullptr, "5. Animate > \"Forward\" moves the boat along the route, the streams changing."),
        line(1, nullptr, "6. Route > \"Save Current Route\", then \"Save\", keeps the route as a GPX file."),
        line(0, nullptr, "  "),
        line(1, nullptr, "Mouse movement shows latitude and longitude at the top of the side panel."),
        line(1, nullptr, "Left mouse button for most functions; Shift + click lays down a route point"),
        line(1, nullptr, "(or sets the zero point when the dividers are on)."),
        line(1, nullptr, "Pan by mouse - hold the left mouse button and move the mouse."),
        line(0, nullptr, " "),
        line(1, nullptr, "Mouse double click (with touch input: chart cursor over the item, then Details)"),
        line(2, nullptr, "over a wreck/obstruction: its details are displayed;"),
        line(2, nullptr, "over a tide station: its tide heights are displayed;"),
        line(2, nullptr, "over a tidal arrow base: the tidal diamond's details are displayed."),
        line(0, nullptr, " "),
        line(1, nullptr, "Pan by keyboard with the arrow keys; zoom with the keys 1 to 9 and 0"),
        line(1, nullptr, "(1 = lowest zoom, 0 = 100% zoom) or 'i' for In and 'o' for Out."),
        line(1, nullptr, "The Route menu also finds the optimum departure time (Calculate Optimum Route Time)."),
        line(1, nullptr, "(Calculating a course over ground for a heading applies to leg 1 of a route only.)"),
        line(1, nullptr, "Esc clears the route from the chart and returns the selected time to the"),
        line(1, nullptr, "present time on the sea area's clock."),
        line(0, nullptr, " "),
        line(0, nullptr, "Keyboard Shortcuts"),
        line(1, "Esc", "Clears Current Route"),
        line(1, "W", "Displays/Hides Waypoints"),
        // The View menu names the stream model's colour the same way.
        line(1, "S", "Displays/Hides Tidal Streams (model arrows green)"),
        line(1, "#", "Display wind barbs on/off (hash key)."),
        line(1, "T", "With a predicted course over ground on the chart, point at any of its points"),
        line(2, nullptr, "and press T: the expected time there is shown and the tidal streams"),
        line(2, nullptr, "(and the wind of an imported GRIB file) are shown for that time."),
        line(1, "N", "Wind arrow and no-sail area over the route points on/off."),
        line(1, "P", "Displays/Hides primary and secondary port locations."),
        line(1, "Backsp.", "Deletes the last route point."),
        line(1, nullptr, "F2, F3, F4, F5 and F6 are used with AIS operation."),
        line(1, "F9", "Reduces Chart intensity for night viewing"),
        line(1, "F10", "Increases Chart intensity"),
        line(1, nullptr, "Arrow keys Up, Down, Left and Right move the chart's view point;"),
        line(2, nullptr, "keys U(p), D(own), L(eft) and R(ight) do the same."),
        line(1, nullptr, "Keys 1 2 3 4 5 6 7 8 9 0  Instant Zoom (0 = 100%)"),
        line(0, nullptr, ""),
        // Dragging needs the drag mode: without it the right button opens
        // the chart's pop-up menu.
        line(1, nullptr, "To edit a route with the mouse"),
        line(2, nullptr, "1. Select Route > \"Drag Route Point\"; the status bar reads"),
        line(2, nullptr, "    \"Mode = Route Drag\"."),
        line(2, nullptr, "2. Move the mouse over a route point; the cursor becomes a 4 way cross"),
        line(2, nullptr, "    within 1 nm of it."),
        line(2, nullptr, "3. Hold the RIGHT mouse button down and drag the point, then release"),
        line(2, nullptr, "    (the status bar at the bottom of the screen shows the route distance)."),
        line(2, nullptr, "4. Select Route > \"Drag Route Point\" again to end; the right button opens"),
        line(2, nullptr, "    the pop-up menu again."),
        line(2, nullptr, "The 'Insert' key along the route inserts a route point at the mouse position;"),
        line(2, nullptr, "the 'Delete' key over a route point deletes the point."),
        line(1, nullptr, "To edit a route using the keyboard use Route > \"Edit Route\"."),
        line(0, nullptr, ""),
    };
}

frmQuickInstructions::frmQuickInstructions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Quick Instructions"));
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    // This bold font is later copied into the print options, so the paper and the screen use the
    // same face and size.
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(8.25);
    listFont.setBold(true);
    List->setFont(listFont);
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With auto-default off, neither button becomes the dialog's default, so pressing Return while
    // the list has focus presses neither of them.
    cmdOK->setAutoDefault(false);
    cmdPrint->setAutoDefault(false);

    // The fixed size must be set before the centring below, which reads width().
    setFixedSize(px(kInsideWidthTw, 0), px(kInsideHeightTw, 1));
    List->setGeometry(px(kListLeftTw, 0), px(kListTopTw, 1), px(kListWidthTw, 0), px(kListHeightTw, 1));
    cmdPrint->setGeometry(px(kPrintLeftTw, 0), px(kButtonTopTw, 1), px(kButtonWidthTw, 0), px(kButtonHeightTw, 1));
    cmdOK->setGeometry(px(kOkLeftTw, 0), px(kButtonTopTw, 1), px(kButtonWidthTw, 0), px(kButtonHeightTw, 1));
    setTabOrder(List, cmdPrint);
    setTabOrder(cmdPrint, cmdOK);

    // Centred across the screen, at its top.
    const Platform::ScreenMetrics screen = Platform::CurrentScreenMetrics();
    // Centring is horizontal only. A 713 px wide dialog on a 1366 px screen moves to x = (1366 -
    // 713) / 2 = 326, y = 0.
    move((screen.widthPx - width()) / 2, 0);
    // Items are added in Lines order, so row i of the list is entry i of Lines; the print handler
    // relies on this when it selects rows by index.
    List->addItems(Lines());

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdPrint, &QPushButton::clicked, this, &frmQuickInstructions::cmdPrint_Click);
}

void frmQuickInstructions::Open(QWidget* parent)
{
    // The dialog lives on the stack. exec blocks until OK or the window is closed, and the dialog
    // and its children are destroyed when Open returns.
    frmQuickInstructions window(parent);
    window.exec();
}

void frmQuickInstructions::cmdPrint_Click()
{
    // Prints a fresh copy of Lines rather than the list's items; the two hold the same text in the
    // same order.
    const QStringList lines = Lines();
    Platform::PrintListOptions options;
    options.font = List->font();
    // Six blank lines, from kBlankLinesBeforePrint, go out before the first instruction.
    options.blankLinesBefore = kBlankLinesBeforePrint;
    // Each index handed to onLine becomes the list's current row, so the row for the line being
    // printed is highlighted. Because rows and Lines share their order, the index matches.
    options.onLine = [this](int i) { List->setCurrentRow(i); };
    // A true result from PrintLines is taken as failure and reported as a printer error; a false
    // result shows nothing.
    if (Platform::PrintLines(lines, options))
        Platform::MsgBox(QStringLiteral("Printer Error"));
}
