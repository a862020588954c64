#include "charts/sea_area_state.h"

#include "core/announced_field.h"

#include <utility>

template <typename T>
void SeaAreaState::set(T& field, T value)
{
    if (CMQuorvel1::AssignChanged(field, std::move(value)))
        emit choicesChanged();
}

void SeaAreaState::SetSlDiamondFile(const QString& path) { set(slDiamondFile_, path); }

void SeaAreaState::SetSelectedSlDiamond(std::optional<int> index) { set(selectedSlDiamond_, index); }

void SeaAreaState::SetOutlineFile(const QString& folder, const QString& fileName)
{
    const bool folderChanged = CMQuorvel1::AssignChanged(outlineFolder_, folder);
    if (CMQuorvel1::AssignChanged(outlineFileName_, fileName) || folderChanged)
        emit choicesChanged();
}

void SeaAreaState::SetPictureSiteName(const QString& name) { set(pictureSiteName_, name); }

void SeaAreaState::SetDiveSiteEntryMode(int mode) { set(diveSiteEntryMode_, mode); }

void SeaAreaState::SetTidePortFromChart(std::optional<int> record) { set(tidePortFromChart_, record); }
