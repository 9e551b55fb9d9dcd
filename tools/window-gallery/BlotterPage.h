#pragma once
// The gallery's blotter: the main window's blotter pane over the demo day.
namespace qel::gallery {

class BarWindow;

// The blotter pane's id in the main window.
inline constexpr int kBlotterPageId = 59648;

// Lays the blotter pane out on the window with the demo day's orders.
bool MakeBlotterPane(BarWindow &window);

} // namespace qel::gallery
