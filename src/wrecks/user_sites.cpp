/*
 * Reads and writes the user's dive sites in the Sites table of a SQLite file, and builds texts,
 * KML and picture folders from site values. SitesTable holds one named Qt connection per instance,
 * opened by open and closed on reopen and on destruction; ids, read, add, save and remove each
 * check isOpen first and return an error text when they fail. LoadUserSites uses its own short
 * read-only connection to collect the sites lying inside a chart, and ReloadChartSites stores them
 * in the sea area. Empty columns travel as empty optionals and are bound as typed SQL NULLs on the
 * way in.
 */
#include "wrecks/user_sites.h"

#include "charts/chart_calibration.h"
#include "charts/sea_area_state.h"
#include "exchange/kml_document.h"
#include "core/folders.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <cmath>

namespace UserDiveSites {

namespace {

// The nine site columns, two of them quoted because of their spaces; read's value indices and
// BindFields's bind order both follow this order.
const QString kColumns = QStringLiteral(
    "Name, Latitude, Longitude, Depth, Seabed, Notes, \"Additional Notes\", Observations, \"Location Details\"");

QString ErrorText(const QSqlError& e)
{
    const QString text = e.text().trimmed();
    // A failing driver may give no text, and the fallback keeps every error message non-empty.
    return text.isEmpty() ? QStringLiteral("the database did not answer") : text;
}

std::optional<QString> TextOf(const QVariant& v)
{
    // A SQL NULL or a missing value becomes an empty optional, which stays distinct from an empty
    // string.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toString();
}

// A position column: a finite number within `limit` degrees, whatever type
// the file gave it; text that reads as a number in the C locale counts.
std::optional<double> DegreesOf(const QVariant& v, double limit)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    double d = 0;
    // Text is parsed in the C locale, so " 51.5 " reads as 51.5 while "51,5" fails; other types
    // are converted as numbers. A value of 95 with a limit of 90 gives no value.
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
    else
        d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > limit)
        return std::nullopt;
    return d;
}

QVariant Bound(const std::optional<QString>& v)
{
    // An empty optional becomes a null of the column's type, so NULL is stored rather than an
    // empty string or 0.
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::QString));
}

QVariant Bound(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

// The nine values in the order of kColumns.
void BindFields(QSqlQuery& q, const SiteFields& f)
{
    q.addBindValue(Bound(f.name));
    q.addBindValue(Bound(f.latitude));
    q.addBindValue(Bound(f.longitude));
    q.addBindValue(Bound(f.depth));
    q.addBindValue(Bound(f.seabed));
    q.addBindValue(Bound(f.notes));
    q.addBindValue(Bound(f.additionalNotes));
    q.addBindValue(Bound(f.observations));
    q.addBindValue(Bound(f.locationDetails));
}

QString PositionText(double value, int degreeDigits, QChar positive, QChar negative, double limit)
{
    // A value that is out of range or not finite gives an empty string.
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return {};
    const double a = std::fabs(value);
    // Whole thousandths of a minute, so that a rounding to 60 minutes
    // carries into the degrees.
    const auto thousandths = static_cast<long long>(std::llround(a * 60000.0));
    const long long degrees = thousandths / 60000;
    const long long rest = thousandths % 60000;
    // For example, 50.5 gives 3030000 thousandths, 50 degrees and a rest of 30000, so
    // "50.30.000N"; 50.9999999 rounds to 3060000 and gives "51.00.000N". With three degree digits,
    // -1.25 gives "001.15.000W", and a tiny negative that rounds to zero still takes the negative
    // letter.
    return QStringLiteral("%1.%2.%3%4")
        .arg(degrees, degreeDigits, 10, QLatin1Char('0'))
        .arg(rest / 1000, 2, 10, QLatin1Char('0'))
        .arg(rest % 1000, 3, 10, QLatin1Char('0'))
        .arg(value < 0 ? negative : positive);
}

}  // namespace

