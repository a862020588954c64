#include "instruments/nmea_log.h"

#include "core/position_text.h"

#include "core/folders.h"
#include "core/leading_number.h"

#include "core/nmea.h"
#include "instruments/nmea_stream.h"
#include "platform/file_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace Instruments {

QString TracksFolder(const QString& documentsFolder)
{
    return CORE::QuorvelDocumentsFolder(documentsFolder) + QStringLiteral("/Tracks");
}

LogPath NmeaLogPath(const QString& tracksFolder, const QString& name)
{
    const QString bare = name.trimmed();
    if (const auto problem = Platform::BareFileNameProblem(bare))
        return {{}, *problem};
    return {QDir(tracksFolder).filePath(bare + ".nmea"), {}};
}

namespace {

// The system's text with its first word in lower case, to follow "then:".
QString systemReason(QString text)
{
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower())
        text[0] = text[0].toLower();
    return text;
}

}  // namespace

WriteResult AppendToNmeaLog(const QString& path, const QList<QByteArray>& commentGroup,
                            const QList<QByteArray>& sentences)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : commentGroup)
        lines.append(line + "\r\n");
    for (const QByteArray& s : sentences) {
        const QByteArrayView cut = CutAtChecksum(s);
        lines.append((cut.isEmpty() ? QByteArrayView(s) : cut).toByteArray() + "\r\n");
    }
    // Unbuffered: each write below reaches the file at once, so a full disk
    // is met at the line it stops, not later when a buffer is flushed.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return {false, systemReason(file.errorString())};
    bool lineEndFirst = false;
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        char last = 0;
        lineEndFirst = file.getChar(&last) && last != '\n';
    }
    const qsizetype count = lines.size();
    if (lineEndFirst)
        lines.prepend("\r\n");
    WriteResult result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qint64 before = file.size();
        qint64 written = file.write(line);
        if (written > 0 && written < line.size()) {
            // The rest once more: either it goes, or the system says why not.
            const qint64 rest = file.write(line.constData() + written, line.size() - written);
            if (rest > 0)
                written += rest;
        }
        if (written == line.size()) {
            if (i > 0 || !lineEndFirst)
                ++result.linesWritten;
            continue;
        }
        const QString why = file.error() != QFileDevice::NoError ? systemReason(file.errorString())
                                                                   : QStringLiteral("the device took no more bytes");
        file.resize(before);  // never a part of a line
        result.ok = false;
        result.error =
            QStringLiteral("%1 of %2 lines written, then: %3").arg(result.linesWritten).arg(count).arg(why);
        return result;
    }
    return result;
}

namespace {

QByteArray WithChecksum(const QByteArray& body)
{
    return "$" + body + "*" + CMQuorvel1::NMEAChecksum(QString::fromLatin1(body)).toLatin1();
}

QByteArray Minutes(float degrees, int degreeDigits)
{
    const double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    double minutes = std::round((a - whole) * 60.0 * 100.0) / 100.0;
    if (minutes >= 60.0) {
        minutes -= 60.0;
        ++whole;
    }
    return QByteArray::number(whole).rightJustified(degreeDigits, '0') +
           QByteArray::number(minutes, 'f', 2).rightJustified(5, '0');
}

}  // namespace

QString CommentLineText(const QString& line)
{
    QString safe;
    for (const QChar c : line)
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7e && !QStringLiteral("$!*\\^~").contains(c))
            safe += c;
    return safe.trimmed().left(40);
}

QList<QByteArray> CommentSentences(const CMQuorvel1::Position& at, const QString& dateText, const QString& timeText,
                                   const std::array<QString, 5>& lines)
{
    const float lat = static_cast<float>(at.lat);
    const float lon = static_cast<float>(at.lon);
    QList<QByteArray> out;
    out.append(WithChecksum("PQVLOG,6,1," + Minutes(lat, 2) + "," + (lat < 0 ? "S" : "N") + "," + Minutes(lon, 3) +
                            "," + (lon < 0 ? "W" : "E") + "," + dateText.toLatin1() + "," + timeText.toLatin1()));
    for (int i = 0; i < 5; ++i)
        out.append(WithChecksum("PQVLOG,6," + QByteArray::number(i + 2) + "," +
                                CommentLineText(lines[static_cast<size_t>(i)]).toLatin1()));
    return out;
}

