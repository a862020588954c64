/*
 * Draws a coastline outline into a copy of the shown chart image, loads outline files into the sea
 * area, and provides a dialog that shifts the points of the loaded file and rewrites it. The
 * untouched image is kept as a property of the viewer, next to the cacheKey of the outlined copy.
 * Each redraw therefore starts again from the untouched image, and a chart opened since is
 * recognised by its different key. Loading and editing both rebuild area.OutlinePoints from the
 * file's records with PointsOnChart and call Announce before the redraw; the editor redraws in
 * done, however it closes.
 */
#include "charts/ui/coastline_outline_window.h"

#include "charts/chart_calibration.h"
#include "charts/coastline_outline.h"
#include "charts/sea_area_state.h"
#include "charts/ui/chart_viewer.h"
#include "core/leading_number.h"
#include "core/route_records.h"
#include "platform/messages.h"
#include "platform/program_folder.h"
#include "platform/screen.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace CoastlineOutline {

namespace {

// The viewer keeps the clean image and the key of the outlined copy it
// shows, so that a chart opened since is recognised as the new clean image.
const char* const kCleanProperty = "coastlineOutlineClean";
const char* const kShownKeyProperty = "coastlineOutlineShownKey";

}  // namespace

QImage CleanImage(const Charts::ChartViewer& viewer)
{
    const QImage& shown = viewer.view().image();
    const QVariant key = viewer.property(kShownKeyProperty);
    // A matching key means the viewer still shows the outlined copy, so the stored clean image is
    // returned; any other image, or no stored key, is itself clean.
    if (key.isValid() && key.toLongLong() == shown.cacheKey())
        return viewer.property(kCleanProperty).value<QImage>();
    return shown;
}

void DrawOutline(const SeaAreaState& area, Charts::ChartViewer& viewer)
{
    if (!viewer.hasImage())
        return;
    const QImage clean = CleanImage(viewer);
    // Stored before setImage, so the next call still finds it after the shown image has changed.
    viewer.setProperty(kCleanProperty, QVariant::fromValue(clean));
    viewer.setImage(DrawnOver(clean, area.OutlinePoints, area.CurrentChart, area.PixelsPerLonDegree));
    // The key comes from the image the view now holds, since that is the one CleanImage later
    // compares against.
    viewer.setProperty(kShownKeyProperty, QVariant::fromValue(viewer.view().image().cacheKey()));
    viewer.refresh();
}

bool LoadOutlineFile(SeaAreaState& area, Charts::ChartViewer& viewer)
{
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Open;
    request.caption = QStringLiteral("Load Coastline Outline");
    request.folder = area.OutlineFolder().trimmed();
    if (request.folder.isEmpty())
        request.folder = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("OutlineData"));
    request.fileName = QStringLiteral("*.l40");
    request.filter = QStringLiteral("Outline files (*.l40)");
    const std::optional<QString> chosen = Platform::FileDialog(request);
    // A cancelled dialog or a blank name leaves the area untouched.
    if (!chosen || chosen->trimmed().isEmpty())
        return false;

    // The chosen file itself, from its own folder.
    const QFileInfo info(*chosen);
    // Folder and name are stored before reading, so the editor is pointed at this file even if it
    // fails to read.
    area.SetOutlineFile(info.absolutePath(), info.fileName());

    const OutlineFile file = ReadOutlineFile(info.absoluteFilePath());
    if (!file.ok()) {
        // On a read failure the outline is cleared, so the redraw below removes the earlier lines.
        area.OutlinePoints.clear();
        Platform::MsgBox(QStringLiteral("The outline file could not be read.\n") + file.error);
    } else {
        area.OutlinePoints = PointsOnChart(file.records, area.CurrentChart);
        // Trailing bytes only bring a warning; the points read are kept.
        if (!file.trailingBytes.isEmpty())
            Platform::MsgBox(file.trailingWarning(info.fileName()), Platform::MsgButtons::Ok, Platform::kTitle,
                             Platform::MsgIcon::Warning);
    }
    area.Announce();
    DrawOutline(area, viewer);
    return true;
}

}  // namespace CoastlineOutline

namespace {

// Seven significant digits in 'g' form, so 0.1f shows as "0.1".
QString decimalText(float v) { return QString::number(double(v), 'g', 7); }

// The number at the start of a box, full stop as the decimal separator,
// optionally signed and with an exponent.
constexpr CMQuorvel1::NumberForm kBoxNumber{.exponent = true};

// An empty limit box sets no limit.
std::optional<float> limitOf(const QLineEdit* box)
{
    if (box->text().trimmed().isEmpty())
        return std::nullopt;
    // A box with text but no leading number, such as "abc", gives a limit of 0, not no limit.
    return CMQuorvel1::LeadingNumber(box->text(), kBoxNumber).value_or(0.0f);
}

}  // namespace

