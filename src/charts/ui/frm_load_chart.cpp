/*
 * Runs the chart selection dialog: it lists the sea areas found as .l35 files in the program's
 * Charts folder, reads the charts of the clicked area into areaCharts_ and listedCharts_, and
 * shows them by name or as the results of a search. A click on a chart row looks up its record by
 * name in listedCharts_, previews the chart's .tif and records the chosen area, number and path.
 * OK accepts only while that area is still the one shown and configured, and only if the chart's
 * .l55 image and calibration can be used. config_ is edited in place while browsing; savedConfig_,
 * copied in the constructor, is restored whenever the dialog closes without OK.
 */
#include "charts/ui/frm_load_chart.h"

#include "charts/sea_area_state.h"
#include "platform/file_names.h"

#include "charts/chart_database.h"
#include "charts/chart_portfolio.h"
#include "core/records.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include "platform/whole_file.h"
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

using GeoTiffChartDeclares::ChartCalibration;

namespace {

constexpr int kPreviewSize = 300;

// The Charts subfolder of the program folder holds both the .l35 area files that name the sea
// areas and the chart images, which are found by chart number.
QString chartsFolder() { return Platform::ProgramFolder() + QStringLiteral("/Charts"); }

// Removes only the first comma, so "A, B, C" becomes "A B, C". The result feeds the name field of
// selectedChartLine_.
QString withoutFirstComma(QString s)
{
    const qsizetype i = s.indexOf(QLatin1Char(','));
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

}  // namespace

// Widgets are created with this dialog or a group box as parent, so Qt deletes them with the
// dialog. Signals are connected before Form_Load so that its selectArea call can run the area
// handler.
frmLoadChart::frmLoadChart(SeaAreaState& area, ConfigRecord& config, QWidget* parent)
    : QDialog(parent), area_(area), config_(config)
{
    setObjectName(QStringLiteral("frmLoadChart"));
    setWindowTitle(QStringLiteral("Select Chart"));
    setModal(true);

    auto* top = new QVBoxLayout(this);
    lblInstructions_ = new QLabel(this);
    lblInstructions_->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions_->setWordWrap(true);
    top->addWidget(lblInstructions_);

    auto* row = new QHBoxLayout;
    top->addLayout(row, 1);

    auto* areaFrame = new QGroupBox(QStringLiteral(" Sea Area"), this);
    auto* areaCol = new QVBoxLayout(areaFrame);
    lstAreas_ = new QListWidget(areaFrame);
    lstAreas_->setObjectName(QStringLiteral("lstAreas"));
    areaCol->addWidget(lstAreas_);
    row->addWidget(areaFrame, 1);

    auto* chartFrame = new QGroupBox(QStringLiteral("Chart Selection"), this);
    auto* chartCol = new QVBoxLayout(chartFrame);
    auto* label1 = new QLabel(QStringLiteral("Type in search letters eg wes for Western"), chartFrame);
    label1->setObjectName(QStringLiteral("Label1"));
    chartCol->addWidget(label1);
    auto* searchRow = new QHBoxLayout;
    searchTxt_ = new QLineEdit(chartFrame);
    searchTxt_->setObjectName(QStringLiteral("searchTxt"));
    btnSearch_ = new QPushButton(QStringLiteral("Search"), chartFrame);
    btnSearch_->setObjectName(QStringLiteral("btnSearch"));
    command1_ = new QPushButton(QStringLiteral("Clear Search"), chartFrame);
    command1_->setObjectName(QStringLiteral("Command1"));
    searchRow->addWidget(searchTxt_, 1);
    searchRow->addWidget(btnSearch_);
    searchRow->addWidget(command1_);
    chartCol->addLayout(searchRow);
    listResults_ = new QListWidget(chartFrame);
    listResults_->setObjectName(QStringLiteral("ListResults"));
    chartCol->addWidget(listResults_, 1);
    row->addWidget(chartFrame, 2);

    auto* overview = new QGroupBox(QStringLiteral("Chart Overview"), this);
    auto* overCol = new QVBoxLayout(overview);
    gdViewer1_ = new QLabel(overview);
    gdViewer1_->setObjectName(QStringLiteral("GdViewer1"));
    gdViewer1_->setFixedSize(kPreviewSize, kPreviewSize);
    gdViewer1_->setAlignment(Qt::AlignCenter);
    gdViewer1_->setFrameShape(QFrame::StyledPanel);
    overCol->addWidget(gdViewer1_);
    lblChartNumber_ = new QLabel(overview);
    lblChartNumber_->setObjectName(QStringLiteral("lblChartNumber"));
    overCol->addWidget(lblChartNumber_);
    txtScale_ = new QLineEdit(overview);
    txtScale_->setObjectName(QStringLiteral("txtScale"));
    txtScale_->setReadOnly(true);  // takes no typing
    overCol->addWidget(txtScale_);
    overCol->addStretch(1);
    row->addWidget(overview, 1);

    auto* buttons = new QHBoxLayout;
    cmdGenerateCSV_ = new QPushButton(QStringLiteral("Generate Chart CSV file"), this);
    cmdGenerateCSV_->setObjectName(QStringLiteral("cmdGenerateCSV"));
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdGenerateCSV_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    top->addLayout(buttons);

    // The area list takes no typing (typed letters would jump to an area).
    lstAreas_->installEventFilter(this);
    // currentRowChanged reports -1 when the list is cleared. That case is ignored, so clearing
    // never runs a handler on an empty list.
    connect(lstAreas_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            lstAreas_Click();
    });
    connect(listResults_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            ListResults_Click();
    });
    connect(listResults_, &QListWidget::itemDoubleClicked, this, [this] { ListResults_DblClick(); });
    connect(btnSearch_, &QPushButton::clicked, this, &frmLoadChart::btnSearch_Click);
    connect(command1_, &QPushButton::clicked, this, &frmLoadChart::Command1_Click);
    connect(cmdGenerateCSV_, &QPushButton::clicked, this, &frmLoadChart::cmdGenerateCSV_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmLoadChart::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmLoadChart::cmdCancel_Click);

    resize(1000, 520);
    // The copy is taken before Form_Load trims ChartName, so a cancel restores the text exactly as
    // the caller gave it.
    savedConfig_ = config_;
    Form_Load();
}

