/*
 * Shows a GRIB data file as a list. The constructor lays out the list and an OK button, reads the
 * file at `path` once, and lists one formatted line for each record after the first. It keeps the
 * read's notice for the path. ShowNotice is called separately once the window exists, and raises
 * that notice only when it is non-empty.
 */
#include "weather/ui/frm_view_wind.h"

#include "platform/messages.h"
#include "weather/grib_data_file.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

frmViewWind::frmViewWind(const QString& path, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewWind"));
    setWindowTitle(QStringLiteral("GRIB Data"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(List1, 0, 0, 1, 2);
    grid->addWidget(cmdOK, 1, 1);
    grid->setColumnStretch(0, 1);
    resize(550, 545);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    const Weather::GribDataRead read = Weather::ReadGribDataFile(path);
    QStringList lines;
    lines.reserve(read.records.size());
    for (qsizetype r = 1; r < read.records.size(); ++r)  // record 1 is the header
        lines << Weather::GribDataLine(read.records[r]);
    List1->addItems(lines);
    // Stored rather than shown here, so no message box appears while the window is still being
    // built.
    notice_ = read.notice(path);
}

void frmViewWind::ShowNotice() const
{
    if (!notice_.isEmpty())
        Platform::MsgBox(notice_);
}
