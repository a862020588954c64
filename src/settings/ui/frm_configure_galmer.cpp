/*
 * A six-tab settings dialog built over the window-free conversions in Settings: it builds every
 * control, loads their texts and choices through LoadGeneralSettings, and hands them back through
 * StoreGeneralSettings when OK is pressed. The ten colours have no control that holds a value, so
 * each lives in a member that its "Set Colour" button changes and its swatch only shows. The
 * constructor builds the controls, installs the key filters and connects the buttons, then calls
 * Form_Load last, because setFields writes to every control and colour member. On OK, fields()
 * gathers everything, the checks run on the record read from the file, and only a full pass
 * changes the settings in memory through ChangeConfiguration, records the outcome and closes the
 * dialog.
 */
#include "settings/ui/frm_configure_galmer.h"

#include "core/settings_state.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "platform/wrappers.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace SettingsWindows {

// Unpacks a record colour that has red in the low byte. For example, 0x00804020 gives red 0x20,
// green 0x40 and blue 0x80. The top byte is ignored.
QColor SwatchColour(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Used by chooseColour to turn the picked colour into the member value. That member is what
// fields() copies out and what paintSwatch shows back through SwatchColour.
int32_t ConfigColour(const QColor& colour) { return RgbColour(colour.red(), colour.green(), colour.blue()); }

}  // namespace SettingsWindows

namespace {

using SettingsWindows::SwatchColour;

// Filters the characters typed into an entry field: `keep` decides each
// one, letters of `raise` become capitals, a refused one is dropped (with a
// beep where the field asks for it). Pasted text is not filtered here: OK
// converts and checks whatever the field holds.
class TypedKeys : public QObject {
public:
    // The box passed as parent owns the filter, so the filter is destroyed with the box and is
    // never deleted here.
    TypedKeys(std::function<bool(QChar, const QString&)> keep, QString raise, bool beep, QObject* parent)
        : QObject(parent), keep_(std::move(keep)), raise_(std::move(raise)), beep_(beep)
    {
    }
    // Returning true swallows the key so the box never sees it. Returning false lets the box
    // handle the key as usual. Only single printable characters are judged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() != 1 || !text[0].isPrint())
            return false;  // Backspace, arrows, shortcuts
        const QChar c = text[0];
        // A letter in raise is re-sent as its capital with Shift cleared, and the original key is
        // swallowed. sendEvent passes the new event through this same filter, so the capital then
        // meets keep_. For example, an "e" typed into the variation becomes "E", which is not in
        // raise, and keep_ accepts it.
        if (raise_.contains(c)) {
            QKeyEvent raised(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier,
                             QString(c.toUpper()));
            QCoreApplication::sendEvent(watched, &raised);
            return true;
        }
        // keep_ sees the box's text before this key, so a rule can depend on what is already
        // typed. On a watched object that is not a line edit, it gets an empty string.
        const auto* box = qobject_cast<const QLineEdit*>(watched);
        if (!keep_(c, box ? box->text() : QString())) {
            // The beep sounds only for a refused key; raised letters and passed keys make no
            // sound.
            if (beep_)
                QApplication::beep();
            return true;
        }
        return false;
    }

private:
    std::function<bool(QChar, const QString&)> keep_;
    // The lowercase letters to turn into capitals. It is empty for every box except the variation.
    QString raise_;
    bool beep_;
};

// Only ASCII 0 to 9 are accepted, so digits from other scripts that QChar::isDigit would accept
// are refused here.
bool digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

void filterKeys(QLineEdit* box, std::function<bool(QChar, const QString&)> keep, bool beep, QString raise = {})
{
    // Each call adds one more filter, so calling this twice on a box makes a key pass both
    // predicates.
    box->installEventFilter(new TypedKeys(std::move(keep), std::move(raise), beep, box));
}

// digitsOnly's default, so a box built with it beeps on a refused key unless false is passed.
const bool kDigits = true;

// No point or sign can be typed, so "2.5" or "-5" can reach such a box only by pasting.
void digitsOnly(QLineEdit* box, bool beep = kDigits)
{
    filterKeys(box, [](QChar c, const QString&) { return digit(c); }, beep);
}

// Any number of points may be typed; unlike the variation filter, this one does not stop at one.
void digitsAndPoint(QLineEdit* box, bool beep)
{
    filterKeys(box, [](QChar c, const QString&) { return digit(c) || c == QLatin1Char('.'); }, beep);
}

// A maxLength of 0 or less leaves Qt's default limit, which is what the calculation interval uses.
// QLineEdit::setText also clips to the limit, so text that setFields puts in is cut too.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The list is editable, so a value outside the items can be typed, and currentText returns
// whatever the edit holds. NoInsert stops Enter from adding that text to the items.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Shared by the four font-size lists: animation, wind, tidal stream and waypoint text.
QStringList fontSizes()
{
    return {"8", "10", "12", "14", "16", "18", "20", "22"};
}