bool frmLoadChart::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses whose text starts with a printable character are swallowed. Arrow keys and
    // other navigation keys carry empty or non-printable text, so they still move the selection.
    if (watched == lstAreas_ && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty() && static_cast<QKeyEvent*>(event)->text().at(0).isPrint())
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmLoadChart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog can be shown again after closing; each showing starts with OK disabled, whatever
    // chart was chosen last time.
    cmdOK_->setEnabled(false);  // until a chart is chosen
}

void frmLoadChart::Form_Load()
{
    // The dialog is centred on the primary screen's available area. Without a primary screen it
    // stays where Qt placed it.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    areaCharts_.clear();
    searchTxt_->clear();
    // Forgetting the chosen chart first also disables OK. It also runs on "Clear Search", so a
    // chart chosen before the reset cannot be accepted.
    clearChosenChart();
    {
        // Signals are blocked so clearing the list does not report a row change.
        const QSignalBlocker b(lstAreas_);
        lstAreas_->clear();
    }
    lblInstructions_->setText(
        QStringLiteral("The sea areas installed on your PC are shown below. Click an area and the charts contained "
                       "are shown in the list on the right\nClick on a chart to see a thumbnail. The OK button closes "
                       "the window and displays the selected chart."));
    {
        const QSignalBlocker b(lstAreas_);
        // File names are sorted by name, ignoring case. Each area name is the text before the
        // first dot, so "West.l35" is listed as "West".
        const QStringList files =
            QDir(chartsFolder()).entryList({QStringLiteral("*.l35")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& f : files)
            lstAreas_->addItem(f.left(f.indexOf(QLatin1Char('.'))));
    }
    config_.ChartName = config_.ChartName.trimmed();
    // Only an exact match with the trimmed configured area selects a row. selectArea then runs
    // lstAreas_Click, which sets config_.ChartName to that row's text and reads its charts.
    const QList<QListWidgetItem*> match = lstAreas_->findItems(config_.ChartName, Qt::MatchExactly);
    if (!match.isEmpty())
        selectArea(lstAreas_->row(match.first()));

    // The chart list is rebuilt below whether or not an area matched, so an unknown ChartName
    // still leaves both lists consistent with readChartData.
    areaCharts_.clear();
    {
        const QSignalBlocker b(listResults_);
        listResults_->clear();
    }
    readChartData();
    {
        // The chart table's order while the area shown is the one in use;
        // after "Clear Search" in another area, that area's charts by name.
        const bool areaInUse =
            Records::TrimNull(savedConfig_.ChartName).trimmed() == Records::TrimNull(config_.ChartName).trimmed();
        const QSignalBlocker b(listResults_);
        // area_.ChartTable is the table of the chart in use, so the rows keep its order. Records
        // with a blank name get no row.
        for (const ChartCalibration& c : areaInUse ? area_.ChartTable : areaCharts_) {
            const QString name = Records::TrimNull(c.chartName);
            if (!name.trimmed().isEmpty())
                listResults_->addItem(name);
        }
    }
    // A fresh load counts as "no OK yet", so closing afterwards restores savedConfig_ in done().
    okPressed_ = false;
}

void frmLoadChart::clearChosenChart()
{
    // Emptying selectedArea_ and selectedChartPath_ is what makes cmdOK_Click refuse until another
    // chart row is clicked.
    selectedArea_.clear();
    selectedChartNumber_.clear();
    selectedChartPath_.clear();
    selectedChartLine_.clear();
    lblChartNumber_->clear();
    txtScale_->clear();
    // The thumbnail goes with the chosen chart: a picture of another
    // area's chart beside a disabled OK would look chosen.
    preview_ = QImage();
    gdViewer1_->clear();
    cmdOK_->setEnabled(false);
}

QString frmLoadChart::shownArea() const
{
    const QListWidgetItem* item = lstAreas_->currentItem();
    return item ? item->text().trimmed() : QString();
}

// listedCharts_ starts as a full copy of the area's charts, so name lookups in listedChartNamed
// work before any search.
void frmLoadChart::readChartData()
{
    areaCharts_.clear();
    listedCharts_.clear();
    config_.ChartName = Records::TrimNull(config_.ChartName.trimmed());
    // Reads the chart list for the trimmed, null-stripped ChartName; an unknown area yields
    // whatever ReadChartList returns for it.
    areaCharts_ = ReadDataBases::ReadChartList(config_.ChartName);
    listedCharts_ = areaCharts_;
}

void frmLoadChart::selectArea(int row)
{
    {
        // The row is set with signals blocked and the handler is called directly once, so it runs
        // exactly once and not a second time through currentRowChanged.
        const QSignalBlocker b(lstAreas_);
        lstAreas_->setCurrentRow(row);
    }
    // A row outside the list, including -1, only changes the selection and runs no handler.
    if (row >= 0 && row < lstAreas_->count())
        lstAreas_Click();
}

void frmLoadChart::selectChart(int row)
{
    {
        const QSignalBlocker b(listResults_);
        listResults_->setCurrentRow(row);
    }
    if (row >= 0 && row < listResults_->count())
        ListResults_Click();
}

void frmLoadChart::lstAreas_Click()
{
    const QListWidgetItem* item = lstAreas_->currentItem();
    if (!item)
        return;
    // The configured area follows the clicked row in memory only; cmdOK_Click or done() decides
    // what config_ finally holds.
    config_.ChartName = item->text().trimmed();
    // A chart chosen in the area shown before is not a chart of this one.
    clearChosenChart();
    readChartData();
    const QSignalBlocker b(listResults_);
    listResults_->clear();
    // Names are shown trimmed; listedChartNamed compares trimmed names, so the padding does not
    // matter for lookups.
    for (const ChartCalibration& c : areaCharts_)
        listResults_->addItem(c.chartName.trimmed());
}

void frmLoadChart::btnSearch_Click()
{
    // Only listedCharts_ is replaced by the search results; areaCharts_ keeps the whole area for a
    // later "Clear Search".
    listedCharts_.clear();
    {
        const QSignalBlocker b(listResults_);
        listResults_->clear();
    }
    config_.ChartName = Records::TrimNull(config_.ChartName.trimmed());
    // The search runs in the configured area with the trimmed search text as the filter, for
    // example "wes".
    listedCharts_ = ReadDataBases::ReadChartList(config_.ChartName, searchTxt_->text().trimmed());
    const QSignalBlocker b(listResults_);
    for (const ChartCalibration& c : listedCharts_)
        listResults_->addItem(c.chartName);
}

const ChartCalibration* frmLoadChart::listedChartNamed(const QString& rowText) const
{
    const ChartCalibration* found = nullptr;
    for (const ChartCalibration& c : listedCharts_) {
        // Both sides are trimmed, so a space-padded record name matches its trimmed list row.
        if (c.chartName.trimmed() == rowText.trimmed())
            found = &c;  // every entry is compared: the last match wins
    }
    return found;
}

void frmLoadChart::ListResults_Click()
{
    const QListWidgetItem* item = listResults_->currentItem();
    if (!item)
        return;
    // The row text is looked up among listedCharts_, so after a search only result records can be
    // chosen.
    QString s = Records::TrimNull(item->text());
    const ChartCalibration* c = listedChartNamed(s);
    if (!c) {
        clearChosenChart();  // a row that names no chart of the area shown
        return;
    }
    // The chosen area is the configured area at click time. cmdOK_Click later checks it against
    // the area still shown.
    selectedArea_ = Records::TrimNull(config_.ChartName).trimmed();
    selectedChartNumber_ = Records::TrimNull(c->chartNumber).trimmed();
    cmdOK_->setEnabled(true);
    const QString number = Records::TrimNull(c->chartNumber).trimmed();
    const double scale = c->chartScale.trimmed().toDouble();
    s = withoutFirstComma(s);
    lblChartNumber_->setText(number);
    // The path has no extension; the preview adds ".tif" and OK's image check adds ".l55" to the
    // same base.
    selectedChartPath_ = chartsFolder() + QLatin1Char('/') + number;

    // Previews are read by their content, whatever the extension says.
    QImageReader reader(selectedChartPath_ + QStringLiteral(".tif"));
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    if (!img.isNull()) {
        preview_ = img;
        gdViewer1_->setPixmap(QPixmap::fromImage(
            img.scaled(gdViewer1_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // The scale is rounded to the nearest whole number, so "25000.4" is shown as "25000".
    txtScale_->setText(QString::number(std::nearbyint(scale), 'f', 0));
    // The line holds the one-based row number, the name with its first comma removed, and the
    // chart number. For row 0, name "Dover, East" and number "1234" it is "1,Dover East,1234".
    selectedChartLine_ = QStringLiteral("%1,%2,%3").arg(listResults_->currentRow() + 1).arg(s.trimmed(), number);
}

void frmLoadChart::ListResults_DblClick()
{
    // A double click runs the same checks as OK, so it does nothing unless a chart of the shown
    // area is chosen.
    cmdOK_Click();
}

QString frmLoadChart::ChartListCsvPath(const QString& areaName)
{
    // The CSV is written in the program folder itself, not in its Charts subfolder.
    return Platform::ProgramFolder() + QLatin1Char('/') + Records::TrimNull(areaName).trimmed() +
           QStringLiteral(".csv");
}

void frmLoadChart::cmdGenerateCSV_Click()
{
    const QString path = ChartListCsvPath(config_.ChartName);
    const QString area = Records::TrimNull(config_.ChartName).trimmed();
    // An area name that is not usable as a bare file name stops the export before any file is read
    // or written.
    if (Platform::BareFileNameProblem(area))
        return;
    QByteArray text;
    {
        QFile old(path);
        // An existing CSV is kept and the new rows are appended to it. A new file starts with the
        // 14-column header line.
        if (old.open(QIODevice::ReadOnly))
            text = old.readAll();
        else
            text = "iD,name,number,chartScale,tSArea,issueDate,upperLat,upperPixels,lowerLat,lowerPixels,leftLon,"
                   "leftPixels,rightLon,rightPixels\r\n";
    }
    using ReadDataBases::SingleToText;
    // Each row is run through the click handler so that selectedChartLine_ supplies the iD, name
    // and number fields. The list is left with its last row chosen and, if that row resolved, OK
    // enabled.
    for (int row = 0; row < listResults_->count(); ++row) {
        selectChart(row);
        const ChartCalibration* c = listedChartNamed(Records::TrimNull(listResults_->item(row)->text()));
        if (!c)
            continue;
        // Three fields from selectedChartLine_ plus eleven more give the header's 14 columns.
        const QStringList fields = {selectedChartLine_,
                                    c->chartScale,
                                    area,
                                    SingleToText(c->issueDate),
                                    SingleToText(c->UpperLat),
                                    SingleToText(c->UpperPixels),
                                    SingleToText(c->LowerLat),
                                    SingleToText(c->LowerPixels),
                                    SingleToText(c->LeftLon),
                                    SingleToText(c->LeftPixels),
                                    SingleToText(c->rightLon),
                                    SingleToText(c->RightPixels)};
        // toLatin1 turns characters outside Latin-1 into '?' in the file.
        text += fields.join(QLatin1Char(',')).toLatin1() + "\r\n";
    }
    // The list is appended to what the file held; the file is replaced whole
    // so that a failed write leaves the old list intact.
    if (const auto failed = Platform::SaveWholeFile(path, text))
        Platform::MsgBox(QStringLiteral("The chart list was not exported.\n") + *failed);
}

void frmLoadChart::cmdOK_Click()
{
    // Only a chart of the area shown: its calibration comes from that
    // area's chart table, its image from its own number.
    if (selectedChartPath_.isEmpty() || selectedArea_.isEmpty() || selectedArea_ != shownArea() ||
        selectedArea_ != Records::TrimNull(config_.ChartName).trimmed()) {
        // Any mismatch also clears the choice and disables OK, so the user has to click a chart of
        // the current area again.
        clearChosenChart();
        return;
    }
    {
        // A chart whose image cannot be read is not made current: the chart
        // window would draw its calibration over the image shown before.
        QImageReader probe(selectedChartPath_ + QStringLiteral(".l55"));
        probe.setDecideFormatFromContent(true);
        if (!probe.canRead()) {
            Platform::MsgBox(QStringLiteral("The image of chart %1 cannot be opened:\n%2")
                                 .arg(lblChartNumber_->text(), selectedChartPath_ + QStringLiteral(".l55")));
            return;
        }
    }
    // The area and chart are written into config_ before the area's charts are read, because
    // ReadAreaCharts and FindChart take their names from it.
    config_.ChartName = selectedArea_;
    config_.StreamArea = selectedArea_;
    config_.ChartFile = selectedChartPath_;
    config_.ChartFileName = selectedChartNumber_;
    // The area's chart table is replaced before the check, so a refusal has to restore
    // savedConfig_ and read the old area's table back into area_.
    ReadDataBases::ReadAreaCharts(area_, config_.ChartName);
    if (!GeoTiffChartDeclares::FindChart(area_.ChartTable, config_.ChartFile)) {
        // The area's chart table refused the chart's row (its calibration
        // cannot map pixels): the chart in use stays.
        Platform::MsgBox(QStringLiteral("Chart %1 of %2 has no usable calibration in its chart table and cannot "
                                        "be shown.")
                             .arg(selectedChartNumber_, selectedArea_));
        config_ = savedConfig_;
        ReadDataBases::ReadAreaCharts(area_, config_.ChartName);
        return;
    }
    // okPressed_ is set before accept(), so done() keeps the new configuration instead of
    // restoring savedConfig_.
    okPressed_ = true;
    GeoTiffChartDeclares::ReadChartSettings(area_.ChartTable, area_.CurrentChart, config_.ChartFile);
    area_.Announce();
    accept();
}

void frmLoadChart::cmdCancel_Click()
{
    reject();
}

void frmLoadChart::done(int result)
{
    // unloaded_ limits the restore to the first close without OK.
    if (!okPressed_ && !unloaded_) {
        unloaded_ = true;
        // The chart and configuration in use stay as they were. Browsing
        // other areas reads their charts into the window's own lists, so the
        // chart table and the current chart were never replaced.
        config_ = savedConfig_;
        // The portfolio is loaded again from the restored configuration. A failure is reported
        // once per portfolio path and does not stop the dialog from closing.
        const GeoTiffChartDeclares::PortfolioRead portfolio = GeoTiffChartDeclares::LoadChartPortfolio(area_, config_);
        if (!portfolio.ok())
            Platform::ReportOnce(QStringLiteral("portfolio:") + portfolio.path,
                                 GeoTiffChartDeclares::PortfolioErrorText(portfolio));
    }
    QDialog::done(result);
}
