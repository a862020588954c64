// The harmonic stream model against @neaps/tide-predictor: each component
// of a station is a tide of its own constituents, so the outside predictor
// must give the same east and north streams over a day.
#include "platform/program_folder.h"
#include "support/reference_tools.h"
#include "streams/selected_time.h"
#include "streams/tidal_model.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

using namespace TidalModelBits;

namespace {

const char* const kNames[kModelConstituents] = {"M2", "S2", "N2", "K1", "O1", "M4", "M6"};
const double kSpeeds[kModelConstituents] = {28.9841042, 30.0, 28.4397295, 15.0410686, 13.9430356, 57.9682084, 86.9523127};

// The neaps prediction of one component every 10 minutes for `hours` from
// `startUtc`; nothing (with the reason) when the tool cannot run.
std::optional<QJsonArray> Neaps(const QJsonArray& constituents, const QDateTime& startUtc, int hours, QString& why)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString dir = QStringLiteral(QUORVEL_TEST_REFERENCE_DIR);
    if (node.isEmpty() || !QFileInfo(dir + QStringLiteral("/node_modules/@neaps/tide-predictor")).isDir()) {
        why = QStringLiteral("node or @neaps/tide-predictor is not installed");
        return std::nullopt;
    }
    QJsonObject req;
    req[QStringLiteral("command")] = QStringLiteral("curve");
    req[QStringLiteral("constituents")] = constituents;
    req[QStringLiteral("start")] = startUtc.toString(Qt::ISODate);
    req[QStringLiteral("hours")] = hours;
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(node, {dir + QStringLiteral("/tide_reference.mjs")});
    if (!p.waitForStarted(20000)) {
        why = QStringLiteral("cannot start node");
        return std::nullopt;
    }
    p.write(QJsonDocument(req).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        why = QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace

TEST(TidalModelReference, SampleStationsAgreeWithNeaps)
{
    TidalModelState model;
    const QString path = QStringLiteral(QUORVEL_SOURCE_DIR "/data/HarmTS/Sample Outline.l27");
    if (!QFileInfo::exists(path))
        QUORVEL_REFERENCE_MISSING("the sample area's stream model", "data/ of the repository");
    ASSERT_TRUE(LoadTidalModel(model, SelectedTimeState().Selected(), QFileInfo(path).path(), QFileInfo(path).fileName()).ok());
    ASSERT_GE(model.ModelPoints.size(), 3);
    const int year = 2026, day = 172;  // 21 June 2026
    for (int i = 0; i < 3; ++i) {
        const TidalModelPoint& pt = model.ModelPoints[i];
        SCOPED_TRACE(pt.Label.toStdString());
        // Midnight of the area's clock in Greenwich time.
        const QDateTime start =
            QDateTime(QDate(year, 1, 1).addDays(day - 1), QTime(0, 0), Qt::UTC).addSecs(-qRound(pt.ZoneHours * 3600));
        for (int component = 0; component < 2; ++component) {
            QJsonArray cs;
            double peak = 0;
            for (int k = 0; k < kModelConstituents; ++k) {
                const ConstituentStream& c = pt.Constituents[k];
                const double amp = component == 0 ? c.ampEast : c.ampNorth;
                const double g = component == 0 ? c.phaseEast : c.phaseNorth;
                // Phase lags of the area's clock back to Greenwich.
                const double greenwich = std::fmod(g - kSpeeds[k] * pt.ZoneHours + 3600.0, 360.0);
                QJsonObject o;
                o[QStringLiteral("name")] = QString::fromLatin1(kNames[k]);
                o[QStringLiteral("amplitude")] = amp;
                o[QStringLiteral("phase")] = greenwich;
                cs.append(o);
                peak += amp;
            }
            QString why;
            const std::optional<QJsonArray> ref = Neaps(cs, start, 24, why);
            if (!ref)
                QUORVEL_REFERENCE_MISSING(why.toStdString(), "the npm packages of tests/reference (npm ci)");
            ASSERT_GT(ref->size(), 100);
            double worst = 0;
            for (const QJsonValue& v : *ref) {
                const double t = v.toArray()[0].toDouble();
                if (t >= 24.0)
                    continue;
                const Streams::ModelStreamResult s =
                    ModelStreamAt(pt, Moment::FromDayOfYear(year, day, static_cast<float>(t)));
                const double mine = component == 0 ? s.East - pt.MeanEast : s.North - pt.MeanNorth;
                worst = std::max(worst, std::fabs(mine - v.toArray()[1].toDouble()));
            }
            // The tide engine's nodal corrections are not the predictor's
            // own: they differ by a few thousandths of a knot.
            EXPECT_LT(worst, 0.01) << "component " << component << " peak " << peak;
        }
    }
}