// The nine outline-colour names offered by the two wreck outline lists. Because the lists are
// editable, other text can still be typed, and it passes through fields() unchanged.
QStringList colourNames()
{
    return {"Cyan", "Magenta", "Yellow", "Blue", "Dark Green", "Green", "Red", "White", "Black"};
}

// A swatch and its "Set Colour" button on one row.
QWidget* colourRow(QWidget* parent, const char* swatchName, QFrame*& swatch, const char* buttonName,
                   QPushButton*& button)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // The swatch and button are written through the reference parameters, so the caller's members
    // point at the new widgets once this returns.
    swatch = new QFrame(row);
    swatch->setObjectName(QLatin1String(swatchName));
    swatch->setFrameShape(QFrame::Box);
    swatch->setFixedSize(48, 20);
    // Without background filling, the Window colour that paintSwatch sets would not be drawn, and
    // the swatch would show the dialog's own background.
    swatch->setAutoFillBackground(true);
    button = new QPushButton(QStringLiteral("Set Colour"), row);
    button->setObjectName(QLatin1String(buttonName));
    h->addWidget(swatch);
    h->addWidget(button);
    h->addStretch(1);
    return row;
}

void paintSwatch(QFrame* swatch, int32_t colour)
{
    // The palette is copied, changed and set back, because a widget's palette is only changed
    // through setPalette.
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, SwatchColour(colour));
    swatch->setPalette(p);
}

// setEditText shows any text, even one not among the items. For example, a loaded "7" appears in
// the 1-to-3 line width list.
void setText(QComboBox* c, const QString& text) { c->setEditText(text); }

// The note's lines end in CR LF; the carriage returns are stripped before display.
const char* const kWaypointNote =
    "NOTE: If the waypoint symbol is empty then the waypoint is drawn in the default colour \r\n"
    "chosen above, otherwise the waypoint symbol overrides the default colour.\r\n"
    "\r\n"
    "The waypoint symbol (Waypoint Edit window) can be used to define the colours as follows:\r\n"
    "B = Black, R = Red, G = Green\r\n"
    "Y = Yellow, O = Orange, W = White\r\n"
    "\r\n"
    "Examples BYB = BLACK, YELLOW, BLACK (North Cardinal)\r\n"
    "Y = Yellow Mark, YB = Yellow Over Black (South Cardinal)\r\n"
    "R = Red Mark, G = Green Mark, WG = White over Green etc.\r\n";

}  // namespace

