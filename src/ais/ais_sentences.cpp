#include "ais/ais_sentences.h"

#include "ais/ais_messages.h"
#include "ais/ais_texts.h"

#include <algorithm>
#include <array>

namespace AIS {

namespace {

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

bool ClassA(const PayloadBits& b, AisTargetList& targets)
{
    const int type = static_cast<int>(b.Unsigned(0, 6));
    const auto r = type == 1 ? DecodeType1(b) : type == 2 ? DecodeType2(b) : DecodeType3(b);
    return r && targets.UpdateTargetPosition(r->type, r->mmsi, r->position, r->cogTrueDeg, r->sogKn, r->navStatus);
}

bool Static5(const PayloadBits& b, AisTargetList& targets)
{
    const auto r = DecodeType5(b);
    if (!r || r->mmsi == 0)
        return false;
    targets.UpdateTargetStatic(r->mmsi, r->callSign, r->name, r->shipTypeText, r->destination, r->dimensions);
    return true;
}

bool Aircraft9(const PayloadBits& b, AisTargetList& targets)
{
    const auto r = DecodeType9(b);
    if (!r || !targets.UpdateTargetPosition(9, r->mmsi, r->position, r->cogTrueDeg, r->sogKn, 0))
        return false;
    const QString altitude = QStringLiteral("Altitude = %1").arg(r->altitudeM);
    targets.UpdateTargetStatic(r->mmsi, altitude, QStringLiteral("SEARCH & RESCUE"), QStringLiteral("S & R"),
                               altitude, QString());
    return true;
}

bool ClassB18(const PayloadBits& b, AisTargetList& targets)
{
    // A class B report carries no navigation status: "Not defined", never
    // "At anchor" for a vessel under way.
    const auto r = DecodeType18(b);
    return r && targets.UpdateTargetPosition(18, r->mmsi, r->position, r->cogTrueDeg, r->sogKn, kClassBNavStatus);
}

bool ClassB19(const PayloadBits& b, AisTargetList& targets)
{
    // A class B position with the name, type and size of the vessel: the
    // texts as a type 24 would store them.
    const auto r = DecodeType19(b);
    if (!r || !targets.UpdateTargetPosition(19, r->mmsi, r->position, r->cogTrueDeg, r->sogKn, kClassBNavStatus))
        return false;
    targets.StoreClassBStatic(r->mmsi, 0, QString(), r->name, QString(), QString());
    targets.StoreClassBStatic(r->mmsi, 1, QString(), QString(), r->shipTypeText, r->dimensions);
    return true;
}

bool Aid21(const PayloadBits& b, AisTargetList& targets)
{
    const auto r = DecodeType21(b);
    if (!r || !targets.UpdateTargetPosition(21, r->mmsi, r->position, 0.0f, 0.0f, kAidNavStatus))
        return false;
    targets.StoreAidToNavigation(r->mmsi, r->aidType, QStringLiteral("NONE"), r->name,
                                 QStringLiteral("Aid to Navigation"), r->dimensions);
    return true;
}

bool Static24(const PayloadBits& b, AisTargetList& targets)
{
    const auto r = DecodeType24(b);
    if (!r || r->mmsi == 0)
        return false;
    targets.StoreClassBStatic(r->mmsi, r->part, r->callSign, r->name, r->shipTypeText, r->dimensions);
    return true;
}

constexpr std::array<AisAction, 9> kActions = {{
    {1, false, ClassA},
    {2, false, ClassA},
    {3, false, ClassA},
    {5, true, Static5},
    {9, false, Aircraft9},
    {18, false, ClassB18},
    {19, false, ClassB19},
    {21, true, Aid21},
    {24, false, Static24},
}};

const AisAction* ActionOf(int type)
{
    for (const AisAction& a : kActions)
        if (a.type == type)
            return &a;
    return nullptr;
}

SentenceResult Dispatch(QByteArrayView payload, int fillBits, bool twoSentences, AisTargetList& targets)
{
    const PayloadBits bits(payload, fillBits);
    SentenceResult r;
    r.messageType = GetMessageType(payload);
    const AisAction* action = ActionOf(r.messageType);
    if (!action || (twoSentences && !action->fromTwoSentences)) {
        r.status = SentenceStatus::NotDecoded;
        return r;
    }
    r.status = action->act(bits, targets) ? SentenceStatus::Decoded : SentenceStatus::Refused;
    return r;
}

}  // namespace

std::span<const AisAction> AisActions() { return kActions; }

FramedMessage FrameAisSentence(QByteArrayView sentence, AisFragments& fragments, double nowS)
{
    FramedMessage m;
    auto& pending = fragments.pending;
    pending.removeIf([nowS](const AisFragments::Pending& p) {
        return nowS > p.heldAtS + AisFragments::kExpiryS || nowS < p.heldAtS;
    });
    // "!", a talker of two letters, "VDM" or "VDO", fields, then "*".
    const qsizetype star = sentence.indexOf('*');
    if (star < 7 || sentence[0] != '!' || sentence[6] != ',')
        return m;
    for (int i = 1; i <= 2; ++i)
        if (sentence[i] < 'A' || sentence[i] > 'Z')
            return m;
    const QByteArrayView formatter = sentence.sliced(3, 3);
    if (formatter == "VDO") {
        m.status = SentenceStatus::OwnShip;
        return m;
    }
    if (formatter != "VDM")
        return m;
    const QByteArrayView body = sentence.sliced(1, star - 1);
    const int count = Digit(Field(body, 1));
    const int number = Digit(Field(body, 2));
    const QByteArrayView id = Field(body, 3);
    const QByteArrayView channel = Field(body, 4);
    const QByteArrayView payload = Field(body, 5);
    m.fillBits = std::max(0, Digit(Field(body, 6)));

    // Fragment 2 belongs to the fragment 1 waiting on its own channel with
    // its own sequence id; joined to any other it would give one vessel
    // another's name. Any other sentence on that channel ends the wait.
    const auto waiting = std::find_if(pending.begin(), pending.end(),
                                      [&](const AisFragments::Pending& p) { return p.channel == channel; });
    if (count == 2 && number == 2 && waiting != pending.end() && waiting->sequenceId == id) {
        m.payload = waiting->payload + payload.toByteArray();
        pending.erase(waiting);
        m.twoSentences = true;
        m.status = SentenceStatus::Decoded;
        return m;
    }
    if (waiting != pending.end())
        pending.erase(waiting);

    if (count == 1 && number == 1) {
        m.status = SentenceStatus::Decoded;
        m.payload = payload.toByteArray();
    } else if (count == 2 && number == 1) {
        if (pending.size() >= AisFragments::kMaxPending)
            pending.removeFirst();
        pending.append({channel.toByteArray(), id.toByteArray(), payload.toByteArray(), nowS});
        m.status = SentenceStatus::FragmentHeld;
    } else if (count == 2 && number == 2) {
        m.status = SentenceStatus::Unmatched;
    } else {
        m.status = SentenceStatus::BadFraming;
    }
    return m;
}

SentenceResult DecodeSentence(QByteArrayView sentence, AisFragments& fragments, AisTargetList& targets)
{
    const FramedMessage m = FrameAisSentence(sentence, fragments, targets.Now().elapsedS);
    if (m.status != SentenceStatus::Decoded)
        return {m.status, 0};
    return Dispatch(m.payload, m.fillBits, m.twoSentences, targets);
}

SentenceResult DecodePayload(QByteArrayView payload, AisTargetList& targets)
{
    return Dispatch(payload, 0, false, targets);
}

}  // namespace AIS
