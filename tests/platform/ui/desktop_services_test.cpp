#include "support/gui_app.h"
#include "platform/messages.h"
#include "platform/screen.h"
#include "platform/ui/desktop_services.h"
#include "platform/wrappers.h"

#include <QAbstractButton>
#include <QApplication>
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
