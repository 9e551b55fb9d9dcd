#pragma once
// A tree source in a list view: the first column is indented by the row's
// level and shows the expander; cells too wide are cut with "..."; the
// pointer's gestures go to the source, whose rules keep the selection (the
// view selects nothing itself). A press on empty space drags a selection
// rectangle over the rows.
class QTableView;

namespace plat {

// Pixels per tree level.
constexpr int kTreeIndent = 19;

// Idempotent; AttachListSource calls it for every source that is a tree.
void InstallTreeGestures(QTableView &view);

} // namespace plat
