#pragma once
// The three GPS uploads: the waypoints of a GPX file (frmWayFileUpload), the
// points of a route file followed by its $GPRTE sentences
// (frmRouteFileUpload), and one destination typed or worked out elsewhere
// (frmSingwayup). Waypoints go one sentence a tick of a 500 ms timer, so a
// slow receiver keeps up; each sentence is one write to the port the
// connected GPS holds. Nothing is sent while no GPS holds a port ("GPS port
// is not open"); a failed write stops the transfer with how far it came.
// A Magellan receiver gets its handshake when the window opens.
#include "exchange/gpx_waypoint.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>

// After the Qt headers, for moc (see charts/chart_calibration.h).
#include "core/navigation.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class SettingsState;

// What the upload windows need of the program: the settings (receiver type,
// folders) and the port the connected GPS holds. The chart window's
// instrument commands give it one, as a child named "GpsUploadLink"; a
// window opened from anywhere under the chart window finds it.
class GpsUploadLink : public QObject {
public:
    GpsUploadLink(SettingsState& settings, std::function<std::optional<int>()> heldPort, QObject* parent);
    SettingsState& settings() const { return settings_; }
    std::optional<int> heldPort() const { return heldPort_ ? heldPort_() : std::nullopt; }
    // The link of the window `from` lies in (itself or an ancestor holds it).
    static GpsUploadLink* Find(const QObject* from);

private:
    SettingsState& settings_;
    std::function<std::optional<int>()> heldPort_;
};

// What the waypoint and route uploads share: the receiver type taken at
// load, the handshake, the 500 ms waypoint timer and the point list.
class GpsUploadWindow : public QDialog {
public:
    struct Point {
        QString name;
        CMQuorvel1::Position position;  // at 32-bit precision
    };

    QListWidget* List1 = nullptr;
    QRadioButton* optnames = nullptr;
    QRadioButton* Optnumbers = nullptr;
    QPushButton* cmdupload = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* Timer1 = nullptr;  // one waypoint a tick, 500 ms

    int ReceiverType() const { return receiverType_; }
    const QVector<Point>& points() const { return points_; }
    // The identities sent so far in this transfer, in order.
    const QStringList& sentIds() const { return sentIds_; }

protected:
    GpsUploadWindow(GpsUploadLink& link, QWidget* parent);
    // The points listed ("50.46.12N,001.17.55W : HAMBLE"), Upload enabled
    // when there is one.
    void ListPoints(QVector<Point> points);
    // Upload: checks the port and the identities, then starts Timer1.
    void StartUpload();
public:
    // One tick of the waypoint timer (tests drive it).
    void Timer1Tick();

protected:
    // After the last waypoint: the window's own ending.
    virtual void WaypointsSent() = 0;
    // Stops the transfer with the reason, closing the window.
    void StopTransfer(const QString& reason);
    std::optional<QString> Send(const QByteArray& text);

    GpsUploadLink& link_;
    int receiverType_ = 0;
    int pointIndex_ = -1;
    QVector<Point> points_;
    QStringList sentIds_;
    bool handshakeSent_ = false;
};

class frmWayFileUpload : public GpsUploadWindow {
public:
    // Lists the GPX files of Config.WaypointFolder, the folder it reads from.
    frmWayFileUpload(GpsUploadLink& link, QWidget* parent = nullptr);
    QListWidget* File1 = nullptr;
    QLabel* Label1 = nullptr;
    // Choosing a file of the list: its points read and listed.
    void ChooseFile(const QString& entry);

protected:
    void WaypointsSent() override;
};

class frmRouteFileUpload : public GpsUploadWindow {
public:
    // Lists the GPX and .rte route files of the Routes folder.
    frmRouteFileUpload(GpsUploadLink& link, QWidget* parent = nullptr);
    QListWidget* File1 = nullptr;
    QListWidget* rtelist = nullptr;
    QLineEdit* txtRouteName = nullptr;
    QTimer* Timer2 = nullptr;  // the route's sentences, 500 ms after the last waypoint
    void ChooseFile(const QString& entry);
    void ChooseLegacyFile(const QString& entry);
    const QList<QByteArray>& routeSentences() const { return routeSentences_; }
    // The route timer's tick (tests drive it).
    void Timer2Tick();

protected:
    void WaypointsSent() override;

private:
    QList<QByteArray> routeSentences_;
};

class frmSingwayup : public QDialog {
public:
    // Opens the window over `opener` (window-modal, deleted when closed); it
    // sends the position `destination` gives (latitude and longitude texts
    // as "50.07.25N", "001.23.45W"), read when OK is pressed. The program's
    // link is found from `opener`; without one nothing can be sent.
    static frmSingwayup* Open(QWidget* opener, std::function<std::pair<QString, QString>()> destination);

    frmSingwayup(GpsUploadLink* link, std::function<std::pair<QString, QString>()> destination,
                 QWidget* parent = nullptr);
    QLineEdit* txtdestname = nullptr;
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel

private:
    void Ok();
    GpsUploadLink* link_;
    std::function<std::pair<QString, QString>()> destination_;
};
