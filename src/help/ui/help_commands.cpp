/*
 * Binds each manual document's menu item to a command that looks for the viewer already parented
 * to the chart's dialog parent, or makes one there, then opens that document in it and brings the
 * window forward.
 */
#include "help/ui/help_commands.h"

#include "core/ui/chart_shell.h"
#include "help/manual_documents.h"
#include "help/ui/frm_pdf_reader.h"

#include <QWidget>

namespace HelpCommands {

frmPDFReader* OpenViewer(ChartShell& shell)
{
    QWidget* parent = shell.dialogParent();
    // Only a direct child counts, and with no dialog parent there is no viewer.
    return parent ? parent->findChild<frmPDFReader*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Install(ChartShell& shell)
{
    for (const Help::ManualDocument& document : Help::ManualDocuments()) {
        const QString fileName = document.fileName;
        shell.bindCommand(document.menuItem, [&shell, fileName] {
            frmPDFReader* viewer = OpenViewer(shell);
            if (!viewer)
                viewer = new frmPDFReader(shell.dialogParent());
            // The document asked for, also when the viewer was open on
            // another one.
            viewer->openManual(fileName);
            viewer->show();
            viewer->raise();
            viewer->activateWindow();
        });
    }
}

}  // namespace HelpCommands
