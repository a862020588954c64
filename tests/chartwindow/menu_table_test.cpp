// The chart window's menus come from one table. The set-up procedures name
// many items; a name that matched no item was once skipped without a word
// (the tide-roll items were never hidden that way), so every name used must
// be an entry of the table, and an entry without a command is never shown.
#include "chartwindow/menu_table.h"
#include "chartwindow/sample_area_window.h"
#include "shown_caption.h"
#include "support/recorder.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

class MenuTableTest : public SampleAreaWindowTest {};

}  // namespace

TEST(MenuTable, EveryEntryHasAUniqueNameAndAMenuAboveIt)
{
    QSet<QString> names;
    QSet<QString> menus;
    for (const ChartMenus::Entry& e : ChartMenus::Table()) {
        const QString name = QString::fromLatin1(e.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(names.contains(name)) << "named twice";
        names.insert(name);
        EXPECT_NE(QString::fromLatin1(e.caption), QString()) << "no caption";
        if (e.parent && *e.parent)
            EXPECT_TRUE(menus.contains(QString::fromLatin1(e.parent))) << "its menu is not above it";
        if (e.isMenu())
            menus.insert(name);
    }
}

// A lone ampersand before a blank once showed "Instruments (GPS & AIS)" as
// "GPS _AIS": what the menus show has every ampersand meant as text, and a
// shortcut only on a letter or digit.
TEST(MenuTable, CaptionsShowTheirAmpersandsAndUnderlineOnlyLettersOrDigits)
{
    const struct {
        const char* caption;
        const char* shown;
        char mnemonic;
    } cases[] = {{"Instruments (GPS && AIS)", "Instruments (GPS & AIS)", 0},
                 {"&Save Current Route", "Save Current Route", 'S'},
                 {"Calculate Course Over &Ground (for Speed && Heading)",
                  "Calculate Course Over Ground (for Speed & Heading)", 'G'},
                 {"GPS & AIS", "GPS  AIS", ' '}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const ChartMenus::Shown s = ChartMenus::ShownCaption(QString::fromLatin1(c.caption));
        EXPECT_EQ(s.text, QString::fromLatin1(c.shown));
        EXPECT_EQ(s.mnemonic, c.mnemonic ? QChar(QLatin1Char(c.mnemonic)) : QChar());
    }
    for (const ChartMenus::Entry& e : ChartMenus::Table()) {
        SCOPED_TRACE(e.name);
        const ChartMenus::Shown s = ChartMenus::ShownCaption(QString::fromLatin1(e.caption));
        EXPECT_TRUE(s.mnemonic.isNull() || s.mnemonic.isLetterOrNumber())
            << "underlines '" << QString(s.mnemonic).toStdString() << "' in " << s.text.toStdString();
    }
}

TEST_F(MenuTableTest, EveryNameTheWindowUsesIsAnEntryOfTheTable)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();  // the load's set-up and every command bound
    EXPECT_TRUE(w.menus().UnknownMenuNames().isEmpty()) << w.menus().UnknownMenuNames().join(QLatin1Char(' ')).toStdString();
    for (const ChartMenus::Entry& e : ChartMenus::Table())
        EXPECT_NE(w.menuItem(QString::fromLatin1(e.name)), nullptr) << e.name;

    // A name outside the table binds nothing and is named.
    EXPECT_EQ(w.bindCommand(QStringLiteral("mnuNoSuchCommand"), [] {}), nullptr);
    w.menus().setVisible(QStringLiteral("mnuAlsoMissing"), true);
    EXPECT_EQ(w.menus().UnknownMenuNames(),
              (QStringList{QStringLiteral("mnuNoSuchCommand"), QStringLiteral("mnuAlsoMissing")}));
}

TEST_F(MenuTableTest, AnEntryWithoutItsCommandIsShownGreyed)
{
    TestSupport::DialogRecorder dialogs;
    frmChart& w = open();
    // The File menu is there, but its overboard table has no command.
    QAction* gps = w.menuItem(QStringLiteral("mnuFile"));
    QAction* upload = w.menuItem(QStringLiteral("mnuoboardtable"));
    EXPECT_TRUE(gps->isVisible());
    EXPECT_TRUE(gps->isEnabled());
    EXPECT_TRUE(upload->isVisible());
    EXPECT_FALSE(upload->isEnabled());
    // Enabling it by name does not make an item without a command clickable.
    w.menus().setEnabled(QStringLiteral("mnuoboardtable"), true);
    EXPECT_FALSE(upload->isEnabled());
    // Commands that exist are shown and enabled, as the set-up leaves them.
    for (const char* name : {"mnuSelectChartVisually", "mnuView", "mnuTideRollPlus"}) {
        EXPECT_TRUE(w.menuItem(QString::fromLatin1(name))->isVisible()) << name;
        EXPECT_TRUE(w.menuItem(QString::fromLatin1(name))->isEnabled()) << name;
    }
    int uploads = 0;
    ASSERT_NE(w.bindCommand(QStringLiteral("mnuoboardtable"), [&] { ++uploads; }), nullptr);
    EXPECT_TRUE(upload->isEnabled());
    upload->trigger();
    EXPECT_EQ(uploads, 1);
    // Disabled by the program, a bound command stays disabled.
    w.menus().setEnabled(QStringLiteral("mnuoboardtable"), false);
    EXPECT_FALSE(upload->isEnabled());
    // The Position menu stays hidden whatever it holds.
    ASSERT_NE(w.bindCommand(QStringLiteral("mnuposmobcancel"), [] {}), nullptr);
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuPosition"))->isVisible());
}
