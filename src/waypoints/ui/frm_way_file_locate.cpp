/*
 * Shows the points of one waypoint file at a time and lets the user jump to a point by typing
 * letters of its name. It starts with the current file and switches to another when a name in the
 * folder list is clicked. Typing searches from the top, and Search Again continues after the last
 * hit, which searchPosition_ holds. Sorting reorders the model by name or by description. Every
 * reload or sort greys OK, selecting a line enables it, and OK writes that point's position into
 * the chart view and accepts.
 */
#include "waypoints/ui/frm_way_file_locate.h"

#include "core/chart_view_state.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "waypoints/ui/waypoint_widgets.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"
#include "waypoints/waypoint_list_model.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmWayFileLocate::frmWayFileLocate(SettingsState& settings, ChartViewState& chartView, QWidget* parent)
    : QDialog(parent), settings_(settings), chartView_(chartView)
{
    setObjectName(QStringLiteral("frmWayFileLocate"));
    setWindowTitle(QStringLiteral("Locate a waypoint"));
    // The model must exist before the point list frame below, because that frame is built on it.
    model_ = new WaypointListModel(WaypointList::LineStyle::Locator, this);
    folder_ = WaypointFiles::CurrentFolder(settings_.Config);

    auto* grid = new QGridLayout(this);
    auto* filesFrame = new QGroupBox(QStringLiteral("Click on file name"), this);
    auto* filesLayout = new QVBoxLayout(filesFrame);
    file1_ = new QListWidget(filesFrame);
    file1_->setObjectName(QStringLiteral("File1"));
    WaypointWidgets::FillFileList(file1_, folder_);
    filesLayout->addWidget(file1_);
    grid->addWidget(filesFrame, 0, 0, 3, 1);

    // Both helpers hand back the labels and the list view through their out-pointers. The
    // selection connection further down needs list1_, so it has to come after these calls.
    grid->addLayout(WaypointWidgets::CurrentFileRow(this, &lblFileName_, &lblNumPoints_), 0, 1, 1, 2);
    grid->addWidget(WaypointWidgets::PointListFrame(this, model_, &list1_), 1, 1, 1, 2);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Type in search letters eg wes for Western"), this));
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    side->addWidget(txtSearch_);
    auto* search = new QPushButton(QStringLiteral("Search Again"), this);
    search->setObjectName(QStringLiteral("cmdSearch"));
    side->addWidget(search);
    optByWayName_ = new QRadioButton(QStringLiteral("Arrange by Name"), this);
    optByWayName_->setObjectName(QStringLiteral("optByWayName"));
    optByWayDescription_ = new QRadioButton(QStringLiteral("By Description"), this);
    optByWayDescription_->setObjectName(QStringLiteral("optByWayDescription"));
    side->addWidget(optByWayName_);
    side->addWidget(optByWayDescription_);
    auto* arrange = new QPushButton(QStringLiteral("Sort Ascending"), this);
    arrange->setObjectName(QStringLiteral("cmdArrange"));
    side->addWidget(arrange);
    side->addStretch(1);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // With auto-default off, Enter typed in the search box does not press one of these buttons as
    // the dialog's default.
    for (QPushButton* b : {search, arrange, cmdOK_, cancel})
        b->setAutoDefault(false);
    side->addWidget(cmdOK_);
    side->addWidget(cancel);
    grid->addLayout(side, 0, 3, 3, 1);

    connect(file1_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showFile(QDir(folder_).filePath(item->text())); });
    connect(txtSearch_, &QLineEdit::textChanged, this, &frmWayFileLocate::txtSearch_Change);
    connect(search, &QPushButton::clicked, this, &frmWayFileLocate::cmdSearch_Click);
    connect(arrange, &QPushButton::clicked, this, &frmWayFileLocate::cmdArrange_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmWayFileLocate::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK hands back the selected point: without one it is greyed.
    connect(list1_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { cmdOK_->setEnabled(selectedRow() >= 0); });
    cmdOK_->setEnabled(false);

    resize(760, 440);
    WaypointWidgets::CentreOnScreen(this);
    // This runs last because it fills the labels and the model and greys OK, all of which are
    // created above.
    showFile(WaypointFiles::CurrentFilePath(settings_.Config));
}

int frmWayFileLocate::selectedRow() const
{
    const QModelIndexList rows = list1_->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void frmWayFileLocate::showFile(const QString& path)
{
    // The path is kept and the list replaced whatever the read returns. A message from the read is
    // shown only after the new list and count are on screen.
    path_ = path;
    const WaypointFiles::DialogRead read = WaypointFiles::ReadForDialog(path);
    model_->setPoints(read.points);
    lblFileName_->setText(QFileInfo(path).fileName());
    lblNumPoints_->setText(model_->countText());
    // OK is greyed here directly rather than left to the selection signal, so a newly shown file
    // never starts with it enabled.
    cmdOK_->setEnabled(false);
    if (!read.message.isEmpty())
        Platform::MsgBox(read.message);
}

void frmWayFileLocate::select(int row)
{
    const QModelIndex index = model_->index(row);
    list1_->setCurrentIndex(index);
    list1_->scrollTo(index);
    // Remembering the row makes the next Search Again start just after it.
    searchPosition_ = row;
}

void frmWayFileLocate::txtSearch_Change()
{
    // This runs on each change of the text and passes no start index. With no match, the previous
    // selection and search position stay.
    if (const std::optional<int> row = WaypointList::FindName(model_->points(), txtSearch_->text()))
        select(*row);
}

void frmWayFileLocate::cmdSearch_Click()
{
    // For example, a hit at row 3 sets searchPosition_ to 3, so the next press looks from row 4.
    // When nothing further matches, the position becomes -1 and the following press starts again
    // from the top.
    if (const std::optional<int> row =
            WaypointList::FindName(model_->points(), txtSearch_->text(), searchPosition_ + 1))
        select(*row);
    else
        searchPosition_ = -1;  // the next search starts from the first line
}

void frmWayFileLocate::cmdArrange_Click()
{
    // With neither option checked, as when the window opens, the list sorts by description.
    // Sorting leaves searchPosition_ as it was.
    if (optByWayName_->isChecked())
        model_->sortByName();
    else
        model_->sortByDescription();
    cmdOK_->setEnabled(false);
}

void frmWayFileLocate::cmdOK_Click()
{
    const int row = selectedRow();
    // Without a selection, OK does nothing and the dialog stays open.
    if (row < 0)
        return;
    chartView_.Locate = CMQuorvel1::RoundedTo32(model_->point(row).Pos);
    accept();
}
