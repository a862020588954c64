#include "core/lettered_positions.h"

namespace CMQuorvel1 {

namespace {

// The last character that is no space or tab must be the hemisphere letter;
// the rest is read as the boxes read it.
ParsedCoordinate Lettered(const QString& text, QChar positive, QChar negative, const char* what,
                          ParsedCoordinate (*parse)(const QString&))
{
    QString s = text;
    while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('\t')))
        s.chop(1);
    if (!s.isEmpty() && s.back() != positive && s.back() != negative)
        return ParsedCoordinate{std::nullopt, QStringLiteral("%1 '%2': no hemisphere letter (%3 or %4) at its end")
                                                  .arg(QLatin1String(what), text, positive, negative)};
    return parse(text);
}

}  // namespace

ParsedCoordinate ParseLetteredLatitude(const QString& text)
{
    return Lettered(text, QLatin1Char('N'), QLatin1Char('S'), "latitude", &ParseLatitude);
}

ParsedCoordinate ParseLetteredLongitude(const QString& text)
{
    return Lettered(text, QLatin1Char('E'), QLatin1Char('W'), "longitude", &ParseLongitude);
}

}  // namespace CMQuorvel1
