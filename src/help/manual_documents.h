#pragma once
// The program's manuals: which document each item of Help > Manual opens,
// and where the documents are found. The documents are PDF files built from
// docs/manual at build time and installed into the program folder's "PDF"
// folder.
#include <QString>
#include <QStringList>
#include <vector>

namespace Help {

struct ManualDocument {
    QString menuItem;  // the Help > Manual item (mnuHelpOverView, ...)
    QString fileName;  // the PDF file, without folder
    QString title;     // the item's caption, also the document's title
};

// Every Help > Manual item, in menu order.
const std::vector<ManualDocument>& ManualDocuments();

// Folders searched for a manual, in order: the program folder's "PDF", then
// the build tree's, where the documents are made when the program runs
// from the build.
QStringList ManualFolders();

// The path of `fileName` in the first folder that holds it; when none does,
// its path in the program folder's "PDF" (the viewer then reports it
// missing).
QString ManualPath(const QString& fileName);

}  // namespace Help
