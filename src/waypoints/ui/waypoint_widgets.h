#pragma once
// Small pieces shared by the waypoint windows.
#include "platform/messages.h"

#include <QObject>
#include <QString>
#include <QValidator>
#include <functional>

class QListWidget;
class QLineEdit;
class QWidget;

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

// Centres a window on the screen of its parent (or the primary screen).
void CentreOnScreen(QWidget* w);

}  // namespace WaypointWidgets
