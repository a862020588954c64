#pragma once
// The texts of the chart window's cursor read-outs (core/cursor_panel.h).
#include <QStringList>
#include <optional>

namespace CMQuorvel1 {

struct CursorPanelText {
    // The panel's lines from the top: "Cursor", the position, and the range
    // and bearing line when the mode has one.
    QStringList panelLines;
    // The label's new lines; nothing when the label keeps its text.
    std::optional<QStringList> labelLines;

    bool operator==(const CursorPanelText&) const = default;
};

}  // namespace CMQuorvel1
