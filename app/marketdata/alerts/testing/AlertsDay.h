#pragma once
// The day the alerts' tests trade on: Tuesday 27 January 2026, when New York
// keeps standard time (UTC-5).
#include <cstdint>

#include "platform/core/Clock.h"

namespace qel {

// Sets `clock` to hh:mm:ss in New York on that day.
inline void SetAlertsDayInNewYork(plat::FakeClock &clock, int hour, int minute, int second = 0) {
  plat::SystemTime utc;
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = 27;
  utc.wHour = static_cast<uint16_t>(hour + 5);
  utc.wMinute = static_cast<uint16_t>(minute);
  utc.wSecond = static_cast<uint16_t>(second);
  clock.SetUtc(utc);
}

} // namespace qel