TrackPoint OnAreaClock(const TrackPoint& utcPoint, const AreaClock& clock, bool summerTime)
{
    TrackPoint p = utcPoint;
    const bool dated = p.Day > 0 && p.Month > 0;
    // Two-digit years are this century's, as the receivers' dates are.
    const QDate day = dated ? QDate(2000 + p.Year, p.Month, p.Day) : QDate(2000, 1, 1);
    const QTime time(std::clamp<int>(p.Hour, 0, 23), std::clamp<int>(p.Minute, 0, 59), std::clamp<int>(p.Second, 0, 59));
    if (!day.isValid() || !time.isValid())
        return p;
    const QDateTime local = CMQuorvel1::ToAreaClock(clock, summerTime, QDateTime(day, time, Qt::UTC));
    p.Hour = static_cast<int16_t>(local.time().hour());
    p.Minute = static_cast<int16_t>(local.time().minute());
    p.Second = static_cast<int16_t>(local.time().second());
    if (dated) {
        p.Day = static_cast<int16_t>(local.date().day());
        p.Month = static_cast<int16_t>(local.date().month());
        p.Year = static_cast<int16_t>(local.date().year() % 100);
    }
    return p;
}

QString TrackTableLine(const TrackPoint& p)
{
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString line = CMQuorvel1::LatitudeToText(static_cast<float>(p.Pos.lat)).trimmed() + QLatin1Char(',') +
                   CMQuorvel1::LongitudeToText(static_cast<float>(p.Pos.lon)).trimmed() + QLatin1Char(',') +
                   two(p.Hour) + QLatin1Char(':') + two(p.Minute) + QLatin1Char(':') + two(p.Second);
    if (p.Day > 0 && p.Month > 0)
        line += QLatin1Char(',') + two(p.Day) + QLatin1Char('/') + two(p.Month) + QLatin1Char('/') + two(p.Year);
    return line;
}

std::optional<LoggedFix> ReadTrackFile(const QString& path, std::vector<TrackPoint>& points)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<LoggedFix> last;
    auto take = [&points, &last](QByteArrayView sentence) {
        if (SentenceType(sentence) != "RMC" || !ChecksumValid(sentence))
            return;
        QString s = QString::fromLatin1(CutAtChecksum(sentence));
        s.replace(s.size() - 2, 2, s.right(2).toUpper());
        const CMQuorvel1::RmcData rmc = CMQuorvel1::ParseRMC(s);
        if (rmc.status != CMQuorvel1::NmeaStatus::Good || !rmc.latDeg || !rmc.lonDeg)
            return;
        LoggedFix fix{{*rmc.latDeg, *rmc.lonDeg}, rmc.cogTrueDeg.value_or(0.0f), rmc.timeText.value_or(QString()),
                      rmc.dateText.value_or(QString())};
        TrackPoint p;
        p.Pos = fix.position;
        p.Cog = fix.cog;
        p.Sog = rmc.sogKn.value_or(0.0f);
        // Each point carries its own sentence's date, so a passage logged
        // across midnight keeps both days; a date that is not six digits
        // leaves the point's date unknown (0).
        if (TimeOfFix(fix.timeText.trimmed(), p)) {
            DateOfFix(fix.dateText.trimmed(), p);
            points.push_back(p);
        }
        last = fix;
    };
    // A sentence is read wherever it starts in its line, as the replay reads
    // it ("$$GNRMC", binary frames logged before it).
    while (!file.atEnd())
        CMQuorvel1::ForEachSentenceOfLine(file.readLine(), "$", take);
    return last;
}

std::vector<TrackComment> ReadTrackComments(const QString& path)
{
    std::vector<TrackComment> comments;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return comments;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const qsizetype at = line.indexOf("$PQVLOG");
        if (at < 0)
            continue;
        line = line.mid(at);
        const qsizetype star = line.indexOf('*');
        if (line.size() < 12 || star < 0)
            break;
        const char number = line[10];
        if (number < '1' || number > '6')
            continue;
        if (number == '1') {
            const QList<QByteArray> f = line.left(star).split(',');
            TrackComment c;
            if (f.size() >= 9) {
                const QByteArray& la = f[3];
                const QByteArray& lo = f[5];
                // Degrees and minutes, "." as the decimal point; 0 for a part without a number.
                const auto part = [](QByteArrayView t) {
                    return CMQuorvel1::LeadingNumber<double>(t, {.leadingSpace = false}).value_or(0.0);
                };
                double lat = part(la.left(2)) + part(la.mid(2)) / 60.0;
                if (f[4].startsWith('S'))
                    lat = -lat;
                double lon = part(lo.left(3)) + part(lo.mid(3)) / 60.0;
                if (f[6].startsWith('W'))
                    lon = -lon;
                c.Pos = CMQuorvel1::RoundedTo32({lat, lon});
                c.DateText = QString::fromLatin1(f[7].left(6));
                c.TimeText = QString::fromLatin1(f[8].left(8));
            }
            comments.push_back(c);
            continue;
        }
        if (comments.empty())
            break;
        QByteArray text = line.mid(12, star - 12);
        if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
            text.truncate(nul);
        comments.back().Lines[static_cast<size_t>(number - '2')] = QString::fromLatin1(text.left(40));
    }
    return comments;
}

}  // namespace Instruments
