#pragma once
// Maintenance of the area port files (the 197-byte port records of
// port_record.h): the text forms in which the constants editor shows and
// reads a port, and the four writes it makes (a port rewritten in place,
// appended, deleted, inserted after another), plus the append of the ports
// copy utility. Every write rewrites the whole file through a temporary
// file and a rename, so a failed write leaves the old file whole. Records
// the command does not touch are carried over byte for byte.
//
// Files that are not a whole number of records are refused, named: their
// records would be counted out of step.
#include "core/navigation.h"
#include "tides/port_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace PortEditing {

// --- the texts of the boxes -----------------------------------------------------

// A value as the editor shows it: seven significant digits, no trailing
// zeros, exponent form below 1E-04 and from 1E+07 (2.45, -0.1, 120, 1E-05).
QString ValueText(float value);
// The leading decimal number of a text (blanks ignored; sign, digits, one
// point, exponent), single precision; 0 when the text does not begin a number.
float ReadNumber(const QString& text);
// The hours a time-zone letter codes, as the box shows it: "-11" .. "11"
// for the letters W .. A (either case), "0" for any other character.
QString TimeZoneText(QChar letter);
// The letter of a whole number of hours -11 .. 11; "L" for anything else
// (a fraction, a number beyond 11, no number).
QChar TimeZoneLetter(const QString& text);

// The 37 constants in record order: Z0, M2g, M2Hm, S2g, S2Hm, K1g, K1Hm,
// O1g, O1Hm, f4, F4, f6, F6, the twelve monthly Z0 corrections and the
// twelve monthly M2 amplitudes (January first).
constexpr int kValueCount = 37;
constexpr int kFirstMonthDZ0 = 13;
constexpr int kFirstMonthHM2 = 25;
// The object name of each value box ("txtz0" ... "txtdecm2") and the label
// a refusal names it by ("M2hm", "Delta Z0 Mar.", "MHm2 Dec.").
QString ValueBoxName(int index);
QString ValueBoxLabel(int index);
float& ValueField(TidePorts::PortRecord& port, int index);

// The boxes of one port as the editor holds them.
struct PortBoxes {
    QString portNo;    // shown as the 5 stored characters
    QString portName;  // shown as the 31 stored characters
    QString lat, lon;  // 50.45.00N, 001.23.00W
    QString timeZone;  // hours, "0" .. "-11" .. "11"
    std::array<QString, kValueCount> values;
};
PortBoxes BoxesOfRecord(const QByteArray& record);

// The record the boxes make, with the given user depth, or the message that
// refuses them: "Error - Latitude entry", "Error - Longitude entry" (the
// checked position readers: the equator and the meridian are real
// positions), "Error - No port selected" (no name), or a constant the tide
// prediction would refuse, naming its box ("Error - M2hm entry: ...").
struct BuiltRecord {
    std::optional<QByteArray> record;
    QString refusal;
    CMQuorvel1::Position at;  // the port's position as the record holds it
};
BuiltRecord RecordOfBoxes(const PortBoxes& boxes, float userDepthM);

// --- the files ------------------------------------------------------------------

inline const QString kNoPortSelected = QStringLiteral("Error - No port selected");

// The area files of a folder: every "*.hc" (any case), sorted by name.
QStringList AreaFileNames(const QString& folder);

// Every record of an area file; a file whose length is no whole number of
// records, or that cannot be read, gives the reason instead. A missing
// file has no records when `missingIsEmpty`.
struct AreaRecords {
    QVector<QByteArray> records;
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};
AreaRecords ReadAreaRecords(const QString& path, bool missingIsEmpty = false);

// Why the file (or, for a new file, its folder) cannot be rewritten: a
// read-only file or folder; nothing when it can be.
std::optional<QString> ReadOnlyProblem(const QString& path);

// What a command did to an area file: the records now in it, or why
// nothing was written.
struct EditOutcome {
    QVector<QByteArray> records;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
// Rewrites port `number` (from 1) from the boxes, keeping its user depth.
EditOutcome AcceptPort(const QString& path, int number, const PortBoxes& boxes);
// Appends a port from the boxes, user depth 0.
EditOutcome AddPort(const QString& path, const PortBoxes& boxes);
// Removes port `number`.
EditOutcome DeletePort(const QString& path, int number);
// Puts a port from the boxes after port `number`, with that port's user depth.
EditOutcome InsertPort(const QString& path, int number, const PortBoxes& boxes);
// Appends whole records to a file, creating it when missing.
EditOutcome AppendPorts(const QString& path, const QVector<QByteArray>& records);

// A change one of the maintenance windows made to a port file, so that
// whoever holds a record number of that file can follow it.
struct PortFileEdit {
    enum class Kind { Rewritten, Deleted, Inserted };
    QString path;
    Kind kind = Kind::Rewritten;
    int number = 0;  // Deleted: the port removed; Inserted: the port the new one follows
};
// Whether `path` names the same file as `other`.
bool SameFile(const QString& path, const QString& other);
// The record number that port `number` of `path` has after the edits: a
// port deleted before it moves it down by one, a port inserted before it
// moves it up by one.
int NumberAfterEdits(const QString& path, int number, const QVector<PortFileEdit>& edits);
bool FileEdited(const QString& path, const QVector<PortFileEdit>& edits);

// The destination of the copy utility for a clicked file name: the name
// less its ".hc" (any case), kept whole otherwise ("N.Sea.hc" is "N.Sea").
QString DestinationBaseName(const QString& fileName);
// The file of a typed destination name in `folder`: an existing area file
// of that name in any case of ".hc", else the name with ".hc". A name that
// is not a bare file name gives the reason instead.
struct DestinationPath {
    QString path;
    QString problem;
};
DestinationPath DestinationFile(const QString& folder, const QString& baseName);

}  // namespace PortEditing
