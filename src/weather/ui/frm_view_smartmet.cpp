/*
 * Lists every record of the wind data file in a dialog, through a model that decodes a record only
 * when its row is asked for. The dialog opens the file and warns when it cannot be read or ends in
 * a partial record. It still shows whatever rows the opened data reports.
 */
#include "weather/ui/frm_view_smartmet.h"

#include "core/settings_state.h"

#include "platform/messages.h"
#include "weather/wind_list.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

WindListModel::WindListModel(Weather::WindData data, QObject* parent)
    : QAbstractListModel(parent), data_(std::move(data)),
      // Every data record is a row; a file is at most a few tens of millions.
      rows_(int(std::min<qint64>(data_.recordCount(), std::numeric_limits<int>::max())))
{
}

// A flat list: rows exist only under the invisible root.
int WindListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant WindListModel::data(const QModelIndex& index, int role) const
{
    // Rows past the clamped count and roles other than display give an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_)
        return {};
    return Weather::WindListLine(data_.record(index.row()));
}

frmViewSmartMet::frmViewSmartMet(const SettingsState& settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("View Wind Data"));
    setObjectName(QStringLiteral("frmViewSmartMet"));
    const QString path = Weather::WindFilePath(settings.AppDataFolder);
    Weather::WindData data = Weather::WindData::Open(path);
    if (!data.error().isEmpty())
        Platform::MsgBox(QStringLiteral("The wind data file %1 could not be read: %2").arg(path, data.error()));
    else if (data.trailingBytes() > 0)
        Platform::MsgBox(QStringLiteral("The wind data file %1 ends in a part-record of %2 bytes, which is not listed.")
                             .arg(path)
                             .arg(data.trailingBytes()));
    list_ = new QListView;
    // The model takes over the opened data and is parented to the list, so both go with the
    // window.
    list_->setModel(new WindListModel(std::move(data), list_));
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdOK_ = new QPushButton(QStringLiteral("OK"));
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(cmdOK_, 0, Qt::AlignRight);
    resize(543, 572);
}
