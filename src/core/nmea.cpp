/*
 * Parses NMEA 0183 sentences: RMC and GLL for a position fix, RMB for the waypoint being steered
 * to. It also splits raw input lines into sentences. SentenceFields checks the '$', the checksum
 * when asked and the address, then splits the body at commas; the parsers take fields by position
 * through Field, decode coordinates with DecodeCoordinate and judge the fix with JudgeFix.
 * Problems are gathered in the result's reason, and a time or date field that is present but
 * unsound replaces the whole result with a bad one through RefuseField.
 */
#include "core/nmea.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace CMQuorvel1 {

QString NMEAChecksum(const QString& body)
{
    unsigned x = 0;
    // The checksum is the XOR of every byte between '$' and '*'; for example, a body "AB" gives
    // 0x41 ^ 0x42 = 0x03.
    for (char c : body.toLatin1())
        x ^= static_cast<unsigned char>(c);
    // Two upper-case hex digits, zero-padded, so 0x03 reads "03".
    return QStringLiteral("%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
}

QString NmeaStatusText(NmeaStatus status)
{
    switch (status) {
    case NmeaStatus::Good:
        return QStringLiteral("GOOD");
    case NmeaStatus::Warning:
        return QStringLiteral("WARNING");
    case NmeaStatus::Bad:
        break;
    }
    // Bad, and any value that is none of the listed ones, reads "BAD".
    return QStringLiteral("BAD");
}

namespace {

QString Trimmed(const QString& sentence)
{
    qsizetype end = sentence.size();
    // Only trailing whitespace, such as a line's CR LF, is removed, so a sentence with a leading
    // space fails the '$' test.
    while (end > 0 && sentence.at(end - 1).isSpace())
        --end;
    return sentence.left(end);
}

// The fields of a sentence between "$" and "*", field 0 being the address
// ("GPRMC"); empty when the sentence is not of the type `type`. `error`
// says why.
QStringList SentenceFields(const QString& sentence, const char* type, bool checkChecksum, QString& error)
{
    const QString s = Trimmed(sentence);
    if (!s.startsWith(QLatin1Char('$'))) {
        error = QStringLiteral("sentence '%1' does not start with '$'").arg(s);
        return {};
    }
    const qsizetype star = s.indexOf(QLatin1Char('*'));
    // The body runs from after '$' up to the '*', or to the end of the line when there is no star.
    const QString body = star < 0 ? s.mid(1) : s.mid(1, star - 1);
    if (checkChecksum) {
        if (star < 0) {
            error = QStringLiteral("sentence '%1' has no checksum").arg(s);
            return {};
        }
        // Everything after the star is the given checksum, so text trailing the two digits makes
        // the comparison fail; the case of the hex digits does not matter.
        const QString given = s.mid(star + 1);
        const QString expected = NMEAChecksum(body);
        if (given.compare(expected, Qt::CaseInsensitive) != 0) {
            error = QStringLiteral("checksum '%1' of '%2' should be %3").arg(given, s, expected);
            return {};
        }
    }
    // split always gives at least one element, so front() has something to return even for an
    // empty body.
    QStringList fields = body.split(QLatin1Char(','));
    const QString& address = fields.front();
    // Any talker passes, because only the end of the address is matched: "GPRMC" and "GNRMC" are
    // both RMC sentences.
    if (address.size() < 3 || !address.endsWith(QLatin1String(type))) {
        error = QStringLiteral("'%1' is not a %2 sentence").arg(s, QLatin1String(type));
        return {};
    }
    return fields;
}

// Field i, or nothing when the sentence stops before it or it is empty.
std::optional<QString> Field(const QStringList& fields, qsizetype i)
{
    // An empty field between two commas counts the same as a field the sentence never reached.
    if (i < 0 || i >= fields.size() || fields.at(i).isEmpty())
        return std::nullopt;
    return fields.at(i);
}

QString FieldOrEmpty(const QStringList& fields, qsizetype i)
{
    return Field(fields, i).value_or(QString());
}

bool AllDigits(QStringView s)
{
    // An empty view passes, so a field without decimals is accepted.
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A UTC time field, hhmmss with any decimals of a second: hours 00-23,
// minutes 00-59, seconds 00-60 (60 in a leap second). Empty when sound,
// else the problem quoting the field.
QString TimeProblem(const QString& field)
{
    const qsizetype point = field.indexOf(QLatin1Char('.'));
    const QStringView whole = QStringView(field).left(point < 0 ? field.size() : point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(field).mid(point + 1);
    if (whole.size() != 6 || !AllDigits(whole) || !AllDigits(decimals))
        return QStringLiteral("time '%1' is not hhmmss").arg(field);
    // Example: "235960.5" passes as a leap second, while "240000" fails on its hours.
    if (whole.left(2).toInt() > 23 || whole.mid(2, 2).toInt() > 59 || whole.mid(4, 2).toInt() > 60)
        return QStringLiteral("time '%1' is not a time of day").arg(field);
    return {};
}

// A date field ddmmyy: a month 01-12 and a day of that month (29 February
// in years whose two digits divide by 4).
QString DateProblem(const QString& field)
{
    if (field.size() != 6 || !AllDigits(field))
        return QStringLiteral("date '%1' is not ddmmyy").arg(field);
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int day = field.left(2).toInt();
    const int month = field.mid(2, 2).toInt();
    const int year = field.mid(4, 2).toInt();
    // Example: "290223" is refused because 23 % 4 is 3, while "290224" passes.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && year % 4 != 0))
        return QStringLiteral("date '%1' is not a day of the year").arg(field);
    return {};
}

// A time or date field that is present and not sound makes the sentence bad:
// its fix cannot be placed in time.
template <typename Fix>
bool RefuseField(Fix& r, const std::optional<QString>& field, QString (*problem)(const QString&))
{
    // A missing time or date is not refused; only one that is present and unsound is.
    if (!field)
        return false;
    const QString p = problem(*field);
    if (p.isEmpty())
        return false;
    // The result is reset, dropping the position, speed and course already read, so that nothing
    // undated is kept.
    r = Fix{};
    r.status = NmeaStatus::Bad;
    r.reason = p;
    return true;
}

// A latitude (ddmm.mmm...) or longitude (dddmm.mmm...) field with its
// hemisphere field; any number of decimals of minutes.
struct Coordinate {
    std::optional<float> deg;
    QString degText;   // degrees as sent
    QString minText;   // minutes as sent
    QString letter;
    QString problem;   // empty when decoded
};

Coordinate DecodeCoordinate(const QString& field, const QString& hemisphere, int degDigits, double maxDeg,
                            QChar positive, QChar negative, const char* what)
{
    Coordinate c;
    if (field.isEmpty()) {
        c.problem = QStringLiteral("no %1").arg(QLatin1String(what));
        return c;
    }
    const qsizetype point = field.indexOf(QLatin1Char('.'));
    const QStringView whole = QStringView(field).left(point < 0 ? field.size() : point);
    const QStringView decimals = point < 0 ? QStringView() : QStringView(field).mid(point + 1);
    // The whole part needs two minute digits and at most degDigits degree digits: "4807" is a
    // latitude, while "48070" is refused.
    if (!AllDigits(whole) || !AllDigits(decimals) || whole.size() < 3 || whole.size() > degDigits + 2) {
        c.problem = QStringLiteral("%1 '%2' is not a number of degrees and minutes").arg(QLatin1String(what), field);
        return c;
    }
    c.degText = whole.left(whole.size() - 2).toString();
    // minText keeps the decimals: "4807.038" gives degText "48" and minText "07.038".
    c.minText = field.mid(whole.size() - 2);
    const double deg = c.degText.toDouble();
    // The C locale reads '.' as the decimal point whatever the system locale.
    const double min = QLocale::c().toDouble(c.minText);
    // Example: "9000.0" is 90° and passes as a latitude, while "9000.1" and minutes of 60 or more
    // are refused.
    if (min >= 60.0 || deg + min / 60.0 > maxDeg) {
        c.problem = QStringLiteral("%1 '%2' out of range").arg(QLatin1String(what), field);
        return c;
    }
    // The letter must match exactly, so a lower-case letter and an empty hemisphere field are both
    // refused.
    if (hemisphere != QString(positive) && hemisphere != QString(negative)) {
        c.problem = QStringLiteral("%1 hemisphere '%2' is not %3 or %4")
                        .arg(QLatin1String(what), hemisphere, QString(positive), QString(negative));
        return c;
    }
    c.letter = hemisphere;
    const double value = deg + min / 60.0;
    c.deg = static_cast<float>(hemisphere == QString(negative) ? -value : value);
    return c;
}

// "48.07.038N": degrees padded to their width, ".", minutes as sent, letter.
QString PositionText(const Coordinate& c, int degDigits)
{
    // The degrees are padded to their field width, so a latitude of 8 degrees reads "08.".
    return c.degText.rightJustified(degDigits, QLatin1Char('0')) + QLatin1Char('.') + c.minText + c.letter;
}

std::optional<float> NumberIn(const std::optional<QString>& text, double low, double high)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(*text, &ok);
    // Text that is not a number, is infinite, or lies outside [low, high] gives nothing.
    if (!ok || !std::isfinite(v) || v < low || v > high)
        return std::nullopt;
    return static_cast<float>(v);
}

void AddReason(QString& reason, const QString& more)
{
    if (more.isEmpty())
        return;
    if (!reason.isEmpty())
        reason += QStringLiteral("; ");
    reason += more;
}

// Status field "A" is a valid fix.
void JudgeFix(NmeaStatus& status, QString& reason, const std::optional<QString>& statusField,
              const Coordinate& lat, const Coordinate& lon)
{
    // A fix starts as good and is lowered to a warning, never to bad, with each reason appended in
    // turn.
    status = NmeaStatus::Good;
    if (!statusField || !statusField->startsWith(QLatin1Char('A'))) {
        status = NmeaStatus::Warning;
        AddReason(reason, QStringLiteral("receiver reports no valid fix (status '%1')").arg(statusField.value_or(QString())));
    }
    if (!lat.deg || !lon.deg) {
        status = NmeaStatus::Warning;
        AddReason(reason, lat.problem);
        AddReason(reason, lon.problem);
    }
}

// Latitude ddmm.mm with its N/S in fields i and i + 1; longitude dddmm.mm
// with its E/W likewise.
Coordinate LatitudeFields(const QStringList& f, qsizetype i)
{
    return DecodeCoordinate(FieldOrEmpty(f, i), FieldOrEmpty(f, i + 1), 2, 90.0, QLatin1Char('N'), QLatin1Char('S'),
                            "latitude");
}

Coordinate LongitudeFields(const QStringList& f, qsizetype i)
{
    return DecodeCoordinate(FieldOrEmpty(f, i), FieldOrEmpty(f, i + 1), 3, 180.0, QLatin1Char('E'), QLatin1Char('W'),
                            "longitude");
}

// The fix of an RMC or GLL sentence: latitude from field latField on (the
// longitude follows it), judged with the status field.
template <typename Fix>
void SetFix(Fix& r, const QStringList& f, qsizetype latField, qsizetype statusField)
{
    const Coordinate lat = LatitudeFields(f, latField);
    // The longitude and its letter follow the latitude's two fields.
    const Coordinate lon = LongitudeFields(f, latField + 2);
    JudgeFix(r.status, r.reason, Field(f, statusField), lat, lon);
    // Each coordinate is stored only when it decoded, so a bad longitude leaves lonDeg empty while
    // the latitude is kept.
    if (lat.deg) {
        r.latDeg = lat.deg;
        r.latText = PositionText(lat, 2);
    }
    if (lon.deg) {
        r.lonDeg = lon.deg;
        r.lonText = PositionText(lon, 3);
    }
}

}  // namespace

RmcData ParseRMC(const QString& sentence)
{
    RmcData r;
    // A sentence that fails the checks leaves the result with only its reason.
    const QStringList f = SentenceFields(sentence, "RMC", true, r.reason);
    if (f.isEmpty())
        return r;
    // RMC fields by position: 1 time, 2 status, 3 to 6 the position, 7 speed, 8 course, 9 date, 10
    // variation, and the variation's direction from 11.
    r.timeText = Field(f, 1);
    SetFix(r, f, 3, 2);
    r.sogText = Field(f, 7);
    r.sogKn = NumberIn(r.sogText, 0.0, 1.0e6);
    r.cogText = Field(f, 8);
    r.cogTrueDeg = NumberIn(r.cogText, 0.0, 360.0);
    r.dateText = Field(f, 9);
    // Tested after the fix and speeds are read, so a refusal discards them; time is tested before
    // date, so a bad time's reason is the one given.
    if (RefuseField(r, r.timeText, TimeProblem) || RefuseField(r, r.dateText, DateProblem))
        return r;
    r.variationText = Field(f, 10);
    if (f.size() > 11) {
        // Everything from field 11 on, commas included, is kept as the direction text; nothing is
        // set when that is empty.
        const QString rest = f.mid(11).join(QLatin1Char(','));
        if (!rest.isEmpty())
            r.variationDirText = rest;
    }
    return r;
}

GllData ParseGLL(const QString& sentence)
{
    GllData r;
    const QStringList f = SentenceFields(sentence, "GLL", true, r.reason);
    if (f.isEmpty())
        return r;
    r.timeText = Field(f, 5);
    // The GLL time in field 5 is tested before the fix in fields 1 to 4 and the status in field 6
    // are decoded.
    if (RefuseField(r, r.timeText, TimeProblem))
        return r;
    SetFix(r, f, 1, 6);
    return r;
}

RmbData ParseRMB(const QString& sentence)
{
    RmbData r;
    QString error;
    // RMB is not checksum-tested, and its error is dropped: a sentence that fails the checks gives
    // an empty result with no reason.
    const QStringList f = SentenceFields(sentence, "RMB", false, error);
    if (f.isEmpty())
        return r;
    r.xteText = Field(f, 2);
    r.steerText = Field(f, 3);
    r.destId = Field(f, 5);
    // The destination reads as degrees, a degree sign, minutes and letter, for example 48°07.038N,
    // with the degrees unpadded.
    const QString degree(QChar(0x00B0));
    const Coordinate lat = LatitudeFields(f, 6);
    if (lat.deg)
        r.destLatText = lat.degText + degree + lat.minText + lat.letter;
    const Coordinate lon = LongitudeFields(f, 8);
    if (lon.deg)
        r.destLonText = lon.degText + degree + lon.minText + lon.letter;
    r.rangeText = Field(f, 10);
    r.bearingText = Field(f, 11);
    return r;
}

void ForEachSentenceOfLine(QByteArrayView line, QByteArrayView startCharacters,
                           const std::function<void(QByteArrayView sentence)>& sentence)
{
    qsizetype start = -1;  // the sentence being read, -1 between sentences
    // Running i to size inclusive makes the end of the line close the last sentence, just as a CR
    // or LF does.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool end = i == line.size() || line[i] == '\r' || line[i] == '\n';
        if (end) {
            if (start >= 0)
                sentence(line.sliced(start, i - start));
            start = -1;
        } else if (startCharacters.contains(line[i])) {
            // Each start character opens a new sentence and drops any sentence not yet closed;
            // text before the first start character is ignored. Example: "$A\r\n!B" with start
            // characters "$!" gives "$A" and "!B".
            start = i;
        }
    }
}

}  // namespace CMQuorvel1
