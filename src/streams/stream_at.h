#pragma once
// The stream of one diamond for a moment, and the stream at any position
// (the nearest diamond within 30 nautical miles).
#include "core/navigation.h"
#include "streams/stream_types.h"
#include "streams/tide_source.h"

#include <QString>
#include <QVector>
#include <optional>
#include <vector>

namespace Streams {

struct DiamondStream {
    float rateKn = 0;
    float setTrueDeg = 0;   // towards which the stream sets
    int hourFromHW = 0;     // the table hour used, -6 to +6
};

enum class RangeRule {
    HoldBetweenNeapsAndSprings,  // the day's range held between Nprange and Sprange
    Extrapolate,                 // the straight line through neaps and springs, beyond them too
};

// Spring/neap factor: 0 at neaps, 1 at springs. A diamond whose spring and
// neap ranges are equal has no factor to give and runs on its neap rates (0).
float SpringNeapFactor(const Diamond& d, float rangeM, RangeRule rule);

// The rate of table position p (1..13) for factor f.
float HourRate(const Diamond& d, int p, float f);
// Direction and both rates 0: an hour the table leaves empty.
bool HourEmpty(const Diamond& d, int p);

// The stream of diamond `d` for a reference-port state. The stream of hour
// HW+k applies at HW+k itself: inside the slot centred on that hour the rate
// runs linearly towards HW+k-1 before the hour and towards HW+k+1 after it,
// reaching the midway rate at the slot's edges; the direction is that of
// the slot's hour (of its neighbour when the hour is empty). After HW+6
// comes HW-6 and before HW-6 comes HW+6.
DiamondStream InterpolateDiamond(const Diamond& d, const PortTideState& tide, RangeRule rule);

// Whether table position p (1..13) has no direction (kNoDirection).
bool HourWithoutDirection(const Diamond& d, int p);
// InterpolateDiamond's stream, or nothing when either hour it is made from
// has no direction: the stream is then unknown, so nothing is drawn,
// reported or exported from it.
std::optional<DiamondStream> KnownDiamondStream(const Diamond& d, const PortTideState& tide, RangeRule rule);

// Label of a diamond in stream answers: "2045, 7".
QString DiamondAnswerLabel(const Diamond& d);

struct StreamAtPosition {
    float rateKn = 0;
    float setTrueDeg = 0;
    int hourFromHW = 0;
    QString diamondLabel = QStringLiteral("NONE");
    int diamondIndex = -1;  // -1: no diamond within reach
};

// The streams of an area for any position and moment. Holds the diamonds
// (every one takes part, the first included) and asks `tides` for the
// reference ports. Errors (a diamond whose reference port has no tide, a
// table value that is no number) are reported once per diamond and give
// no stream from that diamond.
class StreamField {
public:
    static constexpr float kReachNm = 30.0f;

    StreamField(QVector<Diamond> diamonds, TideSource& tides);

    const QVector<Diamond>& diamonds() const { return diamonds_; }
    TideSource& tides() { return tides_; }

    // Nearest usable diamond within 30 nm (the first of equally near ones;
    // refused diamonds are passed over), -1 when none is in reach.
    int NearestDiamond(const CMQuorvel1::Position& at) const;
    // The same answer by comparing every diamond (what the search above
    // must agree with).
    int NearestByScan(const CMQuorvel1::Position& at) const;

    StreamAtPosition At(const CMQuorvel1::Position& at, const Moment& t);

    // The stream of one diamond at a moment; nothing when its reference port
    // has no tide then. `rule` Extrapolate is what the diamond windows show.
    std::optional<DiamondStream> DiamondAt(int index, const Moment& t,
                                           RangeRule rule = RangeRule::HoldBetweenNeapsAndSprings);

private:
    QVector<Diamond> diamonds_;
    TideSource& tides_;
    // Per diamond, prepared once: its answer label, whether it passes
    // DiamondProblem, and sin/cos of half its latitude (the mean-latitude
    // cosine of a range then needs no trigonometry per diamond).
    QVector<QString> labels_;
    QVector<bool> usable_;
    QVector<double> halfLatSin_;
    QVector<double> halfLatCos_;

    // Nearest-diamond search on a grid of cells (about two diamonds a
    // cell), searched ring by ring outwards from the position's cell until
    // no further ring can hold anything nearer. The grid holds the usable
    // diamonds with latitudes on the globe; any other usable diamond is
    // compared at every search, so the answer is the full scan's.
    void BuildGrid();
    void Consider(int i, double lat, double lon, double qs, double qc, int& best, double& bestSq) const;
    double gridLat0_ = 0, gridLon0_ = 0;   // south-west corner, degrees
    double cellLat_ = 1, cellLon_ = 1;     // cell size, degrees
    int rows_ = 0, cols_ = 0;
    double cosMin_ = 1;                    // least cosine of a gridded diamond's latitude
    QVector<int> cellStart_;               // per cell, where its diamonds start in cellItems_ (rows_ * cols_ + 1)
    QVector<int> cellItems_;               // diamond indexes, cell after cell, ascending within a cell
    QVector<int> offGrid_;                 // usable diamonds outside the grid

    // The diamonds' streams of the last few moments, each worked out on
    // first use: a passage asks for many positions at one moment, and its
    // passes come back to the same moments.
    struct MomentStreams {
        Moment t = Moment::FromDayOfYear(0, 0, -1);
        quint64 lastUse = 0;
        std::vector<uint8_t> known;  // per diamond: 0 not yet, 1 a stream, 2 none
        std::vector<DiamondStream> streams;
    };
    static constexpr int kMomentsKept = 8;
    MomentStreams& MomentOf(Moment t);
    std::vector<MomentStreams> moments_;
    quint64 momentUses_ = 0;
};

// The reference-port number of a diamond (a record number of the
// reference-port file); -1 when the value is no whole number in range.
int RefPortNumber(const Diamond& d);

// A record with every field 0: the spare entry of an area without diamonds.
bool IsBlankDiamond(const Diamond& d);

// Reports, once per area load, every diamond whose spring and neap ranges
// are equal (it then runs on its neap rates) and every refused diamond
// with its reason (DiamondProblem). Returns the number of diamonds reported.
int CheckDiamonds(const QVector<Diamond>& diamonds);

}  // namespace Streams
