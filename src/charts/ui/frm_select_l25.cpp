#include "charts/ui/frm_select_l25.h"

#include "platform/messages.h"
#include "platform/program_folder.h"

#include <QHBoxLayout>
#include <QPushButton>

frmSelectL25::frmSelectL25(SettingsState& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("Quorvel"));
    auto* row = new QHBoxLayout(this);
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
    r.folder = config.ChartFolder.isEmpty() ? Platform::ProgramFolder() + QStringLiteral("/TS") : config.ChartFolder;
    r.fileName = QStringLiteral("*.l25");
    r.filter = QStringLiteral("Tidal stream files (*.l25)");
    // The whole path is kept, so the file is read from the folder it was
    // chosen in.
    settings_.State.DiamondFileName = Platform::FileDialog(r).value_or(QString());
}
