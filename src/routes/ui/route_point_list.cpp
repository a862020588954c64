/*
 * Gives the route dialogs a shared point list and the helpers around it. RoutePointList is a
 * single-selection list view that owns a RoutePointModel holding the dialog's own copy of the
 * points, so row i of the view is element i of points(). setPoints and sortPoints replace the
 * whole vector through a model reset, which drops the selection. The copy, print and clipboard
 * helpers format that vector as name, optional description and position lines. ChooseFile and
 * SaveRouteAsGPX route file choices through the point file dialogs, starting in the routes folder,
 * and CommitPointList hands a finished list to RouteCommit and warns when it is refused.
 */
#include "routes/ui/route_point_list.h"

#include "exchange/ui/point_file_dialogs.h"

#include "core/folders.h"
#include "core/position_text.h"
#include "core/records.h"
#include "core/settings_state.h"
#include "platform/messages.h"
#include "platform/ui/printing.h"
#include "routes/route_commit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

namespace RouteDialogs {

namespace {

// Records::TrimNull gives the field cut at its first null character, as RowText's rule requires.
QString cut(const QString& field) { return Records::TrimNull(field); }

// A leading space, then latitude and longitude in parentheses, e.g. " (50.30.00N,001.15.00W)".
QString position(const GPXWaypoint& w)
{
    return QStringLiteral(" (") + CMQuorvel1::LatitudeToText(w.Pos.lat) + QLatin1Char(',') +
           CMQuorvel1::LongitudeToText(w.Pos.lon) + QLatin1Char(')');
}

// Fields are joined by commas with no spaces; the description sits between name and latitude only
// when asked for.
QString pointLine(const GPXWaypoint& w, bool withDescription)
{
    QString line = GPXBits::FieldText(w.Name) + QLatin1Char(',');
    if (withDescription)
        line += GPXBits::FieldText(w.Desc) + QLatin1Char(',');
    return line + CMQuorvel1::LatitudeToText(w.Pos.lat) + QLatin1Char(',') + CMQuorvel1::LongitudeToText(w.Pos.lon);
}

}  // namespace

QString RoutesFolder(const SettingsState& settings)
{
    return CORE::QuorvelDocumentsFolder(settings.DocumentsFolder) + QStringLiteral("/Routes");
}

QStringList FilesEndingIn(const QString& folder, const QString& suffix)
{
    QStringList out;
    // The suffix test ignores letter case, so "ROUTE.GPX" matches ".gpx"; filtering after the
    // listing keeps QDir's case-insensitive name order.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            out << name;
    return out;
}

QString RowText(const GPXWaypoint& w, RowForm form)
{
    switch (form) {
    case RowForm::NameDescriptionPosition:
        // leftJustified pads the cut name to kTextChars so the colons line up in the fixed-pitch
        // font; it does not shorten a longer name, which pushes its colon right.
        return cut(w.Name).leftJustified(GPXWaypoint::kTextChars) + QStringLiteral(": ") + cut(w.Desc).trimmed() +
               position(w);
    case RowForm::NamePosition:
        // No padding here; position() starts with its own space, so two spaces follow the colon.
        return GPXBits::FieldText(w.Name) + QStringLiteral(": ") + position(w);
    }
    // Reached only for a RowForm value outside both enumerators.
    return {};
}

RoutePointModel::RoutePointModel(RowForm form, QObject* parent) : QAbstractListModel(parent), form_(form) {}

int RoutePointModel::rowCount(const QModelIndex& parent) const
{
    // A list model has rows only under the invisible root; a valid parent is an item and has no
    // children.
    return parent.isValid() ? 0 : static_cast<int>(points_.size());
}

QVariant RoutePointModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given; other roles and rows past the end yield an empty QVariant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= points_.size())
        return {};
    return RowText(points_[index.row()], form_);
}

void RoutePointModel::setPoints(QVector<GPXWaypoint> points)
{
    // The reset must bracket the swap so the view and its selection model drop indexes into the
    // old vector, which is why nothing is selected afterwards.
    beginResetModel();
    points_ = std::move(points);
    endResetModel();
}

