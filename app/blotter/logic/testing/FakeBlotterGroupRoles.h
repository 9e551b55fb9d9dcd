/*
 * Plays the group side of the blotter without real collections. Lookups are answered from maps
 * that the test fills, found by the id of the GroupKey alone, so two keys that differ elsewhere
 * get the same answer. Commands become lines of text in the calls list of the virtual base, which
 * lets a test check their order across roles. A spread cancel takes a longer path, through a
 * RouterOutbox, so its line shows the message as the outbox wrote it.
 */
#pragma once
// Tests: the group rows, the cancels and the spreads as the blotter's
// actions find and command them; each call is written to the shared calls.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterRecord.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"

namespace qel {

class FakeBlotterGroupRows : public virtual BlotterFakeRecord, public virtual BlotterGroupRows {
public:
  bool OpenGroupCommand(const GroupKey &key, int command) override {
    calls.push_back("group " + key.id + " " + std::to_string(command));
    return true;
  }
  PairFound FindPair(const GroupKey &key) override {
    auto found = pairs.find(key.id);
    return found == pairs.end() ? PairFound::kNotFound : found->second;
  }
  std::optional<std::vector<DotOrder *>> FindListOrders(const GroupKey &key) override {
    // An unknown list gives no value, while a known list without orders gives an empty vector;
    // callers can tell the two apart.
    auto found = lists.find(key.id);
    if (found == lists.end())
      return std::nullopt;
    return found->second;
  }
  void PairCommand(const GroupKey &key, int what) override {
    calls.push_back("pair " + key.id + " " + std::to_string(what));
  }
  // No symbols by default; a host that needs legs overrides this.
  std::optional<std::pair<std::string, std::string>> PairLegSymbols(const GroupKey &) override { return std::nullopt; }
  // The unnamed bool is left out of the text, so a test cannot see it here.
  void StepBasketPrice(const GroupKey &key, int cents, bool) override {
    calls.push_back("basket step " + key.id + " " + std::to_string(cents));
  }

  std::map<std::string, PairFound> pairs;
  std::map<std::string, std::vector<DotOrder *>> lists;
};

// A command that was told to ask the user first has " ask" at the end of its line, so one
// comparison covers both the call and the flag: "cancel " and the order key, then " ask".
class FakeBlotterCancels : public virtual BlotterFakeRecord, public virtual BlotterCancels {
public:
  bool ConfirmsCancel() override { return confirmCancel; }
  bool HasCrossCollection() override { return true; }
  bool CancelCross(const std::string &station, const std::string &id, bool ask) override {
    calls.push_back("cross " + station + " " + id + (ask ? " ask" : ""));
    return true;
  }
  // The line does not name the row, so two conditional cancels look alike except for the flag.
  void CancelConditionalOrder(olvItem &, bool confirm) override {
    calls.push_back(std::string("conditional") + (confirm ? " ask" : ""));
  }
  void ConfirmCancelPing(const std::string &key) override { calls.push_back("ping " + key); }
  void ConfirmCancelSpray(const std::string &key) override { calls.push_back("spray " + key); }
  bool CancelOrderAsking(DotOrder &order, bool confirm) override {
    calls.push_back("cancel " + order.GetOrderKey() + (confirm ? " ask" : ""));
    return true;
  }

  bool confirmCancel = true;
};

class FakeBlotterSpreads : public virtual BlotterFakeRecord, public virtual BlotterSpreads {
public:
  bool ChangesSpreadPriceFromZero() override { return fromZero; }
  bool HasSpreadCollection() override { return true; }
  std::optional<SpreadRowFacts> FindSpread(const GroupKey &key) override {
    auto found = spreads.find(key.id);
    if (found == spreads.end())
      return std::nullopt;
    return found->second;
  }
  // The link and the outbox live for this call alone. The outbox turns the cancel into
  // destination, type and body and hands them to the link, which records them and replies with
  // sendCode.
  int CancelSpreadAtRouter(const RouterSpreadCancel &cancel) override {
    Link link(*this);
    RouterOutbox outbox(&link);
    return outbox.SpreadCancel(cancel);
  }
  void CancelSpreadLegs(const GroupKey &key) override { calls.push_back("legs " + key.id); }
  void AddSpreadPriceChange(const GroupKey &key, const std::string &price) override {
    calls.push_back("reprice " + key.id + " " + price);
  }
  // The reply comes from NextPrice, whatever the facts of the spread are.
  std::optional<std::string> AskSpreadPrice(const SpreadRowFacts &) override { return NextPrice(); }
  // Null means that no leg has an order; a derived host overrides this to supply one.
  DotOrder *FirstSpreadLegOrder(const GroupKey &) override { return nullptr; }

  bool fromZero = false;
  int sendCode = 0;
  std::map<std::string, SpreadRowFacts> spreads;

private:
  // The cancel as the router's door writes it, recorded with the answer the
  // test chose.
  class Link final : public OrderRouterLink {
  public:
    explicit Link(FakeBlotterSpreads &owner) : m_owner(owner) {}
    int Transmit(const std::string &destination, char type, const std::string &body) override {
      // Written before the answer is given, so a send that the test makes fail is still in calls.
      m_owner.calls.push_back("send " + destination + " " + type + " " + body);
      return m_owner.sendCode;
    }
    void RunTimerDuty() override {}

  private:
    FakeBlotterSpreads &m_owner;
  };
};

} // namespace qel
