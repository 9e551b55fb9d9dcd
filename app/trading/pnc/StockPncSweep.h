#pragma once
// The progress line of a hit-bid/take-offer sweep, built without the window:
// the sweep's child orders are reported one by one; once every order of the
// round has been reported the line shows the target, the committed, executed
// and open shares, and when nothing is open any more the round is done and
// the Max Qty box gets what is left of the target.
#include <cstdint>
#include <map>
#include <string>

namespace qel {

// One child order of the sweep as it stands now.
struct StockPncSweepOrder {
  std::string orderId;
  int64_t leaves = 0;
  int64_t executed = 0;
};

class StockPncSweepProgress {
public:
  // A new round of orders is going out: how many and the sweep's target.
  void StartRound(int expectedOrders, int64_t target);
  void SetSending(bool sending) { m_sending = sending; }
  bool Sending() const { return m_sending; }

  struct Update {
    std::string text; // the progress line; empty clears it
    bool roundDone = false;
    int64_t maxQuantity = 0; // roundDone: the Max Qty box's new value
    bool operator==(const Update &) const = default;
  };
  // An order of the sweep was reported. Only while "Update Max Shares when
  // Sweep Complete" is checked; a report of an order already known replaces
  // its figures.
  Update OnOrder(const StockPncSweepOrder &order, bool updateMaxShares);

  int64_t CompletedExecuted() const { return m_completedExecuted; }
  int ExpectedOrders() const { return m_expected; }

private:
  std::map<std::string, StockPncSweepOrder> m_orders;
  int m_expected = 0;
  int64_t m_target = 0;
  int64_t m_completedExecuted = 0;
  bool m_sending = false;
};

} // namespace qel
