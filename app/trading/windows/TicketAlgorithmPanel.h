#pragma once

// The broker algorithm panel the extended ticket and the point-and-click
// ticket both carry: the ids of its controls (each window's layout places
// them) and how its time pickers follow their boxes.

namespace plat {
class ControlSurface;
}

namespace qel {

struct TicketAlgorithmPanelIds {
  enum : int {
    kAlgorithm = 3159,
    kStartTime = 3168,
    kStartPicker = 3160,
    kEndTime = 3169,
    kEndPicker = 3161,
    kNextDay = 3174,
    kMinVolume = 3167,
    kMaxVolume = 3162,
    kAggressiveness = 3163,
    kTrigger = 3164,
  };
};

// The panel opened for a destination that takes algorithms, or closed and
// emptied: no algorithm, aggressiveness, times, volumes or trigger (the
// trigger box showing triggerZero).
void OpenTicketAlgorithmPanel(plat::ControlSurface &s, bool open, const char *triggerZero);
// The start picker is open while its box is checked.
void FollowTicketAlgorithmStart(plat::ControlSurface &s);
// The end picker and the next-day box are open while the end box is
// checked; a next day without an end time means nothing, so it is cleared.
void FollowTicketAlgorithmEnd(plat::ControlSurface &s);

} // namespace qel
