#pragma once
// The document's answers to the group rows: the baskets, lists, order lists
// and pairs of the landed collections and the spreads of the spread book for
// the basket and list rows; the crosses of the cross book and the orders of
// the ping-route book for the desk rows; the quotes of the landed
// securities. The modules that own the collections are connected after the
// blotter's rows: they come at the hand-over (BlotterRowSources), and each
// collection is asked of its module when needed, since most are made at a
// start-up step. A group with no model object answers "unknown": its orders
// are filed under the root.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/blotter/DeskRowPorts.h"
#include "app/blotter/GroupRowPorts.h"
#include "app/foundation/DocumentModule.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class RouteGroupBook;
class ApplierRole;
class BlotterLogicSource;
class MainOrderBook;

class BasketCollection;
class DayBasketsSource;
class ConditionalOrderManager;
class ListBooks;
class OrderCommands;
class PairEngineSource;
class ParentOrderManagerSource;
class QuoteSources;
class StationFactsRole;
class StationListsRole;
class LiztCollection;
class OrderListCollection;
class ArbCollection;
class SpreadBook;
class Spread;
class SpreadCollection;
class SpreadCollectionSource;
class ConditionalOrder;
class CrossBook;
class PingRouteBook;
class Securities;

// What the rows read of the modules: taken at the rows' connect from the
// modules connected before them, and again at the hand-over, once the
// modules connected after them (baskets, lists, pairs, parent and
// conditional orders) are there; emptied at teardown. Each is null while no
// module offers it.
struct BlotterRowSources {
  StationFactsRole *station = nullptr;
  StationListsRole *stationLists = nullptr;
  QuoteSources *quotes = nullptr;
  OrderCommands *commands = nullptr;
  DayBasketsSource *baskets = nullptr;
  ListBooks *lists = nullptr;
  PairEngineSource *pairs = nullptr;
  ParentOrderManagerSource *parents = nullptr;
  ConditionalOrderManager *conditional = nullptr;
  SpreadCollectionSource *spreads = nullptr;
  RouteGroupBook *routeGroups = nullptr;
  ApplierRole *appliers = nullptr;
  BlotterLogicSource *blotterLogic = nullptr;
  MainOrderBook *orders = nullptr;

  // What the context offers now.
  static BlotterRowSources Of(const ModuleContext &context);
};

class DocumentBlotterGroups final : public BlotterGroups {
public:
  void Bind(const BlotterRowSources &sources) { m_sources = sources; }
  // The window the group rows register with their model objects (the
  // blotter's, in the main window); 0: none is registered.
  void SetWindow(plat::WindowId window) { m_window = window; }

  std::string FindGroup(int kind, DotOrder &order) override;
  bool GetGroupFigures(int kind, const std::string &key, GroupRowFigures &out) override;
  bool GetPairFigures(const std::string &key, PairRowFigures &out) override;
  bool GetSpreadFigures(const std::string &key, SpreadRowFigures &out) override;
  void UpdateSpreadUnderlying(const std::string &key) override;
  // The spread itself; null when the document has no spread collection or
  // no spread under the key.
  COrderDetails *GetSpreadDetails(const std::string &key) override;
  bool ContainsPair(const std::string &key) override;
  // The basket, list, order list or pair registers the window (no data)
  // and tells of its change at once; and lets go of it.
  void RegisterMainWindow(int kind, const std::string &key) override;
  void RemoveMainWindow(int kind, const std::string &key) override;
  // The basket's P&L window, the list's analysis window.
  void OpenGroupWindow(int kind, const std::string &key) override;
  // The pair's detail window, through the window port.
  void ShowPairDetails(const std::string &key) override;
  // The checked price change of the order's row, through the blotter's
  // logic; nothing for an order without a row.
  void ChangeOrderPrice(DotOrder &order, const std::string &priceText, bool confirm) override;
  // The document's base currency ("Currency" "BaseCurrency").
  std::string GetDocumentCurrency() override;
  // From the station's currency ratios; 1 for dollars or a currency without
  // a ratio.
  double GetUsdRate(const std::string &currency) override;

private:
  BasketCollection *Baskets() const;
  LiztCollection *Lists() const;
  OrderListCollection *OrderLists() const;
  ArbCollection *Pairs() const;
  SpreadBook *Spreads() const;
  Spread *FindSpreadByKey(const std::string &key) const;

  BlotterRowSources m_sources;
  plat::WindowId m_window = 0;
  // Spread key -> what the book told of it when its first leg was filed.
  struct SpreadSeen {
    std::string branch;
    std::string station;
    std::string groupId;
    std::string symbol;
  };
  std::map<std::string, SpreadSeen> m_spreads;
};

class DocumentGroupRowSource final : public GroupRowSource {
public:
  DocumentGroupRowSource();
  ~DocumentGroupRowSource() override;
  void Bind(const BlotterRowSources &sources) { m_sources = sources; }

  // By the cross key (station, "_" and group id) of the cross book.
  BlotterCross *FindCross(const std::string &key) override;
  // By the spray order's key (station, "_" and group id) among the day's
  // spray orders.
  BlotterSpray *FindSpray(const std::string &key) override;
  // By the ping order's key (station, "_" and group id) among the day's
  // ping orders.
  BlotterPing *FindPing(const std::string &key) override;
  // By the full name (station, "-" and key) among the orders the station's
  // conditional-order manager keeps.
  BlotterConditionalOrder *FindConditionalOrder(const std::string &name) override;
  // The row's view of a conditional order the manager keeps (made once).
  BlotterConditionalOrder &AdaptConditionalOrder(ConditionalOrder &order);
  // The manager's orders are going: their rows read nothing of them any more.
  void ForgetConditionalOrders();
  // A floating order's working order is named by its order key.
  DotOrder *FindOrderByName(const std::string &name) override;
  // Through the blotter's logic.
  void MoveItem(olvItem &item, bool stay) override;
  void SetShareTotalsStale() override;

private:
  class Cross;
  class Spray;
  class Ping;
  class Conditional;
  BlotterRowSources m_sources;
  // The rows keep these by address for the document's whole run.
  std::map<std::string, std::unique_ptr<Cross>> m_crosses;
  std::map<std::string, std::unique_ptr<Spray>> m_sprays;
  std::map<std::string, std::unique_ptr<Ping>> m_pings;
  // By the conditional order's full name.
  std::map<std::string, std::unique_ptr<Conditional>> m_conditionals;
};

// The landed securities' quotes.
class DocumentGroupQuotes final : public GroupRowQuotes {
public:
  void Bind(const BlotterRowSources &sources) { m_sources = sources; }
  void SetWindow(plat::WindowId window) { m_window = window; }

  bool Advise(const std::string &securityKey, const char *requester, uint64_t rowKey) override;
  void Unadvise(const std::string &securityKey, const char *requester, uint64_t rowKey) override;
  std::optional<GroupSecurityFigures> GetFigures(const std::string &securityKey) override;
  olvSecurityKeyKind GetKeyKind(const std::string &securityKey) override;
  const CurrencyHost *GetCurrencies() override;

private:
  Securities *Current() const;
  BlotterRowSources m_sources;
  plat::WindowId m_window = 0;
};

} // namespace qel
