#pragma once
// The rows of an alert window's list as the trader picks them: a click picks
// one row, a Ctrl-click adds or takes one away; picked rows show in the
// selection's colours.
#include <set>

#include "platform/ui/controls/ListSource.h"

namespace qel {

class AlertPickedRows : public plat::ListSource {
public:
  plat::CellLook CellLookOf(int row, int column) const override;
  void OnRowPress(int row, bool left, unsigned keys) override;

  std::set<int> selected;
};

} // namespace qel
