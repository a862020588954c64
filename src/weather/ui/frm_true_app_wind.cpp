/*
 * Builds the True and Apparent Wind dialog. It has four radio groups that fill the direction and
 * speed boxes from fixed tables, five validated text boxes, and buttons that call TrueApparent to
 * convert one way or the other. Each group's clicked id is the button's index, which picks the
 * table entry and is also kept as the option number stored on Exit. Calculate True Wind writes its
 * result into the settings' hand-entered wind, and choosing a true direction does the same for the
 * direction. Exit checks the boxes first and keeps the dialog open when any of them is impossible.
 */
#include "weather/ui/frm_true_app_wind.h"

#include "core/config.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "weather/true_apparent.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const char* const kDirTexts[17] = {"", "0", "22", "45", "68", "90", "112", "135", "158", "180",
                                   "202", "225", "248", "270", "292", "315", "338"};
// Texts put into a speed box, indexed by the force button id, so Force 4 puts "14" in the box.
const char* const kForceTexts[8] = {"0", "2", "5", "8", "14", "19", "24", "29"};

QGroupBox* Group(const QString& title, const QStringList& captions, QButtonGroup* group, int columns)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    for (int k = 0; k < captions.size(); ++k) {
        auto* b = new QRadioButton(captions[k]);
        group->addButton(b, k);
        // Buttons fill row by row: with 2 columns, button 5 goes to row 2, column 1.
        grid->addWidget(b, k / columns, k % columns);
    }
    return box;
}

QLineEdit* Box(const QString& text, int maxLength, bool decimals)
{
    auto* e = new QLineEdit(text);
    // Direction boxes are built with length 3 and speed boxes with 4, the lengths TrueApparent
    // cuts the stored texts to.
    e->setMaxLength(maxLength);
    // Directions take digits only; speeds digits, a point or a comma.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimals ? QStringLiteral("[0-9.,]*") : QStringLiteral("[0-9]*")), e));
    return e;
}

}  // namespace

