// Windows open inside the part of the screen free for them, their frame
// included: a window placed above the screen's top edge showed no title
// bar to move it by.
#include "platform/screen.h"
#include "platform/ui/window_fit.h"
#include "support/gui_app.h"

#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

namespace {

// A 1366 x 768 screen with a 32 px panel along its top and a 28 px task
// bar along its bottom: windows have 0, 32 to 1366, 708.
const QRect kFree(0, 32, 1366, 708);
// The frame the rule allows for before a window has one.
const QMargins kFrame(5, 36, 5, 5);

class WindowPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::GuiApp();
        previous_ = Platform::SetScreenMetricsProvider([] {
            Platform::ScreenMetrics m;
            m.widthPx = 1366;
            m.heightPx = 768;
            m.taskbarHeightPx = 60;
            m.freeTopPx = 32;
            return m;
        });
        placement_ = Platform::PlaceWindowsInsideScreen(TestSupport::GuiApp());
    }
    void TearDown() override
    {
        delete placement_;
        Platform::SetScreenMetricsProvider(previous_);
    }
    Platform::ScreenMetricsProvider previous_;
    QObject* placement_ = nullptr;
};

QRect Outer(const QWidget& w)
{
    if (w.frameGeometry().size() != w.geometry().size())
        return w.frameGeometry();
    return w.geometry().marginsAdded(kFrame);
}

}  // namespace

TEST_F(WindowPlaceTest, EveryWindowOpensInsideTheFreeArea)
{
    QMainWindow owner;
    owner.resize(900, 600);
    owner.move(200, 60);
    owner.show();
    ASSERT_TRUE(kFree.contains(Outer(owner)));
    struct Case {
        std::string_view name;
        std::function<QWidget*()> make;
        QSize size;  // the size it opens at; none: the free area's, frame included
    };
    const Case cases[] = {
        {"placed above the screen's top edge",
         [&] {
             auto* d = new QDialog(&owner);
             d->resize(400, 300);
             d->move(100, -50);
             return d;
         },
         {400, 300}},
        {"placed past the bottom right corner",
         [&] {
             auto* d = new QDialog(&owner);
             d->resize(400, 300);
             d->move(1200, 700);
             return d;
         },
         {400, 300}},
        {"taller and wider than the free area",
         [&] {
             auto* d = new QDialog(&owner);
             d->resize(1500, 900);
             return d;
         },
         {}},
        {"a window of its own, not placed",
         [] {
             auto* w = new QWidget;
             w->resize(640, 480);
             return w;
         },
         {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> w(c.make());
        w->show();
        const QRect at = Outer(*w);
        EXPECT_EQ(c.size.isValid() ? w->size() : at.size(), c.size.isValid() ? c.size : kFree.size());
        EXPECT_TRUE(kFree.contains(at)) << at.x() << ", " << at.y() << " " << at.width() << " x " << at.height();
    }
}

// A dialog nobody placed opens centred over the window it belongs to, as Qt
// centres it, and one the program placed inside the screen stays there.
TEST_F(WindowPlaceTest, PlacesInsideTheScreenStay)
{
    QMainWindow owner;
    owner.resize(900, 600);
    owner.move(300, 80);
    owner.show();
    QDialog centred(&owner);
    centred.resize(300, 200);
    centred.show();
    EXPECT_LE((Outer(centred).center() - owner.frameGeometry().center()).manhattanLength(), 2);

    QDialog placed(&owner);
    placed.resize(300, 200);
    placed.move(50, 100);
    placed.show();
    EXPECT_EQ(placed.pos(), QPoint(50, 100));
}

// Menus place themselves by the pointer; the rule leaves them alone, even
// over the panel along the screen's top.
TEST_F(WindowPlaceTest, MenusAreLeftWhereTheyOpen)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Centre Here"));
    menu.popup(QPoint(100, 5));
    EXPECT_EQ(menu.pos(), QPoint(100, 5));
    menu.hide();
}
