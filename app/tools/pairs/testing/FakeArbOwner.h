/*
 * Stands in for the collection in tests of a single pair. A test sets the answer fields, lets the
 * pair run, and then reads the recorded vectors, which keep the order of the calls.
 */
#pragma once
// Tests: the collection as a pair reaches it: answers from fields and
// records the sends, cancels and completions.
#include <set>
#include <string>
#include <vector>

#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/PairServices.h"
#include "libdov/dialect/ZovevOrder.h"

#include "app/tools/pairs/testing/FakePairOrder.h"

namespace qel {

// The collection as a pair reaches it: answers from fields and records the
// sends, cancels and completions.
class FakeArbOwner : public ArbOwner {
public:
  explicit FakeArbOwner(PairHost &host) : m_host(RolesOf(host)) {}

  const PairRoles &GetHost() override { return m_host; }
  bool NoOrdersOnCrossedQuote() const override { return noOrdersOnCrossedQuote; }
  bool NoOrdersOutsideOfMarketHours() const override { return noOrdersOutsideOfMarketHours; }
  bool IsPairIdInUse(const std::string &arbId) const override { return idsInUse.count(arbId) != 0; }
  // Leg number 1 gives the first price and any other number the second; GetLegQuantity chooses in
  // the same way.
  double GetLegOrderPrice(Arb &, int legNumber) override { return legNumber == 1 ? legPrice1 : legPrice2; }
  double GetLegBasePrice(const ArbItem &) override { return 0; }
  double GetSpreadPrice(Arb &) override { return spreadPrice; }
  double GetLegQuantity(Arb &, int legNumber, double, bool) override {
    return legNumber == 1 ? legQuantity1 : legQuantity2;
  }
  bool SendOrder(ArbItem &leg, Arb &, dov::ZovevOrder &order, const std::string &priceText,
                 const std::string &confirmText) override {
    // The attempt is recorded even when sendOk is false, so a test can inspect a refused order.
    // The order is stored by value, and later changes to the caller's object do not show here.
    sentOrders.push_back({leg.m_symbol, order, priceText, confirmText});
    return sendOk;
  }
  // Only the address is kept, so the order must outlive any look at cancelledOrders.
  void CancelLegOrder(PairOrderView &order) override { cancelledOrders.push_back(&order); }
  void AdviseLegs(Arb &pair) override { advised.push_back(pair.m_key); }
  void UnadviseLegs(Arb &pair) override { unadvised.push_back(pair.m_key); }
  // One completion runs at a time. If A1 begins, it gets true; A2 then gets false and is queued.
  // EndCompletion only lowers the flag: the queued keys stay for the test to read and are not
  // started.
  bool BeginCompletion(const std::string &key) override {
    if (completing) {
      queuedCompletions.push_back(key);
      return false;
    }
    completing = true;
    return true;
  }
  void EndCompletion() override { completing = false; }

  struct SentOrder {
    std::string symbol;
    dov::ZovevOrder order;
    std::string priceText;
    std::string confirmText;
  };

  bool noOrdersOnCrossedQuote = true;
  bool noOrdersOutsideOfMarketHours = true;
  std::set<std::string> idsInUse;
  double legPrice1 = 0;
  double legPrice2 = 0;
  double spreadPrice = 0;
  double legQuantity1 = 0;
  double legQuantity2 = 0;
  bool sendOk = true;
  std::vector<SentOrder> sentOrders;
  std::vector<PairOrderView *> cancelledOrders;
  std::vector<std::string> advised;
  std::vector<std::string> unadvised;
  bool completing = false;
  std::vector<std::string> queuedCompletions;

private:
  PairRoles m_host;
};

} // namespace qel
