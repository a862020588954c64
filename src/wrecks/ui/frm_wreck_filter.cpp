/*
 * Builds the wreck search dialog and turns its boxes into a query on the sea area's wrecks. The
 * boxes feed fields(), which WreckFilter::BuildStatement combines with the settings' configuration
 * into SQL text and bind values. Display on Chart reads the matching wrecks into the area and
 * calls the refresh callback. Find Record fills the area's filter lists and, when any ids result,
 * opens the wreck details window over them. Both then close the dialog with accept, while Close
 * rejects it.
 */
#include "wrecks/ui/frm_wreck_filter.h"

#include "core/chart_view_state.h"
#include "charts/sea_area_state.h"

#include "charts/chart_database.h"
#include "core/settings_state.h"
#include "wrecks/ui/frm_wreck_info.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

frmWreckFilter::frmWreckFilter(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                               ChartViewState& chartView, std::function<void()> refresh,
                               QWidget* parent)
    : QDialog(parent),
      area_(area),
      settings_(settings),
      running_(running),
      chartView_(chartView),
      refresh_(std::move(refresh))
{
    setObjectName(QStringLiteral("frmWreckFilter"));
    setWindowTitle(QStringLiteral("Filter"));
    setModal(true);

    // Each box gets an object name so it can be found by name; Qt parenting to the dialog deletes
    // it with the dialog.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    txtName = edit("txtName");
    txtWreckType = edit("txtWreckType");
    txtCargo = edit("txtCargo");
    txtCircumstances = edit("txtCircumstances");
    txtDate1 = edit("txtDate1");
    txtDate2 = edit("txtDate2");
    // Digits only, typed or pasted.
    for (QLineEdit* e : {txtDate1, txtDate2}) {
        e->setMaxLength(4);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
    }
    cmbTypes = new QComboBox(this);
    cmbTypes->setObjectName(QStringLiteral("cmbTypes"));
    cmbTypes->setEditable(true);
    cmbTypes->addItems(WreckFilter::TypeKeywords());
    // With no item selected, the editable box shows the hint text instead of the first keyword.
    cmbTypes->setCurrentIndex(-1);
    cmbTypes->setEditText(QStringLiteral("Vessel Type Search Tips"));
    // activated fires only on a user's pick, so the hint never reaches txtWreckType. fields()
    // never reads the combo's own text; only the copied keyword counts.
    connect(cmbTypes, &QComboBox::activated, this,
            [this](int index) { txtWreckType->setText(cmbTypes->itemText(index)); });

    auto* frame2 = new QGroupBox(QStringLiteral("Wreck Data"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* data = new QFormLayout(frame2);
    data->addRow(QStringLiteral("Wreck Name"), txtName);
    data->addRow(QStringLiteral("Wreck Category"), txtWreckType);
    data->addRow(QString(), cmbTypes);
    data->addRow(QStringLiteral("Cargo"), txtCargo);
    data->addRow(QStringLiteral("Circumstances"), txtCircumstances);

    auto* frame1 = new QGroupBox(QStringLiteral("Dates"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* dates = new QGridLayout(frame1);
    dates->addWidget(new QLabel(QStringLiteral("Lower Year"), frame1), 0, 0);
    dates->addWidget(txtDate1, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Entry here for wrecks on a selected year"), frame1), 0, 2);
    dates->addWidget(new QLabel(QStringLiteral("Upper Year"), frame1), 1, 0);
    dates->addWidget(txtDate2, 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Entry here for wrecks between Date 1 and Date 2"), frame1), 1, 2);

    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default, pressing Enter in a text box does not fire the focused or first
        // button.
        b->setAutoDefault(false);
        return b;
    };
    cmdApply = button(QStringLiteral("Display on Chart"), "cmdApply");
    cmdShow = button(QStringLiteral("Find Record"), "cmdShow");
    cmdClear = button(QStringLiteral("Clear Fields"), "cmdClear");
    cmdCancel = button(QStringLiteral("Close"), "cmdCancel");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdApply, cmdShow, cmdClear, cmdCancel})
        buttons->addWidget(b);

    auto* help = new QVBoxLayout;
    for (const char* t :
         {"If fields are empty no criteria will be applied and all the available data will be displayed.",
          "The drop down box suggests some possible wreck categories.",
          "If no entry is made in a field then there will be no filter applied.",
          "Searches are partial so entering part of a word will return results that contain that string in the "
          "field.",
          "e.g. Entering just 'A' in the Name field will return all  those vessels with the letter A in their name."}) {
        auto* l = new QLabel(QString::fromLatin1(t), this);
        l->setWordWrap(true);
        help->addWidget(l);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame2);
    layout->addWidget(frame1);
    layout->addLayout(help);
    layout->addLayout(buttons);

    connect(cmdApply, &QPushButton::clicked, this, &frmWreckFilter::cmdApply_Click);
    connect(cmdShow, &QPushButton::clicked, this, &frmWreckFilter::cmdShow_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmWreckFilter::cmdClear_Click);
    // Close only rejects: the area and chart are left as they were.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmWreckFilter::Open(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                          ChartViewState& chartView, QWidget* parent,
                          const std::function<void()>& refresh)
{
    // The dialog lives on the stack and exec blocks until a button ends it, so the references it
    // holds outlive it.
    frmWreckFilter w(area, settings, running, chartView, refresh, parent);
    w.exec();
}

WreckFilter::Fields frmWreckFilter::fields() const
{
    // Brace initialization is positional, so this order (name, cargo, type, circumstances, lower
    // year, upper year) must follow the member order of WreckFilter::Fields, not the on-screen
    // order.
    return {txtName->text(),     txtCargo->text(), txtWreckType->text(), txtCircumstances->text(),
            txtDate1->text(), txtDate2->text()};
}

void frmWreckFilter::cmdApply_Click()
{
    const WreckFilter::Statement s = WreckFilter::BuildStatement(settings_.Config, fields());
    // Options that select nothing read nothing.
    ReadDataBases::ReadWrecks(area_, settings_.Config.ChartName, s.sql, s.binds);
    if (refresh_)
        refresh_();
    accept();
}

void frmWreckFilter::cmdShow_Click()
{
    const WreckFilter::Statement s = WreckFilter::BuildStatement(settings_.Config, fields());
    // An empty statement empties both filter lists and announces the change, so no stale earlier
    // matches reach the details window.
    if (s.sql.isEmpty()) {
        area_.FilterWreckList.clear();
        area_.FilterWreckIds.clear();
        area_.Announce();
    } else {
        ReadDataBases::ReadFilterWrecks(area_, settings_.Config.ChartName, s.sql, s.binds);
    }
    // When nothing matched, the details window is skipped and the filter just closes. The details
    // window gets this dialog as parent, so it opens over the filter before accept closes it.
    if (!area_.FilterWreckIds.isEmpty())
        frmWreckInfo::Open(area_, settings_, running_, chartView_, this, refresh_);
    accept();
}

void frmWreckFilter::cmdClear_Click()
{
    // Only these line edits are emptied; the combo keeps its suggestions and its current text.
    for (QLineEdit* e : {txtName, txtCargo, txtDate1, txtDate2, txtWreckType})
        e->clear();
}