frmConfigureGalmer::frmConfigureGalmer(SettingsState& settings, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("frmConfigureGalmer"));
    setWindowTitle(QStringLiteral("  Configuration - General Settings    "));
    // Removes the title-bar help button, since this dialog has no context help.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Six captions in one row.
    SSTab1->setUsesScrollButtons(false);
    outer->addWidget(SSTab1, 1);

    // General
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* form = new QFormLayout;
        // The 8-character limit also clips a longer speed that setFields puts in.
        Txtboatspeed = lineEdit(page, "Txtboatspeed", 8);
        form->addRow(QStringLiteral("Vessel Speed"), Txtboatspeed);
        chkUseTides = check(page, "chkUseTides", QStringLiteral("Use Tidal Streams in Calculations"));
        form->addRow(chkUseTides);
        chkLeeway = check(page, "chkLeeway", QStringLiteral("Use Leeway"));
        form->addRow(chkLeeway);
        Txtvariation = lineEdit(page, "Txtvariation", 6);
        form->addRow(QStringLiteral("Variation"), Txtvariation);
        txtCalcInterval = lineEdit(page, "txtCalcInterval", 0);
        form->addRow(QStringLiteral("Calculation Interval"), txtCalcInterval);
        // The box's state is not one of the settings fields: Form_Load sets it, and
        // ShowMaintenanceTools checks it and then locks it.
        chkShowTools = check(page, "chkShowTools", QStringLiteral("Show Maintenance Tools"));
        form->addRow(chkShowTools);
        v->addLayout(form);
        auto* frame = new QGroupBox(QStringLiteral("Appearance"), page);
        frame->setObjectName(QStringLiteral("Appearance"));
        auto* f = new QFormLayout(frame);
        cmbTextSize = combo(frame, "cmbTextSize", fontSizes());
        f->addRow(QStringLiteral("Animation Text Font Size"), cmbTextSize);
        cmbLineSize = combo(frame, "cmbLineSize", {"1", "2", "3"});
        // The label has the box as its buddy, so its doubled ampersand
        // shows as one "&" instead of underlining the next letter.
        f->addRow(QStringLiteral("Course &&Track Line Width"), cmbLineSize);
        f->addRow(QStringLiteral("Predicted COG Colour"),
                  colourRow(frame, "pctCOGCol", pctCOGCol, "cmdSetCOGCol", cmdSetCOGCol));
        txtErrorCircle = lineEdit(frame, "txtErrorCircle", 8);
        f->addRow(QStringLiteral("Course to Steer Range Alarm  (nm)"), txtErrorCircle);
        chkShowChartNum = check(frame, "chkShowChartNum", QStringLiteral("Show Chart Number on Boundary View"));
        f->addRow(chkShowChartNum);
        chkShowChartName = check(frame, "chkShowChartName", QStringLiteral("Show Chart Name on Boundary View"));
        f->addRow(chkShowChartName);
        v->addWidget(frame);
        v->addStretch(1);
        SSTab1->addTab(page, QStringLiteral("General"));
    }
    // Wind
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* form = new QFormLayout;
        chkUseSmartMet = check(page, "chkUseSmartMet", QStringLiteral("Use Imported GRIB Wind"));
        form->addRow(chkUseSmartMet);
        chkShowwind = check(page, "chkShowwind", QStringLiteral("Show Wind"));
        form->addRow(chkShowwind);
        txtCPAWind = lineEdit(page, "txtCPAWind", 6);
        form->addRow(QStringLiteral("Min Sailing Angle to Wind (Deg)"), txtCPAWind);
        txtLeeway = lineEdit(page, "txtLeeway", 6);
        form->addRow(QStringLiteral("Leeway Angle"), txtLeeway);
        v->addLayout(form);
        auto* frame = new QGroupBox(QStringLiteral("Appearance"), page);
        frame->setObjectName(QStringLiteral("Frame1"));
        auto* f = new QFormLayout(frame);
        cmbWindFontSize = combo(frame, "cmbWindFontSize", fontSizes());
        f->addRow(QStringLiteral("Wind Text Font Size"), cmbWindFontSize);
        f->addRow(QStringLiteral("Wind Text Font Colour"), colourRow(frame, "pctWindFontColour", pctWindFontColour,
                                                                     "cmdSetWindFontCol", cmdSetWindFontCol));
        f->addRow(QStringLiteral("Wind Barb Colour"),
                  colourRow(frame, "pctWindCol", pctWindCol, "cmdSetWindCol", cmdSetWindCol));
        chkBarbDisplayText = check(frame, "chkBarbDisplayText", QStringLiteral("Display Wind strength as Text"));
        f->addRow(chkBarbDisplayText);
        cmbBarbWeight = combo(frame, "cmbBarbWeight", {"1", "2", "3", "4"});
        f->addRow(QStringLiteral("Line Width"), cmbBarbWeight);
        cmbBarbSpacing = combo(frame, "cmbBarbSpacing", {"2", "4", "6", "8", "10", "12", "14", "16"});
        f->addRow(QStringLiteral("Barb Spacing (Pixels)"), cmbBarbSpacing);
        cmbBarbLength = combo(frame, "cmbBarbLength", {"10", "15", "20", "25", "30", "35", "40", "45", "50"});
        f->addRow(QStringLiteral("Arrow Length (Pixels)"), cmbBarbLength);
        v->addWidget(frame);
        v->addStretch(1);
        SSTab1->addTab(page, QStringLiteral("Wind"));
    }
    // Time
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        // The two time buttons share a parent, so Qt makes them exclusive, and fields() reads only
        // the standard one.
        optStandardTime = new QRadioButton(QStringLiteral("PC Clock set to Standard Time"), page);
        optStandardTime->setObjectName(QStringLiteral("optStandardTime"));
        optSummerTime = new QRadioButton(QStringLiteral("PC Clock set to Summer Time"), page);
        optSummerTime->setObjectName(QStringLiteral("optSummerTime"));
        v->addWidget(optStandardTime);
        v->addWidget(optSummerTime);
        v->addStretch(1);
        SSTab1->addTab(page, QStringLiteral("Time"));
    }
    // Tidal Streams
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* form = new QFormLayout;
        txtSearchCircle = lineEdit(page, "txtSearchCircle", 8);
        form->addRow(QStringLiteral("Search Circle radius (nm)"), txtSearchCircle);
        chkHideStreamId = check(page, "chkHideStreamId", QStringLiteral("Hide Tidal Stream Details"));
        form->addRow(chkHideStreamId);
        // An editable list, so a threshold outside these steps can still be typed and is passed on
        // as text.
        cmbThreshold = combo(page, "cmbThreshold",
                             {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.5", "2.0",
                              "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"});
        form->addRow(QStringLiteral("Slack Water Reporting Threshold"), cmbThreshold);
        v->addLayout(form);
        auto* frame = new QGroupBox(QStringLiteral("Appearance"), page);
        frame->setObjectName(QStringLiteral("Frame2"));
        auto* f = new QFormLayout(frame);
        cmbStreamFontSize = combo(frame, "cmbStreamFontSize", fontSizes());
        f->addRow(QStringLiteral("Tidal Stream Text Font Size"), cmbStreamFontSize);
        f->addRow(QStringLiteral("Font Colour"), colourRow(frame, "pctStreamFontColour", pctStreamFontColour,
                                                           "cmdSetStreamFontColour", cmdSetStreamFontColour));
        cmbStreamLineWidth = combo(frame, "cmbStreamLineWidth", {"1", "2", "3", "4"});
        f->addRow(QStringLiteral("Outline Width"), cmbStreamLineWidth);
        cmbStreamLength = combo(frame, "cmbStreamLength", {"2", "4", "6", "8", "10", "12"});
        f->addRow(QStringLiteral("Length (Pixels)"), cmbStreamLength);
        chkStreamAsShape = check(frame, "chkStreamAsShape",
                                 QStringLiteral("Display Stream as Shape (unchecked displays as a line)"));
        f->addRow(chkStreamAsShape);
        f->addRow(QStringLiteral("Fill Colour"), colourRow(frame, "pctTidalStreamCol", pctTidalStreamCol,
                                                           "cmdSetTidalStreamCol", cmdSetTidalStreamCol));
        chkStreamFilled = check(frame, "chkStreamFilled", QStringLiteral("Fill Tidal Arrow Shape"));
        f->addRow(chkStreamFilled);
        v->addWidget(frame);
        v->addStretch(1);
        SSTab1->addTab(page, QStringLiteral("Tidal Streams"));
    }
    // Waypoints
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* top = new QHBoxLayout;
        auto* style = new QGroupBox(QStringLiteral("Style"), page);
        style->setObjectName(QStringLiteral("Frame3"));
        auto* s = new QVBoxLayout(style);
        optWayPointIcon = new QRadioButton(QStringLiteral("Draw Waypoint as an Icon"), style);
        optWayPointIcon->setObjectName(QStringLiteral("optWayPointIcon"));
        optWayPtCircle = new QRadioButton(QStringLiteral("Draw Waypoint as a Circle"), style);
        optWayPtCircle->setObjectName(QStringLiteral("optWayPtCircle"));
        chkWayFill = check(style, "chkWayFill", QStringLiteral("Solid Waypoint"));
        s->addWidget(optWayPointIcon);
        s->addWidget(optWayPtCircle);
        s->addWidget(chkWayFill);
        top->addWidget(style);
        auto* form = new QFormLayout;
        cmbWaySize = combo(page, "cmbWaySize", {"Small", "Medium", "Large"});
        form->addRow(QStringLiteral("Waypoint Size"), cmbWaySize);
        cmbWayLineSize = combo(page, "cmbWayLineSize", {"1", "2", "3", "4", "5"});
        form->addRow(QStringLiteral("Waypoint Line Thickness"), cmbWayLineSize);
        cmbTextWaySize = combo(page, "cmbTextWaySize", fontSizes());
        form->addRow(QStringLiteral("Waypoint Text Size"), cmbTextWaySize);
        form->addRow(QStringLiteral("Text Colour"),
                     colourRow(page, "pctWayTextCol", pctWayTextCol, "cmdWayTextCol", cmdWayTextCol));
        form->addRow(QStringLiteral("Waypoint Colour"),
                     colourRow(page, "pctWayCol", pctWayCol, "cmdWayCol", cmdWayCol));
        top->addLayout(form);
        v->addLayout(top);
        Text1 = new QPlainTextEdit(page);
        Text1->setObjectName(QStringLiteral("Text1"));
        Text1->setReadOnly(true);
        // QPlainTextEdit would turn each CR LF into an extra blank line, so the CRs are removed
        // and only LF breaks remain.
        Text1->setPlainText(QString::fromLatin1(kWaypointNote).remove(QLatin1Char('\r')));
        v->addWidget(Text1, 1);
        SSTab1->addTab(page, QStringLiteral("Waypoints"));
    }
    // Wrecks
    {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* general = new QGroupBox(QStringLiteral("Wrecks and Obstructions General"), page);
        general->setObjectName(QStringLiteral("FrameObstructions"));
        auto* g = new QGridLayout(general);
        chkShowWrecks = check(general, "chkShowWrecks", QStringLiteral("Display Wrecks"));
        chkWreckNames = check(general, "chkWreckNames", QStringLiteral("Display Wreck Names"));
        chkshowObstructions = check(general, "chkshowObstructions", QStringLiteral("Display Obstructions"));
        chkObsDetails = check(general, "chkObsDetails", QStringLiteral("Display Obstruction Details"));
        chkDisplayLive = check(general, "chkDisplayLive", QStringLiteral("Display Live Items"));
        chkDisplayDead = check(general, "chkDisplayDead", QStringLiteral("Display 'Dead' items"));
        g->addWidget(chkShowWrecks, 0, 0);
        g->addWidget(chkWreckNames, 0, 1);
        g->addWidget(chkshowObstructions, 1, 0);
        g->addWidget(chkObsDetails, 1, 1);
        g->addWidget(chkDisplayLive, 2, 0);
        g->addWidget(chkDisplayDead, 2, 1);
        // The range is passed on as the edit's text; these entries are only suggestions.
        cmbWreckRange = combo(general, "cmbWreckRange",
                              {"0.25", "0.5", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0", "10.0",
                               "15.0", "20.0"});
        g->addWidget(new QLabel(QStringLiteral("Wreck Search Range"), general), 3, 0);
        g->addWidget(cmbWreckRange, 3, 1);
        v->addWidget(general);
        auto* look = new QGroupBox(QStringLiteral("Wrecks and Obstructions and My Dive Sites Appearance"), page);
        look->setObjectName(QStringLiteral("frameWreck"));
        auto* f = new QFormLayout(look);
        f->addRow(QStringLiteral("Wreck Fill Colour"),
                  colourRow(look, "pctWreckCol", pctWreckCol, "cmdSetWreckCol", cmdSetWreckCol));
        chkFill = check(look, "chkFill", QStringLiteral("Fill Wrecks Icon"));
        f->addRow(chkFill);
        cmbWreckCol = combo(look, "cmbWreckCol", colourNames());
        f->addRow(QStringLiteral("Wreck Outline Colour"), cmbWreckCol);
        chkDisplayWreckAsBoat =
            check(look, "chkDisplayWreckAsBoat", QStringLiteral("Display Wreck as boat icon (unchecked circle)"));
        f->addRow(chkDisplayWreckAsBoat);
        cmbWreckLineWidth = combo(look, "cmbWreckLineWidth", {"1", "2", "3", "4"});
        f->addRow(QStringLiteral("Wreck Outline Width"), cmbWreckLineWidth);
        cmbUserWreckLineCol = combo(look, "cmbUserWreckLineCol", colourNames());
        f->addRow(QStringLiteral("My DiveSites  Outline Colour"), cmbUserWreckLineCol);
        cmbObstLineWidth = combo(look, "cmbObstLineWidth", {"1", "2", "3", "4"});
        f->addRow(QStringLiteral("Obstruction Outline Width"), cmbObstLineWidth);
        f->addRow(QStringLiteral("My Dive Sites Fill Colour"),
                  colourRow(look, "pctDiveSiteCol", pctDiveSiteCol, "cmdSetDiveSiteCol", cmdSetDiveSiteCol));
        f->addRow(QStringLiteral("Obstruction Line Colour"),
                  colourRow(look, "pctObstructionCol", pctObstructionCol, "cmdSetObstCol", cmdSetObstCol));
        v->addWidget(look);
        v->addStretch(1);
        SSTab1->addTab(page, QStringLiteral("Wrecks"));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdconfigcancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdconfigcancel->setObjectName(QStringLiteral("cmdconfigcancel"));
    // As the default button, OK is pressed by Enter in any line edit.
    cmdconfigok = new QPushButton(QStringLiteral(" OK"), this);
    cmdconfigok->setObjectName(QStringLiteral("cmdconfigok"));
    cmdconfigok->setDefault(true);
    buttons->addWidget(cmdconfigcancel);
    buttons->addWidget(cmdconfigok);
    outer->addLayout(buttons);

    // The key filters: typed characters only.
    digitsAndPoint(Txtboatspeed, true);
    // These three boxes use the default and beep on a refused key. The speed box beeps as well,
    // while the range alarm stays silent.
    digitsOnly(txtCalcInterval);
    digitsOnly(txtCPAWind);
    digitsAndPoint(txtErrorCircle, false);
    digitsOnly(txtLeeway);
    // The variation: digits, one point, and its letter last.
    filterKeys(
        Txtvariation,
        [](QChar c, const QString& text) {
            // At most one point can be typed. For example, after "12.5" a second point is refused
            // with a beep, while digits still pass.
            if (c == QLatin1Char('.'))
                return !text.contains(QLatin1Char('.'));
            // Lowercase e and w have already been raised, so only the capitals arrive here. Every
            // other letter is refused.
            return digit(c) || c == QLatin1Char('E') || c == QLatin1Char('W');
        },
        true, QStringLiteral("ew"));
    // The two lists that take no typing.
    cmbLineSize->lineEdit()->setReadOnly(true);
    // A read-only edit still takes a choice from the drop-down and still receives setEditText, so
    // only typing is blocked.
    cmbTextSize->lineEdit()->setReadOnly(true);

    // Both buttons run through these slots; the dialog sets up no other accept or reject path.
    connect(cmdconfigok, &QPushButton::clicked, this, &frmConfigureGalmer::cmdconfigok_Click);
    connect(cmdconfigcancel, &QPushButton::clicked, this, &frmConfigureGalmer::cmdconfigcancel_Click);
    // The lambda keeps a reference to the colour member. That member lives as long as the dialog,
    // and the connection with this as context ends with the dialog.
    const auto colourButton = [this](QPushButton* button, QFrame* swatch, int32_t& colour) {
        connect(button, &QPushButton::clicked, this, [this, swatch, &colour] { chooseColour(swatch, colour); });
    };
    colourButton(cmdSetCOGCol, pctCOGCol, newCogColour_);
    colourButton(cmdSetDiveSiteCol, pctDiveSiteCol, newDiveSiteColour_);
    colourButton(cmdSetStreamFontColour, pctStreamFontColour, newStreamFontColour_);
    colourButton(cmdSetTidalStreamCol, pctTidalStreamCol, newStreamColour_);
    colourButton(cmdSetWindCol, pctWindCol, newWindColour_);
    colourButton(cmdSetWindFontCol, pctWindFontColour, newWindFontColour_);
    colourButton(cmdSetWreckCol, pctWreckCol, newWreckColour_);
    colourButton(cmdWayCol, pctWayCol, newWayColour_);
    colourButton(cmdWayTextCol, pctWayTextCol, newWayTextColour_);
    colourButton(cmdSetObstCol, pctObstructionCol, newObstructionColour_);
    // The handler runs only when the box becomes checked. It is connected before Form_Load, so a
    // load that checks the box because the tools are already shown also calls it once.
    connect(chkShowTools, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ShowMaintenanceTools();
    });

    // The starting size comes from twip measures converted by Twips::TwipsToPixels.
    resize(Twips::TwipsToPixels(9075, 0), Twips::TwipsToPixels(8910, 1));
    // Runs last, after every control, filter and connection exists.
    Form_Load();
}

