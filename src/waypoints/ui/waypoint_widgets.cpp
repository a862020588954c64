/*
 * Supplies the small widget helpers the waypoint dialogs share: input filters for position and
 * name fields, message and list helpers, button and row builders, the file chooser and window
 * centring. The two position filters are validators that rewrite the field's text, so pasted text
 * is filtered the same way as typed text. The name filter only watches key presses. Each filter
 * object is parented to its line edit, so it is deleted together with the field.
 */
#include "waypoints/ui/waypoint_widgets.h"

#include "core/settings_state.h"
#include "waypoints/waypoint_files.h"
#include "waypoints/waypoint_list.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScreen>

namespace WaypointWidgets {
namespace {

// Swallows single-character key presses that `refused_` rejects and passes every other event on.
class KeyFilter : public QObject {
public:
    KeyFilter(bool (*refused)(QChar), QObject* parent) : QObject(parent), refused_(refused) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys with no text or with several characters, such as arrows, Backspace or an
            // input-method commit, always pass.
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

// Never rejects input: it rewrites `input` to what the filter keeps and moves the cursor to match.
QValidator::State PositionValidator::validate(QString& input, int& pos) const
{
    bool dropped = false;
    // Characters before the cursor that are dropped move it back.
    const QString before = filter_(input.left(pos), nullptr);
    const QString kept = filter_(input, &dropped);
    if (dropped && beep_)
        QApplication::beep();
    input = kept;
    // The min keeps the cursor inside the kept text when filtering the prefix alone keeps more
    // than it does in context.
    pos = int(std::min<qsizetype>(before.size(), kept.size()));
    return Acceptable;
}

void AttachLatitudeFilter(QLineEdit* box)
{
    // Latitude drops characters silently, while longitude below sounds the bell for each dropped
    // character.
    box->setValidator(new PositionValidator(&WaypointList::FilterLatitudeText, false, box));
}

void AttachLongitudeFilter(QLineEdit* box)
{
    box->setValidator(new PositionValidator(&WaypointList::FilterLongitudeText, true, box));
}

// The filter is parented to the box, so it lives and dies with it.
void AttachKeyFilter(QLineEdit* box, bool (*refused)(QChar)) { box->installEventFilter(new KeyFilter(refused, box)); }

Platform::MsgResult Show(const Platform::MessageRequest& request) { return Platform::MsgBox(request); }

void FillFileList(QListWidget* list, const QString& folder)
{
    // Cleared first, so refilling after a change does not duplicate entries.
    list->clear();
    list->addItems(WaypointFiles::GpxFilesIn(folder));
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, Return in a line edit does not press this button.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* CurrentFileRow(QWidget* parent, QLabel** fileName, QLabel** pointCount)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Current File:"), parent));
    *fileName = new QLabel(parent);
    (*fileName)->setObjectName(QStringLiteral("lblFileName"));
    row->addWidget(*fileName, 1);
    *pointCount = new QLabel(parent);
    (*pointCount)->setObjectName(QStringLiteral("lblNumPoints"));
    // Room for the largest count a file holds, so that the row does not
    // move under the pointer when the count changes.
    (*pointCount)->setMinimumWidth((*pointCount)->fontMetrics().horizontalAdvance(QStringLiteral("32767 Waypoints")));
    (*pointCount)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(*pointCount);
    return row;
}

QGroupBox* PointListFrame(QWidget* parent, QAbstractItemModel* model, QListView** list)
{
    auto* frame = new QGroupBox(QStringLiteral("Waypoints in File (Click to select)"), parent);
    auto* layout = new QVBoxLayout(frame);
    *list = new QListView(frame);
    (*list)->setObjectName(QStringLiteral("List1"));
    // Each row is as wide as its own line: rows of one size take the last
    // row's width for every row and cut the longer lines, with nothing to
    // scroll to.
    (*list)->setUniformItemSizes(false);
    (*list)->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    (*list)->setSelectionMode(QAbstractItemView::SingleSelection);
    (*list)->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (*list)->setModel(model);
    layout->addWidget(*list);
    return frame;
}

std::optional<QFileInfo> ChooseWaypointFile(const SettingsState& settings, const QString& caption)
{
    Platform::FileDialogRequest request;
    request.kind = Platform::FileDialogRequest::Kind::Open;
    request.caption = caption;
    request.folder = WaypointFiles::StandardFolder(settings.DocumentsFolder);
    request.filter = QStringLiteral("GPX file (*.gpx)");
    // Lets a name that does not exist yet be typed, which frmLoadWay then creates as an empty
    // file.
    request.acceptNewName = true;
    const std::optional<QString> chosen = Platform::FileDialog(request);
    // An empty result counts as cancelled, the same as no result.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return QFileInfo(*chosen);
}

void CentreOnScreen(QWidget* w)
{
    // Prefers the parent's screen, so a dialog opens on the monitor of its main window.
    QScreen* screen = w->parentWidget() ? w->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Centres within the available area, which leaves out docks and taskbars; for example, a
    // 320×80 window in a 1920×1040 area at 0,0 moves to 800,480.
    w->move(area.left() + (area.width() - w->width()) / 2, area.top() + (area.height() - w->height()) / 2);
}

}  // namespace WaypointWidgets
