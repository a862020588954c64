#include "instruments/nmea_stream.h"

namespace Instruments {

SentenceFramer::SentenceFramer(QByteArrayView startCharacters) : starts_(startCharacters.toByteArray())
{
    buffer_.reserve(kMaxSentence);
}

void SentenceFramer::Reset()
{
    buffer_.clear();
    capturing_ = false;
}

void SentenceFramer::Feed(QByteArrayView bytes, const Sink& sink)
{
    for (const char c : bytes) {
        if (starts_.contains(c)) {
            // A new sentence: whatever was unfinished never got its end.
            buffer_.clear();
            buffer_.append(c);
            capturing_ = true;
            continue;
        }
        if (!capturing_)
            continue;
        if (c == '\r' || c == '\n') {
            buffer_.append('\r');
            capturing_ = false;
            if (sink)
                sink(QByteArrayView(buffer_));
            buffer_.clear();
            continue;
        }
        buffer_.append(c);
        if (buffer_.size() >= kMaxSentence)
            Reset();
    }
}

QByteArray SentenceType(QByteArrayView sentence)
{
    if (sentence.size() < 2 || (sentence[0] != '$' && sentence[0] != '!'))
        return {};
    qsizetype end = 1;
    while (end < sentence.size() && sentence[end] != ',' && sentence[end] != '*' && sentence[end] != '\r'
           && sentence[end] != '\n')
        ++end;
    const QByteArrayView address = sentence.sliced(1, end - 1);
    if (address.startsWith('P'))
        return address.toByteArray();
    if (address.size() != 5)
        return {};
    return address.sliced(2).toByteArray();
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
}  // namespace

QByteArrayView CutAtChecksum(QByteArrayView sentence)
{
    const qsizetype star = sentence.indexOf('*');
    if (star < 0 || star + 2 >= sentence.size())
        return {};
    return sentence.first(star + 3);
}

bool ChecksumValid(QByteArrayView sentence)
{
    const QByteArrayView cut = CutAtChecksum(sentence);
    if (cut.size() < 4)
        return false;
    const qsizetype star = cut.size() - 3;
    unsigned sum = 0;
    for (qsizetype i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(cut[i]);
    const int high = HexDigit(cut[star + 1]);
    const int low = HexDigit(cut[star + 2]);
    return high >= 0 && low >= 0 && static_cast<unsigned>(high * 16 + low) == sum;
}

NmeaDispatcher::NmeaDispatcher(DispatchHooks hooks) : hooks_(std::move(hooks)) {}

QByteArray NmeaDispatcher::ProcessGpsData(QByteArrayView bytes)
{
    QByteArray monitor;
    gps_.Feed(bytes, [&](QByteArrayView sentence) {
        monitor.append(sentence);
        monitor.append("\r\n");
        if (hooks_.gpsSentence)
            hooks_.gpsSentence(sentence);
    });
    return monitor;
}

void NmeaDispatcher::ProcessAisData(QByteArrayView bytes)
{
    ais_.Feed(bytes, [&](QByteArrayView sentence) { DispatchAisPortSentence(sentence); });
}

void NmeaDispatcher::DispatchAisPortSentence(QByteArrayView sentence)
{
    const QByteArrayView s = CutAtChecksum(sentence);
    if (s.isEmpty())
        return;
    if (s.startsWith("!AIVDM")) {
        if (!ChecksumValid(s) || !hooks_.aisSentence)
            return;
        // The AIS decoder takes upper-case checksum digits only, as NMEA
        // writes them; some receivers send lower case.
        QByteArray upper = s.toByteArray();
        for (qsizetype i = upper.size() - 2; i < upper.size(); ++i)
            if (upper[i] >= 'a' && upper[i] <= 'f')
                upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
        hooks_.aisSentence(upper);
        return;
    }
    if (!s.startsWith('$'))
        return;
    if (hooks_.aisPortLog)
        hooks_.aisPortLog(s);
    if (!gpsThroughAis)
        return;
    if (hooks_.gpsFromAisPort)
        hooks_.gpsFromAisPort(s);
    else if (hooks_.gpsSentence)
        hooks_.gpsSentence(s);
}

}  // namespace Instruments
