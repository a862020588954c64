/*
 * Builds the modal AIS details dialog. It converts designed twip positions to pixels, centres the
 * window, and fills the header and detail lines once from a copy of the target. Open takes the
 * owner's SelectedAisTarget and falls back to the empty entry when that index is absent or out of
 * range. Copy and Print read the list items back while selecting each row in turn, and report a
 * failure in a message box.
 */
#include "ais/ui/frm_ais_details.h"
#include "ais/instruments_state.h"

#include "ais/ais_details.h"
#include "platform/messages.h"
#include "platform/screen.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/printing.h"
#include "platform/ui/window_fit.h"
#include "platform/ui/tab_stop_list.h"
#include "platform/wrappers.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Window layout as designed, in twips.
constexpr int kInsideWidthTw = 8130, kInsideHeightTw = 5640;
constexpr int kHeaderLeftTw = 180, kHeaderTopTw = 240, kHeaderWidthTw = 7695, kHeaderHeightTw = 1815;
constexpr int kListLeftTw = 180, kListTopTw = 2280, kListWidthTw = 7695, kListHeightTw = 2595;
constexpr int kButtonTopTw = 5040, kButtonWidthTw = 1455, kButtonHeightTw = 375;
constexpr int kCopyLeftTw = 180, kPrintLeftTw = 3240, kOkLeftTw = 6360;

// The second argument picks the axis: 0 for horizontal positions and widths, 1 for vertical ones.
int px(int twips, int direction) { return Twips::TwipsToPixels(twips, direction); }

}  // namespace

frmAisDetails::frmAisDetails(const AIS::AISTarget& target, bool gpsEnabled, float nowH, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("AIS Target Details"));
    setObjectName(QStringLiteral("frmAisDetails"));
    txtMMSI = new QPlainTextEdit(this);
    txtMMSI->setObjectName(QStringLiteral("txtMMSI"));
    txtMMSI->setReadOnly(true);
    QFont header(QStringLiteral("MS Sans Serif"));
    header.setPointSize(18);
    txtMMSI->setFont(header);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Platform::ShowTabsAtStops(List1);
    cmdCopy = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // With auto-default off, none of the buttons becomes the default when focused, so none takes
    // the Enter key.
    for (QPushButton* b : {cmdCopy, cmdPrint, cmdOK})
        b->setAutoDefault(false);

    txtMMSI->setGeometry(px(kHeaderLeftTw, 0), px(kHeaderTopTw, 1), px(kHeaderWidthTw, 0), px(kHeaderHeightTw, 1));
    List1->setGeometry(px(kListLeftTw, 0), px(kListTopTw, 1), px(kListWidthTw, 0), px(kListHeightTw, 1));
    cmdCopy->setGeometry(px(kCopyLeftTw, 0), px(kButtonTopTw, 1), px(kButtonWidthTw, 0), px(kButtonHeightTw, 1));
    cmdPrint->setGeometry(px(kPrintLeftTw, 0), px(kButtonTopTw, 1), px(kButtonWidthTw, 0), px(kButtonHeightTw, 1));
    cmdOK->setGeometry(px(kOkLeftTw, 0), px(kButtonTopTw, 1), px(kButtonWidthTw, 0), px(kButtonHeightTw, 1));
    setFixedSize(px(kInsideWidthTw, 0), px(kInsideHeightTw, 1));
    Platform::WidenButtonsToTheirTexts(*this);

    const Platform::ScreenMetrics screen = Platform::CurrentScreenMetrics();
    // Integer halves of the spare room: for example, a 1920 px screen and a 600 px window give x =
    // 660.
    move((screen.widthPx - width()) / 2, (screen.heightPx - height()) / 2);

    // Drops the seconds once, so the header and every detail line use the same minute.
    const float now = AIS::HoursAndMinutes(nowH);
    // Received names and call signs stay plain text: a text box and list
    // items never read markup.
    txtMMSI->setPlainText(AIS::DetailHeader(target, gpsEnabled, now));
    // The height becomes 240 + 1815 + 2 × 375 = 2805 twips; the list and the buttons, which start
    // at 2280 and 5040, lie below it.
    if (AIS::IsAidToNavigation(target)) {
        // Only the short text stays in view; the top edge stays where the
        // centring put it.
        setFixedHeight(px(kHeaderTopTw + kHeaderHeightTw + 2 * kButtonHeightTw, 1));
    } else {
        List1->addItems(AIS::DetailLines(target, gpsEnabled, now));
    }

    connect(cmdCopy, &QPushButton::clicked, this, &frmAisDetails::cmdCopy_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAisDetails::cmdPrint_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAisDetails::Open(const InstrumentsState& instruments, QWidget* parent)
{
    const AIS::AisTargetList& list = instruments.Targets;
    const std::optional<int> i = instruments.SelectedAisTarget;
    // The index is checked against the list again, since the list may have changed after the pick.
    // The target is copied by value, so the window keeps no reference into the list.
    const AIS::AISTarget target = i && *i >= 0 && *i < list.size() ? list.targets()[static_cast<size_t>(*i)]
                                                                   : AIS::EmptyTarget();
    // The time comes from the list's clock at opening; the dialog never refreshes while it is
    // open.
    frmAisDetails window(target, instruments.Running.GpsEnabled, list.Now().timeOfDayH, parent);
    window.exec();
}

void frmAisDetails::cmdCopy_Click()
{
    QString text;
    for (int i = 0; i < List1->count(); ++i) {
        // The selection walks through the rows and ends on the last one.
        List1->setCurrentRow(i);
        // CR LF ends every line, the last included; an empty list copies an empty string.
        text += List1->item(i)->text() + QStringLiteral("\r\n");
    }
    if (const std::optional<QString> failed = Platform::CopyTextToClipboard(text))
        Platform::MsgBox(QStringLiteral("The details could not be copied: ") + *failed);
}

void frmAisDetails::cmdPrint_Click()
{
    QStringList lines;
    for (int i = 0; i < List1->count(); ++i)
        lines << List1->item(i)->text();
    Platform::PrintListOptions options;
    options.font = List1->font();
    // The printout uses the list's own font and six blank lines first, and the callback selects
    // each row as it prints.
    options.blankLinesBefore = kBlankLinesBeforePrint;
    options.onLine = [this](int i) { List1->setCurrentRow(i); };
    if (const std::optional<QString> failed = Platform::PrintLines(lines, options))
        Platform::MsgBox(QStringLiteral("The details could not be printed: ") + *failed);
}
