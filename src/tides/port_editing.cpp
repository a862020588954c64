/*
 * Converts port records (fixed-size binary blocks of kPortRecordBytes) to and from the text of an
 * editor's boxes, and rewrites the area files (.hc) that hold them. BoxesOfRecord turns a record
 * into strings. RecordOfBoxes parses and checks the strings and either builds a record or returns
 * a refusal that names the failing box. Each file command reads the whole file and checks that it
 * can be rewritten, changes the record list in memory, then writes the whole list back and returns
 * either the new records or a refusal. Port numbers are 1-based positions, which NumberAfterEdits
 * adjusts for deletions and insertions recorded against the same file.
 */
#include "tides/port_editing.h"

#include "core/leading_number.h"
#include "core/position_text.h"
#include "core/records.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace PortEditing {

using TidePorts::kPortRecordBytes;
using TidePorts::PortRecord;

namespace {

// Indexed 0 for January to 11 for December, for the monthly box names and labels.
const char* const kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kMonthLabels[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.",
                                      "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
// The thirteen constant boxes and their labels share their index with the fields that ValueField
// maps them to.
const char* const kConstantBoxes[13] = {"txtz0",  "txtm2g",  "txtm2hm", "txts2g", "txts2hm", "txtk1g", "txtk1hm",
                                        "txto1g", "txto1hm", "txtsf4",  "txtlf4", "txtsf6",  "txtlf6"};
const char* const kConstantLabels[13] = {"Z0", "M2g", "M2hm", "S2g", "S2hm", "K1g", "K1hm",
                                         "O1g", "O1hm", "f4", "F4", "f6", "F6"};

QString Refused(const QString& why) { return why + QStringLiteral(": nothing was written."); }

// Reads the file whole and checks that it can be written back.
AreaRecords ReadForRewrite(const QString& path, bool missingIsEmpty)
{
    // The writability check runs only on a file that was read without a problem, so a read problem
    // is the one reported. With missingIsEmpty, an absent file reads as no records and no problem,
    // which lets Add and Append create the file.
    AreaRecords a = ReadAreaRecords(path, missingIsEmpty);
    if (a.ok())
        if (const auto ro = ReadOnlyProblem(path))
            a.problem = *ro;
    return a;
}

// The records are moved into the outcome only after the write succeeds; on failure the outcome
// holds just the refusal.
EditOutcome Write(const QString& path, QVector<QByteArray> records)
{
    EditOutcome out;
    if (const auto failed = Records::WriteRecordFile(path, records)) {
        out.refusal = Refused(*failed);
        return out;
    }
    out.records = std::move(records);
    return out;
}

// Ports are numbered from 1, so with three records only 1 to 3 are ports, and 0 is none.
bool HasPort(const AreaRecords& a, int number) { return number >= 1 && number <= a.records.size(); }

}  // namespace

// -0.0f also equals 0.0f, so it shows as "0" rather than "-0".
QString ValueText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    // %G with seven significant digits drops trailing zeros and switches to
    // the exponent below 1E-04 and from 1E+07, two exponent digits at least.
    return QString::number(double(value), 'G', 7);
}

// All spaces are removed first, so "1 2.5" reads as 12.5. Text with no leading number reads as 0.
float ReadNumber(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    const QStringView n = CMQuorvel1::LeadingNumberText(t, {.leadingSpace = false, .exponent = true});
    if (n.isEmpty())
        return 0.0f;
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok) {
        // An exponent past the range of a double: keep its sign, as infinity.
        return n.startsWith(QLatin1Char('-')) ? -INFINITY : INFINITY;
    }
    return float(v);
}

// A letter from A to W, in either case, gives 'L' minus the letter: A gives 11, L gives 0 and W
// gives -11. Any other character gives "0".
QString TimeZoneText(QChar letter)
{
    const QChar up = letter.toUpper();
    if (up < QLatin1Char('A') || up > QLatin1Char('W'))
        return QStringLiteral("0");
    return QString::number(int('L') - up.unicode());
}

// The inverse of TimeZoneText: whole hours from -11 to 11 give 'L' - n, so 5 gives 'G' and -3
// gives 'O'. Fractions and other hours give 'L'.
QChar TimeZoneLetter(const QString& text)
{
    const double hours = double(ReadNumber(text));
    for (int n = -11; n <= 11; ++n)
        if (hours == double(n))
            return QChar(int('L') - n);
    return QLatin1Char('L');
}

