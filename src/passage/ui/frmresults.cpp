#include "passage/ui/frmresults.h"

#include "core/route_state.h"

#include "core/config.h"
#include "core/number_patterns.h"
#include "core/position_text.h"
#include "core/route_records.h"
#include "core/ui/chart_shell.h"
#include "passage/ui/passage_windows.h"
#include "streams/program_streams.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmresults::frmresults(RouteState& route, SettingsState& settings, const SelectedTimeState& time, QWidget* parent,
                       bool afterRouteCalculation)
    : QDialog(parent), route_(route), settings_(settings), time_(time), afterRouteCalculation_(afterRouteCalculation)
{
    setObjectName(QStringLiteral("frmresults"));
    setWindowTitle(QStringLiteral("Results"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    Text1->installEventFilter(this);
    top->addWidget(Text1);
    lstResults = new QListWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setMinimumSize(600, 300);
    QFont f = lstResults->font();
    f.setPointSizeF(9.75);
    lstResults->setFont(f);
    PassageWindows::SetUpResultList(lstResults);
    lstResults->installEventFilter(this);
    top->addWidget(lstResults);

    auto* grid = new QGridLayout;
    auto* copyBox = new QGroupBox(QStringLiteral("Copy Options"), this);
    auto* copyLay = new QHBoxLayout(copyBox);
    cmdClipboardCopy = new QPushButton(QStringLiteral("Copy"), copyBox);
    Option1 = new QRadioButton(QStringLiteral("Copy all to Clipboard"), copyBox);
    Option2 = new QRadioButton(QStringLiteral("Copy Selected"), copyBox);
    copyLay->addWidget(cmdClipboardCopy);
    copyLay->addWidget(Option1);
    copyLay->addWidget(Option2);
    auto* showBox = new QGroupBox(QStringLiteral("Data to Display"), this);
    auto* showLay = new QVBoxLayout(showBox);
    optSummary = new QRadioButton(QStringLiteral("Display Calculation Summary"), showBox);
    optTidalDetails = new QRadioButton(QStringLiteral("Display Calculated Tidal Data"), showBox);
    showLay->addWidget(optSummary);
    showLay->addWidget(optTidalDetails);
    auto* printBox = new QGroupBox(QStringLiteral("Print Results"), this);
    auto* printLay = new QHBoxLayout(printBox);
    cmdresultsprint = new QPushButton(QStringLiteral("Print"), printBox);
    printLay->addWidget(cmdresultsprint);
    frameOptions = new QGroupBox(QStringLiteral("Options"), this);
    auto* optLay = new QVBoxLayout(frameOptions);
    chkDisplayAll = new QCheckBox(QStringLiteral("Display Every Result"), frameOptions);
    chKTidalStreams = new QCheckBox(QStringLiteral("Display Tidal Stream ID"), frameOptions);
    optLay->addWidget(chkDisplayAll);
    optLay->addWidget(chKTidalStreams);
    grid->addWidget(copyBox, 0, 0);
    grid->addWidget(showBox, 0, 1);
    grid->addWidget(printBox, 1, 0);
    grid->addWidget(frameOptions, 1, 1);
    top->addLayout(grid);
    cmdresultsok = new QPushButton(QStringLiteral("OK"), this);
    cmdresultsok->setObjectName(QStringLiteral("cmdresultsok"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdresultsok);
    top->addLayout(bottom);

    connect(optSummary, &QRadioButton::clicked, this, &frmresults::optSummary_Click);
    connect(optTidalDetails, &QRadioButton::clicked, this, &frmresults::optTidalDetails_Click);
    const auto rebuild = [this] {
        if (optTidalDetails->isChecked())
            optTidalDetails_Click();
    };
    connect(chkDisplayAll, &QCheckBox::toggled, this, rebuild);
    connect(chKTidalStreams, &QCheckBox::toggled, this, rebuild);
    connect(cmdClipboardCopy, &QPushButton::clicked, this, &frmresults::cmdClipboardCopy_Click);
    connect(cmdresultsprint, &QPushButton::clicked, this, &frmresults::cmdresultsprint_Click);
    connect(cmdresultsok, &QPushButton::clicked, this, &frmresults::cmdresultsok_Click);

    optSummary->setChecked(true);
    optSummary_Click();
    Option1->setChecked(true);
    Text1->clear();
}

void frmresults::optSummary_Click()
{
    lstResults->clear();
    frameOptions->hide();
    Text1->clear();
    lstResults->addItems(route_.RouteResults);
}

void frmresults::optTidalDetails_Click()
{
    frameOptions->show();
    const QString headings = QStringLiteral("Time\tStream\t\tPredicted Position");
    Text1->setText(headings);
    lstResults->clear();
    if (route_.RouteResults.isEmpty())
        return;
    const QVector<StreamStep>& steps = route_.Lists.StreamSteps;
    const int width = chkDisplayAll->isChecked() ? 1 : 3;
    const bool ids = chKTidalStreams->isChecked();
    // Each point after the start (entry 0) with the stream met on the way
    // to it. The two lists run in step; a longer one ends the listing
    // quietly.
    const qsizetype last = std::min(steps.size(), route_.CogPoints.size()) - 1;
    for (qsizetype i = 1; i <= last; i += width) {
        const StreamStep& s = steps[i];
        const CogPoint& c = route_.CogPoints[i];
        QString line = CMQuorvel1::DurationToHHMM(s.Time) + QLatin1Char('\t') + CMQuorvel1::FormatTenths(s.Rate) +
                       QLatin1Char('@') + CMQuorvel1::FormatBearing(s.Direction) + QStringLiteral("\t\t") +
                       CMQuorvel1::LatitudeToText(c.Pos.lat) + QStringLiteral(", ") +
                       CMQuorvel1::LongitudeToText(c.Pos.lon);
        if (ids)
            line += QLatin1Char('\t') + s.DiamondLabel;
        lstResults->addItem(line);
    }
    Text1->setText(ids ? headings + QStringLiteral("\t\tTidal Stream ID") : headings);
}

void frmresults::cmdClipboardCopy_Click()
{
    PassageWindows::CopyLines(PassageWindows::ListLines(lstResults, !Option1->isChecked()));
}

void frmresults::cmdresultsprint_Click()
{
    PassageWindows::PrintLines(PassageWindows::ListLines(lstResults, false), this);
}

bool frmresults::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == Text1)
            return !k->text().isEmpty();  // nothing typed reaches the heading box
        if (o == lstResults && !k->text().isEmpty())
            PassageWindows::CopyLines(PassageWindows::ListLines(lstResults, false));  // and the list goes on
    }
    return QDialog::eventFilter(o, e);
}

void frmresults::closingWork()
{
    if (finished_)
        return;
    finished_ = true;
    lstResults->clear();
    hide();
    if (afterRouteCalculation_ && !settings_.Config.UserEnteredWind && services_.arrivalWind)
        Passage::ApplyArrivalWinds(route_.Route, time_.Selected(), services_.arrivalWind, &route_.LegWinds);
    route_.Announce();
    if (ChartShell* chart = services_.chart) {
        chart->offerAnimation();
        chart->refresh();
    }
}

void frmresults::cmdresultsok_Click()
{
    closingWork();
    accept();
}

void frmresults::reject()
{
    closingWork();
    QDialog::reject();
}

void frmresults::closeEvent(QCloseEvent* e)
{
    closingWork();
    QDialog::closeEvent(e);
}
