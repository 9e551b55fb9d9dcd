#pragma once
// The cut of a cell text that is too wide for its cell, as the tree list
// paints it: characters go from the end until the text fits in the
// available width less 8 pixels, then one more, and "..." is appended.
#include <functional>
#include <string>

namespace plat {

// The text's width in pixels in the cell's font.
using TextWidth = std::function<int(const std::string &text)>;

std::string FitCellText(const std::string &text, int available, const TextWidth &width);

} // namespace plat
