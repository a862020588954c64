#pragma once
// Small pieces shared by the waypoint windows.
#include "platform/messages.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QValidator>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListView;
class QListWidget;
class QLineEdit;
class QPushButton;
class QWidget;
class SettingsState;

namespace WaypointWidgets {

// A position field's key filter as a validator, so that pasted text is
// filtered as typed text is: the text keeps only what `filter` keeps.
// With `beep`, a dropped character sounds the bell.
class PositionValidator : public QValidator {
public:
    using Filter = QString (*)(const QString&, bool*);
    PositionValidator(Filter filter, bool beep, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    Filter filter_;
    bool beep_;
};
void AttachLatitudeFilter(QLineEdit* box);
void AttachLongitudeFilter(QLineEdit* box);

// Drops the typed keys `refused` says no to (a key filter of a name box);
// pasted text is checked when the name is used.
void AttachKeyFilter(QLineEdit* box, bool (*refused)(QChar));

// Shows a message built by the computation code.
Platform::MsgResult Show(const Platform::MessageRequest& request);

// Fills a file list with the GPX files of a folder.
void FillFileList(QListWidget* list, const QString& folder);

// A push button named `name` that never takes Return for itself.
QPushButton* Button(QWidget* parent, const char* name, const QString& text);

// "Current File:" with the file's name (lblFileName) and its count of
// points (lblNumPoints) beside it.
QHBoxLayout* CurrentFileRow(QWidget* parent, QLabel** fileName, QLabel** pointCount);

// "Waypoints in File (Click to select)": the frame around the list of the
// file's points (List1), one row selected at a time, rows of one height.
QGroupBox* PointListFrame(QWidget* parent, QAbstractItemModel* model, QListView** list);

// The file chosen in an Open dialog on the standard waypoint folder of
// `settings` that shows GPX files and accepts a new name; nothing when it
// was cancelled.
std::optional<QFileInfo> ChooseWaypointFile(const SettingsState& settings, const QString& caption);

// Centres a window on the screen of its parent (or the primary screen).
void CentreOnScreen(QWidget* w);

}  // namespace WaypointWidgets
