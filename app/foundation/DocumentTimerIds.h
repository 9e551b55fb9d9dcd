#pragma once
// The timers of the document's timer window that the areas' modules answer
// (ModuleContext::AddTimer) or arm (RouterRole::ArmTimer): the router's
// 250-ms beat (109), timed cancels and price alerts (112), the blotter step
// (121), start-of-day positions waiting for a price (123), the watchdog of
// orders the router has not acknowledged (124) and the registration of
// customers with the credit-limit session (127). One list, so that no two
// areas take the same id.
#include <cstddef>
#include <cstdint>

namespace qel {

struct DocumentTimerIds {
  static constexpr uintptr_t kRouterTimer = 109; // the router's own beat, which it shares
  static constexpr uintptr_t kTimedCancelTimer = 112;
  static constexpr uintptr_t kBlotterTimer = 121;
  static constexpr uintptr_t kPendingPositionTimer = 123;
  static constexpr uintptr_t kUnackedOrderTimer = 124;
  static constexpr uintptr_t kCreditCustomerTimer = 127;
  static constexpr uint32_t kPendingPositionPeriod = 15000;
  static constexpr uint32_t kCreditCustomerPeriod = 2000;
};

} // namespace qel
