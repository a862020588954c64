#include "waypoints/ui/waypoint_widgets.h"

#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace WaypointWidgets {
namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(bool (*refused)(QChar), QObject* parent) : QObject(parent), refused_(refused) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && refused_(text[0]))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool (*refused_)(QChar);
};

}  // namespace

PositionValidator::PositionValidator(Filter filter, bool beep, QObject* parent)
    : QValidator(parent), filter_(filter), beep_(beep)
{
}

QValidator::State PositionValidator::validate(QString& input, int& pos) const
{
    bool dropped = false;
    // Characters before the cursor that are dropped move it back.
    const QString before = filter_(input.left(pos), nullptr);
    const QString kept = filter_(input, &dropped);
    if (dropped && beep_)
        QApplication::beep();
    input = kept;
    pos = int(std::min<qsizetype>(before.size(), kept.size()));
    return Acceptable;
}

void AttachLatitudeFilter(QLineEdit* box)
{
    box->setValidator(new PositionValidator(&WaypointList::FilterLatitudeText, false, box));
}

void AttachLongitudeFilter(QLineEdit* box)
{
    box->setValidator(new PositionValidator(&WaypointList::FilterLongitudeText, true, box));
}

void AttachKeyFilter(QLineEdit* box, bool (*refused)(QChar)) { box->installEventFilter(new KeyFilter(refused, box)); }

Platform::MsgResult Show(const Platform::MessageRequest& request) { return Platform::MsgBox(request); }

void FillFileList(QListWidget* list, const QString& folder)
{
    list->clear();
    list->addItems(WaypointFiles::GpxFilesIn(folder));
}

void CentreOnScreen(QWidget* w)
{
    QScreen* screen = w->parentWidget() ? w->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w->move(area.left() + (area.width() - w->width()) / 2, area.top() + (area.height() - w->height()) / 2);
}

}  // namespace WaypointWidgets
