#include "charts/sea_area_state.h"

#include <utility>

template <typename T>
void SeaAreaState::set(T& field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    emit changed();
}

void SeaAreaState::SetSlDiamondFile(const QString& path) { set(slDiamondFile_, path); }

void SeaAreaState::SetSelectedSlDiamond(std::optional<int> index) { set(selectedSlDiamond_, index); }

void SeaAreaState::SetOutlineFile(const QString& folder, const QString& fileName)
{
    if (outlineFolder_ == folder && outlineFileName_ == fileName)
        return;
    outlineFolder_ = folder;
    outlineFileName_ = fileName;
    emit changed();
}

void SeaAreaState::SetPictureSiteName(const QString& name) { set(pictureSiteName_, name); }

void SeaAreaState::SetDiveSiteEntryMode(int mode) { set(diveSiteEntryMode_, mode); }

void SeaAreaState::SetTidePortFromChart(std::optional<int> record) { set(tidePortFromChart_, record); }
