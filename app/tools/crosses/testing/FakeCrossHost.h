/*
 * Stands in for the cross host with public fields: a test sets the answers beforehand and reads
 * the recordings afterwards. Nothing links the settings to each other, so a test that moves the
 * clock sets both today and now. Cross cancels pass through a real RouterOutbox into the private
 * Link, so sent holds the finished text rather than the call's arguments.
 */
#pragma once
// A cross host for the model's tests: the settings keys, the clock, the
// router and the prompts as plain values, every send and cancel recorded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/PendingCross.h"
#include "app/tools/crosses/CrossServices.h"

namespace qel {

class FakeCrossHost final : public CrossHost {
public:
  struct Sent {
    std::string destination{};
    char type = 0;
    std::string body{};
  };

  std::string stationId = "ST1";
  bool routerLink = true;
  // Handed back by Link's Transmit for each message; the message is recorded whatever this says,
  // so a failed send still shows in sent.
  int sendResult = 0;
  bool traceOn = true;
  bool answerYes = true;
  std::string groupId = "CAAA";
  std::string groupIdDate{};
  std::string today = "01/05/26";
  int64_t now = 130'000'000'000'000'000;
  PendingCrossBook tracked{};
  bool hasTrackedBook = true;
  // Off: a cancel shows on the order only once the router answers it.
  bool cancelShowsPending = true;

  std::vector<Sent> sent{};
  std::vector<DotOrder *> cancelled{};
  std::vector<std::string> questions{};
  std::vector<std::string> errors{};
  std::vector<std::string> traced{};
  int writes = 0;

  std::string GetStationId() override { return stationId; }
  bool HasRouterLink() override { return routerLink; }
  // Written by the router's door, recorded with the answer the test chose.
  int SendCrossCancel(const RouterCrossCancel &cancel) override {
    // The link is declared before the outbox that is given its address, so it is destroyed after
    // it.
    Link link(*this);
    RouterOutbox outbox(&link);
    return outbox.CrossCancel(cancel);
  }
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                     const dov::RouterMessageHeader &) override {
    if (!traceOn)
      return std::nullopt;
    traced.emplace_back(text);
    // The number is the count after the append, so the first traced message is 1. With traceOn off
    // nothing is recorded and no number is used up.
    return RouterMessageRef{.number = static_cast<int32_t>(traced.size()), .type = type};
  }
  // With cancelShowsPending on, the whole open quantity turns pending at once: an order with 300
  // left shows 300 pending.
  void CancelOrder(DotOrder &order) override {
    cancelled.push_back(&order);
    if (cancelShowsPending)
      order.SetPendingCancelQuantity(static_cast<int32_t>(order.GetLeavesQuantity()));
  }
  // The host keeps ownership. Clearing hasTrackedBook hides the book without emptying it.
  PendingCrossBook *TrackedCrosses() override { return hasTrackedBook ? &tracked : nullptr; }
  bool AskYesNo(const std::string &text) override {
    questions.push_back(text);
    return answerYes;
  }
  void ShowError(const std::string &text) override { errors.push_back(text); }
  std::string ReadGroupId() override { return groupId; }
  std::string ReadGroupIdDate() override { return groupIdDate; }
  // Overwrites what ReadGroupId and ReadGroupIdDate answer, so the next id continues from here.
  void WriteGroupId(const std::string &next, const std::string &date) override {
    groupId = next;
    groupIdDate = date;
    ++writes;
  }
  std::string TodayText() override { return today; }
  int64_t NowFileTime() override { return now; }

private:
  class Link final : public OrderRouterLink {
  public:
    explicit Link(FakeCrossHost &owner) : m_owner(owner) {}
    int Transmit(const std::string &destination, char type, const std::string &body) override {
      m_owner.sent.push_back({destination, type, body});
      return m_owner.sendResult;
    }
    void RunTimerDuty() override {}

  private:
    FakeCrossHost &m_owner;
  };
};

} // namespace qel