RoutePointList::RoutePointList(RowForm form, QWidget* parent)
    : QListView(parent), model_(new RoutePointModel(form, this))
{
    // The model was created with the view as its parent, so Qt deletes it with the view.
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same font: the view need not measure
    // thousands of rows.
    setUniformItemSizes(true);
    // A fixed-pitch font lets the padded names line up; the style hint lets Qt pick a typewriter
    // face when no font of that name exists.
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);
}

void RoutePointList::setPoints(QVector<GPXWaypoint> points) { model_->setPoints(std::move(points)); }

int RoutePointList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection at most one row is selected; -1 when none is.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void RoutePointList::selectRow(int row)
{
    // Any row out of range, -1 included, clears the selection.
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = model_->index(row);
    // ClearAndSelect also moves the current item, so arrow keys continue from this row; scrollTo
    // brings it into view in a long list.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

QStringList RoutePointList::rowTexts() const
{
    QStringList out;
    // Each text comes from the model's data(), so it matches what the row shows.
    for (int r = 0; r < model_->rowCount(); ++r)
        out << model_->data(model_->index(r), Qt::DisplayRole).toString();
    return out;
}

// join leaves the last row without a line end, so one more CR LF is added; an empty list gives
// just CR LF.
QString RoutePointList::rowsText() const { return rowTexts().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

void RoutePointList::sortPoints(bool byName)
{
    // A copy is sorted and put back through setPoints, so the selection is lost and row numbers
    // follow the new order.
    QVector<GPXWaypoint> points = this->points();
    if (byName)
        SortByName(points);
    else
        SortByDescription(points);
    setPoints(std::move(points));
}

int FindByName(const QVector<GPXWaypoint>& points, const QString& wanted, int from)
{
    // Both sides are upper-cased for a case-insensitive substring test; a negative `from` starts
    // at 0, and an empty `wanted` matches the first non-empty name at or after `from`.
    const QString upper = wanted.toUpper();
    for (int i = std::max(from, 0); i < points.size(); ++i) {
        const QString name = GPXBits::FieldText(points[i].Name).toUpper();
        if (!name.isEmpty() && name.contains(upper))
            return i;
    }
    return -1;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    if (name)
        b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : left)
        row->addWidget(b);
    // The stretch pushes the `right` buttons to the right edge at any dialog width.
    row->addStretch();
    for (QPushButton* b : right)
        row->addWidget(b);
    return row;
}

ListMenuActions AddListMenus(QDialog* dialog, QMenuBar* bar, QMenu* file,
                             std::function<QVector<GPXWaypoint>()> points, bool copyDescriptions)
{
    ListMenuActions a;
    // The points are fetched through the callable when the action fires, so Print and Copy All see
    // the list as it is then; the printout always holds descriptions.
    a.print = file->addAction(QStringLiteral("Print"), dialog, [points] { PrintPoints(points(), true); });
    // Exit rejects the dialog, so the dialog's list is not committed.
    a.exit = file->addAction(QStringLiteral("Exit"), dialog, &QDialog::reject);
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    a.copyAll = edit->addAction(QStringLiteral("Copy All"), dialog, [points, copyDescriptions] {
        PutOnClipboard(CopyText(points(), copyDescriptions));
    });
    return a;
}

QString CopyText(const QVector<GPXWaypoint>& points, bool withDescription)
{
    QString text;
    // Every line, the last included, ends in CR LF; an empty list gives an empty text.
    for (const GPXWaypoint& w : points)
        text += pointLine(w, withDescription) + QStringLiteral("\r\n");
    return text;
}

void PutOnClipboard(const QString& text)
{
    QClipboard* c = QApplication::clipboard();
    // Clearing first means an empty copy leaves the clipboard empty instead of keeping its old
    // text.
    c->clear();
    if (!text.isEmpty())
        c->setText(text);
}

QStringList PrintedLines(const QVector<GPXWaypoint>& points, bool withDescription)
{
    // One empty line first, then each point line with an empty line after it: three points give
    // seven lines.
    QStringList lines{QString()};
    for (const GPXWaypoint& w : points)
        lines << pointLine(w, withDescription) << QString();
    return lines;
}

void PrintPoints(const QVector<GPXWaypoint>& points, bool withDescription)
{
    Platform::PrintListOptions options;
    options.blankLinesBefore = 6;
    if (auto failure = Platform::PrintLines(PrintedLines(points, withDescription), options))
        Platform::MsgBox(*failure);
}

void SortByName(QVector<GPXWaypoint>& points)
{
    // stable_sort keeps equal names in their previous order, so sorting by description and then by
    // name orders descriptions within each name.
    std::stable_sort(points.begin(), points.end(),
                     [](const GPXWaypoint& a, const GPXWaypoint& b) { return a.Name < b.Name; });
}

void SortByDescription(QVector<GPXWaypoint>& points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const GPXWaypoint& a, const GPXWaypoint& b) { return a.Desc < b.Desc; });
}

