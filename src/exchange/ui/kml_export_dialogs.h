#pragma once
// The KML export windows of the File menu: a route (the current one or a
// GPX route file), a waypoint file, and a logged track. Each lists the files
// of its folder on the left and what the chosen one holds on the right,
// takes the document's name and description, and writes <name>.kml into the
// "Google Earth" folder of the data tree; after each export it offers to
// open the file in the user's viewer. A window is set up once, when it is
// first shown.
#include "exchange/gpx_waypoint.h"

#include <QDate>
#include <QDialog>
#include <QVector>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStringListModel;
class RouteState;
class SettingsState;

namespace ExchangeUi {

// Shows the outcome of a save: on success `savedText` and "Open it now?"
// (Yes opens the file in the viewer, and a viewer that cannot start gives
// where the file is); on failure the reason ("Error - nothing saved ..."
// for a file that could not be read or written). Returns whether written.
bool ReportSave(const QString& savedText, const QString& path, const QString& problem, bool refused);

// The help paragraphs of the three windows (`what`: "Route", "Waypoint(.way)"
// or "Track(.nmea)", `second`/`third` their own lines).
QString Instructions(const QString& what, const QString& second, const QString& third, const QString& folder);

}  // namespace ExchangeUi

// The common frame: the file list, the details, the two texts and the
// Export and Exit buttons.
class KmlExportDialog : public QDialog {
    Q_OBJECT
public:
    QListWidget* fileList() const { return files_; }
    QListView* details() const { return details_; }
    QLineEdit* txtFileName() const { return txtFileName_; }
    QLineEdit* txtDescription() const { return txtDescription_; }
    QLabel* instructions() const { return lblInstructions_; }
    QStringList detailLines() const;
    // Clicks the file list's entry `name`; false when it is not listed.
    bool chooseFile(const QString& name);
    virtual void Save_Click() = 0;

protected:
    KmlExportDialog(SettingsState& settings, const QString& objectName, const QString& caption,
                    const QString& header, const QString& fileLabel, const QString& descriptionLabel,
                    QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // Runs once, when the window is first shown.
    virtual void setUp() = 0;
    virtual void fileClicked(const QString& fileName) = 0;
    void listFiles(const QString& folder, const QString& pattern);
    void setDetails(const QStringList& lines);
    QString geFolder() const;

    SettingsState& settings_;
    QString folder_;  // the folder listed

private:
    bool setUp_ = false;
    QListWidget* files_ = nullptr;
    QListView* details_ = nullptr;
    QStringListModel* detailsModel_ = nullptr;
    QLineEdit* txtFileName_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QLabel* lblInstructions_ = nullptr;
};

// A route as KML: the current route when it has points (its unnamed points
// are named "Waypt<n>" in the route itself), or a GPX route file of the
// Routes folder.
class frmGoogleRouteExport : public KmlExportDialog {
    Q_OBJECT
public:
    frmGoogleRouteExport(RouteState& route, SettingsState& settings, QWidget* parent = nullptr);
    const std::optional<QVector<GPXWaypoint>>& points() const { return points_; }
    void Save_Click() override;

protected:
    void setUp() override;
    void fileClicked(const QString& fileName) override;

private:
    void showPoints();
    RouteState& route_;
    std::optional<QVector<GPXWaypoint>> points_;
};

// A waypoint file of the configured waypoint folder as KML.
class frmGoogleWayPtExport : public KmlExportDialog {
    Q_OBJECT
public:
    explicit frmGoogleWayPtExport(SettingsState& settings, QWidget* parent = nullptr);
    void Save_Click() override;

protected:
    void setUp() override;
    void fileClicked(const QString& fileName) override;

private:
    std::optional<QVector<GPXWaypoint>> points_;
};

// A logged track of the Tracks folder as KML, with the log's fixes and
// comments listed.
class frmGoogleTrackSelect : public KmlExportDialog {
    Q_OBJECT
public:
    frmGoogleTrackSelect(SettingsState& settings, QDate today, QWidget* parent = nullptr);
    QString chosenLog() const { return chosenLog_; }
    void Save_Click() override;

protected:
    void setUp() override;
    void fileClicked(const QString& fileName) override;

private:
    QDate today_;
    QString chosenLog_;
};