// Fills the controls, sets the maintenance box from the settings and opens on the first tab. The
// constructor runs it once.
void frmConfigureGalmer::Form_Load()
{
    // Record 1 as the file holds it; the settings in memory when it cannot
    // be read.
    setFields(Settings::LoadGeneralSettings(settings_.ReadConfiguration(), settings_.Config));
    // Once the tools are shown, the box stays checked and disabled, so it cannot be unchecked.
    const bool shown = settings_.MaintenanceToolsShown();
    chkShowTools->setChecked(shown);
    chkShowTools->setEnabled(!shown);
    SSTab1->setCurrentIndex(0);
}

void frmConfigureGalmer::setFields(const Settings::GeneralSettingsFields& f)
{
    Txtboatspeed->setText(f.BoatSpeed);
    chkUseTides->setChecked(f.UseTides);
    chkLeeway->setChecked(f.Leeway);
    Txtvariation->setText(f.Variation);
    txtCalcInterval->setText(f.CalcInterval);
    setText(cmbTextSize, f.TextSize);
    setText(cmbLineSize, f.LineSize);
    // Colours go into the members, not the controls. The swatches are painted from those members
    // only after every field is set.
    newCogColour_ = f.CogColour;
    txtErrorCircle->setText(f.ErrorCircle);
    chkShowChartNum->setChecked(f.ShowChartNumber);
    chkShowChartName->setChecked(f.ShowChartName);

    chkUseSmartMet->setChecked(f.UseGribWind);
    chkShowwind->setChecked(f.ShowWind);
    txtCPAWind->setText(f.ClosestSailingAngle);
    txtLeeway->setText(f.LeewayAngle);
    setText(cmbWindFontSize, f.WindFontSize);
    newWindFontColour_ = f.WindFontColour;
    newWindColour_ = f.WindColour;
    chkBarbDisplayText->setChecked(f.BarbDisplayText);
    setText(cmbBarbWeight, f.BarbLineWidth);
    setText(cmbBarbSpacing, f.BarbSpacing);
    setText(cmbBarbLength, f.BarbLength);

    // Both radio buttons are set explicitly, so exactly one of them is checked after a load.
    optSummerTime->setChecked(f.SummerTime);
    optStandardTime->setChecked(!f.SummerTime);

    txtSearchCircle->setText(f.SearchCircle);
    chkHideStreamId->setChecked(f.HideStreamId);
    setText(cmbThreshold, f.Threshold);
    setText(cmbStreamFontSize, f.StreamFontSize);
    newStreamFontColour_ = f.StreamFontColour;
    setText(cmbStreamLineWidth, f.StreamLineWidth);
    setText(cmbStreamLength, f.StreamLength);
    chkStreamAsShape->setChecked(f.StreamAsShape);
    newStreamColour_ = f.StreamColour;
    chkStreamFilled->setChecked(f.StreamFilled);

    optWayPointIcon->setChecked(f.WaypointIcons);
    // The circle button is the icon button's opposite, so fields() reads only the icon button.
    optWayPtCircle->setChecked(!f.WaypointIcons);
    chkWayFill->setChecked(f.WaypointFill);
    setText(cmbWaySize, f.WaypointSize);
    setText(cmbWayLineSize, f.WaypointLineWidth);
    setText(cmbTextWaySize, f.WaypointTextSize);
    newWayTextColour_ = f.WaypointTextColour;
    newWayColour_ = f.WaypointColour;

    chkShowWrecks->setChecked(f.ShowWrecks);
    chkWreckNames->setChecked(f.WreckNames);
    chkshowObstructions->setChecked(f.ShowObstructions);
    chkObsDetails->setChecked(f.ObstructionDetails);
    chkDisplayLive->setChecked(f.DisplayLive);
    chkDisplayDead->setChecked(f.DisplayDead);
    setText(cmbWreckRange, f.WreckRange);
    newWreckColour_ = f.WreckColour;
    chkFill->setChecked(f.WreckFill);
    setText(cmbWreckCol, f.WreckOutlineColour);
    chkDisplayWreckAsBoat->setChecked(f.WreckAsBoat);
    setText(cmbWreckLineWidth, f.WreckLineWidth);
    setText(cmbUserWreckLineCol, f.DiveSiteOutlineColour);
    setText(cmbObstLineWidth, f.ObstructionLineWidth);
    newDiveSiteColour_ = f.DiveSiteColour;
    newObstructionColour_ = f.ObstructionColour;
    // The fields hold a text colour that has no control. It is kept in the member so fields()
    // hands it back unchanged.
    newTextColour_ = f.TextColour;

    // Each swatch shows its member through SwatchColour; chooseColour repaints a single swatch
    // after a pick.
    paintSwatch(pctCOGCol, newCogColour_);
    paintSwatch(pctWindFontColour, newWindFontColour_);
    paintSwatch(pctWindCol, newWindColour_);
    paintSwatch(pctStreamFontColour, newStreamFontColour_);
    paintSwatch(pctTidalStreamCol, newStreamColour_);
    paintSwatch(pctWayTextCol, newWayTextColour_);
    paintSwatch(pctWayCol, newWayColour_);
    paintSwatch(pctWreckCol, newWreckColour_);
    paintSwatch(pctDiveSiteCol, newDiveSiteColour_);
    paintSwatch(pctObstructionCol, newObstructionColour_);
}

