#pragma once
// "My Sites": the user's dive sites, one at a time, from the table Sites of
// "My Sites.mdb". It moves between the sites in ID order, adds, rewrites and
// deletes them, copies and prints one, sends its position to the GPS and
// makes its picture folder. The entry mode (the sea area's
// DiveSiteEntryMode) lasts for the run: 0 browse, 1 a new site (Save adds
// it), 4 add the wreck the details window shows, set by its "Copy to User
// Sites". When the window closes the chart's dive sites are read again.
#include "wrecks/user_sites.h"

#include <QDialog>
#include <QVector>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class SeaAreaState;
class ChartViewState;
class SettingsState;
struct InstrumentReadings;

class frmUserSites : public QDialog {
    Q_OBJECT
public:
    frmUserSites(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                 ChartViewState& chartView, QWidget* parent = nullptr);
    ~frmUserSites() override;

    // Shows the editor modally; afterwards the chart's dive sites are read
    // again (a failure shown after "Load User Sites Error : - ").
    static void Open(SeaAreaState& area, SettingsState& settings, const InstrumentReadings& running,
                     ChartViewState& chartView, QWidget* parent);

    // The window's commands.
    void formLoad();
    void mnuNewRecord_Click();
    void mnuSaveChanges_Click();
    void mnuRecordDelete_Click();
    void mnuFolderCreate_Click();
    void mnuImageViewerOpen_Click();
    void mnuCopy_Click();
    void mnuPrint_Click();
    void cmdGPS_Click();
    void cmdGoogleEarth_Click();
    void MoveFirstSite();
    void MovePreviousSite();
    void MoveNextSite();
    void MoveLastSite();
    // The toolbar: the four moves set browse mode first.
    void toolbarButton(const QString& key);

    QAction* action(const QString& name) const;
    int currentIndex() const { return current_; }   // into the ids; -1 none
    int16_t entryMode() const;

    QLineEdit* txtRecords = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtLatitude = nullptr;
    QLineEdit* txtLongitude = nullptr;
    QLineEdit* txtDepth = nullptr;
    QLineEdit* txtSeabed = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QPlainTextEdit* txtAdditionalNotes = nullptr;
    QPlainTextEdit* txtObservations = nullptr;
    QPlainTextEdit* txtLocation = nullptr;
    QPushButton* cmdGoogleEarth = nullptr;
    QPushButton* cmdGPS = nullptr;

private:
    void showCurrentSite();
    void clearBoxes();
    bool addSiteRecord();
    void moveTo(int index);
    void updateCounter();
    bool refreshIds();
    // The position boxes read by the checked readers: false (after the
    // message) when a box that is not blank does not read.
    bool readPosition(std::optional<double>& lat, std::optional<double>& lon);
    void setEntryMode(int16_t mode);
    // The text boxes' values for the table (the position read apart).
    void fillTextFields(UserDiveSites::SiteFields& f) const;
    UserDiveSites::CopyBoxes copyBoxes() const;

    SeaAreaState& area_;
    SettingsState& settings_;
    const InstrumentReadings& running_;
    ChartViewState& chartView_;
    UserDiveSites::SitesTable table_;
    bool opened_ = false;
    QVector<int> ids_;
    int current_ = -1;
};
