#pragma once
// Whether a control's caption fits its box, measured with the font the
// control really has (the desktop's fonts differ from the ones the layout
// tables were drawn for): the host widens a control that would cut its
// caption, and the window gallery's check finds any that still do.
#include <string>
#include <vector>

class QWidget;
class QHeaderView;

namespace plat {

// Pixels the caption of a label, button, check box or radio button needs
// beyond the room its box gives it; 0 when it fits or the widget shows no
// one-line caption.
int CaptionShortfall(const QWidget &widget);

// Pixels a list header's section needs to show its title whole; 0 for a
// section without a title.
int HeaderSectionNeed(const QHeaderView &header, int logical);

// Widens a control whose caption it would cut, by what the caption lacks:
// to the left for a right-aligned label, both ways for a centred one, else
// to the right; kept inside its parent. False when it still cuts.
bool WidenToCaption(QWidget &widget);

struct CutCaption {
  std::string kind; // the widget's class
  std::string text;
  int need = 0; // pixels the caption needs
  int room = 0; // pixels the box gives it
  bool operator==(const CutCaption &) const = default;
};

// Every visible caption under root that its box cuts: labels, buttons,
// check boxes, radio buttons and the titles of list headers.
std::vector<CutCaption> FindCutCaptions(const QWidget &root);

} // namespace plat
