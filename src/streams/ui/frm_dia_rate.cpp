/*
 * The graph window for one day of stream at a diamond. FromState packs the day's steps, day text,
 * diamond, highlight position, summer-time setting, documents folder and above/below threshold
 * into an Input that the window keeps as `in_`. The constructor builds the menu, readout label,
 * graph and buttons, and fixes the graph's scale top once. After that, cursor moves on the graph
 * update the readout, Print sends the same data and scale to the report printer, and Export puts
 * the CSV on the clipboard and then saves it to a file.
 */
#include "streams/ui/frm_dia_rate.h"

#include "core/folders.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"
#include "streams/diamond_editing.h"
#include "streams/ui/diamond_printing.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include "platform/whole_file.h"
#include <QVBoxLayout>

// Only copies values; the documents folder is resolved from the settings' DocumentsFolder through
// CORE::QuorvelDocumentsFolder.
frmDiaRate::Input frmDiaRate::FromState(const SettingsState& settings, const CMQuorvel1::Position& highlight,
                                        const DiamondReports::DaySteps& steps, const QString& dayText, const Diamond& diamond, const QString& refPortName,
                                        bool aboveBelowShown, float thresholdKn)
{
    Input in;
    in.steps = steps;
    in.dayText = dayText;
    in.diamond = diamond;
    in.at = highlight;
    in.summerTime = settings.Config.SummerTime;
    in.documentsFolder = CORE::QuorvelDocumentsFolder(settings.DocumentsFolder);
    in.refPortName = refPortName;
    in.aboveBelowShown = aboveBelowShown;
    in.thresholdKn = thresholdKn;
    return in;
}

frmDiaRate::frmDiaRate(const Input& in, QWidget* parent) : QDialog(parent), in_(in)
{
    setObjectName(QStringLiteral("frmDiaRate"));
    // The title carries the day text, and Print later reuses it as the report caption.
    setWindowTitle(QStringLiteral("Graph of Time versus Rate ") + in_.dayText);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* exportCsv = file->addAction(QStringLiteral("Export as CSV (Excel compatible)"));
    exportCsv->setObjectName(QStringLiteral("mnuExport"));
    connect(exportCsv, &QAction::triggered, this, &frmDiaRate::ExportCsv);
    layout->setMenuBar(bar);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Predicted Stream"), this);
    title->setObjectName(QStringLiteral("Label10"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lblstrTime_ = new QLabel(QStringLiteral("Time"), this);
    lblstrTime_->setObjectName(QStringLiteral("lblstrTime"));
    head->addWidget(title);
    head->addWidget(lblstrTime_, 1);
    layout->addLayout(head);

    graph_ = new DiamondRateGraph(this);
    layout->addWidget(graph_, 1);
    auto* timeScale = new QLabel(DiamondRateGraph::TimeScaleText(), this);
    timeScale->setObjectName(QStringLiteral("lblTimeScale"));
    layout->addWidget(timeScale);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, &frmDiaRate::PrintDiamondReport);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* explain = new QLabel(DiamondRateGraph::ExplanationText(), this);
    explain->setObjectName(QStringLiteral("Label1"));
    explain->setWordWrap(true);
    layout->addWidget(explain);

    // The scale top is worked out once from the steps and kept in `top_`, so the printed graph
    // uses the same scale as the one on screen. The threshold reaches the graph only when
    // above/below is shown; otherwise the graph gets nullopt.
    top_ = DiamondReports::ScaleTop(in_.steps);
    graph_->setDay(in_.steps, top_, in_.aboveBelowShown ? std::optional<float>(in_.thresholdKn) : std::nullopt);
    connect(graph_, &DiamondRateGraph::cursorMoved, this, &frmDiaRate::ShowStreamAtCursor);
    resize(560, 420);
}

// Reads "Time" until the graph first reports a cursor move.
QString frmDiaRate::ReadOutText() const { return lblstrTime_->text(); }

// The readout is worked out from the day's steps at the graph's cursor x.
void frmDiaRate::ShowStreamAtCursor(double x) { lblstrTime_->setText(DiamondReports::ReadOut(in_.steps, x)); }

void frmDiaRate::PrintDiamondReport()
{
    DiamondPrinting::RateReport r;
    r.caption = windowTitle();
    r.diamond = in_.diamond;
    r.refPortName = in_.refPortName;
    r.steps = in_.steps;
    r.scaleTop = top_;
    r.thresholdKn = in_.thresholdKn;
    r.summerTime = in_.summerTime;
    // The print time comes from the area clock, adjusted by the summer-time setting.
    r.printedAt = CMQuorvel1::AreaClockNow(in_.clock, r.summerTime);
    // PrintRateReport returns a message only on failure, and that message becomes a warning box.
    if (const std::optional<QString> failed = DiamondPrinting::PrintRateReport(r))
        Platform::MsgBox(Platform::ReasonSentence(*failed), Platform::MsgButtons::Ok, QStringLiteral("printer error"),
                         Platform::MsgIcon::Warning);
}

void frmDiaRate::ExportCsv()
{
    // The CSV goes to the clipboard before the save dialog opens, so it stays there even if the
    // save is cancelled or fails.
    const QString text = DiamondReports::StreamRateCsv(in_.steps, in_.dayText, in_.at);
    QApplication::clipboard()->setText(text);
    Platform::FileDialogRequest req;
    req.kind = Platform::FileDialogRequest::Kind::Save;
    req.caption = QStringLiteral("Export as CSV");
    req.folder = in_.documentsFolder;
    req.filter = QStringLiteral("CSV files (*.csv)");
    const std::optional<QString> chosen = Platform::FileDialog(req);
    if (!chosen || chosen->trimmed().isEmpty())
        return;  // cancelled: nothing written, nothing said
    // The chosen name is passed through WithSuffix with "csv" before writing.
    const QString path = DiamondEditing::WithSuffix(*chosen, QStringLiteral("csv"));
    // The spreadsheet reads the single-byte code page: the degree sign is one byte.
    if (const auto failed = Platform::SaveWholeFile(path, (text + QStringLiteral("\r\n")).toLatin1())) {
        Platform::MsgBox(QStringLiteral("An error occurred nothing was saved \r\n") + *failed);
        return;
    }
    // Drops the last four characters for the message, which for a name ending in ".csv" is the
    // suffix: "tides.csv" is shown as "tides".
    Platform::MsgBox(QStringLiteral("File saved to \r\n") + path.left(path.size() - 4));
}
