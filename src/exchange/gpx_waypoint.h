#pragma once
// The unit of every waypoint list and route point list read from or written
// to GPX. The text fields have fixed widths: a text stored in one is cut to
// the width or filled up with spaces on the right. Two kinds of empty record
// exist and are told apart by their readers and writers: one made by
// GPXBits::NewWaypointRecord (texts of spaces) and one that comes into being
// when a list is created or grown (texts of null characters, the default
// below).
#include "core/navigation.h"

#include <QString>
#include <QStringView>
#include <QVector>

struct GPXWaypoint {
    static constexpr int kTextChars = 20;  // Name, Desc, Time, Sym, Cmt
    static constexpr int kTypeChars = 32;  // Type

    // Decimal degrees, north and east positive; 32-bit values, as the files'
    // seven significant digits are read.
    CMQuorvel1::Position Pos;
    QString Name = QString(kTextChars, QChar(0));
    QString Desc = QString(kTextChars, QChar(0));
    float Ele = 0;  // elevation as the file gives it (metres in GPX 1.1)
    QString Time = QString(kTextChars, QChar(0));  // exactly as found in the file
    QString Sym = QString(kTextChars, QChar(0));
    QString Cmt = QString(kTextChars, QChar(0));
    QString Type = QString(kTypeChars, QChar(0));
};

// Its members move by their bytes: a list of thousands grows without a copy
// of every text.
Q_DECLARE_TYPEINFO(GPXWaypoint, Q_RELOCATABLE_TYPE);

namespace GPXBits {

// A record with numbers 0 and every text field filled with spaces.
GPXWaypoint NewWaypointRecord();

// The reset record: a record as made when a list is grown (position 0, 0
// and texts of null characters), which is no waypoint; a file's point at
// 0, 0 named only by null characters reads as one. It is never written,
// listed or drawn. A point read without a name has texts of spaces and is a
// waypoint.
bool IsResetRecord(const GPXWaypoint& w);

// `text` cut to `width` characters or filled up with spaces on the right.
QString FixedField(const QString& text, int width);
// The same from a view: one allocation for a text, none for an empty one.
QString FixedField(QStringView text, int width);

// The text a field shows: cut at its first null character and stripped of
// leading and trailing spaces (both kinds of empty field give "").
QString FieldText(const QString& field);

}  // namespace GPXBits
