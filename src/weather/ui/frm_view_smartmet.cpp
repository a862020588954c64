#include "weather/ui/frm_view_smartmet.h"

#include "core/settings_state.h"

#include "platform/messages.h"
#include "weather/wind_list.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

WindListModel::WindListModel(Weather::WindData data, QObject* parent) : QAbstractListModel(parent), data_(std::move(data))
{
    for (const Weather::WindSlot& slot : data_.times)
        for (const Weather::WindRecord& r : slot.records)
            rows_.push_back(&r);
}

int WindListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant WindListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= rows_.size())
        return {};
    return Weather::WindListLine(*rows_[size_t(index.row())]);
}

frmViewSmartMet::frmViewSmartMet(const SettingsState& settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("View Wind Data"));
    setObjectName(QStringLiteral("frmViewSmartMet"));
    const QString path = Weather::WindFilePath(settings.State);
    Weather::WindData data = Weather::ReadWindFile(path);
    if (!data.error.isEmpty())
        Platform::MsgBox(QStringLiteral("The wind data file %1 could not be read: %2").arg(path, data.error));
    else if (data.trailingBytes > 0)
        Platform::MsgBox(QStringLiteral("The wind data file %1 ends in a part-record of %2 bytes, which is not listed.")
                             .arg(path)
                             .arg(data.trailingBytes));
    list_ = new QListView;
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