// A UUID in the connection name keeps each table's connection apart from every other connection in
// the process.
SitesTable::SitesTable()
    : connection_(QStringLiteral("user-sites-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

SitesTable::~SitesTable()
{
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
}

std::optional<QString> SitesTable::open(const QString& path)
{
    // Reopening drops the old connection first, so one table never holds more than one connection.
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase old = QSqlDatabase::database(connection_, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    // SQLite would make a missing file: the database is made only by the
    // start-up, complete, never here.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("The file %1 does not exist").arg(QDir::toNativeSeparators(path));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    if (!db.open())
        return ErrorText(db.lastError());
    QSqlQuery q(db);
    // WHERE 0 returns no rows; the query only proves that the table and all ten columns exist.
    if (!q.exec(QStringLiteral("SELECT ID, %1 FROM Sites WHERE 0").arg(kColumns))) {
        const QString why = ErrorText(q.lastError());
        // On failure the connection stays registered but closed, so isOpen is false and the other
        // methods refuse to run.
        db.close();
        return why;
    }
    return std::nullopt;
}

bool SitesTable::isOpen() const
{
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

std::variant<QVector<int>, QString> SitesTable::ids() const
{
    if (!isOpen())
        return QStringLiteral("The sites database is not open");
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID FROM Sites ORDER BY ID")))
        return ErrorText(q.lastError());
    QVector<int> ids;
    while (q.next()) {
        bool ok = false;
        // IDs that do not read as an int are skipped.
        const int id = q.value(0).toInt(&ok);
        if (ok)
            ids << id;
    }
    // An error while stepping through the rows returns that error rather than a partial list.
    if (q.lastError().isValid())
        return ErrorText(q.lastError());
    return ids;
}

std::variant<SiteFields, QString> SitesTable::read(int id) const
{
    if (!isOpen())
        return QStringLiteral("The sites database is not open");
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM Sites WHERE ID = ?").arg(kColumns));
    q.addBindValue(id);
    if (!q.exec())
        return ErrorText(q.lastError());
    // An id not in the table gives "No current record"; positions that are out of range or not
    // numeric come back as empty optionals.
    if (!q.next())
        return QStringLiteral("No current record");
    SiteFields f;
    f.name = TextOf(q.value(0));
    f.latitude = DegreesOf(q.value(1), 90.0);
    f.longitude = DegreesOf(q.value(2), 180.0);
    f.depth = TextOf(q.value(3));
    f.seabed = TextOf(q.value(4));
    f.notes = TextOf(q.value(5));
    f.additionalNotes = TextOf(q.value(6));
    f.observations = TextOf(q.value(7));
    f.locationDetails = TextOf(q.value(8));
    return f;
}

std::variant<int, QString> SitesTable::add(const SiteFields& f)
{
    if (!isOpen())
        return QStringLiteral("The sites database is not open");
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO Sites (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kColumns));
    BindFields(q, f);
    if (!q.exec())
        return ErrorText(q.lastError());
    bool ok = false;
    // The ID that SQLite assigned to the new row, returned to the caller.
    const int id = q.lastInsertId().toInt(&ok);
    if (!ok)
        return QStringLiteral("The database gave the new site no number");
    return id;
}

std::optional<QString> SitesTable::save(int id, const SiteFields& f)
{
    if (!isOpen())
        return QStringLiteral("The sites database is not open");
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // An UPDATE of a missing ID succeeds with no rows changed, so existence is checked first and
    // reported as "No current record", as read and remove do.
    QSqlQuery exists(db);
    exists.prepare(QStringLiteral("SELECT 1 FROM Sites WHERE ID = ?"));
    exists.addBindValue(id);
    if (!exists.exec())
        return ErrorText(exists.lastError());
    if (!exists.next())
        return QStringLiteral("No current record");
    // Releases the SELECT before the UPDATE runs on the same connection.
    exists.finish();
    QSqlQuery q(db);
    // Name and position kept when not given (COALESCE); the others as given.
    q.prepare(QStringLiteral(
        "UPDATE Sites SET Name = COALESCE(?, Name), Latitude = COALESCE(?, Latitude),"
        " Longitude = COALESCE(?, Longitude), Depth = ?, Seabed = ?, Notes = ?, \"Additional Notes\" = ?,"
        " Observations = ?, \"Location Details\" = ? WHERE ID = ?"));
    // The nine values in kColumns order fill the SET clause, and the ID fills the WHERE.
    BindFields(q, f);
    q.addBindValue(id);
    if (!q.exec())
        return ErrorText(q.lastError());
    return std::nullopt;
}

std::optional<QString> SitesTable::remove(int id)
{
    if (!isOpen())
        return QStringLiteral("The sites database is not open");
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("DELETE FROM Sites WHERE ID = ?"));
    q.addBindValue(id);
    if (!q.exec())
        return ErrorText(q.lastError());
    // Nothing deleted means the ID was not in the table.
    if (q.numRowsAffected() < 1)
        return QStringLiteral("No current record");
    return std::nullopt;
}

SitesLoad LoadUserSites(const QString& databasePath, const GeoTiffChartDeclares::ChartCalibration& chart)
{
    SitesLoad load;
    if (!QFileInfo(databasePath).isFile()) {
        load.error = QStringLiteral("The file %1 does not exist").arg(QDir::toNativeSeparators(databasePath));
        return load;
    }
    // A separate read-only connection, so loading never writes to the file and never touches a
    // SitesTable connection; the scope below ends its handles before removeDatabase.
    const QString connection = QStringLiteral("user-sites-load-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            load.error = ErrorText(db.lastError());
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT ID, Name, Latitude, Longitude FROM Sites ORDER BY ID"))) {
                load.error = ErrorText(q.lastError());
            } else {
                while (q.next()) {
                    const std::optional<double> lat = DegreesOf(q.value(2), 90.0);
                    const std::optional<double> lon = DegreesOf(q.value(3), 180.0);
                    // Rows without a valid latitude and longitude are left out without an error.
                    if (!lat || !lon)
                        continue;
                    const auto la = static_cast<float>(*lat);
                    const auto lo = static_cast<float>(*lon);
                    // Strictly inside: a site on an edge belongs to the
                    // next chart.
                    if (!(la < chart.UpperLat && la > chart.LowerLat && lo < chart.rightLon && lo > chart.LeftLon))
                        continue;
                    UserSite s;
                    s.iD = q.value(0).toInt();
                    // Names are cut or padded to exactly 50 characters: "Wreck" becomes "Wreck"
                    // followed by 45 spaces, and a NULL name becomes 50 spaces.
                    s.Name = TextOf(q.value(1)).value_or(QString()).left(50).leftJustified(50, QLatin1Char(' '));
                    s.position = CMQuorvel1::RoundedTo32({*lat, *lon});
                    load.sites << s;
                }
                // An error while stepping is returned along with the sites read before it.
                if (q.lastError().isValid())
                    load.error = ErrorText(q.lastError());
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return load;
}

std::optional<QString> ReloadChartSites(SeaAreaState& area, const QString& documentsFolder)
{
    SitesLoad load = LoadUserSites(CORE::UserSitesDatabasePath(documentsFolder), area.CurrentChart);
    // The area's sites are replaced even when the load failed, in that case by the sites read
    // before the error, or by none.
    area.UserSites = std::move(load.sites);
    area.Announce();
    return load.error;
}

QByteArray SiteKml(const SiteKmlTexts& t, const CMQuorvel1::Position& where)
{
    QStringList html;
    // Depth and seabed get captions, and the four note texts follow in blue; blank or
    // white-space-only texts are left out, and all text is HTML-escaped.
    if (!t.depth.trimmed().isEmpty())
        html << QStringLiteral("<p>Depth : ") + t.depth.toHtmlEscaped() + QStringLiteral("</p>");
    if (!t.seabed.trimmed().isEmpty())
        html << QStringLiteral("<p>Seabed : ") + t.seabed.toHtmlEscaped() + QStringLiteral("</p>");
    for (const QString* text : {&t.notes, &t.additionalNotes, &t.observations, &t.locationDetails}) {
        if (text->trimmed().isEmpty())
            continue;
        html << QStringLiteral("<p><font color=\"blue\">") << text->toHtmlEscaped() << QStringLiteral("</font></p>");
    }
    Kml::KmlBuilder document;
    document.cdataPlacemark(t.name, html, where);
    Kml::KmlBuilder::Finished done = document.finish();
    // A problem reported by the builder gives empty bytes rather than a partial document.
    return done.problem.isEmpty() ? done.bytes : QByteArray();
}

QString LatitudeToSiteText(double latDeg)
{
    return PositionText(latDeg, 2, QLatin1Char('N'), QLatin1Char('S'), 90.0);
}

QString LongitudeToSiteText(double lonDeg)
{
    return PositionText(lonDeg, 3, QLatin1Char('E'), QLatin1Char('W'), 180.0);
}

std::optional<SiteFolder> CreateSiteFolder(const QString& picturesFolder, const QString& siteName)
{
    const QString name = siteName.trimmed();
    // A name that is blank after trimming gives no folder at all.
    if (name.isEmpty())
        return std::nullopt;
    const QDir base(QDir(picturesFolder).filePath(QStringLiteral("Dive Sites")));
    SiteFolder folder;
    // A name that is not valid as a file name returns the path it would have, with the error, and
    // makes nothing.
    if (const std::optional<QString> problem = Platform::BareFileNameProblem(name)) {
        folder.path = base.path() + QLatin1Char('/') + name;
        folder.error = *problem;
        return folder;
    }
    folder.path = base.filePath(name);
    // An existing folder is returned with no error.
    if (QFileInfo(folder.path).isDir())
        return folder;
    // Only the last level is made: a missing "Dive Sites" folder is reported as an error and is
    // not created.
    if (!base.exists())
        folder.error = QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(base.path()));
    else if (!base.mkdir(name))
        folder.error = QStringLiteral("The folder could not be made");
    return folder;
}

QString SiteCopyText(const CopyBoxes& b)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    const std::pair<const char*, const QString*> lines[] = {
        {"Site Name", &b.name},   {"Latitude", &b.latitude}, {"Longitude", &b.longitude},
        {"Water Depth", &b.depth}, {"Seabed Type", &b.seabed},
    };
    // One line per box that is not blank, with a tab between caption and text; three empty lines
    // follow these.
    for (const auto& [caption, box] : lines)
        if (!box->trimmed().isEmpty())
            text += QString::fromLatin1(caption) + QLatin1Char('\t') + *box + crlf;
    text += crlf + crlf + crlf;
    // Notes and observations are always added, each followed by an empty line, even when they are
    // empty.
    text += b.notes + crlf + crlf;
    text += b.observations + crlf + crlf;
    return text;
}

}  // namespace UserDiveSites