// Index layout: the constants come first, then twelve monthly Delta Z0 boxes from kFirstMonthDZ0,
// then twelve MHm2 boxes from kFirstMonthHM2. kFirstMonthDZ0 + 2 is "txtmardz0". The index must
// lie below kValueCount, since nothing checks it.
QString ValueBoxName(int index)
{
    if (index < kFirstMonthDZ0)
        return QLatin1String(kConstantBoxes[index]);
    if (index < kFirstMonthHM2)
        return QStringLiteral("txt%1dz0").arg(QLatin1String(kMonths[index - kFirstMonthDZ0]));
    return QStringLiteral("txt%1m2").arg(QLatin1String(kMonths[index - kFirstMonthHM2]));
}

// Uses the same index layout as ValueBoxName, so kFirstMonthHM2 + 2 is "MHm2 Mar.".
QString ValueBoxLabel(int index)
{
    if (index < kFirstMonthDZ0)
        return QLatin1String(kConstantLabels[index]);
    if (index < kFirstMonthHM2)
        return QStringLiteral("Delta Z0 ") + QLatin1String(kMonthLabels[index - kFirstMonthDZ0]);
    return QStringLiteral("MHm2 ") + QLatin1String(kMonthLabels[index - kFirstMonthHM2]);
}

// Returns a reference, so one index serves both for reading a value into a box and for writing a
// box back into the record.
float& ValueField(PortRecord& p, int index)
{
    float* constants[13] = {&p.Z0, &p.M2g, &p.M2Hm, &p.S2g, &p.S2Hm, &p.K1g, &p.K1Hm,
                            &p.O1g, &p.O1Hm, &p.f4, &p.F4, &p.f6, &p.F6};
    if (index < kFirstMonthDZ0)
        return *constants[index];
    if (index < kFirstMonthHM2)
        return p.MonthDZ0[size_t(index - kFirstMonthDZ0)];
    return p.MonthHM2[size_t(index - kFirstMonthHM2)];
}

// Port number and name are the raw bytes 0-4 and 5-35, blanks included, not the decoded fields.
// The time zone comes from the letter at byte 48.
PortBoxes BoxesOfRecord(const QByteArray& record)
{
    const Records::RecordReader r(record);
    PortRecord p = TidePorts::DecodePortRecord(record);
    PortBoxes b;
    b.portNo = r.rawText(0, 5);
    b.portName = r.rawText(5, 31);
    b.lat = CMQuorvel1::LatitudeToText(p.Lat);
    b.lon = CMQuorvel1::LongitudeToText(p.Lon);
    for (int i = 0; i < kValueCount; ++i)
        b.values[size_t(i)] = ValueText(ValueField(p, i));
    b.timeZone = TimeZoneText(r.rawText(48, 1).front());
    return b;
}

// Checks run in order (latitude, longitude, name, each value alone, then the whole record), and
// the first failure is returned. userDepthM is not a box and is passed through into the record.
BuiltRecord RecordOfBoxes(const PortBoxes& boxes, float userDepthM)
{
    BuiltRecord out;
    const CMQuorvel1::ParsedCoordinate lat = CMQuorvel1::ParseLatitude(boxes.lat);
    if (!lat.ok()) {
        out.refusal = QStringLiteral("Error - Latitude entry");
        return out;
    }
    const CMQuorvel1::ParsedCoordinate lon = CMQuorvel1::ParseLongitude(boxes.lon);
    if (!lon.ok()) {
        out.refusal = QStringLiteral("Error - Longitude entry");
        return out;
    }
    // A name of only blanks counts as no port.
    if (boxes.portName.trimmed().isEmpty()) {
        out.refusal = kNoPortSelected;
        return out;
    }
    PortRecord p;
    p.PortNo = boxes.portNo;
    p.PortName = boxes.portName;
    p.UserDepth = userDepthM;
    p.Lat = *lat.value;
    p.Lon = *lon.value;
    p.TimeZone = TimeZoneLetter(boxes.timeZone);
    for (int i = 0; i < kValueCount; ++i) {
        const float v = ReadNumber(boxes.values[size_t(i)]);
        ValueField(p, i) = v;
        // Each constant checked on its own, so that the refusal names its box.
        PortRecord alone;
        alone.TimeZone = QStringLiteral("L");
        ValueField(alone, i) = v;
        if (const auto why = TidePorts::PortRecordProblem(alone)) {
            out.refusal = QStringLiteral("Error - %1 entry: %2").arg(ValueBoxLabel(i), *why);
            return out;
        }
    }
    // The whole record is checked as well, after every value has passed on its own.
    if (const auto why = TidePorts::PortRecordProblem(p)) {
        out.refusal = QStringLiteral("Error - ") + *why;
        return out;
    }
    // Port number and name keep leading blanks as typed: the encoder pads
    // or cuts them to their widths.
    Records::RecordWriter w(TidePorts::EncodePortRecord(p));
    w.text(0, 5, boxes.portNo);
    w.text(5, 31, boxes.portName);
    out.record = w.bytes();
    out.at = {p.Lat, p.Lon};
    return out;
}