// Reads every control into a new fields record. Combo values are their edit texts, and colours are
// the members as loaded or picked since.
Settings::GeneralSettingsFields frmConfigureGalmer::fields() const
{
    Settings::GeneralSettingsFields f;
    f.BoatSpeed = Txtboatspeed->text();
    f.UseTides = chkUseTides->isChecked();
    f.Leeway = chkLeeway->isChecked();
    f.Variation = Txtvariation->text();
    f.CalcInterval = txtCalcInterval->text();
    f.TextSize = cmbTextSize->currentText();
    f.LineSize = cmbLineSize->currentText();
    f.CogColour = newCogColour_;
    f.ErrorCircle = txtErrorCircle->text();
    f.ShowChartNumber = chkShowChartNum->isChecked();
    f.ShowChartName = chkShowChartName->isChecked();

    f.UseGribWind = chkUseSmartMet->isChecked();
    f.ShowWind = chkShowwind->isChecked();
    f.ClosestSailingAngle = txtCPAWind->text();
    f.LeewayAngle = txtLeeway->text();
    f.WindFontSize = cmbWindFontSize->currentText();
    f.WindFontColour = newWindFontColour_;
    f.WindColour = newWindColour_;
    f.BarbDisplayText = chkBarbDisplayText->isChecked();
    f.BarbLineWidth = cmbBarbWeight->currentText();
    f.BarbSpacing = cmbBarbSpacing->currentText();
    f.BarbLength = cmbBarbLength->currentText();

    // Taken from the standard button alone, so summer time counts as chosen whenever standard time
    // is not checked.
    f.SummerTime = !optStandardTime->isChecked();

    f.SearchCircle = txtSearchCircle->text();
    f.HideStreamId = chkHideStreamId->isChecked();
    f.Threshold = cmbThreshold->currentText();
    f.StreamFontSize = cmbStreamFontSize->currentText();
    f.StreamFontColour = newStreamFontColour_;
    f.StreamLineWidth = cmbStreamLineWidth->currentText();
    f.StreamLength = cmbStreamLength->currentText();
    f.StreamAsShape = chkStreamAsShape->isChecked();
    f.StreamColour = newStreamColour_;
    f.StreamFilled = chkStreamFilled->isChecked();

    f.WaypointIcons = optWayPointIcon->isChecked();
    f.WaypointFill = chkWayFill->isChecked();
    f.WaypointSize = cmbWaySize->currentText();
    f.WaypointLineWidth = cmbWayLineSize->currentText();
    f.WaypointTextSize = cmbTextWaySize->currentText();
    f.WaypointTextColour = newWayTextColour_;
    f.WaypointColour = newWayColour_;

    f.ShowWrecks = chkShowWrecks->isChecked();
    f.WreckNames = chkWreckNames->isChecked();
    f.ShowObstructions = chkshowObstructions->isChecked();
    f.ObstructionDetails = chkObsDetails->isChecked();
    f.DisplayLive = chkDisplayLive->isChecked();
    f.DisplayDead = chkDisplayDead->isChecked();
    f.WreckRange = cmbWreckRange->currentText();
    f.WreckColour = newWreckColour_;
    f.WreckFill = chkFill->isChecked();
    f.WreckOutlineColour = cmbWreckCol->currentText();
    f.WreckAsBoat = chkDisplayWreckAsBoat->isChecked();
    f.WreckLineWidth = cmbWreckLineWidth->currentText();
    f.DiveSiteOutlineColour = cmbUserWreckLineCol->currentText();
    f.ObstructionLineWidth = cmbObstLineWidth->currentText();
    f.DiveSiteColour = newDiveSiteColour_;
    f.ObstructionColour = newObstructionColour_;
    // Returns the colour exactly as setFields stored it, since no control can change it.
    f.TextColour = newTextColour_;
    return f;
}

