// The user's dive sites as another program may have left them: the loader
// of the chart's sites and the editor's table (every row read by id, the
// first saved back as read, the last deleted, the texts of its position).
// An input that is an SQLite file is read as it stands; any other input is
// rows of Sites, one line per row of values separated by "|" in the
// table's column order (ID first: an empty one is numbered by the
// database; an empty value is NULL, a number a number, anything else
// text), put into a fresh database by bound parameters.
#include "charts/chart_calibration.h"
#include "core/dive_sites.h"
#include "fuzz_sql.h"
#include "fuzz_support.h"
#include "wrecks/user_sites.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

void writeRows(const QString& path, const QByteArray& bytes)
{
    static const QByteArray blank = [] {
        const QString made = QDir(FuzzSupport::TempFolder()).filePath(QStringLiteral("blank-sites.mdb"));
        QFile::remove(made);
        QByteArray b;
        if (WrecksModule::CreateUserDatabase(made, QStringLiteral("D"))) {
            QFile f(made);
            if (f.open(QIODevice::ReadOnly))
                b = f.readAll();
        }
        QFile::remove(made);
        return b;
    }();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(blank);
    }
    const QString connection = QStringLiteral("fuzz_sites");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            FuzzSupport::FastWrites(db);
            db.transaction();
            for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n')))
                FuzzSupport::InsertRow(db, QStringLiteral("Sites"), line.split(QLatin1Char('|')));
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

}  // namespace

// As in the other SQLite targets: a smaller quarantine and short allocation
// stacks keep the address sanitizer from dominating each input's time.
extern "C" const char* __asan_default_options()
{
    return "thread_local_quarantine_size_kb=64:quarantine_size_mb=4:malloc_context_size=2";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::EnsureCoreApp();
    static const QString path = QDir(FuzzSupport::TempFolder()).filePath(QStringLiteral("My Sites.mdb"));
    QFile::remove(path);
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    if (bytes.startsWith(QByteArrayLiteral("SQLite format 3"))) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    } else {
        writeRows(path, bytes);
    }

    GeoTiffChartDeclares::ChartCalibration world;
    world.UpperLat = 90.0f;
    world.LowerLat = -90.0f;
    world.LeftLon = -180.0f;
    world.rightLon = 180.0f;
    const UserDiveSites::SitesLoad load = UserDiveSites::LoadUserSites(path, world);
    for (const UserDiveSites::UserSite& s : load.sites)
        if (s.Name.size() != 50 || !(s.position.lat > -90.0f && s.position.lat < 90.0f))
            __builtin_trap();

    UserDiveSites::SitesTable table;
    if (table.open(path))
        return 0;
    const auto ids = table.ids();
    if (const auto* list = std::get_if<QVector<int>>(&ids)) {
        for (int id : *list) {
            const auto row = table.read(id);
            if (const auto* f = std::get_if<UserDiveSites::SiteFields>(&row)) {
                if (f->latitude && UserDiveSites::LatitudeToSiteText(*f->latitude).isEmpty())
                    __builtin_trap();
                if (f->longitude && UserDiveSites::LongitudeToSiteText(*f->longitude).isEmpty())
                    __builtin_trap();
                if (id == list->front())
                    table.save(id, *f);
            }
        }
        if (!list->isEmpty())
            table.remove(list->back());
    }
    return 0;
}
