#pragma once
// The harmonic tidal-stream model of an area (.l27 files in HarmTS): at
// each model point the east and north components of the stream as a mean
// flow plus seven constituents (M2, S2, N2, K1, O1, M4, M6), each with its own
// amplitude (knots) and phase (degrees, already in the area's standard
// time) per component:
//   component(t) = mean + sum f x A x cos(V0 + u + speed x t - g)
// with V0 + u and f the equilibrium argument and nodal factor at 00:00 UT
// of the date (the tide engine's astronomy) and t the hours of the day.
//
// Record layout (docs/l27-format.md), 156 bytes, little-endian:
//   0 label (24 bytes, Latin-1, blank padded)
//   24 lat  28 lon (decimal degrees, east positive)  32 zone hours
//   36 mean east  40 mean north (knots)
//   44 + 16 i: amplitude east, phase east, amplitude north, phase north of
//   constituent i = M2, S2, N2, K1, O1, M4, M6
#include "core/lat_lon_point.h"
#include "core/moment.h"
#include "streams/diamond_streams.h"
#include "streams/ref_port_tide_source.h"
#include "streams/stream_at.h"
#include "streams/stream_layers.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

namespace TidalModelBits {

inline constexpr qsizetype kModelPointBytes = 156;
inline constexpr int kModelConstituents = 7;

struct ConstituentStream {
    float ampEast = 0, phaseEast = 0, ampNorth = 0, phaseNorth = 0;
};

struct TidalModelPoint {
    QString Label;
    LatLonPoint Pos;
    float ZoneHours = 0;
    float MeanEast = 0;
    float MeanNorth = 0;
    std::array<ConstituentStream, kModelConstituents> Constituents{};  // M2, S2, N2, K1, O1, M4, M6
};

QByteArray EncodeModelPoint(const TidalModelPoint& p);
std::optional<TidalModelPoint> DecodeModelPoint(const QByteArray& record);

}  // namespace TidalModelBits

namespace Streams {

// The loaded area's reference-port tides ("Refports.hc" of the program
// folder, kept by day) and the stream field on its diamonds, made afresh
// when another area loads or the summer-time setting is not the one they
// were made for (Streams::ProgramTides), and what the diamonds' results were
// last computed for (Streams::KeepStreamsCurrent).
struct AreaTides {
    std::unique_ptr<RefPortTideSource> tides;
    std::unique_ptr<StreamField> field;
    bool tidesSummerTime = false;
    // What the results were last computed for.
    quint64 computedGeneration = 0;
    Moment computedFor = Moment::FromDayOfYear(-1, -1, -1.0f);
    bool computedSummerTime = false;
};

}  // namespace Streams

// The tidal streams of the loaded area: its diamonds with their streams for
// the selected time and the reference-port tides they are computed from,
// and the area's harmonic stream model (its points, their streams for the
// selected time and whether the area's model is loaded: the harmonic layer
// draws only then). One is made at start-up beside the other owners and
// handed by reference to the stream layers, the calculations on the area's
// streams and whatever loads diamonds or a model; the streams follow the
// selected time (the owners recompute them when it moves). A model's load
// announces the change.
class TidalModelState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The loaded area's diamonds and their streams for the selected time
    // (Streams::LoadAreaDiamonds, Streams::ComputeSelectedStreams).
    Streams::DiamondArea Area;
    // Their reference-port tides and stream field (read them through
    // Streams::ProgramTides and Streams::ProgramStreamField).
    Streams::AreaTides Tides;

    QVector<TidalModelBits::TidalModelPoint> ModelPoints;
    QVector<Streams::ModelStreamResult> ModelStreams;
    bool HarmonicModelLoaded = false;

    // Tells the listeners that the model changed.
    void Announce() { emit changed(); }

signals:
    void changed();
};

namespace TidalModelBits {

// Why a model point cannot be used: a value that is not a number or lies
// outside RecordLimits (amplitudes 0 to 20 kn, mean flows within 20 kn,
// finite phases, a position on the globe, a zone within 14 hours). Nothing
// when the point is usable.
std::optional<QString> ModelPointProblem(const TidalModelPoint& p);

struct LoadResult {
    int points = 0;
    QStringList refused;  // "point 3 (label): reason", one per refused point
    QString error;        // empty when the file was read
    bool ok() const { return error.isEmpty(); }
    // The refusals as one report; empty when there are none.
    QString RefusedText(const QString& fileName) const;
};

// Reads every record of folder/fileName into the model's ModelPoints (a
// missing file is an error, is not created and leaves the model as it was)
// and computes the model streams for the selected time `selected`. A
// refused point keeps its place but gets no stream (its result is not
// Valid). Does not switch the harmonic layer on.
LoadResult LoadTidalModel(TidalModelState& model, const Moment& selected, const QString& folder,
                          const QString& fileName);

// The stream of one model point at a moment.
Streams::ModelStreamResult ModelStreamAt(const TidalModelPoint& p, const Moment& t);

// The model's ModelStreams for the selected time `selected`, one per model
// point.
void CalcModelStreams(TidalModelState& model, const Moment& selected);

// x of a = r x c + (1 - r) x x with r = b / d; nothing when d is 0 or b
// equals d (no such x).
std::optional<float> SolveWeightedValue(float a, float b, float c, float d);

// Tidal-components files: text lines of exactly 28 bytes (26 characters
// and CR LF), fixed-width fields cut or blank padded. The first line holds
// the position (latitude 10, ",", longitude 10, five blanks), every later
// one a value (date 10, ",", time 8, ",", value 6).
inline constexpr qsizetype kStreamLineBytes = 28;
QByteArray StreamHeaderLine(const QString& latText, const QString& lonText);
QByteArray StreamDataLine(const QString& dateText, const QString& timeText, const QString& valueText);

// Appends data lines (whole 28-byte lines) to folder/fileName, the
// position line first when the file is new or empty. The folder is not
// made. A file whose length is no whole number of lines (edited by hand)
// is left alone. The file is opened once; a write that fails is undone
// back to the old length. The reason on failure, nothing on success.
std::optional<QString> AppendStreamLines(const QString& folder, const QString& fileName, const QString& latText,
                                         const QString& lonText, const QByteArray& dataLines);

// Appends one line of a tidal-components file, as AppendStreamLines. Shows
// "Error saving stream to text" with the reason and returns false on failure.
bool SaveStreamLine(const QString& folder, const QString& fileName, const QString& latText, const QString& lonText,
                    const QString& dateText, const QString& timeText, const QString& valueText);

// The area's model at start: loads HarmTS/<area>.l27 of the program folder
// when it exists and switches the harmonic layer on; otherwise the layer
// stays off. Returns whether a model is loaded.
bool LoadAreaHarmonicModel(TidalModelState& model, const Moment& selected, const QString& areaName);

}  // namespace TidalModelBits
