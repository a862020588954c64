// "Convert Existing Waypoints to GPX" driven as a user drives it: the .way
// files of the waypoint folder (any letter case) are listed, a click shows
// the GPX text, Save writes what the box holds and says where.
#include "waypoint_window_fixture.h"

#include "core/waypoint_record.h"
#include "waypoints/ui/frm_convert_way_to_gpx.h"

#include <QPlainTextEdit>

namespace {

class ConvertWayToGpxTest : public WaypointWindowTest {
protected:
    void writeWay(const QString& name, const QVector<WaypointRecord>& records, const QByteArray& tail = {})
    {
        QByteArray bytes;
        for (const WaypointRecord& r : records)
            bytes += LegacyWaypointFile::EncodeRecord(r);
        QFile f(QDir(waypointFolder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes + tail);
    }
    static QStringList items(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

TEST_F(ConvertWayToGpxTest, ClickConvertsSaveWritesAndSays)
{
    frmChart& w = open();
    TestSupport::DialogRecorder dialogs;
    writeWay(QStringLiteral("empty.way"), {});
    writeWay(QStringLiteral("OLD.WAY"), {{QStringLiteral("Rock & <Roll>"), 50.5f, -1.25f},
                                         {QStringLiteral("Caf\u00e9"), -33.5f, 151.25f}},
             QByteArray(22, 'x'));
    const QString dotted = QDir(waypointFolder()).filePath(QStringLiteral("out.2024"));
    ASSERT_TRUE(QDir().mkpath(dotted));
    bool ran = false;
    whenShown<frmConvertWayToGPX>([&](frmConvertWayToGPX& d) {
        ran = true;
        EXPECT_EQ(items(d.fillist), (QStringList{"empty.way", "OLD.WAY"}));
        EXPECT_FALSE(d.cmdSave->isEnabled());
        // 0 bytes: the three lines of an empty document; Save enabled.
        clickFile(d.fillist, QStringLiteral("empty.way"));
        EXPECT_EQ(d.txtgpx->toPlainText(), QStringLiteral("<?xml version=\"1.0\"?>\n" WRITTEN_GPX_START_TAG "\n</gpx>\n"));
        EXPECT_TRUE(d.cmdSave->isEnabled());
        EXPECT_TRUE(dialogs.texts().isEmpty());
        // A second click replaces the first; the 22-byte tail is said, not read.
        clickFile(d.fillist, QStringLiteral("OLD.WAY"));
        const QString text = d.txtgpx->toPlainText();
        EXPECT_EQ(text.count(QStringLiteral("<wpt ")), 2);
        EXPECT_TRUE(text.contains(QStringLiteral("<name>Rock &amp; &lt;Roll&gt;</name>")));
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("22 bytes"))) << dialogs.texts()[0].toStdString();
        dialogs.clear();

        // A description typed in the box is saved as typed.
        QString edited = text;
        edited.replace(QStringLiteral("<desc></desc>"), QStringLiteral("<desc>typed</desc>"));
        d.txtgpx->setPlainText(edited);
        // A cancelled save writes nothing and says nothing.
        click(d, "cmdSave");
        EXPECT_TRUE(dialogs.texts().isEmpty());
        ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
        EXPECT_EQ(dialogs.fileDialogs()[0].fileName, QStringLiteral("OLD"));

        dialogs.clear();
        dialogs.queueFile(QDir(dotted).filePath(QStringLiteral("solent")));
        click(d, "cmdSave");
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("File saved to \n") + QDir(dotted).filePath(QStringLiteral("solent"))});
        // Saved again over it: asked, No writes nothing.
        dialogs.clear();
        d.txtgpx->setPlainText(QStringLiteral("changed"));
        dialogs.queueFile(QDir(dotted).filePath(QStringLiteral("solent.gpx")));
        dialogs.queueAnswer(Platform::MsgResult::No);
        click(d, "cmdSave");
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("File exist - Overwrite?")});
        click(d, "cmdCancel");
    });
    trigger(w, "mnuConverttoGPX");
    EXPECT_TRUE(ran);
    const QString saved = QDir(dotted).filePath(QStringLiteral("solent.gpx"));
    const QByteArray bytes = readAll(saved);
    EXPECT_TRUE(bytes.endsWith("</gpx>\r\n\r\n"));
    EXPECT_TRUE(bytes.contains("<desc>typed</desc>\r\n"));
    EXPECT_TRUE(bytes.contains("Caf\xc3\xa9")) << "UTF-8";
    expectReadableFile(saved, {QStringLiteral("Rock & <Roll>"), QStringLiteral("Caf\u00e9")});
}

}  // namespace