// Opens Qt's colour dialog on the row's current colour. A pick updates both the member and its
// swatch; a cancel leaves both unchanged.
void frmConfigureGalmer::chooseColour(QFrame* swatch, int32_t& colour)
{
    const QColor picked = QColorDialog::getColor(SwatchColour(colour), this, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    if (!picked.isValid())
        return;  // cancelled: the row keeps its colour
    colour = SettingsWindows::ConfigColour(picked);
    paintSwatch(swatch, colour);
}

// Checks the fields and stops at the first refusal with the dialog left open. Otherwise it applies
// the fields to the settings in memory inside ChangeConfiguration, records the before and after
// states, and closes as accepted.
void frmConfigureGalmer::cmdconfigok_Click()
{
    // The folder and the fields are read once and used by both StoreGeneralSettings calls below.
    const QString programFolder = Platform::ProgramFolder();
    const Settings::GeneralSettingsFields f = fields();
    // Every check first, on the record as the file holds it now: a refused
    // entry changes nothing, in memory or in the file.
    const ConfigRecord fromFile = settings_.ReadConfiguration().value_or(settings_.Config);
    // This first pass decides whether OK may go on; its record is not the one kept.
    const Settings::StoredSettings checked = Settings::StoreGeneralSettings(f, fromFile, programFolder);
    // On a refusal nothing has been changed: the message shows, the dialog stays open, and the
    // user can correct the entry.
    if (checked.refusal) {
        if (checked.refusal->beep)
            QApplication::beep();
        Platform::MsgBox(checked.refusal->message);
        return;
    }
    // The settings as they were before OK, kept so the outcome can show what changed.
    Outcome out;
    out.before = settings_.Config;
    // The second pass stores the same fields into the settings in memory rather than into the
    // record read from the file. If this pass returns no record, Config is left as it was.
    const CMQuorvel1::SaveResult saved = settings_.ChangeConfiguration([this, &f, &programFolder] {
        const Settings::StoredSettings s = Settings::StoreGeneralSettings(f, settings_.Config, programFolder);
        if (s.record)
            settings_.Config = *s.record;
    });
    out.after = settings_.Config;
    out.written = saved;
    // A failed write is reported with its reason, but the dialog still closes as accepted, and the
    // outcome records the failure.
    if (!saved)
        Platform::MsgBox(QStringLiteral("The settings file could not be written (%1). The new settings hold until "
                                        "the program ends.")
                             .arg(saved.reason()));
    // Set before accept(), so the outcome is already in place when the dialog closes as accepted.
    outcome_ = out;
    accept();
}

// Reached from the check box or from a double-click on the background. The box ends up checked and
// disabled, matching what Form_Load shows on later opens.
void frmConfigureGalmer::ShowMaintenanceTools()
{
    settings_.ShowMaintenanceTools();
    chkShowTools->setChecked(true);
    chkShowTools->setEnabled(false);
    // Tells listeners the tools are now shown; Form_Load's own call happens before anyone outside
    // can connect.
    emit maintenanceToolsShown();
}

// A double-click on the dialog's surface is a second way to reveal the maintenance tools, besides
// the check box.
void frmConfigureGalmer::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the background reaches here: the controls take their own clicks.
    ShowMaintenanceTools();
    // The event is marked as handled, so it does not pass on to the parent widget.
    event->accept();
}
