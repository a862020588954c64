#pragma once
// The program's printer: one QPrinter kept for the whole run. Select Printer
// shows the print dialog on it; every later printout goes to the printer
// chosen there (or to a PDF file when a test or the user sets one).
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace Platform {

// The one printer of the program, made on first use.
QPrinter& Printer();

// Shows the print dialog on Printer(); true when the user accepted it.
bool SelectPrinter(QWidget* parent);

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
// stops, a new page whenever one is full; nothing else (no header, footer
// or page number). Returns why it failed (no printer, a refused job);
// what was printed before the failure is sent.
std::optional<QString> PrintLines(const QStringList& lines, const PrintListOptions& options = {});

}  // namespace Platform