frmTrueAppWind::frmTrueAppWind(SettingsState& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("True and Apparent Wind"));
    QStringList trueDirs{QStringLiteral("Index 0 unused"), QStringLiteral("North"), QStringLiteral("NNE"),
                         QStringLiteral("North East"), QStringLiteral("ENE"), QStringLiteral("EAST"),
                         QStringLiteral("ESE"), QStringLiteral("South East"), QStringLiteral("SSE"),
                         QStringLiteral("South"), QStringLiteral("SSW"), QStringLiteral("South West"),
                         QStringLiteral("WSW"), QStringLiteral("WEST"), QStringLiteral("WNW"),
                         QStringLiteral("North West"), QStringLiteral("NNW")};
    // The apparent captions differ from the true ones only at indexes 0, 1 and 9.
    QStringList appDirs = trueDirs;
    appDirs[0] = QStringLiteral("Index 0 Unused");
    appDirs[1] = QStringLiteral("NORTH");
    appDirs[9] = QStringLiteral("SOUTH");
    QStringList forces;
    for (int k = 0; k < 8; ++k)
        forces << QStringLiteral("Force %1").arg(k);

    optDirTrue = new QButtonGroup(this);
    optTrueForce = new QButtonGroup(this);
    optDirApp = new QButtonGroup(this);
    optForceApp = new QButtonGroup(this);
    txtWindDir = Box(QStringLiteral("134"), 3, false);
    txtWindSpeed = Box(QStringLiteral("7"), 4, true);
    txtAppWindDir = Box(QStringLiteral("134"), 3, false);
    txtAppWindSpeed = Box(QStringLiteral("7"), 4, true);
    Txtboatspeed = Box(QStringLiteral("5"), 4, true);
    cmdCalcApparent = new QPushButton(QStringLiteral("Calculate Apparent Wind"));
    cmdCalcTrueWind = new QPushButton(QStringLiteral("Calculate True Wind"));
    cmdExit = new QPushButton(QStringLiteral("Exit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Group(QStringLiteral("True Wind Direction"), trueDirs, optDirTrue, 2), 0, 0);
    grid->addWidget(Group(QStringLiteral("True Wind Strength"), forces, optTrueForce, 2), 1, 0);
    grid->addWidget(Group(QStringLiteral("Apparent Wind Direction"), appDirs, optDirApp, 2), 0, 2);
    grid->addWidget(Group(QStringLiteral("Apparent Wind Strength"), forces, optForceApp, 2), 1, 2);
    auto* middle = new QVBoxLayout;
    const auto labelled = [&](const QString& label, QLineEdit* e) {
        middle->addWidget(new QLabel(label));
        middle->addWidget(e);
    };
    labelled(QStringLiteral("Direction"), txtWindDir);
    labelled(QStringLiteral("Wind Speed (kn.)"), txtWindSpeed);
    labelled(QStringLiteral("Speed Over Ground"), Txtboatspeed);
    labelled(QStringLiteral("Apparent Wind Direction"), txtAppWindDir);
    labelled(QStringLiteral("Apparent Wind Speed"), txtAppWindSpeed);
    middle->addWidget(cmdCalcApparent);
    middle->addWidget(cmdCalcTrueWind);
    middle->addStretch();
    middle->addWidget(cmdExit);
    grid->addLayout(middle, 0, 1, 2, 1);

    connect(optDirTrue, &QButtonGroup::idClicked, this, [this](int k) {
        // The unused button 0 keeps the box's text, but the hand-entered direction is still read
        // from the box and the option is set to 0.
        if (k >= 1)
            txtWindDir->setText(QString::fromLatin1(kDirTexts[k]));
        // ManualWindDir follows each true direction click at once, not only on Exit.
        settings_.ManualWindDir = float(TrueApparent::BoxNumber(txtWindDir->text()));
        trueDirOption_ = k;
    });
    connect(optDirApp, &QButtonGroup::idClicked, this, [this](int k) {
        if (k >= 1)
            txtAppWindDir->setText(QString::fromLatin1(kDirTexts[k]));
        appDirOption_ = k;
    });
    connect(optTrueForce, &QButtonGroup::idClicked, this, [this](int k) {
        // Force buttons have no unused entry: every id from 0 to 7 writes its text.
        txtWindSpeed->setText(QString::fromLatin1(kForceTexts[k]));
        trueForceOption_ = k;
    });
    connect(optForceApp, &QButtonGroup::idClicked, this, [this](int k) {
        txtAppWindSpeed->setText(QString::fromLatin1(kForceTexts[k]));
        appForceOption_ = k;
    });
    connect(cmdCalcApparent, &QPushButton::clicked, this, &frmTrueAppWind::cmdCalcApparent_Click);
    connect(cmdCalcTrueWind, &QPushButton::clicked, this, &frmTrueAppWind::cmdCalcTrueWind_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTrueAppWind::cmdExit_Click);
}

void frmTrueAppWind::cmdCalcApparent_Click()
{
    const auto c = TrueApparent::CalculateApparent(txtWindDir->text(), txtWindSpeed->text(), Txtboatspeed->text());
    // A refusal is shown and the apparent boxes are left as they were.
    if (!c.ok()) {
        Platform::MsgBox(c.refusal, Platform::MsgButtons::Ok, QStringLiteral("Quorvel"));
        return;
    }
    txtAppWindSpeed->setText(c.speedText);
    txtAppWindDir->setText(c.dirText);
}

void frmTrueAppWind::cmdCalcTrueWind_Click()
{
    // When it succeeds, CalculateTrue writes the computed wind into ManualWindSpeed and
    // ManualWindDir itself.
    const auto c =
        TrueApparent::CalculateTrue(settings_.ManualWindSpeed, settings_.ManualWindDir, txtAppWindDir->text(), txtAppWindSpeed->text(), Txtboatspeed->text());
    if (!c.ok()) {
        Platform::MsgBox(c.refusal, Platform::MsgButtons::Ok, QStringLiteral("Quorvel"));
        return;
    }
    txtWindSpeed->setText(c.speedText);
    txtWindDir->setText(c.dirText);
}

void frmTrueAppWind::cmdExit_Click()
{
    TrueApparent::ExitState s;
    s.trueDirOption = trueDirOption_;
    s.trueForceOption = trueForceOption_;
    s.appDirOption = appDirOption_;
    s.appForceOption = appForceOption_;
    s.trueDir = txtWindDir->text();
    s.trueSpeed = txtWindSpeed->text();
    s.appDir = txtAppWindDir->text();
    s.appSpeed = txtAppWindSpeed->text();
    // A refused wind leaves the dialog open for the box to be put right.
    if (const auto refused = TrueApparent::RefusedWind(settings_.WindSettings, s)) {
        Platform::MsgBox(*refused, Platform::MsgButtons::Ok, QStringLiteral("Quorvel"));
        return;
    }
    // A failed write is reported, but the dialog still closes, and the settings in memory already
    // hold the new boxes.
    if (const CMQuorvel1::SaveResult saved = TrueApparent::StoreOnExit(settings_.AppDataFolder, settings_.WindSettings, s); !saved)
        Platform::MsgBox(QStringLiteral("The wind settings could not be stored.\n") + saved.reason(),
                         Platform::MsgButtons::Ok, QStringLiteral("Quorvel"));
    accept();
}
