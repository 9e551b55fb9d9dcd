#pragma once
// "Change Customer for Pair" (336): the user picks one pair of the day and
// the account its orders move to. The dialog only takes the values; the
// document's command tells the router of the pair and moves its orders.
#include "app/tools/windows/CrossChangeCust.h"

namespace qel {

// The pairs are listed as the crosses are: key, branch, station and the
// pair id in the group's place.
class CArbChangeCust : public CCrossChangeCust {
public:
  enum : int { kIdd = 336, kPairList = 1428 };
  static constexpr const char *kPickPairText = "Please Select a Pair.";

  CArbChangeCust(plat::WindowServices &services, CrossChooserView &pairs, CustomerDialogView &customers);
  static const plat::DialogTemplate &Template();
};

} // namespace qel
