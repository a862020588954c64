#pragma once
// The chart window on the sample area with the waypoint windows driven as
// a user drives them: modal windows are handled once shown, message boxes
// and file dialogs answered by the recorder.
#include "chartwindow/sample_area_window.h"
#include "charts/ui/chart_viewer.h"
#include "support/recorder.h"
#include "support/gpx_references.h"

#include "core/records.h"
#include "exchange/gpx_waypoint.h"
#include "waypoints/waypoint_files.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

class WaypointWindowTest : public SampleAreaWindowTest {
protected:
    template <typename W>
    static W* child(QWidget& parent, const char* name)
    {
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Runs `drive` on the modal window of type T once it is shown; a
    // window left open is closed so that the test goes on.
    template <typename T>
    static void whenShown(std::function<void(T&)> drive)
    {
        QTimer::singleShot(0, [drive] {
            T* w = qobject_cast<T*>(QApplication::activeModalWidget());
            EXPECT_NE(w, nullptr);
            if (!w)
                return;
            drive(*w);
            if (w->isVisible())
                w->reject();
        });
    }

    static void click(QWidget& parent, const char* name) { QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton); }

    // Replaces a box's text by typing.
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        // QTest types ASCII only; other characters arrive as typed text.
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(box, c.toLatin1());
            else
                box->insert(QString(c));
        }
    }

    static void clickRow(QListView* list, int row)
    {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    static void clickFile(QListWidget* list, const QString& name)
    {
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->scrollToItem(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    }

    static void trigger(frmChart& w, const char* item)
    {
        QAction* a = w.menuItem(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QStringList names(const QVector<GPXWaypoint>& points)
    {
        QStringList out;
        for (const GPXWaypoint& p : points)
            out << GPXBits::FieldText(p.Name);
        return out;
    }

    // The file written reads back in gpsbabel with these names in order
    // and passes xmllint.
    static void expectReadableFile(const QString& path, const QStringList& expectedNames)
    {
        if (GpxReferences::Gpsbabel().isEmpty() || GpxReferences::Xmllint().isEmpty())
            return;
        EXPECT_EQ(GpxReferences::XmllintComplaint(path), QString()) << path.toStdString();
        const auto babel = GpxReferences::GpsbabelPoints(path);
        ASSERT_TRUE(babel.has_value()) << path.toStdString();
        QStringList got;
        for (const auto& b : *babel)
            got << b.name;
        EXPECT_EQ(got, expectedNames);
    }

    QString waypointFolder() const { return WaypointFiles::CurrentFolder(settings.Config); }
    // The user's documents folder (in the test's temporary folder).
    QString documentsFolder() const { return tmp_.path() + QStringLiteral("/Documents"); }

    SettingsState& settings = owners_.settings;
};
