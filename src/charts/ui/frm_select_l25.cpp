/*
 * Lets the user pick a tidal stream (.l25) file and lists its diamonds. The chosen path is stored
 * in area_ as SlDiamondFile, and listDiamonds reads the file and adds one row per diamond record.
 * The row the user selects becomes area_'s SelectedSlDiamond by index, or no diamond when the list
 * has no current row.
 */
#include "charts/ui/frm_select_l25.h"

#include "charts/tidal_data_loading.h"
#include "core/diamond.h"
#include "core/position_text.h"
#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmSelectL25::frmSelectL25(SettingsState& settings, SeaAreaState& area, QWidget* parent)
    : QDialog(parent), settings_(settings), area_(area)
{
    setWindowTitle(QStringLiteral("Quorvel"));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    lstDiamonds = new QListWidget(this);
    lstDiamonds->setObjectName(QStringLiteral("lstDiamonds"));
    column->addWidget(lstDiamonds, 1);
    connect(lstDiamonds, &QListWidget::currentRowChanged, this,
            [this](int row) { area_.SetSelectedSlDiamond(row < 0 ? std::nullopt : std::optional<int>(row)); });
    auto* load = new QPushButton(QStringLiteral("Load TidalStream (l25)"), this);
    load->setObjectName(QStringLiteral("cmdLoadStream"));
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("Command1"));
    row->addWidget(load);
    row->addWidget(exit);
    connect(load, &QPushButton::clicked, this, &frmSelectL25::cmdLoadStream_Click);
    connect(exit, &QPushButton::clicked, this, &frmSelectL25::Command1_Click);
}

void frmSelectL25::cmdLoadStream_Click()
{
    ConfigRecord& config = settings_.Config;
    config.ChartFolder = config.ChartFolder.trimmed();
    Platform::FileDialogRequest r;
    r.kind = Platform::FileDialogRequest::Kind::Open;
    // With no configured chart folder, the dialog opens in the program's TS subfolder.
    r.folder = config.ChartFolder.isEmpty() ? Platform::ProgramFolder() + QStringLiteral("/TS") : config.ChartFolder;
    r.fileName = QStringLiteral("*.l25");
    r.filter = QStringLiteral("Tidal stream files (*.l25)");
    // The whole path is kept, so the file is read from the folder it was
    // chosen in.
    area_.SetSlDiamondFile(Platform::FileDialog(r).value_or(QString()));
    listDiamonds();
}

void frmSelectL25::listDiamonds()
{
    lstDiamonds->clear();
    area_.SetSelectedSlDiamond(std::nullopt);
    const QString name = area_.SlDiamondFile().trimmed();
    // An empty path leaves the list and the selection empty.
    if (name.isEmpty())
        return;
    // Only a file's whole records are listed, record 1 first, as the load
    // that follows reads them; a diamond it refuses is listed with its reason.
    const DiamondCodec::FileContents file = DiamondCodec::ReadFile(GeoTiffChartDeclares::DiamondFilePath(name));
    for (const Diamond& d : file.diamonds) {
        // Numbers are passed as double so that arg formats them as numbers. Positions use the
        // latitude and longitude text formatters.
        QString text = QStringLiteral("%1/%2  %3 %4  Ref Port %5")
                           .arg(double(d.chartNumber))
                           .arg(double(d.DiaRef))
                           .arg(CMQuorvel1::LatitudeToText(d.lat), CMQuorvel1::LongitudeToText(d.Lon))
                           .arg(double(d.RefPort));
        if (const std::optional<QString> why = DiamondProblem(d))
            text += QStringLiteral("  (not usable: %1)").arg(*why);
        lstDiamonds->addItem(text);
    }
    // The selection is reset once more after filling, so no diamond is selected until a row is
    // clicked.
    area_.SetSelectedSlDiamond(std::nullopt);
}
