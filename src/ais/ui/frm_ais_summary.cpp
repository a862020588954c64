#include "ais/ui/frm_ais_summary.h"

#include "ais/ais_details.h"
#include "platform/messages.h"
#include "platform/screen.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/tab_stop_list.h"
#include "platform/ui/window_fit.h"
#include "platform/wrappers.h"

#include <utility>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

// Window layout as designed, in twips.
constexpr int kInsideWidthTw = 12630, kInsideHeightTw = 7515;

struct Place {
    int left, top, width, height;
};
// The header runs a little past the list, up to the details' heading, so
// that "Range & Bearing" shows whole.
constexpr Place kLabel1{240, 240, 7500, 255};
constexpr Place kTargets{240, 480, 7095, 5910};
constexpr Place kLabel2{7800, 240, 4095, 255};
constexpr Place kDetails{7680, 480, 4575, 2010};
constexpr Place kMark{7680, 2640, 2055, 375};
constexpr Place kCopyDetails{10200, 2640, 2055, 375};
constexpr Place kClear{7680, 3360, 2055, 375};
constexpr Place kOk{10680, 6360, 1695, 375};
constexpr Place kCopyList{5280, 6600, 2055, 375};

void place(QWidget* w, const Place& p)
{
    w->setGeometry(Twips::TwipsToPixels(p.left, 0), Twips::TwipsToPixels(p.top, 1), Twips::TwipsToPixels(p.width, 0),
                   Twips::TwipsToPixels(p.height, 1));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

bool copied(const QString& text)
{
    if (const std::optional<QString> failed = Platform::CopyTextToClipboard(text)) {
        Platform::MsgBox(QStringLiteral("The list could not be copied: ") + *failed);
        return false;
    }
    return true;
}

}  // namespace

