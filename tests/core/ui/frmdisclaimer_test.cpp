#include "support/gui_app.h"
#include "core/config.h"
#include "core/folders.h"
#include "core/settings_state.h"
#include "core/startup.h"
#include "core/ui/frmdisclaimer.h"
#include "support/user_folders_fixture.h"
#include "support/recorder.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// One QApplication for the whole test program (offscreen).
QApplication& app()
{
    return TestSupport::GuiApp();
}

class StartUpWindowTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        app();
        UserFoldersTest::SetUp();
        settings.ScreenHeight = 0;
        settings.ShortDateFormat.clear();
    }
    void TearDown() override
    {
        UserFoldersTest::TearDown();
    }

    // A press as the user makes it: on `target` at its centre.
    static void press(QWidget* target, Qt::KeyboardModifiers modifiers)
    {
        const QPointF local(target->width() / 2.0, target->height() / 2.0);
        QMouseEvent e(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
        QApplication::sendEvent(target, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, local, target->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                      modifiers);
        QApplication::sendEvent(target, &r);
    }

    SettingsState settings;
};

}  // namespace

TEST_F(StartUpWindowTest, LoadMakesTheFoldersAndShowsTheDisclaimer)
{
    Frmdisclaimer w(settings);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorvel (v10.1.0.0)"));
    const char* folders[] = {
        "AppData/QuorvelFiles",          "Documents/QuorvelFiles/Routes",
        "Documents/QuorvelFiles/Waypoints", "Documents/QuorvelFiles/Tracks",
        "Documents/QuorvelFiles/Google Earth", "Documents/Grib Data",
        "Documents/QuorvelFiles/My Dive Sites", "Pictures/Dive Sites",
    };
    for (const char* f : folders) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(QFileInfo(path(QLatin1String(f))).isDir());
    }
    EXPECT_EQ(settings.AppDataFolder, path(QStringLiteral("AppData")));
    EXPECT_EQ(settings.DocumentsFolder, documents());
    EXPECT_FALSE(settings.ShortDateFormat.isEmpty());
    EXPECT_GT(settings.ScreenHeight, 0);

    ASSERT_EQ(w.List1->count(), 32);
    EXPECT_EQ(w.List1->item(0)->text(), QString());
    EXPECT_EQ(w.List1->item(1)->text(),
              QString(16, QLatin1Char(' ')) +
                  QStringLiteral("This program is a passage planning and secondary navigation aid. If it used as a primary"));
    EXPECT_TRUE(w.List1->item(3)->text().contains(QStringLiteral("governing its use and ownership see ")));
    // The data-source sentence names the sources the shipped data come from,
    // as the licence lines do (it once named another office's constants).
    const QString sources = w.List1->item(16)->text() + w.List1->item(17)->text();
    EXPECT_TRUE(sources.contains(QStringLiteral("NOAA CO-OPS")));
    EXPECT_TRUE(sources.contains(QStringLiteral("TICON-4")));
    EXPECT_TRUE(sources.contains(QStringLiteral("source data")));
    EXPECT_FALSE(Frmdisclaimer::DisclaimerLines().join(QLatin1Char(' ')).contains(QStringLiteral("UKHO")));
    EXPECT_FALSE(w.mnuDiamond->isVisible());
    EXPECT_EQ(w.cmdCCok->text(), QStringLiteral("Accept"));
    EXPECT_EQ(w.cmddecline->text(), QStringLiteral("Decline"));
    // Accept's right edge on the list's; Decline to its left, below the list.
    EXPECT_EQ(w.cmdCCok->geometry().right(), w.List1->geometry().right());
    EXPECT_LT(w.cmddecline->geometry().right(), w.cmdCCok->geometry().left());
    EXPECT_GT(w.cmdCCok->geometry().top(), w.List1->geometry().bottom());
}

TEST_F(StartUpWindowTest, ExistingFoldersCauseNoMessage)
{
    TestSupport::DialogRecorder dialogs;
    { Frmdisclaimer first(settings); }
    { Frmdisclaimer second(settings); }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(StartUpWindowTest, AcceptHandsOverToTheChartWindow)
{
    int opened = 0;
    Frmdisclaimer::Actions actions;
    actions.accept = [&] {
        ++opened;
        settings.LoadConfiguration();  // as the chart window's load does
    };
    Frmdisclaimer w(settings, actions);
    w.show();
    w.cmdCCok->click();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("AppData/QuorvelFiles/TorbellConfigv1000.cfg"))).isFile());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("AppData/QuorvelFiles/TorbellConfigv1000.cfg"))).size(), kConfigRecordBytes);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("AppData/QuorvelFiles/WindConfig.cfg"))).isFile());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Documents/QuorvelFiles/Waypoints/Sample.gpx"))).isFile());
}