std::optional<QString> ChooseFile(const SettingsState& settings, const FileChoice& choice)
{
    // An empty folder falls back to the routes folder; the other choice fields pass through
    // unchanged.
    return PointFileDialogs::ChooseFile({choice.save, choice.caption, choice.filter, choice.extension,
                                         choice.folder.isEmpty() ? RoutesFolder(settings) : choice.folder,
                                         choice.fileName});
}

void ShowReadMessage(const GPXBits::PointRead& read)
{
    const QString m = read.message();
    if (!m.isEmpty())
        Platform::MsgBox(m);
}

SaveOutcome SaveRouteAsGPX(const SettingsState& settings, const QVector<GPXWaypoint>& points,
                           const GPXBits::RouteTextOptions& options)
{
    // The overwrite question is asked here because the file dialog's own is off; declining it
    // counts as Cancelled, not Failed.
    const auto path = ChooseFile(settings, {true, QStringLiteral("Save Route"), QStringLiteral("GPX file (*.gpx)"),
                                  QStringLiteral(".gpx"), {}, {}});
    if (!path || !MayOverwrite(*path))
        return SaveOutcome::Cancelled;
    if (auto failure = GPXBits::WriteGPXRoute(*path, points, options)) {
        ShowNothingSaved(*failure);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

bool CommitPointList(RouteState& route, SettingsState& settings, ChartViewState& chartView,
                     const QVector<GPXWaypoint>& points)
{
    // CommitPoints returns false when the list holds more points than a route does; the warning
    // text is built from the list's size.
    if (!RouteCommit::CommitPoints(route, settings.Config, settings.WindSettings, chartView, points)) {
        Platform::MsgBox(RouteCommit::TooManyPointsText(points.size()), Platform::MsgButtons::Ok, Platform::kTitle,
                         Platform::MsgIcon::Warning);
        return false;
    }
    return true;
}

void FilterCoordinateBox(QLineEdit* box, bool latitude)
{
    box->setMaxLength(latitude ? 10 : 11);
    const QString letters = latitude ? QStringLiteral("NS") : QStringLiteral("EW");
    // textEdited fires on typing and pasting but not on setText, so the setText below does not run
    // this handler again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, letters, latitude](const QString& text) {
        QString kept;
        bool dropped = false;
        int cursor = box->cursorPosition();
        // Only ASCII digits are kept, so digits of other scripts are dropped; a lower-case
        // hemisphere letter is kept as a capital, e.g. "n" becomes "N" in a latitude box.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const QChar upper = c.toUpper();
            if (c.isDigit() && c.unicode() < 128)
                kept += c;
            else if (c == QLatin1Char('.'))
                kept += c;
            else if (letters.contains(upper))
                kept += upper;
            else {
                dropped = true;
                // Each dropped character before the cursor moves it one left: pasting "5x0" with
                // the cursor ending at 3 keeps "50" with the cursor at 2.
                if (i < cursor)
                    --cursor;
            }
        }
        // Capitals alone can change the text without dropping anything; setText moves the cursor
        // to the end, so it is put back, clamped to the new length.
        if (kept != text) {
            box->setText(kept);
            box->setCursorPosition(std::clamp(cursor, 0, static_cast<int>(kept.size())));
        }
        if (dropped && !latitude)
            QApplication::beep();
    });
}

}  // namespace RouteDialogs
