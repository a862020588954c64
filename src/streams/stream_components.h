#pragma once
// "Streams to CSV": for every diamond of the area, the hourly east and north
// components of its stream over a run of days, appended to two
// tidal-components files named after the diamond (<label>-X.txt east,
// <label>-Y.txt north; TidalModelBits::AppendStreamLines writes them). Each
// file is opened once per export with the bytes the line-by-line writer
// would have appended.
#include "core/diamond.h"
#include "streams/tide_source.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace StreamComponents {

inline constexpr int kExportDays = 34;

// The value field: knots with four decimals ("0.0000"), "." whatever the
// locale; -0.5 is "-0.5000" (the file keeps its first six characters).
QString ComponentText(float knots);
// The position of the header: the degrees in plain decimal form with up to
// 15 significant digits ("." always), the latitude cut to 9 characters, the
// longitude to 9, or 10 when west.
QString LatitudeText(double latDeg);
QString LongitudeText(double lonDeg);
// "DD/MM/YYYY" and "HH:00:00".
QString DateText(const QDate& date);
QString HourText(int hour);

struct ExportResult {
    int files = 0;                // files written
    int linesPerFile = 0;         // data lines appended to each
    QStringList withoutStream;    // refused diamonds (no files) and diamonds missing from some hours (no port tide)
    QDate nextDay;                // the day after the last exported one
    QString error;                // empty when every file was written
    bool ok() const { return error.isEmpty(); }
};

// Exports days x 24 hours from 00:00 of firstDay for every diamond of the
// list (blank entries left out), with the streams of the chart's diamond
// pass. Before anything is written every file is checked: a missing folder
// or a file of no whole number of lines stops the export with nothing
// written. Two diamonds of one label share its files, in list order.
ExportResult ExportStreamComponents(Streams::TideSource& tides, const QVector<Diamond>& diamonds,
                                    const QString& folder, const QDate& firstDay, int days = kExportDays);

}  // namespace StreamComponents
