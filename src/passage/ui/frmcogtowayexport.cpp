/*
 * Shows the last calculated course over ground as waypoints: an editable plain list, one waypoint
 * a line in degrees and minutes, and the GPX waypoint document built from that list. Form_Load
 * fills txtResults from the route state and turns on GPX view. Each time the check box is turned
 * on, chkAsGPX_Click rebuilds txtgpx from the current plain text, so edits made there carry into
 * the GPX. cmdExit_Click saves the GPX text, and cmdClipboardCopy_Click copies whichever view is
 * showing.
 */
#include "passage/ui/frmcogtowayexport.h"

#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_waypoint_file.h"
#include "passage/cog_waypoints.h"
#include "platform/messages.h"
#include "platform/ui/clipboard.h"
#include "platform/whole_file.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The example positions show the expected degrees.minutes.hundredths layout with a hemisphere
// letter.
const QString kInstructions = QStringLiteral(
    "The results below can be edited as required. Keep latitudes and longitudes in degrees and minutes as shown "
    "(50.34.94N, 001.55.85W).\r\nWaypoints must have a name.");

}  // namespace

frmCOGToWayExport::frmCOGToWayExport(const RouteState& route, const SettingsState& settings, QWidget* parent)
    : QDialog(parent), route_(route), settings_(settings)
{
    setObjectName(QStringLiteral("frmCOGToWayExport"));
    setWindowTitle(QStringLiteral("Save COG to Waypoint File"));
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setMaximumHeight(60);
    txtResults = new QPlainTextEdit(this);
    txtResults->setObjectName(QStringLiteral("txtResults"));
    txtgpx = new QPlainTextEdit(this);
    txtgpx->setObjectName(QStringLiteral("txtgpx"));
    // With no wrapping, each waypoint or XML line stays on one screen line, so the line structure
    // the parser relies on is easy to see and edit.
    for (QPlainTextEdit* t : {txtResults, txtgpx})
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    chkAsGPX = new QCheckBox(QStringLiteral("View as GPX"), options);
    auto* optLayout = new QHBoxLayout(options);
    optLayout->addWidget(chkAsGPX);
    cmdExit = new QPushButton(QStringLiteral("Save and Exit"), this);
    cmdClipboardCopy = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(options);
    buttons->addStretch();
    for (QPushButton* b : {cmdExit, cmdClipboardCopy, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* all = new QVBoxLayout(this);
    all->addWidget(Text1);
    all->addWidget(txtResults);
    all->addWidget(txtgpx);
    all->addLayout(buttons);
    resize(640, 480);
    connect(chkAsGPX, &QCheckBox::clicked, this, [this] { chkAsGPX_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdClipboardCopy, &QPushButton::clicked, this, [this] { cmdClipboardCopy_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmCOGToWayExport::Form_Load()
{
    Text1->setPlainText(kInstructions);
    // The list is built differently for a route result than for a single leg, so the kind of
    // calculation on show is passed along.
    const bool routeResult = route_.Shown().kind == ShownCalculation::Route;
    txtResults->setPlainText(Passage::CogWaypointList(route_.CogPoints, route_.Route, routeResult, route_.CogCameAshore()));
    chkAsGPX->setChecked(true);
    // Setting the check box from code does not emit clicked, so the handler is called here to show
    // the GPX pane and build its text.
    chkAsGPX_Click();
}

void frmCOGToWayExport::chkAsGPX_Click()
{
    const bool gpx = chkAsGPX->isChecked();
    // Only one of the two editors is visible at a time.
    txtgpx->setVisible(gpx);
    txtResults->setVisible(!gpx);
    if (!gpx)
        return;
    // The GPX is rebuilt from the plain list, so any hand edits made earlier in the GPX pane are
    // lost when the view is switched back and forth.
    const Passage::CogWaypointRead read = Passage::ReadCogWaypointList(txtResults->toPlainText());
    txtgpx->setPlainText(QString::fromUtf8(GPXBits::GPXWaypointText(Passage::GpxWaypointsOfList(read.points))));
    // Lines the reader refuses are left out of the GPX, and the navigator is told which ones they
    // were.
    if (!read.refused.isEmpty())
        Platform::MsgBox(QStringLiteral("These lines are not waypoints and are left out:\r\n") +
                             read.refused.join(QStringLiteral("\r\n")),
                         Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
}

void frmCOGToWayExport::cmdExit_Click()
{
    Platform::FileDialogRequest req;
    req.kind = Platform::FileDialogRequest::Kind::Save;
    req.caption = QStringLiteral("Save COG to Waypoint File");
    req.folder = settings_.Config.WaypointFolder;
    req.filter = QStringLiteral("GPX files (*.gpx)");
    const std::optional<QString> chosen = Platform::FileDialog(req);
    // A cancelled or blank choice writes nothing and keeps the dialog open.
    if (!chosen || chosen->trimmed().isEmpty()) {
        Platform::MsgBox(QStringLiteral("No file name"));
        return;
    }
    const QString path = Passage::GpxSaveName(chosen->trimmed());
    // The dialog asked about the name chosen; a name changed to ".gpx" is
    // asked about again.
    if (path != chosen->trimmed() && QFileInfo::exists(path) &&
        Platform::MsgBox(QFileInfo(path).fileName() + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                         Platform::MsgButtons::YesNo, Platform::kTitle,
                         Platform::MsgIcon::Question) != Platform::MsgResult::Yes)
        return;
    // Line endings are first made uniform as \n and then turned into \r\n, so mixed endings come
    // out as CRLF only. A final CRLF is added.
    QString text = txtgpx->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    const QByteArray bytes = text.toUtf8();
    // The text is checked as XML before anything is written, so a hand-edited GPX that is
    // malformed never replaces a file.
    if (const std::optional<QString> fault = Passage::XmlFault(bytes)) {
        Platform::MsgBox(QStringLiteral("The GPX text is not well-formed, nothing was written:\r\n") + *fault,
                         Platform::MsgButtons::Ok, Platform::kTitle, Platform::MsgIcon::Warning);
        return;
    }
    // SaveWholeFile returns an error text on failure, and the dialog then stays open.
    if (const std::optional<QString> failed = Platform::SaveWholeFile(path, bytes)) {
        Platform::MsgBox(QStringLiteral("An Error occurred\r\n") + *failed);
        return;
    }
    accept();
}

void frmCOGToWayExport::cmdClipboardCopy_Click()
{
    // Copies the text of whichever pane is showing, edits included.
    const QString text = chkAsGPX->isChecked() ? txtgpx->toPlainText() : txtResults->toPlainText();
    if (const std::optional<QString> failed = Platform::CopyTextToClipboard(text))
        Platform::MsgBox(*failed);
}