TEST_F(StartUpWindowTest, DeclineEndsWithoutOpeningTheChart)
{
    int opened = 0, ended = 0;
    Frmdisclaimer::Actions actions;
    actions.accept = [&] { ++opened; };
    actions.decline = [&] { ++ended; };
    Frmdisclaimer w(settings, actions);
    w.show();
    w.cmddecline->click();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("AppData/QuorvelFiles/TorbellConfigv1000.cfg"))));
}

TEST_F(StartUpWindowTest, ShiftClickOnTheSurfaceRevealsTidalDiamonds)
{
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool onSurface;
        bool reveals;
    };
    const Case cases[] = {
        {"plain click", Qt::NoModifier, true, false},
        {"Shift with Ctrl", Qt::ShiftModifier | Qt::ControlModifier, true, false},
        {"Shift with Alt", Qt::ShiftModifier | Qt::AltModifier, true, false},
        {"Shift on the list", Qt::ShiftModifier, false, false},
        {"Shift alone on the surface", Qt::ShiftModifier, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frmdisclaimer w(settings);
        w.show();
        QWidget* target = c.onSurface ? w.centralWidget() : w.List1->viewport();
        if (c.onSurface) {
            // A point of the surface away from the list and the buttons.
            const QPointF local(2, w.centralWidget()->height() - 2);
            QMouseEvent e(QEvent::MouseButtonPress, local, w.centralWidget()->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, c.modifiers);
            QApplication::sendEvent(target, &e);
        } else {
            press(target, c.modifiers);
        }
        EXPECT_EQ(w.mnuDiamond->isVisible(), c.reveals);
    }
}

TEST_F(StartUpWindowTest, TidalDiamondsOpensTheEditorWhenThereIsOne)
{
    auto reveal = [](Frmdisclaimer& w) {
        const QPointF local(2, w.centralWidget()->height() - 2);
        QMouseEvent e(QEvent::MouseButtonPress, local, w.centralWidget()->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(w.centralWidget(), &e);
    };
    {
        Frmdisclaimer w(settings);
        w.show();
        reveal(w);
        EXPECT_TRUE(w.mnuDiamond->isVisible());
        EXPECT_FALSE(w.mnuDiamond->isEnabled()) << "no editor yet: the item is disabled";
    }
    QWidget* parentSeen = nullptr;
    Frmdisclaimer::Actions actions;
    actions.diamondEditor = [&](QWidget* parent) { parentSeen = parent; };
    Frmdisclaimer w(settings, actions);
    w.show();
    reveal(w);
    EXPECT_TRUE(w.mnuDiamond->isEnabled());
    w.mnuDiamond->trigger();
    EXPECT_EQ(parentSeen, &w);
}

TEST_F(StartUpWindowTest, RestoreSettingsWritesTheDefaults)
{
    Frmdisclaimer w(settings);
    // A configuration the user had changed.
    settings.LoadConfiguration();
    settings.Config.BoatSpeed = 8.0f;
    ASSERT_TRUE(CMQuorvel1::SaveConfiguration(settings.AppDataFolder, settings.Config));

    TestSupport::DialogRecorder dialogs;
    w.mnuRestoreDefaults->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Settings restored to defaults"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quorvel"));
    EXPECT_EQ(dialogs.messages()[0].buttons, Platform::MsgButtons::Ok);

    settings.Config = ConfigRecord{};
    ASSERT_TRUE(settings.ReloadConfiguration());
    EXPECT_FLOAT_EQ(settings.Config.BoatSpeed, 5.0f);
}

TEST_F(StartUpWindowTest, RestoreSettingsThatFailsDoesNotClaimSuccess)
{
    Frmdisclaimer w(settings);
    settings.AppDataFolder = path(QStringLiteral("gone"));
    TestSupport::DialogRecorder dialogs;
    w.mnuRestoreDefaults->trigger();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Unable to create a configuration file.\n")));
    EXPECT_TRUE(dialogs.texts()[0].endsWith(QStringLiteral("not saved: no such file or directory")))
        << dialogs.texts()[0].toStdString();
}
