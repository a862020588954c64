#include "streams/tidal_model.h"

#include "core/navigation.h"
#include "core/record_limits.h"
#include "core/records.h"
#include "platform/messages.h"
#include "streams/stream_report.h"
#include "platform/program_folder.h"
#include "tides/astronomy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace TidalModelBits {


namespace {

constexpr double kDegToRad = CMQuorvel1::kRadiansPerDegree;
// Degrees per hour: M2, S2, N2, K1, O1, M4, M6.
constexpr std::array<double, kModelConstituents> kSpeeds{28.9841042, 30.0,       28.4397295, 15.0410686,
                                                         13.9430356, 57.9682084, 86.9523127};

struct Argument {
    double v0u = 0;  // V0 + u, degrees
    double f = 1;
};

std::array<Argument, kModelConstituents> Arguments(int dayOfYear, int year)
{
    std::array<Argument, kModelConstituents> out{};
    for (const TideAstronomy::FamilyMember& m : TideAstronomy::FamilyMembers(year, dayOfYear)) {
        const Argument a{m.argumentDeg - m.offsetDeg, m.factor};
        if (m.name == QLatin1String("M2"))
            out[0] = a;
        else if (m.name == QLatin1String("S2"))
            out[1] = a;
        else if (m.name == QLatin1String("N2"))
            out[2] = a;
        else if (m.name == QLatin1String("K1"))
            out[3] = a;
        else if (m.name == QLatin1String("O1"))
            out[4] = a;
    }
    out[5] = {2.0 * out[0].v0u, out[0].f * out[0].f};               // M4: twice M2
    out[6] = {3.0 * out[0].v0u, out[0].f * out[0].f * out[0].f};  // M6: three times M2
    return out;
}

Streams::ModelStreamResult StreamFromArguments(const TidalModelPoint& p,
                                               const std::array<Argument, kModelConstituents>& args, float timeH)
{
    double east = p.MeanEast;
    double north = p.MeanNorth;
    for (int i = 0; i < kModelConstituents; ++i) {
        const ConstituentStream& c = p.Constituents[i];
        const double phase = args[i].v0u + kSpeeds[i] * timeH;
        east += args[i].f * c.ampEast * std::cos((phase - c.phaseEast) * kDegToRad);
        north += args[i].f * c.ampNorth * std::cos((phase - c.phaseNorth) * kDegToRad);
    }
    Streams::ModelStreamResult r;
    r.Label = p.Label.left(12);
    r.Pos = p.Pos;
    if (ModelPointProblem(p)) {
        r.Valid = false;  // a refused point: no stream
        return r;
    }
    r.East = static_cast<float>(east);
    r.North = static_cast<float>(north);
    r.Rate = static_cast<float>(std::sqrt(east * east + north * north));
    r.Direction = CMQuorvel1::NormalisedSet(static_cast<float>(std::atan2(east, north) / kDegToRad));
    r.DirectionRad = static_cast<float>(r.Direction * kDegToRad);
    return r;
}

}  // namespace

QByteArray EncodeModelPoint(const TidalModelPoint& p)
{
    Records::RecordWriter w(kModelPointBytes);
    w.text(0, 24, p.Label);
    w.f32(24, p.Pos.Lat);
    w.f32(28, p.Pos.Lon);
    w.f32(32, p.ZoneHours);
    w.f32(36, p.MeanEast);
    w.f32(40, p.MeanNorth);
    for (int i = 0; i < kModelConstituents; ++i) {
        const qsizetype o = 44 + 16 * i;
        w.f32(o, p.Constituents[i].ampEast);
        w.f32(o + 4, p.Constituents[i].phaseEast);
        w.f32(o + 8, p.Constituents[i].ampNorth);
        w.f32(o + 12, p.Constituents[i].phaseNorth);
    }
    return w.bytes();
}

std::optional<TidalModelPoint> DecodeModelPoint(const QByteArray& record)
{
    if (record.size() < kModelPointBytes)
        return std::nullopt;
    Records::RecordReader r(record);
    TidalModelPoint p;
    p.Label = r.text(0, 24).trimmed();
    p.Pos.Lat = r.f32(24);
    p.Pos.Lon = r.f32(28);
    p.ZoneHours = r.f32(32);
    p.MeanEast = r.f32(36);
    p.MeanNorth = r.f32(40);
    for (int i = 0; i < kModelConstituents; ++i) {
        const qsizetype o = 44 + 16 * i;
        p.Constituents[i] = {r.f32(o), r.f32(o + 4), r.f32(o + 8), r.f32(o + 12)};
    }
    return p;
}

std::optional<QString> ModelPointProblem(const TidalModelPoint& p)
{
    static const char* const kNames[kModelConstituents] = {"M2", "S2", "N2", "K1", "O1", "M4", "M6"};
    using RecordLimits::kMaxStreamRateKn;
    RecordLimits::RecordCheck check;
    check.Latitude(QStringLiteral("latitude"), p.Pos.Lat);
    check.Longitude(QStringLiteral("longitude"), p.Pos.Lon);
    check.Range(QStringLiteral("zone hours"), p.ZoneHours, -RecordLimits::kMaxZoneHours, RecordLimits::kMaxZoneHours);
    check.Range(QStringLiteral("mean east"), p.MeanEast, -kMaxStreamRateKn, kMaxStreamRateKn);
    check.Range(QStringLiteral("mean north"), p.MeanNorth, -kMaxStreamRateKn, kMaxStreamRateKn);
    for (int i = 0; i < kModelConstituents; ++i) {
        const QString name = QLatin1String(kNames[i]);
        const ConstituentStream& c = p.Constituents[i];
        check.StreamRate(name + QStringLiteral(" east amplitude"), c.ampEast);
        check.Angle(name + QStringLiteral(" east phase"), c.phaseEast);
        check.StreamRate(name + QStringLiteral(" north amplitude"), c.ampNorth);
        check.Angle(name + QStringLiteral(" north phase"), c.phaseNorth);
    }
    return check.Problem();
}

