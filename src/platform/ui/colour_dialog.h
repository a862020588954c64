#pragma once
// The colour chooser: starts from the colour it is given and returns the
// colour chosen, or nothing when the user cancels (the caller keeps its
// colour). Tests install a handler that answers in its place.
#include <QColor>
#include <functional>
#include <optional>

class QWidget;

namespace Platform {

using ColourHandler = std::function<std::optional<QColor>(const QColor& start)>;

std::optional<QColor> ChooseColour(const QColor& start, QWidget* parent = nullptr);
// Installs the handler; returns the one it replaces (none: QColorDialog).
ColourHandler SetColourHandler(ColourHandler handler);

}  // namespace Platform
