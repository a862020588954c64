#include "platform/ui/colour_dialog.h"

#include <QColorDialog>
#include <utility>

namespace Platform {

namespace {
ColourHandler& colourHandler()
{
    static ColourHandler h;
    return h;
}
}  // namespace

std::optional<QColor> ChooseColour(const QColor& start, QWidget* parent)
{
    if (colourHandler())
        return colourHandler()(start);
    const QColor chosen = QColorDialog::getColor(start, parent);
    if (!chosen.isValid())
        return std::nullopt;  // cancelled
    return chosen;
}

ColourHandler SetColourHandler(ColourHandler handler)
{
    return std::exchange(colourHandler(), std::move(handler));
}

}  // namespace Platform
