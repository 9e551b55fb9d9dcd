#pragma once
// The document's pairs engine: the pair templates (read from the settings
// file at the start-up step "ArbTemplates") and the collection of the day's
// pairs (made at "Arbs", with its 3-second timer), let go at their teardown
// steps, the collection first. Around them sit the forms in which the station
// reaches the pairs: the orders of the order-update fan-out whose group id
// begins "A", the recount when the day's replay ends, the account change of a
// pair, the stock feed's pause of active pairs, the three bulk commands, and
// what the base currency switch asks. Each router order a pair follows is
// seen through one view kept here for the run; the view also keeps the key
// of the order's pair, so the order itself carries no link to it.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentModule.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/tools/pairs/PairServices.h"

namespace plat {
class MessageLoop;
}

namespace qel {

class ArbCollection;
class ArbTemplateCollection;
class DotOrder;

// One router order as a pair reads it.
class DotOrderPairView final : public PairOrderView {
public:
  explicit DotOrderPairView(DotOrder &order) : m_order(order) {}

  std::string GetSecurityKey() const override;
  std::string GetSideText() const override;
  int32_t GetQuantity() const override;
  int32_t GetFilledQuantity() const override;
  int32_t GetCancelledQuantity() const override;
  int32_t GetLeavesQuantity() const override;
  int32_t GetPendingQuantity() const override;
  double GetAveragePrice() const override;
  double GetValueMultiplier() const override;
  std::string GetPriceText() const override;
  bool IsPairFxHedge() const override;
  bool IsRealignment() const override;
  bool IsCurrency() const override;
  bool IsAcknowledged() const override;
  bool IsRejected() const override;
  bool IsCancelRequested() const override;
  bool IsPriceChangeStarted() const override;
  bool HasWorkingLinkedOrder() const override;
  plat::FileTime GetTimeStamp() const override;
  std::string GetBranch() const override;
  std::string GetStationID() const override;
  std::string GetGroupID() const override;
  std::string GetRoute() const override;
  std::string GetAccount() const override;
  int32_t GetYear() const override;
  int32_t GetMonth() const override;
  int32_t GetDay() const override;
  int32_t GetOrderTime() const override;
  void SetArbKey(const std::string &key) override { m_arbKey = key; }

  DotOrder &Order() const { return m_order; }
  // The key of the pair the order is a leg of; empty until a pair took it.
  const std::string &GetArbKey() const { return m_arbKey; }

private:
  DotOrder &m_order; // lives as long as the order collection
  std::string m_arbKey;
};

class DocumentPairs final : PairOrderFollower, PairAccounts, QuoteFeedClients, BaseCurrencyPairs {
public:
  // The host and the loop outlive the engine. Without a loop the collection
  // takes the process's loop when it is made; with none at all it has no
  // timer (logged).
  DocumentPairs(const PairRoles &host, plat::MessageLoop *loop);
  ~DocumentPairs() override;
  DocumentPairs(const DocumentPairs &) = delete;
  DocumentPairs &operator=(const DocumentPairs &) = delete;

  // ---- the document's steps, in start-up order
  // The templates of the settings file's "ArbOrder2" section, read once.
  void LoadTemplates();
  void MakeCollection();
  // When the day's replay ends: each of this station's pairs recounts its
  // legs once.
  void OnStartupEnded();
  // The teardown of the templates and the collection; any part the document
  // closes marks the engine closing. The pairs remember the template they were made from: the
  // templates go with the collection.
  void Close(ClosingPart part);
  // Everything, the collection first.
  void CloseAll();

  // ---- the bulk commands; nothing without a collection
  void StopAll();
  void PauseAll();
  void UnpauseAll();
  // The commands' enabler: a collection that holds at least one pair.
  bool HasPairs() const;

  // ---- what the engine hands the station
  PairOrderFollower &Follower() { return *this; }
  PairAccounts &Accounts() { return *this; }
  QuoteFeedClients &FeedClients() { return *this; }
  BaseCurrencyPairs &CurrencyFacts() { return *this; }
  // The point-and-click windows' side of the stock feed, which shares the
  // feed's slot with the pairs (not owned; null: none).
  void SetNextFeedClients(QuoteFeedClients *next) { m_nextFeedClients = next; }
  QuoteFeedClients *GetNextFeedClients() const { return m_nextFeedClients; }

  // ---- the parts; null before their step and after their close
  ArbTemplateCollection *Templates() const { return m_templates.get(); }
  ArbCollection *Collection() const { return m_collection.get(); }
  // The view of an order its pair keeps, made once per order.
  DotOrderPairView &ViewOf(DotOrder &order);
  // The key of the order's pair; empty when no pair took the order.
  std::string ArbKeyOf(DotOrder &order) const;
  // The router order a pair's order view stands for; null for a view this
  // engine did not make.
  DotOrder *OrderOf(const PairOrderView *view) const;

  // ---- PairOrderFollower: a leg of a pair changed. Nothing it throws gets
  // out.
  void OnOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override;
  // ---- PairAccounts: the pair of this id and station takes the account for
  // both legs; false when there is none or the account cannot be an account.
  bool SetPairAccount(const std::string &groupId, const std::string &secondId, const std::string &account) override;
  // ---- QuoteFeedClients
  int CountActivePairs() const override;
  void PauseAllPairs() override;
  void ResubscribePointAndClickWindows() override;
  // ---- BaseCurrencyPairs
  int CountActive() const override { return CountActivePairs(); }
  bool AnyDefined() const override;

private:
  void DropCollection();

  PairRoles m_host;
  plat::MessageLoop *m_loop = nullptr;
  QuoteFeedClients *m_nextFeedClients = nullptr;
  bool m_closing = false;         // a teardown step came: nothing is made again
  bool m_templatesClosed = false; // asked to close while the collection was there
  // The views outlive every pair that holds one.
  std::map<DotOrder *, std::unique_ptr<DotOrderPairView>> m_views;
  std::unique_ptr<ArbTemplateCollection> m_templates;
  std::unique_ptr<ArbCollection> m_collection;
};

} // namespace qel
