#pragma once
// What the route dialogs share: the point list (one model, row i = point i
// of the dialog's own list, and the view that shows it), the copies, the
// printout, the route file dialogs with their overwrite question, the GPX
// save and the commit of a list as the chart's current route.
#include "core/chart_view_state.h"
#include "core/route_state.h"
#include "core/settings_state.h"
#include "exchange/gpx_point_reader.h"
#include "exchange/gpx_route_file.h"
#include "exchange/gpx_waypoint.h"
#include "exchange/ui/point_file_dialogs.h"

#include <QAbstractListModel>
#include <QListView>
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <optional>

class QAction;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace RouteDialogs {

// DocumentsFolder/QuorvelFiles/Routes, where route files are kept.
QString RoutesFolder(const SettingsState& settings);

// The names of the files of `folder` whose names end in `suffix` (".gpx")
// in any letter case, sorted without regard to case.
QStringList FilesEndingIn(const QString& folder, const QString& suffix);

// How a row shows its point.
enum class RowForm {
    // "Name                : Description (50.30.00N,001.15.00W)": the name
    // padded to its 20 characters so that the colons line up.
    NameDescriptionPosition,
    // "Name:  (50.30.00N,001.15.00W)".
    NamePosition,
};
// Every text field is cut at its first null character, so a field never
// written shows as empty and the rest of the row still shows.
QString RowText(const GPXWaypoint& w, RowForm form);

class RoutePointModel : public QAbstractListModel {
public:
    explicit RoutePointModel(RowForm form, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QVector<GPXWaypoint>& points() const { return points_; }
    void setPoints(QVector<GPXWaypoint> points);

private:
    RowForm form_;
    QVector<GPXWaypoint> points_;
};

// A list box of points: one row per point, single selection.
class RoutePointList : public QListView {
public:
    explicit RoutePointList(RowForm form, QWidget* parent = nullptr);
    RoutePointModel* pointModel() const { return model_; }
    const QVector<GPXWaypoint>& points() const { return model_->points(); }
    // Replaces the points; nothing is selected afterwards.
    void setPoints(QVector<GPXWaypoint> points);
    // The selected row, -1 when none.
    int selectedRow() const;
    void selectRow(int row);  // -1 clears the selection
    QStringList rowTexts() const;
    // Every row's text, each ended by CR LF: what the list's Copy key puts
    // on the clipboard.
    QString rowsText() const;
    // Sorts the points by name or by description (SortByName,
    // SortByDescription).
    void sortPoints(bool byName);

private:
    RoutePointModel* model_;
};

// The copy of a list: one line per point, "name,description,latitude,
// longitude" (or without the description), each ended by CR LF; every field
// cut at its first null character and trimmed.
QString CopyText(const QVector<GPXWaypoint>& points, bool withDescription);
// Empties the clipboard and puts `text` on it (nothing when it is empty).
void PutOnClipboard(const QString& text);

// The printed list: after six empty lines one empty line, then each point's
// line (as CopyText's, without its line end) followed by an empty line; the
// failure is shown.
QStringList PrintedLines(const QVector<GPXWaypoint>& points, bool withDescription);
void PrintPoints(const QVector<GPXWaypoint>& points, bool withDescription);

// Sorts on the stored 20-character field, character by character, equal
// fields keeping their order.
void SortByName(QVector<GPXWaypoint>& points);
void SortByDescription(QVector<GPXWaypoint>& points);

// The first point at or after `from` whose name, cut at its first null
// character, is not empty and holds `wanted` in any letter case; -1 when
// none does.
int FindByName(const QVector<GPXWaypoint>& points, const QString& wanted, int from);

// A push button with its object name (when `name` is given) and tool tip
// (when `tip` is not empty).
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {});

// The dialog's bottom row: `left` from the left edge, `right` at the right
// edge.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right);

// The menus of a dialog around one route list: `file` (holding the
// dialog's own items) ends with Print and Exit, and the Edit menu holds
// Copy All. The printout holds the descriptions; the copy holds them when
// `copyDescriptions`.
struct ListMenuActions {
    QAction* print = nullptr;
    QAction* exit = nullptr;
    QAction* copyAll = nullptr;
};
ListMenuActions AddListMenus(QDialog* dialog, QMenuBar* bar, QMenu* file,
                             std::function<QVector<GPXWaypoint>()> points, bool copyDescriptions);

// A file chosen in a file dialog that starts in `folder` (the routes folder
// when empty): the path as chosen, its last suffix replaced by `extension`
// or `extension` added; nothing when the dialog was cancelled or no name was
// given. The toolkit's own overwrite question is always off.
struct FileChoice {
    bool save = false;
    QString caption;
    QString filter;     // "GPX file (*.gpx)"
    QString extension;  // ".gpx"
    QString folder;
    QString fileName;
};
std::optional<QString> ChooseFile(const SettingsState& settings, const FileChoice& choice);

// The overwrite question and the failed-write message of every point file
// window.
using PointFileDialogs::MayOverwrite;
using PointFileDialogs::ShowNothingSaved;

// The reader's message, when it has one.
void ShowReadMessage(const GPXBits::PointRead& read);

enum class SaveOutcome { Saved, Cancelled, Failed };
// A save dialog for a GPX route file, the overwrite question, then the file
// written whole through a temporary file; a failure is shown and nothing is
// replaced.
SaveOutcome SaveRouteAsGPX(const SettingsState& settings, const QVector<GPXWaypoint>& points,
                           const GPXBits::RouteTextOptions& options = {});

// The list made the chart's current route (RouteCommit::CommitPoints); more
// points than a route holds are refused with a message (false).
bool CommitPointList(RouteState& route, SettingsState& settings, ChartViewState& chartView,
                     const QVector<GPXWaypoint>& points);

// Typed and pasted text of a position box keeps only digits, "." and the
// box's hemisphere letters (made capitals); a longitude box beeps at a
// character it drops. At most 10 (latitude) or 11 (longitude) characters.
void FilterCoordinateBox(QLineEdit* box, bool latitude);

}  // namespace RouteDialogs