frmOutlineEdit::frmOutlineEdit(SeaAreaState& area, Charts::ChartViewer& viewer,
                               const QVector<RouteLeg>& route, QWidget* parent)
    : QDialog(parent), area_(area), viewer_(viewer)
{
    setWindowTitle(QStringLiteral("Edit Outline"));
    txtLatDiff = new QLineEdit(this);
    txtLatDiff->setObjectName(QStringLiteral("txtLatDiff"));
    txtLonDiff = new QLineEdit(this);
    txtLonDiff->setObjectName(QStringLiteral("txtLonDiff"));
    txtTopLimit = new QLineEdit(this);
    txtTopLimit->setObjectName(QStringLiteral("txtTopLimit"));
    txtTopLimit->setPlaceholderText(QStringLiteral("no limit"));
    txtBottomLimit = new QLineEdit(this);
    txtBottomLimit->setObjectName(QStringLiteral("txtBottomLimit"));
    txtBottomLimit->setPlaceholderText(QStringLiteral("no limit"));
    cmdAdjust = new QPushButton(QStringLiteral("Apply to file"), this);
    cmdAdjust->setObjectName(QStringLiteral("cmdAdjust"));
    cmdAdjust->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Offset to be added to latitudes"), txtLatDiff);
    form->addRow(QStringLiteral("Offset to be added to longitudes"), txtLonDiff);
    form->addRow(QStringLiteral("Correction Top Limit"), txtTopLimit);
    form->addRow(QStringLiteral("Correction Bottom Limit"), txtBottomLimit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdjust);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    // The first route point minus the second moves an outline point lying
    // at the first onto the second; without two route points there is
    // nothing to measure and the offsets start at 0.
    float dLat = 0, dLon = 0;
    if (route.size() >= 2) {
        // Each coordinate is narrowed to float before subtracting, matching the float boxes and
        // the float Shift.
        dLat = static_cast<float>(route[0].Start.lat) - static_cast<float>(route[1].Start.lat);
        dLon = static_cast<float>(route[0].Start.lon) - static_cast<float>(route[1].Start.lon);
    }
    txtLatDiff->setText(decimalText(dLat));
    txtLonDiff->setText(decimalText(dLon));

    const Platform::ScreenMetrics screen = Platform::CurrentScreenMetrics();
    // Nearly full screen height, a twentieth short, placed at the top and centred across.
    resize(sizeHint().width(), screen.heightPx - screen.heightPx / 20);
    move((screen.widthPx - width()) / 2, 0);

    connect(cmdAdjust, &QPushButton::clicked, this, &frmOutlineEdit::cmdAdjust_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOutlineEdit::Open(SeaAreaState& area, Charts::ChartViewer& viewer,
                          const QVector<RouteLeg>& route, QWidget* parent)
{
    // A stack-held modal dialog: exec returns only after done has drawn the outline again.
    frmOutlineEdit window(area, viewer, route, parent);
    window.exec();
}

void frmOutlineEdit::done(int result)
{
    // The dialog closes first and then the outline is drawn.
    QDialog::done(result);
    // However the window closes, the chart shows the outline as it now is.
    CoastlineOutline::DrawOutline(area_, viewer_);
}

void frmOutlineEdit::cmdAdjust_Click()
{
    using namespace CoastlineOutline;
    // With no file name nothing is loaded, even if a folder is set.
    const QString path =
        area_.OutlineFileName().isEmpty() ? QString() : QDir(area_.OutlineFolder()).filePath(area_.OutlineFileName());
    if (path.isEmpty()) {
        Platform::MsgBox(QStringLiteral("No outline file is loaded."));
        return;
    }
    // Boxes that start with no number give an offset of 0.
    const float dLat = CMQuorvel1::LeadingNumber(txtLatDiff->text(), kBoxNumber).value_or(0.0f);
    const float dLon = CMQuorvel1::LeadingNumber(txtLonDiff->text(), kBoxNumber).value_or(0.0f);
    const ShiftLimits limits{limitOf(txtTopLimit), limitOf(txtBottomLimit)};
    const QString question =
        QStringLiteral("Subtract %1 from the latitudes and %2 from the longitudes of the selected points of "
                       "the outline file\n%3\nand rewrite the file?")
            .arg(decimalText(dLat), decimalText(dLon), QDir::toNativeSeparators(path));
    // Only Yes goes on to change the file.
    if (Platform::MsgBox(question, Platform::MsgButtons::YesNo, Platform::kTitle, Platform::MsgIcon::Question) !=
        Platform::MsgResult::Yes)
        return;

    // The records are read fresh from disk and shifted in memory before the file is rewritten.
    OutlineFile file = ReadOutlineFile(path);
    if (!file.ok()) {
        Platform::MsgBox(QStringLiteral("The outline file could not be read.\n") + file.error);
        return;
    }
    Shift(file.records, dLat, dLon, limits);
    // A returned reason means the write failed; the outline in memory is then left as it was.
    if (const std::optional<QString> failed = WriteOutlineFile(path, file)) {
        Platform::MsgBox(QStringLiteral("The outline file was not changed.\n") + *failed);
        return;
    }
    // The outline in memory follows the file; it is drawn when the window
    // closes.
    area_.OutlinePoints = PointsOnChart(file.records, area_.CurrentChart);
    area_.Announce();
}
