#pragma once
// The field rules of the comma-separated point lists the program writes and
// reads (route text files, waypoint text files): one point a line, fields
// separated by commas, every line ended by CR LF.
//
// A field holding a comma or a double quote is written in double quotes,
// its quotes doubled ("Bee, West"), as spreadsheets and Python's csv module
// do; a line break or other control character in a text becomes a space, so
// that no text adds a field or a line. Positions are written with "."
// whatever the regional settings, in one of two forms:
//   coordinates  50.30.000N,001.15.500W   (degrees, minutes, letter)
//   decimal      50.500000,-1.258333      (signed decimal degrees)
// and read in either form on each field: a hemisphere letter (any case) or
// two points mean degrees and minutes, which must end in their letter;
// anything else is signed decimal degrees.
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/position_text.h"

namespace PointTextFields {

// A text made one field: control characters (C0, DEL, C1) become spaces,
// then the text is quoted when it holds a comma or a double quote, or when
// it is empty and `quoteEmpty` (an unnamed point written as "" reads back as
// a point).
QString QuotedField(const QString& text, bool quoteEmpty = false);

// Control characters (C0, DEL, C1) replaced by spaces.
QString WithoutControlCharacters(const QString& text);

// Decimal degrees with six decimals ("-1.250000"), rounded from the
// shortest decimal that reads back as the same 4-byte real, so 48.78 is not
// written 48.779999.
// Never "-0.000000".
QString DecimalText(float degrees);

// The fields of a line split at commas outside double quotes; a quoted field
// loses its quotes and its doubled quotes become one. `quoted` tells which
// fields were quoted; `unclosed` whether the line ended inside quotes.
QStringList SplitFields(const QString& line, QVector<bool>* quoted, bool* unclosed);

// A latitude or longitude field in either form; the reason, quoting the
// field, when it is neither. Only a trailing hemisphere letter is taken as
// one, and degrees and minutes without it are refused ("001.15.05" is a
// field cut short, not 1 degree 15.05 minutes east).
CMQuorvel1::ParsedCoordinate Coordinate(const QString& field, bool latitude);

}  // namespace PointTextFields
