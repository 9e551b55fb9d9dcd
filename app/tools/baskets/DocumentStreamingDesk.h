#pragma once
// What the streaming quotes desk and its basket order box work with in the
// document: the conditional orders' floating orders, and the station (routes,
// customers, master accounts, default customers, identity, base currency, the
// router's state, destinations, currency rates, positions, settings, the
// securities a window listens to and the windows it opens). The baskets
// module makes them and hands them to every desk it makes. User-interface
// thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/baskets/StreamingQuotesDesk.h"

namespace qel {

class ConditionalOrderManager;
class DotOrder;
class Securities;
class StreamingQuoteHost;
class WindowOpener;

// What the desk and the basket order box read of the document; an empty
// member answers "none" (no routes, not connected, no rate...).
struct StreamingDeskStation {
  std::function<std::string()> branch;    // the logon branch, setting "Branch"
  std::function<std::string()> stationId; // "StationID"
  std::function<std::string()> traderId;
  std::function<std::string()> firm; // "Firm" of "Rir"
  // The route table's names in its order.
  std::function<std::vector<std::string>()> routeNames;
  std::function<std::vector<std::string>()> customerChoices;
  // The accounts whose type is "MA".
  std::function<std::vector<std::string>()> masterAccounts;
  // "DefaultCustomer", and a symbol's entry of "DefaultCustomerOverrides".
  std::function<std::string()> defaultCustomer;
  std::function<std::string(const std::string &symbol)> defaultCustomerForSymbol;
  // Empty stands for "USD".
  std::function<std::string()> baseCurrency;
  std::function<bool()> routerConnected;
  // The router destination of a route for a stock symbol, as a basket's
  // line or not; empty when none.
  std::function<std::string(const std::string &route, const std::string &symbol, bool basket)> resolveDestination;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  std::function<double(const std::string &from, const std::string &to)> currencyRate;
  std::function<Securities *()> securities;
  // The streaming quotes' own view of the station: the settings file and
  // the orders of an account's position (null before the register).
  std::function<StreamingQuoteHost *()> quoteHost;
  std::function<WindowOpener *()> windows;
};

// The conditional orders' floating orders as the desk registers them. The
// manager is found at each use: it comes and goes with its module.
//
// The manager keeps a floating order, and the basket it prices from, for the
// rest of the day, while the desk's quote (and its basket) goes when its last
// desk closes. So the manager prices each order from a link this class owns
// for as long as the manager may: the link follows the quote's basket until
// the order is cancelled here (every desk cancels its orders before it lets
// its quote go), and answers no values after.
class DocumentStreamingFloatingOrders final : public StreamingFloatingOrders {
public:
  explicit DocumentStreamingFloatingOrders(std::function<ConditionalOrderManager *()> manager);
  ~DocumentStreamingFloatingOrders() override;
  DocumentStreamingFloatingOrders(const DocumentStreamingFloatingOrders &) = delete;
  DocumentStreamingFloatingOrders &operator=(const DocumentStreamingFloatingOrders &) = delete;

  // Without a manager no order is made (logged); the key otherwise.
  std::string AddFloatingOrder(const NewOrderRequest &request, BasketIndexValues &basket, double offset) override;
  // Asks nothing; nothing for a key no order holds. The order no longer
  // follows its basket.
  void CancelOrder(const std::string &key) override;
  // The price the order works at: its working order's limit once one is
  // out, else the price its basket gives it now (0 once cancelled here); and
  // its size. None for a key of no floating order.
  std::optional<StreamingFloatingOrderFigures> FindOrder(const std::string &key) override;

private:
  class BasketLink;
  ConditionalOrderManager *Manager() const { return m_manager ? m_manager() : nullptr; }

  std::function<ConditionalOrderManager *()> m_manager;
  // The link of each order made here, by key.
  std::map<std::string, std::unique_ptr<BasketLink>> m_links;
};

// The document as the desk asks for it.
class DocumentStreamingQuotesDeskHost final : public StreamingQuotesDeskHost {
public:
  // The station outlives the host.
  explicit DocumentStreamingQuotesDeskHost(const StreamingDeskStation &station) : m_station(station) {}

  std::vector<std::string> GetRouteNames() override;
  std::vector<std::string> GetCustomerChoices() override;
  std::vector<std::string> GetMasterAccounts() override;
  std::string GetDefaultCustomer() override;
  std::string GetDefaultCustomerForSymbol(const std::string &symbol) override;
  std::string GetStationID() override;
  std::string GetBranch() override;
  std::string GetTraderID() override;
  std::string GetBaseCurrency() override;
  bool IsRouterConnected() override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override;
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override;
  // One entry per order of the account's position in the symbol: its
  // branch, account, side, executed shares and the underlying of the basket
  // it belongs to (its "U" item).
  std::vector<DeskPositionEntry> GetPositionEntries(const std::string &account, const std::string &symbol) override;
  // Without the register's view the default stands and nothing is written.
  int32_t GetIniInt(const std::string &section, const std::string &key, int32_t defaultValue) override;
  void WriteIniInt(const std::string &section, const std::string &key, int32_t value) override;
  void Advise(plat::WindowId window, Security &security) override;
  void Unadvise(plat::WindowId window, Security &security) override;
  // The windows of kind "PointNClick" (with the symbol) and
  // "StreamingQuoteManager"; the frame raises one that is open.
  void OpenStockPointNClick(const std::string &symbol) override;
  void OpenTemplateManager(plat::WindowId parent) override;

private:
  const StreamingDeskStation &m_station;
};

// A stock order's entry of a position as the desk counts it.
DeskPositionEntry DeskPositionEntryOf(DotOrder &order);

} // namespace qel
