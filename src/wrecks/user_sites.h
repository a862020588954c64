#pragma once
// The user's own dive sites: the table Sites of "My Sites.mdb" (a SQLite
// file, Qt SQL), the sites of the chart on screen for the dive-site layer,
// the site texts the editor shows and reads, and a site's picture folder.
//
// Sites: ID (numbered by the database), Name, Latitude and Longitude
// (decimal degrees, south and west negative), Depth, Seabed, Notes,
// "Additional Notes", Observations, "Location Details" and "Dive Profiles"
// (made with the table; nothing reads or writes it). Any column may hold
// any value: another program may have written the file. A value that does
// not read as its kind is shown as nothing, never taken for 0.
#include "charts/user_site.h"
#include "core/navigation.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>
#include <variant>

class SeaAreaState;

namespace GeoTiffChartDeclares {
struct ChartCalibration;
}

namespace UserDiveSites {

// One row as the editor shows it: each value present or not.
struct SiteFields {
    std::optional<QString> name;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> depth;
    std::optional<QString> seabed;
    std::optional<QString> notes;
    std::optional<QString> additionalNotes;
    std::optional<QString> observations;
    std::optional<QString> locationDetails;
};

// The table Sites of one database file, open while the editor is.
// Statements are fixed; every value and id is bound.
class SitesTable {
public:
    SitesTable();
    ~SitesTable();
    SitesTable(const SitesTable&) = delete;
    SitesTable& operator=(const SitesTable&) = delete;

    // Opens the file (never made here) and checks that it holds the table.
    // Nothing when it is open; otherwise why not.
    std::optional<QString> open(const QString& path);
    bool isOpen() const;

    // The rows' ids in ID order, or why they could not be read.
    std::variant<QVector<int>, QString> ids() const;
    // One row by its id; why not when it could not be read or is gone.
    std::variant<SiteFields, QString> read(int id) const;
    // Adds a row of the values present (the others without a value): its id.
    std::variant<int, QString> add(const SiteFields& fields);
    // Rewrites a row. Name, latitude and longitude absent leave their
    // columns as they are; any other value absent leaves its column without
    // a value.
    std::optional<QString> save(int id, const SiteFields& fields);
    std::optional<QString> remove(int id);

private:
    QString connection_;
};

struct SitesLoad {
    QVector<UserSite> sites;      // only sites: the list holds nothing else
    std::optional<QString> error; // the file or the table could not be read
};

// The sites strictly inside `chart`'s edges, in ID order. A row without a
// readable position is passed over; a row without a name gives a site
// without one; only a file or table failure ends the load (with the sites
// read so far).
SitesLoad LoadUserSites(const QString& databasePath, const GeoTiffChartDeclares::ChartCalibration& chart);

// Reads the sites of the area's current chart from the user's database
// (CORE::UserSitesDatabasePath of `documentsFolder`) into area.UserSites and
// announces the area; the failure, when the file or its table could not be
// read (the sites read before it are kept).
std::optional<QString> ReloadChartSites(SeaAreaState& area, const QString& documentsFolder);
// The message for that failure.
inline QString LoadErrorText(const QString& reason) { return QStringLiteral("Load User Sites Error : - ") + reason; }

// Position texts: degrees, ".", minutes to three decimals with two integer
// digits, and the hemisphere letter; 50.5 is "50.30.000N", -4.25 is
// "004.15.000W". Minutes that round to 60 carry into the degrees
// (50.999995 is "51.00.000N"). Nothing for a value that is not finite or
// beyond 90 (180) degrees.
QString LatitudeToSiteText(double latDeg);
QString LongitudeToSiteText(double lonDeg);

// The site as a KML document of one placemark: its name, a description of
// HTML paragraphs (the depth and seabed when given, then each note that is
// not blank in blue, every text escaped), and the point. The caller checks
// the name and the position first. Empty when the writer failed.
struct SiteKmlTexts {
    QString name, depth, seabed, notes, additionalNotes, observations, locationDetails;
};
QByteArray SiteKml(const SiteKmlTexts& texts, const CMQuorvel1::Position& where);

// A site's picture folder: `picturesFolder`/Dive Sites/<name>.
struct SiteFolder {
    QString path;                 // the folder (also when it was not made)
    std::optional<QString> error; // why it was not made
};
// Nothing for a blank name. A name that is no bare file name ("a/b", "..")
// is refused with the reason; no folder outside the base is made.
std::optional<SiteFolder> CreateSiteFolder(const QString& picturesFolder, const QString& siteName);

// The editor's Copy text from its boxes' texts (not trimmed): a line
// "caption<TAB>text" for each of Site Name, Latitude, Longitude, Water
// Depth and Seabed Type that is not blank, three empty lines, the notes,
// an empty line, the observations, an empty line; CR LF after every line.
struct CopyBoxes {
    QString name, latitude, longitude, depth, seabed, notes, observations;
};
QString SiteCopyText(const CopyBoxes& boxes);

}  // namespace UserDiveSites
