#pragma once
// One wreck or obstruction of the chart database's wrecks table in words:
// the lines of the details list ("label<TAB> :  <TAB>value"), the name, the
// circumstances of loss and the survey, the position, the values handed to
// the dive-site editor, and the report lines that the clipboard copy and
// the dive-site editor take.
//
// A column the row does not hold, or holds without a value, costs its own
// line only. Coded columns are decoded by WrecksModule (wreck_texts.h).
// Nothing here shows a message: a read that fails returns its reason.
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <cstdint>
#include <optional>

#include "core/navigation.h"

namespace WreckDetails {

inline const QString kReadTitle = QStringLiteral("Get Wreck Details from Database");

// A row: column names in lower case (the database ignores their case) to
// their values; a null value is a column without one.
using Row = QVariantMap;
Row RowOf(const QSqlRecord& record);

struct RowsRead {
    QVector<Row> rows;
    QString error;  // "number = description"; empty when the read went
};
// The rows of the wrecks table with the id (normally one), read-only, the
// id a bound value.
RowsRead ReadWreckRows(const QString& areaName, int32_t id);

// The shown wreck, as the details window keeps it. Each row applied
// overwrites everything but the list, to which it appends its lines.
struct Shown {
    QStringList lines;
    QString name;            // the name field (the user may edit it)
    QString circumstances;
    QString survey;
    QString wreckName;       // the Name column
    QString wreckRef;        // the wreck_id column, as text
    bool hasPosition = false;
    CMQuorvel1::Position wreckPosition;  // at 32-bit precision
    // For the dive-site editor: 0 the name, 1 and 2 the latitude and
    // longitude texts, 3 the depth, 5 the sea bed; every element is set
    // afresh for each wreck.
    std::array<QString, 16> transfer;
};

// A list line: label, one tab (two after the short labels "Depth",
// "Position", "Cargo", "Sea Bed", "Length", "Beam", "Draught", "Tonnage"),
// " :  ", a tab and the value.
QString ListLine(const QString& label, const QString& value);

// Adds one row's lines to `shown.lines` and overwrites its other fields.
void ApplyRow(const Row& row, Shown& shown);

// The report lines: one line per list line (label
// padded to 20, a tab, the text from its colon), the circumstances and the
// survey cleaned (no line ends; of the asterisks only every second one
// stays, counted across both texts) and wrapped at a space after column 70
// or after column 80, an asterisk opening a new paragraph.
QStringList BuildReportLines(const QStringList& lines, const QString& circumstances, const QString& survey);

// The acknowledgement that ends the clipboard text.
const QStringList& Acknowledgement();
// Report lines 1 to the last, then the acknowledgement, each line ended by
// CR LF.
QString ClipboardText(const QStringList& reportLines);

}  // namespace WreckDetails
