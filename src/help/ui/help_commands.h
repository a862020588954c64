#pragma once
// Help > Manual: each item opens its document in the manual viewer, which
// stays open beside the chart window. One viewer at a time: a later item
// shows its own document in the viewer already open and brings it forward.
class ChartShell;
class frmPDFReader;

namespace HelpCommands {

void Install(ChartShell& shell);

// The viewer open now, if any (the one the help items show their
// documents in).
frmPDFReader* OpenViewer(ChartShell& shell);

}  // namespace HelpCommands