frmAISSummary::frmAISSummary(AIS::AisTargetList& targets, InstrumentReadings& running, QWidget* parent)
    : QDialog(parent), targets_(targets), running_(running)
{
    setWindowTitle(QStringLiteral("AIS Target Summary"));
    setObjectName(QStringLiteral("frmAISSummary"));
    Label1 = new QLabel(QStringLiteral("Index       Message Type     MMSI                Vessel Name               "
                                       "Range & Bearing"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    lstAISTargets = new QListWidget(this);
    lstAISTargets->setObjectName(QStringLiteral("lstAISTargets"));
    Platform::ShowTabsAtStops(lstAISTargets);
    Label2 = new QLabel(QStringLiteral("Vessel Details"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Platform::ShowTabsAtStops(List1);
    cmdMarkAISPt = button(this, "cmdMarkAISPt", "Mark This Point");
    Command2 = button(this, "Command2", "Copy Details to Clipboard");
    cmdClear = button(this, "cmdClear", "Clear Marked Point");
    cmdOK = button(this, "cmdOK", "OK");
    Command1 = button(this, "Command1", "Copy List to Clipboard");
    place(Label1, kLabel1);
    place(lstAISTargets, kTargets);
    place(Label2, kLabel2);
    place(List1, kDetails);
    place(cmdMarkAISPt, kMark);
    place(Command2, kCopyDetails);
    place(cmdClear, kClear);
    place(cmdOK, kOk);
    place(Command1, kCopyList);
    setFixedSize(Twips::TwipsToPixels(kInsideWidthTw, 0), Twips::TwipsToPixels(kInsideHeightTw, 1));

    // Rows from 1, with the own position as it is now.
    const CMQuorvel1::Position own = running_.GpsFix;
    const std::vector<AIS::AISTarget>& list = std::as_const(targets_).targets();
    for (size_t i = 0; i < list.size(); ++i) {
        lstAISTargets->addItem(AIS::SummaryRow(static_cast<int>(i) + 1, list[i], own));
        rowMmsi_.push_back(list[i].Mmsi);
    }
    // The buttons widen to their captions where the list's widening put
    // them, so that the two beside each other keep apart.
    widenToTheRows();
    Platform::WidenButtonsToTheirTexts(*this);
    centre();
    connect(lstAISTargets, &QListWidget::currentRowChanged, this, &frmAISSummary::rowSelected);
    // A click on the row already chosen reads its target again.
    connect(lstAISTargets, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { rowSelected(lstAISTargets->row(item)); });
    const int opening = AIS::OpeningRow(list, own);
    if (opening >= 0)
        lstAISTargets->setCurrentRow(opening);
    // The mark can be cleared at once; a new one waits for a row chosen.
    cmdMarkAISPt->setEnabled(false);
    cmdClear->setEnabled(running_.AisMarkOn);

    connect(cmdMarkAISPt, &QPushButton::clicked, this, &frmAISSummary::cmdMarkAISPt_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmAISSummary::cmdClear_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAISSummary::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAISSummary::Command2_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAISSummary::Open(AIS::AisTargetList& targets, InstrumentReadings& running, QWidget* parent)
{
    frmAISSummary window(targets, running, parent);
    window.exec();
}

void frmAISSummary::widenToTheRows()
{
    // The range and bearing (or the position) end each row, past the
    // designed width of the list, and the heading's column names in the
    // desktop's font can need more than its designed width too: the list
    // widens to its longest row or its heading, the heading with it, and
    // the details and buttons on its right move over.
    const int scrollBar = lstAISTargets->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstAISTargets);
    const int needed = lstAISTargets->sizeHintForColumn(0) + 2 * lstAISTargets->frameWidth() + scrollBar;
    const int headingNeeded = Label1->fontMetrics().horizontalAdvance(Label1->text()) + 2 * Label1->margin();
    growColumn(lstAISTargets->geometry().right() + 1, {lstAISTargets, Label1},
               std::max(needed - lstAISTargets->width(), headingNeeded - Label1->width()));
    // The details' column is as wide as the two buttons under it need: the
    // right one, "Copy Details to Clipboard", widens to its caption.
    growColumn(Command2->x(), {List1, Label2}, Command2->sizeHint().width() - Command2->width());
}

void frmAISSummary::growColumn(int fromX, std::initializer_list<QWidget*> spanning, int grow)
{
    // The window grows by as much, within the screen's room; what lies
    // from `fromX` rightwards moves over and what spans the column widens.
    grow = std::min(grow, std::max(0, Platform::WindowRoom(*this).width() - width()));
    if (grow <= 0)
        return;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (std::find(spanning.begin(), spanning.end(), w) != spanning.end())
            w->resize(w->width() + grow, w->height());
        else if (!w->isWindow() && w->x() >= fromX)
            w->move(w->x() + grow, w->y());
    }
    setFixedSize(width() + grow, height());
}

void frmAISSummary::centre()
{
    const Platform::ScreenMetrics screen = Platform::CurrentScreenMetrics();
    move((screen.widthPx - width()) / 2, (screen.heightPx - height()) / 2);
}

void frmAISSummary::rowSelected(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= rowMmsi_.size())
        return;
    List1->clear();
    cmdMarkAISPt->setEnabled(true);
    cmdClear->setEnabled(true);
    centre();
    // The row's own target, looked up now: it may have moved in the list or
    // gone from it since the window opened.
    const AIS::AISTarget* t = targets_.Find(rowMmsi_[static_cast<size_t>(row)]);
    if (!t) {
        cmdMarkAISPt->setEnabled(false);  // no position left to mark
        return;
    }
    selected_ = CMQuorvel1::RoundedTo32(t->Pos);
    List1->addItems(AIS::DetailLines(*t, running_.GpsEnabled, AIS::HoursAndMinutes(targets_.Now().timeOfDayH)));
}

void frmAISSummary::cmdMarkAISPt_Click()
{
    running_.AisMarkOn = true;
    running_.AisMark = selected_;
}

void frmAISSummary::cmdClear_Click()
{
    cmdClear->setEnabled(false);
    cmdMarkAISPt->setEnabled(false);
    running_.AisMarkOn = false;
}

void frmAISSummary::Command1_Click()
{
    QString text;
    for (int i = 0; i < lstAISTargets->count(); ++i) {
        if (lstAISTargets->currentRow() == i)
            rowSelected(i);
        else
            lstAISTargets->setCurrentRow(i);
        text += lstAISTargets->item(i)->text() + QStringLiteral("\r\n");
    }
    copied(text);
}

void frmAISSummary::Command2_Click()
{
    QString text;
    for (int i = 0; i < List1->count(); ++i) {
        List1->setCurrentRow(i);
        text += List1->item(i)->text() + QStringLiteral("\r\n");
    }
    copied(text);
}
