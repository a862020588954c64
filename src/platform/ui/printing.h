#pragma once
// The program's printer: one QPrinter kept for the whole run. Select Printer
// shows the print dialog on it; every later printout goes to the printer
// chosen there (or to a PDF file when a test or the user sets one).
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;

namespace Platform {

// The one printer of the program, made on first use.
QPrinter& Printer();

// Shows the print dialog on Printer(); true when the user accepted it.
bool SelectPrinter(QWidget* parent);

// Why a job was not started while no printer has been chosen: no print
// queue and no file to print into.
inline const QString kNoPrinterChosen =
    QStringLiteral("no printer is chosen; choose one with File > \"Select Printer\"");
inline const QString kJobNotAccepted = QStringLiteral("the printer did not accept the job");

// Starts a job on `printer` (the program's Printer()) with `painter`;
// every printout starts here.
// Returns why it did not start (kNoPrinterChosen, kJobNotAccepted). A job
// that did not start leaves the printer ready for the next one: Qt leaves
// a QPrinter whose begin failed marked active, and an active printer
// refuses every later setting and job.
std::optional<QString> BeginJob(QPainter& painter, QPrinter& printer);

struct PrintListOptions {
    QFont font;               // the printer's resolution is applied to it
    int blankLinesBefore = 0; // empty lines printed before the first line
    int blankLinesAfterEach = 0; // empty lines after every line (1: double spacing)
    // Called before line `index` is printed (windows move their list's
    // selection with it).
    std::function<void(int index)> onLine;
};

// Width in printer points of one tab stop of PrintLines with `font`.
double PrintTabStop(const QFont& font);

// Prints lines of text down the page on Printer(): each line at a left
// margin of one fifteenth of the page width, tab characters kept as tab
// stops, a line wider than the printable area carried on over as many
// lines as it needs (broken at blanks), a new page whenever one is full;
// nothing else (no header, footer or page number). Returns why it failed
// (no printer, a refused job) as a sentence; what was printed before the
// failure is sent.
std::optional<QString> PrintLines(const QStringList& lines, const PrintListOptions& options = {});

}  // namespace Platform
