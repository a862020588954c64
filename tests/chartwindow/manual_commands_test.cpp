// Help > Manual on the chart window: each item opens its own document in
// the one manual viewer, which stays open beside the chart; an item chosen
// while the viewer shows another document shows the one asked for.
#include "sample_area_window.h"

#include "help/manual_documents.h"
#include "help/ui/frm_pdf_reader.h"
#include "help/ui/help_commands.h"

#include <QAction>
#include <QPdfDocument>

namespace {
using ManualCommandsTest = SampleAreaWindowTest;
}

TEST_F(ManualCommandsTest, EachItemOpensItsDocumentInTheOneViewer)
{
    frmChart& w = open();
    frmPDFReader* first = nullptr;
    for (const Help::ManualDocument& d : Help::ManualDocuments()) {
        QAction* item = w.menuItem(d.menuItem);
        ASSERT_TRUE(item) << d.menuItem.toStdString();
        ASSERT_TRUE(item->isEnabled()) << d.menuItem.toStdString();
        item->trigger();
        frmPDFReader* viewer = HelpCommands::OpenViewer(w);
        ASSERT_TRUE(viewer);
        if (!first)
            first = viewer;
        EXPECT_EQ(viewer, first) << "one viewer at a time";
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_FALSE(viewer->isModal());
        EXPECT_EQ(viewer->manualFileName(), d.fileName);
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Read Manual"));
        EXPECT_EQ(viewer->document()->metaData(QPdfDocument::MetaDataField::Title).toString(), d.title);
        EXPECT_EQ(viewer->currentPage(), 1);
    }
    EXPECT_EQ(w.findChildren<frmPDFReader*>().size(), 1);
    // Closed, the next item opens a new viewer.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpCommands::OpenViewer(w), nullptr);
    w.menuItem(QStringLiteral("mnuHelpRoutes"))->trigger();
    ASSERT_TRUE(HelpCommands::OpenViewer(w));
    EXPECT_EQ(HelpCommands::OpenViewer(w)->document()->metaData(QPdfDocument::MetaDataField::Title).toString(),
              QStringLiteral("Routes"));
}
