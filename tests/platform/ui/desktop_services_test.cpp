#include "support/gui_app.h"
#include "platform/messages.h"
#include "platform/screen.h"
#include "platform/ui/desktop_services.h"
#include "platform/wrappers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QApplication& app()
{
    return TestSupport::GuiApp();
}

// Presses the button with `text` on the message box once it is shown.
void pressLater(const QString& text, QString* seenText, QString* seenTitle)
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        *seenText = box->text();
        *seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text().remove(QLatin1Char('&')) == text) {
                b->click();
                return;
            }
        }
        box->reject();
    });
}

}  // namespace

TEST(DesktopServices, MessageBoxAnswersWithTheButtonPressed)
{
    app();
    Platform::InstallDesktopServices();
    QString text, title;
    pressLater(QStringLiteral("No"), &text, &title);
    EXPECT_EQ(Platform::MsgBox(QStringLiteral("Save the route?"), Platform::MsgButtons::YesNo), Platform::MsgResult::No);
    EXPECT_EQ(text, QStringLiteral("Save the route?"));
    EXPECT_EQ(title, QStringLiteral("Quorvel"));

    pressLater(QStringLiteral("OK"), &text, &title);
    EXPECT_EQ(Platform::MsgBox(QStringLiteral("Done")), Platform::MsgResult::Ok);

    Platform::SetMessageHandler({});
    Platform::SetInputHandler({});
    Platform::SetFileDialogHandler({});
}

// A short message or prompt made a box so narrow that the desktop showed its
// title as "..." ("File Imported") or "Expor...ML File": each box is wide
// enough for its title in a bold title-bar face beside the title bar's
// icon and buttons.
TEST(DesktopServices, MessageAndInputBoxesAreWideEnoughForTheirTitles)
{
    app();
    Platform::InstallDesktopServices();
    const auto titleRoom = [](const QWidget& box) {
        QFont bold = box.font();
        bold.setBold(true);
        // The icon and the minimise, maximise and close buttons of a title bar.
        return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 3 * 28;
    };
    struct Case {
        std::string_view name;
        QString title;
        QString text;
        bool input;
    };
    const Case cases[] = {
        {"GRIB import's closing message", QStringLiteral("Quorvel"), QStringLiteral("File Imported"), false},
        {"short text, long title", QStringLiteral("Export Current Route to a KML File"), QStringLiteral("Done"),
         false},
        {"KML name box", QStringLiteral("Export Current Route to a KML File"),
         QStringLiteral("Enter a Destination File Name"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, needed = 0;
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            width = box->width();
            needed = titleRoom(*box);
            title = box->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
        });
        if (c.input)
            Platform::InputBox({c.text, c.title, QString()});
        else
            Platform::MsgBox(c.text, Platform::MsgButtons::Ok, c.title);
        EXPECT_EQ(title, c.title);
        EXPECT_GE(width, needed) << title.toStdString();
    }
    Platform::SetMessageHandler({});
    Platform::SetInputHandler({});
    Platform::SetFileDialogHandler({});
}

TEST(DesktopServices, ScreenMetricsComeFromTheScreen)
{
    app();
    Platform::InstallDesktopServices();
    const auto m = Platform::CurrentScreenMetrics();
    EXPECT_GT(m.widthPx, 0);
    EXPECT_GT(m.heightPx, 0);
    EXPECT_GT(m.logicalDpiX, 0);
    EXPECT_EQ(Twips::TwipsToPixels(1440, 0), static_cast<int>(std::nearbyint(m.logicalDpiX)));
    Platform::SetScreenMetricsProvider({});
    Platform::SetMessageHandler({});
    Platform::SetInputHandler({});
    Platform::SetFileDialogHandler({});
    modLaunchIE::SetOpener({});
}
