#pragma once
// The child order tickets' view of the station, on the document's roles:
// the parents from the parent-order manager (by key), the routes and their
// destinations from the appliers, the street brokers and the live price
// through the street tickets' answers (found when asked), the booth
// question through the send path, the dialogs from the trading dialogs.
// Once dropped (the area closing), every answer is "none" and nothing goes.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/windows/ChildOrderTicketView.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/trading/windows/StockTicketRoles.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class MasterOrder;
class ParentOrderManagerSource;
class Security;

class ChildOrderTicketStation final : public ChildOrderTicketView {
public:
  struct Links {
    plat::WindowServices &services;
    // The street tickets' answers, asked at every use (they are built after
    // the window areas); null, or none found: the brokers are then the
    // lists' defaults and a price is only normalised (quote words are
    // refused, never guessed).
    std::function<std::optional<StreetBookingRoles>()> street{};
    OrderEntryDialogs *dialogs = nullptr;
    // Null: the document keeps no parent orders, the tickets find none.
    ParentOrderManagerSource *parents = nullptr;
  };
  ChildOrderTicketStation(const StockTicketRoles &roles, Links links);
  ~ChildOrderTicketStation() override;
  void Drop();

  std::optional<ChildParentFacts> FindParent(const std::string &key) override;
  bool IsPriceOutsideParent(const std::string &key, const std::string &price, const std::string &discretion) override;
  int32_t SendChild(const std::string &key, SlaveOrderParams &params) override;
  std::optional<ChildQuote> QuoteOf(const std::string &symbol, bool option, bool buy) override;
  bool QuotesConnected() override;
  std::optional<ChildQuoteLine> QuoteLine(const std::string &symbol, bool option) override;
  void FollowQuotes(const std::string &symbol, bool option, plat::WindowId window, bool follow) override;
  double PriceStep(const std::string &symbol, bool option, double price) override;
  ChildTicketSettings TicketSettings() override;
  std::vector<std::string> RouteNames(bool option) override;
  std::string ResolveChildDestination(const std::string &route, const std::string &symbol, bool option) override;
  bool IsPingCapableRoute(const std::string &destination) override;
  std::string DefaultMaxShow(bool option) override;
  std::string LivePrice(const std::string &price, const std::string &side, const std::string &symbol) override;
  ChildBoothAnswer AskBoothRouting(const std::string &symbol) override;
  std::optional<std::pair<std::string, std::string>> AskPegDiscretion() override;
  OrderEntryDialogs *Dialogs() override { return m_dialogs; }

private:
  MasterOrder *Parent(const std::string &key);
  Security *Find(const std::string &symbol);
  std::optional<StreetBookingRoles> Street() const;

  std::optional<StockTicketRoles> m_roles;
  plat::WindowServices &m_services;
  std::function<std::optional<StreetBookingRoles>()> m_street;
  OrderEntryDialogs *m_dialogs;
  ParentOrderManagerSource *m_parents;
};

} // namespace qel