// Returns bare file names, sorted by name without regard to case.
QStringList AreaFileNames(const QString& folder)
{
    // Name filters of QDir match without regard to case.
    return QDir(folder).entryList({QStringLiteral("*.hc")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// An existing empty file gives zero records and no problem. A size that is not a whole number of
// records refuses the whole file.
AreaRecords ReadAreaRecords(const QString& path, bool missingIsEmpty)
{
    AreaRecords out;
    const QString shown = QDir::toNativeSeparators(path);
    QFile f(path);
    if (!f.exists()) {
        if (!missingIsEmpty)
            out.problem = QStringLiteral("The port file %1 is missing").arg(shown);
        return out;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        out.problem = QStringLiteral("The port file %1 cannot be read: %2").arg(shown, f.errorString());
        return out;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.size() % kPortRecordBytes != 0) {
        out.problem = QStringLiteral("The port file %1 holds %2 bytes, not a whole number of %3-byte port records")
                          .arg(shown)
                          .arg(bytes.size())
                          .arg(kPortRecordBytes);
        return out;
    }
    out.records = Records::SplitRecords(bytes, kPortRecordBytes).records;
    return out;
}

// For a file that does not exist yet, only the folder has to be writable.
std::optional<QString> ReadOnlyProblem(const QString& path)
{
    const QFileInfo file(path);
    // The owner's write permission, as well as the right to write: a file
    // marked read-only is refused even for an administrator who could write it.
    if (file.exists() && (!file.isWritable() || !(file.permissions() & QFileDevice::WriteOwner)))
        return QStringLiteral("The port file %1 is read-only").arg(QDir::toNativeSeparators(path));
    // The file is replaced by a rename, which needs the folder writable.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable())
        return QStringLiteral("The folder %1 is read-only").arg(QDir::toNativeSeparators(folder.filePath()));
    return std::nullopt;
}

// Replaces port `number` in place. The user depth, a float at byte 36 of the old record, is
// carried into the new one, since the boxes do not hold it.
EditOutcome AcceptPort(const QString& path, int number, const PortBoxes& boxes)
{
    EditOutcome out;
    AreaRecords a = ReadForRewrite(path, false);
    if (!a.ok()) {
        out.refusal = Refused(a.problem);
        return out;
    }
    if (!HasPort(a, number)) {
        out.refusal = kNoPortSelected;
        return out;
    }
    QByteArray& old = a.records[number - 1];
    const BuiltRecord built = RecordOfBoxes(boxes, Records::RecordReader(old).f32(36));
    if (!built.record) {
        out.refusal = built.refusal;
        return out;
    }
    old = *built.record;
    return Write(path, std::move(a.records));
}

// The boxes are checked before the file is read. A new port gets user depth 0, and a missing file
// becomes a file of one record.
EditOutcome AddPort(const QString& path, const PortBoxes& boxes)
{
    EditOutcome out;
    const BuiltRecord built = RecordOfBoxes(boxes, 0.0f);
    if (!built.record) {
        out.refusal = built.refusal;
        return out;
    }
    AreaRecords a = ReadForRewrite(path, true);
    if (!a.ok()) {
        out.refusal = Refused(a.problem);
        return out;
    }
    a.records.push_back(*built.record);
    return Write(path, std::move(a.records));
}

// Every later port moves down one number.
EditOutcome DeletePort(const QString& path, int number)
{
    EditOutcome out;
    AreaRecords a = ReadForRewrite(path, false);
    if (!a.ok()) {
        out.refusal = Refused(a.problem);
        return out;
    }
    if (!HasPort(a, number)) {
        out.refusal = kNoPortSelected;
        return out;
    }
    a.records.removeAt(number - 1);
    return Write(path, std::move(a.records));
}

// Inserts after port `number`: the 0-based position `number` follows it, so with number 2 the new
// record becomes port 3. It takes its user depth from port `number`.
EditOutcome InsertPort(const QString& path, int number, const PortBoxes& boxes)
{
    EditOutcome out;
    AreaRecords a = ReadForRewrite(path, false);
    if (!a.ok()) {
        out.refusal = Refused(a.problem);
        return out;
    }
    if (!HasPort(a, number)) {
        out.refusal = kNoPortSelected;
        return out;
    }
    const BuiltRecord built = RecordOfBoxes(boxes, Records::RecordReader(a.records[number - 1]).f32(36));
    if (!built.record) {
        out.refusal = built.refusal;
        return out;
    }
    a.records.insert(number, *built.record);
    return Write(path, std::move(a.records));
}

// Every record's length is checked before the file is read, and one wrong length refuses the whole
// batch.
EditOutcome AppendPorts(const QString& path, const QVector<QByteArray>& records)
{
    EditOutcome out;
    for (const QByteArray& r : records)
        if (r.size() != kPortRecordBytes) {
            out.refusal = Refused(QStringLiteral("A port record is not %1 bytes long").arg(kPortRecordBytes));
            return out;
        }
    AreaRecords a = ReadForRewrite(path, true);
    if (!a.ok()) {
        out.refusal = Refused(a.problem);
        return out;
    }
    a.records += records;
    return Write(path, std::move(a.records));
}

// Canonical paths, which resolve links, are compared when both files exist. Otherwise the cleaned
// absolute paths are compared. An empty path matches nothing.
bool SameFile(const QString& path, const QString& other)
{
    if (path.isEmpty() || other.isEmpty())
        return false;
    const QFileInfo a(path), b(other);
    const QString ca = a.canonicalFilePath(), cb = b.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

// Edits are applied in order, and only those on the same file count. With a tracked port 5,
// deleting port 2 gives 4, but deleting port 5 itself leaves 5.
int NumberAfterEdits(const QString& path, int number, const QVector<PortFileEdit>& edits)
{
    for (const PortFileEdit& e : edits) {
        if (!SameFile(path, e.path))
            continue;
        if (e.kind == PortFileEdit::Kind::Deleted && e.number < number)
            --number;
        else if (e.kind == PortFileEdit::Kind::Inserted && e.number < number)
            ++number;
    }
    return number;
}

// Any kind of edit on the same file counts.
bool FileEdited(const QString& path, const QVector<PortFileEdit>& edits)
{
    for (const PortFileEdit& e : edits)
        if (SameFile(path, e.path))
            return true;
    return false;
}

// One trailing ".hc" in any case is removed after trimming, so " Bay.HC " gives "Bay".
QString DestinationBaseName(const QString& fileName)
{
    const QString t = fileName.trimmed();
    if (t.endsWith(QStringLiteral(".hc"), Qt::CaseInsensitive))
        return t.left(t.size() - 3);
    return t;
}

// When a file whose name differs only in case exists, its own spelling is used. For example, base
// "bay" in a folder holding "Bay.hc" gives the path of Bay.hc, so the same file is found on
// case-sensitive systems too.
DestinationPath DestinationFile(const QString& folder, const QString& baseName)
{
    DestinationPath out;
    const QString name = baseName.trimmed() + QStringLiteral(".hc");
    if (const auto problem = Platform::BareFileNameProblem(name)) {
        out.problem = *problem;
        return out;
    }
    for (const QString& existing : AreaFileNames(folder))
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            out.path = QDir(folder).filePath(existing);
            return out;
        }
    out.path = QDir(folder).filePath(name);
    return out;
}

}  // namespace PortEditing
