/*
 * Works the timed cancels and the watch for unacknowledged orders on containers that the caller
 * owns. Both checks edit the container in place, so what one tick leaves is what the next starts
 * from. The clock, the send, the timeouts and the route descriptions come in as arguments, and an
 * empty callback is allowed for each of the functions. The orders are raw pointers read on the
 * spot, so the ones still in a container must be alive when a check runs.
 */
#include "app/document/DocumentTimers.h"

#include <algorithm>

#include "app/orders/DotOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

const char *const kDocumentTimersSource = "app\\document\\DocumentTimers";
// File times count ticks of 100 nanoseconds, so a timeout of 30 seconds is compared as
// 300,000,000.
constexpr int64_t kOneSecond = 10'000'000;

std::string Join(const std::vector<std::string> &items) {
  std::string out;
  for (const std::string &item : items)
    out += (out.empty() ? "" : ", ") + item;
  return out;
}

} // namespace

void DocumentTimers::RunTimedCancels(std::map<std::string, TimedCancel> &cancels, plat::FileTime now,
                                     const std::function<bool(DotOrder &)> &cancel) {
  for (auto it = cancels.begin(); it != cancels.end();) {
    TimedCancel &entry = it->second;
    // An entry whose time equals now is already due.
    if (entry.cancelTime > now) {
      ++it;
      continue;
    }
    DotOrder *order = entry.order;
    if (order && order->GetLeavesQuantity() > 0 && order->GetPendingCancelQuantity() <= 0) {
      // A refused or impossible send is only logged. The entry still goes below, so the next tick
      // does not try again.
      if (!cancel || !cancel(*order))
        BugOutLog(1, kDocumentTimersSource, __LINE__, "CBarDoc::OnTimer() timed cancel of '%s' not sent",
                  it->first.c_str());
    }
    // Erased after the send because the log reads the key; the callback must not remove this entry
    // itself.
    it = cancels.erase(it);
  }
}

UnackedReport DocumentTimers::CheckUnackedOrders(std::set<DotOrder *> &orders, plat::FileTime now,
                                                 const std::function<int32_t(const std::string &)> &timeoutSeconds,
                                                 const std::function<std::string(const std::string &)> &describe) {
  UnackedReport report;
  // In key order, so the keys listed do not depend on where orders live.
  std::vector<std::pair<std::string, DotOrder *>> watched;
  for (auto it = orders.begin(); it != orders.end();) {
    DotOrder *order = *it;
    if (!order || order->IsFromReport()) {
      it = orders.erase(it);
      continue;
    }
    watched.emplace_back(order->GetOrderKey(), order);
    ++it;
  }
  std::sort(watched.begin(), watched.end());
  for (const auto &[key, order] : watched) {
    const std::string route = order->GetRoute();
    const int64_t timeout = timeoutSeconds ? timeoutSeconds(route) : 0;
    // The limit itself is not late: with 30 seconds, an order is late from one tick past 30.
    // Without a timeout callback the limit is zero.
    if (now - order->GetAuxStamp() <= timeout * kOneSecond)
      continue;
    const bool listed = static_cast<size_t>(report.lateCount) < kListedLateOrders;
    BugOutLog(listed ? 3 : 2, kDocumentTimersSource, __LINE__,
              "CBarDoc::OnTimer() TIMER_FOR_UNACKED_ORDERS '%s' is late", key.c_str());
    if (listed)
      report.keys.push_back(key);
    ++report.lateCount;
    const std::string description = describe ? describe(route) : route;
    // Routes are compared by description, so two routes described alike appear once.
    if (std::find(report.routes.begin(), report.routes.end(), description) == report.routes.end())
      report.routes.push_back(description);
  }
  if (report.lateCount == 0)
    return report;
  BugOutLog(3, kDocumentTimersSource, __LINE__, "CBarDoc::OnTimer() TIMER_FOR_UNACKED_ORDERS %i unacked orders",
            report.lateCount);
  // Each late route is told once: its orders leave the watch.
  for (const auto &[key, order] : watched) {
    // This matches by route, not by lateness, so orders on a told route that are still within time
    // leave too.
    const std::string description = describe ? describe(order->GetRoute()) : order->GetRoute();
    if (std::find(report.routes.begin(), report.routes.end(), description) != report.routes.end())
      orders.erase(order);
  }
  report.text = FormatUnackedText(report);
  return report;
}

std::string DocumentTimers::FormatUnackedText(const UnackedReport &report) {
  std::string text = "You have " + std::to_string(report.lateCount) + " unacked order" +
                     (report.lateCount > 1 ? "s" : "") + " on the following route" +
                     (report.routes.size() > 1 ? "s" : "") + ":\n" + Join(report.routes) +
                     "\n\nCheck the following order" + (report.keys.size() > 1 ? "s" : "") + ":\n" + Join(report.keys);
  // With 11 late orders, ten keys are listed and the dots stand for the last.
  if (static_cast<size_t>(report.lateCount) > kListedLateOrders)
    text += ", ...";
  return text;
}

} // namespace qel
