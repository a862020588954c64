/*
 * Holds the table of Help > Manual items and turns a manual's file name into a path. ManualPath
 * searches the folders from ManualFolders in order and returns the first that holds the file. When
 * none does, it falls back to the first folder, the program folder's "PDF".
 */
#include "help/manual_documents.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>

namespace Help {

const std::vector<ManualDocument>& ManualDocuments()
{
    // A function-local static, built on the first call and kept for the run; the reference
    // returned stays valid, and its initialisation is thread-safe under C++11.
    static const std::vector<ManualDocument> documents = {
        {QStringLiteral("mnuHelpOverView"), QStringLiteral("Overview.pdf"), QStringLiteral("Overview")},
        {QStringLiteral("mnuMouseandKeyboard"), QStringLiteral("Mouse Screen and Keyboard.pdf"),
         QStringLiteral("Mouse, Keyboard and Touch Screen")},
        {QStringLiteral("mnuHelpToolBar"), QStringLiteral("Toolbar.pdf"), QStringLiteral("Toolbar")},
        {QStringLiteral("mnuHelpWaypoints"), QStringLiteral("Waypoints.pdf"), QStringLiteral("Waypoints")},
        {QStringLiteral("mnuHelpRoutes"), QStringLiteral("Routes.pdf"), QStringLiteral("Routes")},
        {QStringLiteral("mnuHelpPassagePlanning"), QStringLiteral("Passage Planning.pdf"),
         QStringLiteral("Passage Planning")},
        {QStringLiteral("mnuHelpPassagePlanDoc"), QStringLiteral("Creating a Passage Planning Document.pdf"),
         QStringLiteral("Creating a Passage Plan Document")},
        {QStringLiteral("mnuHelGPSAISUseage"), QStringLiteral("Operation With GPS and AIS.pdf"),
         QStringLiteral("Operation with GPS and AIS")},
        {QStringLiteral("mnuHelpGPAAISInstall"), QStringLiteral("GPS and AIS Installation.pdf"),
         QStringLiteral("GPS and AIS Installation")},
        {QStringLiteral("mnuHelpWindGribsPolars"), QStringLiteral("Wind and Polar Plots.pdf"),
         QStringLiteral("Wind, Gribs and Polar Plots")},
        {QStringLiteral("mnuHelpManual"), QStringLiteral("Quorvel Manual.pdf"), QStringLiteral("Full Manual")},
    };
    return documents;
}

QStringList ManualFolders()
{
    QStringList folders{QDir(Platform::ProgramFolder()).filePath(QStringLiteral("PDF"))};
    // The macro is a string literal fixed at build time. An empty value adds nothing, and neither
    // does one written exactly like the program folder's path, so that folder is not searched
    // twice.
    const QString built = QStringLiteral(QUORVEL_BUILD_PDF_DIR);
    if (!built.isEmpty() && !folders.contains(built))
        folders << built;
    return folders;
}

QString ManualPath(const QString& fileName)
{
    const QStringList folders = ManualFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    // front() always exists, because ManualFolders starts the list with the program folder's
    // "PDF".
    return QDir(folders.front()).filePath(fileName);
}

}  // namespace Help
