#pragma once
// The document's timer duties beside the router's own: timed cancels (112)
// and the watchdog of orders the router has not acknowledged (124). What the
// credit-limit session's timers work (its customers, 127, and the script
// orders' batch on the 250-ms tick) is app/positions/CreditSessionQueues.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/DocumentTimerIds.h"
#include "platform/core/Types.h"

namespace qel {

class DotOrder;
struct TimedCancel;

// The watchdog's finding: what to show and send when orders are late.
struct UnackedReport {
  int lateCount = 0;
  std::vector<std::string> routes; // descriptions, each once, in order met
  std::vector<std::string> keys;   // the first ten late orders
  std::string text;
  bool operator==(const UnackedReport &) const = default;
};

// The timer ids are DocumentTimerIds' (app/foundation), where the areas'
// modules read them.
class DocumentTimers : public DocumentTimerIds {
public:
  static constexpr size_t kListedLateOrders = 10;

  // Timer 112: cancels the orders whose time has come and that are still
  // open with no cancel pending; every entry whose time has come goes.
  static void RunTimedCancels(std::map<std::string, TimedCancel> &cancels, plat::FileTime now,
                              const std::function<bool(DotOrder &)> &cancel);

  // Timer 124: drops confirmed orders, finds the late ones (timeout in
  // seconds by route), and takes the late routes' orders off the watch.
  // Empty report when nothing is late.
  static UnackedReport CheckUnackedOrders(std::set<DotOrder *> &orders, plat::FileTime now,
                                          const std::function<int32_t(const std::string &route)> &timeoutSeconds,
                                          const std::function<std::string(const std::string &route)> &describe);
  static std::string FormatUnackedText(const UnackedReport &report);
};

} // namespace qel