QString LoadResult::RefusedText(const QString& fileName) const
{
    if (refused.isEmpty())
        return {};
    return QStringLiteral("The tidal stream model %1 has refused points; their streams are not shown: %2")
        .arg(fileName, refused.join(QStringLiteral("; ")));
}

LoadResult LoadTidalModel(TidalModelState& model, const Moment& selected, const QString& folder,
                          const QString& fileName)
{
    LoadResult result;
    const QString path = QDir(folder).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        result.error = QStringLiteral("The tidal stream model %1 does not exist").arg(QDir::toNativeSeparators(path));
        return result;
    }
    const Records::RecordFileContents contents = Records::ReadRecordFile(path, kModelPointBytes);
    if (!contents.ok()) {
        result.error = contents.error;
        return result;
    }
    QVector<TidalModelPoint> points;
    for (const QByteArray& rec : contents.records) {
        const std::optional<TidalModelPoint> p = DecodeModelPoint(rec);
        if (!p)
            continue;
        if (const auto why = ModelPointProblem(*p))
            result.refused << QStringLiteral("point %1 (%2): %3").arg(points.size() + 1).arg(p->Label, *why);
        points << *p;
    }
    model.ModelPoints = std::move(points);
    result.points = model.ModelPoints.size();
    CalcModelStreams(model, selected);
    model.Announce();
    return result;
}

Streams::ModelStreamResult ModelStreamAt(const TidalModelPoint& p, const Moment& t)
{
    return StreamFromArguments(p, Arguments(t.dayOfYear(), t.year()), t.timeH());
}

void CalcModelStreams(TidalModelState& model, const Moment& selected)
{
    QVector<Streams::ModelStreamResult> streams;
    streams.reserve(model.ModelPoints.size());
    if (!model.ModelPoints.isEmpty()) {
        const auto args = Arguments(selected.dayOfYear(), selected.year());
        for (const TidalModelPoint& p : model.ModelPoints)
            streams << StreamFromArguments(p, args, selected.timeH());
    }
    model.ModelStreams = std::move(streams);
}

std::optional<float> SolveWeightedValue(float a, float b, float c, float d)
{
    if (d == 0.0f || b == d)
        return std::nullopt;
    const float r = b / d;
    return (a - r * c) / (1.0f - r);
}

QByteArray StreamHeaderLine(const QString& latText, const QString& lonText)
{
    using Records::FixedText;
    return FixedText(latText, 10) + ',' + FixedText(lonText, 10) + QByteArray(5, ' ') + "\r\n";
}

QByteArray StreamDataLine(const QString& dateText, const QString& timeText, const QString& valueText)
{
    using Records::FixedText;
    return FixedText(dateText, 10) + ',' + FixedText(timeText, 8) + ',' + FixedText(valueText, 6) + "\r\n";
}

std::optional<QString> AppendStreamLines(const QString& folder, const QString& fileName, const QString& latText,
                                         const QString& lonText, const QByteArray& dataLines)
{
    const QString path = QDir(folder).filePath(fileName);
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1: the folder does not exist").arg(QDir::toNativeSeparators(folder));
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    const qint64 oldSize = file.size();
    // A partial line means the file was changed by hand: appending would
    // run every later line out of step, and overwriting would lose text.
    if (oldSize % kStreamLineBytes != 0)
        return QStringLiteral("%1: %2 bytes is not a whole number of %3-byte lines; the file is left as it is")
            .arg(QDir::toNativeSeparators(path))
            .arg(oldSize)
            .arg(kStreamLineBytes);
    QByteArray bytes;
    if (oldSize == 0)
        bytes = StreamHeaderLine(latText, lonText);
    bytes += dataLines;
    if (!file.seek(oldSize) || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.resize(oldSize);
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    }
    return std::nullopt;
}

bool SaveStreamLine(const QString& folder, const QString& fileName, const QString& latText, const QString& lonText,
                    const QString& dateText, const QString& timeText, const QString& valueText)
{
    if (const std::optional<QString> why =
            AppendStreamLines(folder, fileName, latText, lonText, StreamDataLine(dateText, timeText, valueText))) {
        Platform::MsgBox(QStringLiteral("Error saving stream to text \r\n") + *why);
        return false;
    }
    return true;
}

bool LoadAreaHarmonicModel(TidalModelState& model, const Moment& selected, const QString& areaName)
{
    model.HarmonicModelLoaded = false;
    model.ModelPoints.clear();
    model.ModelStreams.clear();
    const QString folder = QDir(Platform::ProgramFolder()).filePath(QStringLiteral("HarmTS"));
    const QString name = areaName.trimmed() + QStringLiteral(".l27");
    if (areaName.trimmed().isEmpty() || !QFileInfo::exists(QDir(folder).filePath(name))) {
        model.Announce();
        return false;
    }
    const LoadResult r = LoadTidalModel(model, selected, folder, name);
    if (!r.ok()) {
        Streams::Report(QStringLiteral("streams/model"), r.error);
        model.Announce();
        return false;
    }
    if (!r.refused.isEmpty())
        Streams::Report(QStringLiteral("streams/model/refused"), r.RefusedText(name));
    model.HarmonicModelLoaded = r.points > 0;
    model.Announce();
    return model.HarmonicModelLoaded;
}

}  // namespace TidalModelBits
