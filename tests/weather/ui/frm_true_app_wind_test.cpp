// "True and Apparent Wind" driven as a user would.
#include "weather/ui/frm_true_app_wind.h"

#include "core/folders.h"
#include "core/settings_state.h"
#include "support/gui_app.h"
#include "support/recorder.h"
#include "support/user_folders_fixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TrueAppWindowTest : public UserFoldersTest {
protected:
    // The folders exist before the settings are set up and loaded.
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        TestSupport::GuiApp();
        settings_.SetUpUserFolders();
        settings_.LoadConfiguration();
    }
    // Clearing first and then typing key by key makes each character pass the box's input checks,
    // as a user's typing does.
    static void Type(QLineEdit* e, const QString& text)
    {
        e->clear();
        QTest::keyClicks(e, text);
    }
    // The settings the window converts into and stores.
    SettingsState settings_;
};

}  // namespace

TEST_F(TrueAppWindowTest, ConvertsBothWaysAndStoresAtExit)
{
    TestSupport::DialogRecorder dialogs;
    frmTrueAppWind w(settings_);
    w.show();
    Type(w.txtWindDir, QStringLiteral("90"));
    Type(w.txtWindSpeed, QStringLiteral("10"));
    Type(w.Txtboatspeed, QStringLiteral("5"));
    // True wind of 10 kn from 090, plus the boat's own 5 kn taken from 000, gives components of 10
    // and 5. sqrt(100 + 25) = 11.18 shows as 11.2, and atan(10/5) = 63.4° shows as 063.
    QTest::mouseClick(w.cmdCalcApparent, Qt::LeftButton);
    EXPECT_EQ(w.txtAppWindSpeed->text(), QStringLiteral("11.2"));
    EXPECT_EQ(w.txtAppWindDir->text(), QStringLiteral("063"));

    Type(w.txtAppWindDir, QStringLiteral("0"));
    Type(w.txtAppWindSpeed, QStringLiteral("15"));
    // The reverse works the same way: apparent 15 from 000, less the boat's 5 from 000, leaves a
    // true 10 from 000. The true speed also becomes the manual wind speed.
    QTest::mouseClick(w.cmdCalcTrueWind, Qt::LeftButton);
    EXPECT_EQ(w.txtWindSpeed->text(), QStringLiteral("10.0"));
    EXPECT_EQ(w.txtWindDir->text(), QStringLiteral("000"));
    EXPECT_EQ(settings_.ManualWindSpeed, 10.0f);

    Type(w.txtWindDir, QStringLiteral("4x5"));
    EXPECT_EQ(w.txtWindDir->text(), QStringLiteral("45")) << "a letter is refused";
    // 360 is accepted as typed text but refused when the calculation runs.
    Type(w.txtWindDir, QStringLiteral("360"));
    QTest::mouseClick(w.cmdCalcApparent, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Check True Wind Direction")});

    // A speed no wind has is refused at Exit, naming the box; the dialog
    // stays open and nothing is stored.
    const WindSettingsRecord stored = settings_.WindSettings;
    Type(w.txtWindSpeed, QStringLiteral("999"));
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().back(), QStringLiteral("The true wind speed '999' is outside 0 to 150 kn."));
    // The record copied just above shows that a refused Exit stores nothing.
    EXPECT_EQ(settings_.WindSettings, stored);
    Type(w.txtWindSpeed, QStringLiteral("10"));

    // Choosing a direction or force button writes its value into the matching text box.
    w.optDirTrue->button(2)->click();  // NNE
    EXPECT_EQ(w.txtWindDir->text(), QStringLiteral("22"));
    w.optForceApp->button(3)->click();  // Force 3
    EXPECT_EQ(w.txtAppWindSpeed->text(), QStringLiteral("8"));
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    // The record is cleared in memory and read back from the app data folder, so the checks see
    // what Exit wrote.
    settings_.WindSettings = WindSettingsRecord{};
    ASSERT_TRUE(CMQuorvel1::ReloadWindSettings(settings_.AppDataFolder, settings_.WindSettings));
    EXPECT_EQ(settings_.WindSettings.TrueDirOption, 2);
    // The force and direction options that were not clicked read back as 0.
    EXPECT_EQ(settings_.WindSettings.TrueForceOption, 0);
    EXPECT_EQ(settings_.WindSettings.ApparentDirOption, 0);
    EXPECT_EQ(settings_.WindSettings.ApparentForceOption, 3);
    EXPECT_EQ(settings_.WindSettings.TrueWindDir, QStringLiteral("22"));
    EXPECT_EQ(settings_.WindSettings.ApparentWindSpeed, QStringLiteral("8"));
}
