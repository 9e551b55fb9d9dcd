/*
 * Switches the algorithm controls as a group, then lets each time box decide over its own picker,
 * on the surface alone and with no state kept here.
 */
#include "app/trading/windows/TicketAlgorithmPanel.h"

#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

void OpenTicketAlgorithmPanel(plat::ControlSurface &s, bool open, const char *triggerZero) {
  using Ids = TicketAlgorithmPanelIds;
  for (int id : {Ids::kAlgorithm, Ids::kStartTime, Ids::kEndTime, Ids::kMinVolume, Ids::kMaxVolume,
                 Ids::kAggressiveness, Ids::kTrigger})
    s.Enable(id, open);
  if (!open) {
    s.SetCurSel(Ids::kAlgorithm, 0);
    s.SetCurSel(Ids::kAggressiveness, 0);
    s.SetCheck(Ids::kStartTime, plat::kBstUnchecked);
    s.SetCheck(Ids::kEndTime, plat::kBstUnchecked);
    s.SetText(Ids::kMinVolume, "0");
    s.SetText(Ids::kMaxVolume, "0");
    s.SetText(Ids::kTrigger, triggerZero);
  }
  // Must follow the reset: closing has just unchecked both time boxes, so these two calls disable
  // the pickers and the next-day box. On opening, the pickers follow whatever the boxes already
  // hold.
  FollowTicketAlgorithmStart(s);
  FollowTicketAlgorithmEnd(s);
}

void FollowTicketAlgorithmStart(plat::ControlSurface &s) {
  using Ids = TicketAlgorithmPanelIds;
  s.Enable(Ids::kStartPicker, s.GetCheck(Ids::kStartTime) == plat::kBstChecked);
}

void FollowTicketAlgorithmEnd(plat::ControlSurface &s) {
  using Ids = TicketAlgorithmPanelIds;
  const bool on = s.GetCheck(Ids::kEndTime) == plat::kBstChecked;
  s.Enable(Ids::kEndPicker, on);
  s.Enable(Ids::kNextDay, on);
  if (!on)
    s.SetCheck(Ids::kNextDay, plat::kBstUnchecked);
}

} // namespace qel
