#include "ais/ais_sentences.h"

#include "ais/ais_messages.h"
#include "ais/ais_texts.h"
#include "core/nmea.h"

#include <algorithm>
#include <array>

namespace AIS {

namespace {

constexpr int kMinimumLength = 21;

// Field `index` of a comma-separated sentence, empty when absent.
QByteArrayView Field(QByteArrayView s, int index)
{
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype comma = s.indexOf(',', start);
        if (comma < 0)
            return {};
        start = comma + 1;
    }
    qsizetype end = s.indexOf(',', start);
    if (end < 0)
        end = s.size();
    return s.sliced(start, end - start);
}

int Digit(QByteArrayView field)
{
    if (field.isEmpty() || field[0] < '0' || field[0] > '9')
        return -1;
    return field[0] - '0';
}

void ClassA(const PayloadBits& b, AisTargetList& targets)
{
    const int type = static_cast<int>(b.Unsigned(0, 6));
    if (const auto r = type == 1 ? DecodeType1(b) : DecodeType2(b))
        targets.UpdateTargetPosition(r->type, r->mmsi, r->latDeg, r->lonDeg, r->cogTrueDeg, r->sogKn, r->navStatus);
}

void Static5(const PayloadBits& b, AisTargetList& targets)
{
    if (const auto r = DecodeType5(b))
        targets.UpdateTargetStatic(r->mmsi, r->callSign, r->name, r->shipTypeText, r->destination, r->dimensions);
}

void Aircraft9(const PayloadBits& b, AisTargetList& targets)
{
    const auto r = DecodeType9(b);
    if (!r)
        return;
    targets.UpdateTargetPosition(9, r->mmsi, r->latDeg, r->lonDeg, r->cogTrueDeg, r->sogKn, 0);
    const QString altitude = QStringLiteral("Altitude = %1").arg(r->altitudeM);
    targets.UpdateTargetStatic(r->mmsi, altitude, QStringLiteral("SEARCH & RESCUE"), QStringLiteral("S & R"),
                               altitude, QString());
}

void ClassB18(const PayloadBits& b, AisTargetList& targets)
{
    // A class B report carries no navigation status: "Not defined", never
    // "At anchor" for a vessel under way.
    if (const auto r = DecodeType18(b))
        targets.UpdateTargetPosition(18, r->mmsi, r->latDeg, r->lonDeg, r->cogTrueDeg, r->sogKn, kClassBNavStatus);
}

void Aid21(const PayloadBits& b, AisTargetList& targets)
{
    const auto r = DecodeType21(b);
    if (!r)
        return;
    targets.UpdateTargetPosition(21, r->mmsi, r->latDeg, r->lonDeg, 0.0f, 0.0f, kAidNavStatus);
    targets.StoreAidToNavigation(r->mmsi, r->aidType, QStringLiteral("NONE"), r->name,
                                 QStringLiteral("Aid to Navigation"), r->dimensions);
}

void Static24(const PayloadBits& b, AisTargetList& targets)
{
    if (const auto r = DecodeType24(b))
        targets.StoreClassBStatic(r->mmsi, r->part, r->callSign, r->name, r->shipTypeText, r->dimensions);
}

constexpr std::array<AisAction, 7> kActions = {{
    {1, false, ClassA},
    {2, false, ClassA},
    {5, true, Static5},
    {9, false, Aircraft9},
    {18, false, ClassB18},
    {21, false, Aid21},
    {24, false, Static24},
}};

const AisAction* ActionOf(int type)
{
    for (const AisAction& a : kActions)
        if (a.type == type)
            return &a;
    return nullptr;
}

SentenceResult Dispatch(QByteArrayView payload, bool twoSentences, AisTargetList& targets)
{
    const PayloadBits bits(payload);
    SentenceResult r;
    r.messageType = GetMessageType(payload);
    const AisAction* action = ActionOf(r.messageType);
    if (!action || (twoSentences && !action->fromTwoSentences)) {
        r.status = SentenceStatus::NotDecoded;
        return r;
    }
    action->act(bits, targets);
    r.status = SentenceStatus::Decoded;
    return r;
}

}  // namespace

std::span<const AisAction> AisActions() { return kActions; }

FramedMessage FrameAisSentence(QByteArrayView sentence, AisFragments& fragments)
{
    FramedMessage m;
    const qsizetype star = sentence.indexOf('*');
    const qsizetype tag = sentence.indexOf(QByteArrayView("!AIVDM"));
    if (star < 0 || tag < 0)
        return m;
    // What follows the two checksum characters (the line end) is dropped.
    const QByteArrayView s = sentence.first(std::min(sentence.size(), star + 3));
    if (s.size() < kMinimumLength || tag > star)
        return m;
    const QByteArrayView body = s.sliced(tag + 1, star - tag - 1);
    const QByteArrayView sent = s.sliced(star + 1);
    const QString sum = CMQuorvel1::NMEAChecksum(QString::fromLatin1(body));
    if (sent.size() != 2 || QLatin1StringView(sent).compare(sum, Qt::CaseInsensitive) != 0) {
        m.status = SentenceStatus::BadChecksum;
        return m;
    }
    const int count = Digit(Field(body, 1));
    const int number = Digit(Field(body, 2));
    const QByteArrayView payload = Field(body, 5);
    if (count == 1 && number == 1) {
        m.status = SentenceStatus::Decoded;
        m.payload = payload.toByteArray();
    } else if (count == 2 && number == 1) {
        const QByteArrayView id = Field(body, 3);
        const QByteArrayView channel = Field(body, 4);
        auto& pending = fragments.pending;
        pending.removeIf([&](const AisFragments::Pending& p) { return p.sequenceId == id && p.channel == channel; });
        if (pending.size() >= AisFragments::kMaxPending)
            pending.removeFirst();
        pending.append({id.toByteArray(), channel.toByteArray(), payload.toByteArray()});
        m.status = SentenceStatus::FragmentHeld;
    } else if (count == 2 && number == 2) {
        // Fragment 2 belongs to the fragment 1 of its own sequence id and
        // channel; joined to any other it would give one vessel another's
        // name.
        const QByteArrayView id = Field(body, 3);
        const QByteArrayView channel = Field(body, 4);
        auto& pending = fragments.pending;
        const auto it = std::find_if(pending.begin(), pending.end(), [&](const AisFragments::Pending& p) {
            return p.sequenceId == id && p.channel == channel;
        });
        if (it == pending.end()) {
            m.status = SentenceStatus::Unmatched;
            return m;
        }
        m.payload = it->payload + payload.toByteArray();
        pending.erase(it);
        m.twoSentences = true;
        m.status = SentenceStatus::Decoded;
    } else {
        m.status = SentenceStatus::BadFraming;
    }
    return m;
}

SentenceResult DecodeSentence(QByteArrayView sentence, AisFragments& fragments, AisTargetList& targets)
{
    const FramedMessage m = FrameAisSentence(sentence, fragments);
    if (m.status != SentenceStatus::Decoded)
        return {m.status, 0};
    return Dispatch(m.payload, m.twoSentences, targets);
}

SentenceResult DecodePayload(QByteArrayView payload, AisTargetList& targets)
{
    return Dispatch(payload, false, targets);
}

}  // namespace AIS
