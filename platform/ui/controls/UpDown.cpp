/*
 * Works out where an up-down starts, which way an arrow moves it and what one press does. A press
 * takes the position from the buddy if it can, asks the window, and only then steps, clamps and
 * writes back. No state is kept here: the caller stores the returned position and passes it in
 * again.
 */
#include "platform/ui/controls/UpDown.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {

namespace {

// The range may be given backwards, as in 100 down to 0, and std::clamp needs its bounds in order.
int UpDownLowest(const ControlTemplate &c) { return std::min(c.lower, c.upper); }
int UpDownHighest(const ControlTemplate &c) { return std::max(c.lower, c.upper); }

// The buddy's whole number, when its text is one.
bool ReadBuddyNumber(const std::string &text, int &value) {
  const char *first = text.data();
  const char *last = first + text.size();
  while (first != last && *first == ' ')
    ++first;
  // from_chars takes no leading spaces or plus sign, hence the loop above. Requiring the end of
  // the text rejects "12x".
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last && end != first;
}

} // namespace

int InitialUpDownPosition(const ControlTemplate &updown) {
  return std::clamp(0, UpDownLowest(updown), UpDownHighest(updown));
}

int UpDownDelta(const ControlTemplate &updown, bool up) {
  const bool rising = updown.upper >= updown.lower;
  return up == rising ? 1 : -1;
}

int PressUpDown(CWndModel &window, ControlSurface &surface, const ControlTemplate &updown, int position, bool up) {
  const bool set_buddy = (updown.style & kCsSetBuddyInt) && updown.buddy != 0 && surface.HasControl(updown.buddy);
  if (set_buddy) {
    int shown = 0;
    if (ReadBuddyNumber(surface.GetText(updown.buddy), shown))
      position = shown;
  }
  NmUpDown notice;
  notice.hdr = NotifyHeader{updown.id, kUdnDeltaPos};
  notice.pos = position;
  notice.delta = UpDownDelta(updown, up);
  // A non-zero answer refuses the step. The position read from the buddy is still returned, and
  // the buddy's text is left alone.
  if (window.Dispatch(kWmNotify, static_cast<WParam>(updown.id), reinterpret_cast<LParam>(&notice)) != 0)
    return position;
  // Long arithmetic: a buddy may show INT_MAX.
  const long long moved = static_cast<long long>(position) + notice.delta;
  // A buddy showing 50 over a range of 0 to 10 is announced as 50, then lands on 10.
  position = static_cast<int>(std::clamp<long long>(moved, UpDownLowest(updown), UpDownHighest(updown)));
  if (set_buddy)
    surface.SetText(updown.buddy, std::to_string(position));
  return position;
}

} // namespace plat
