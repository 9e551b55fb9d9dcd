#pragma once
// The option order ticket's view of the station, over the document's roles:
// settings, customers and securities through the street tickets' answers
// (found when the ticket asks: they are built after the window areas),
// the option trading right, the routes and their destinations from the
// appliers, the hot keys from the order commands and the station's hot-key
// table, and the order bar's switch. Without the street tickets' answers the
// ticket reads no settings or customers and sends nothing.
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/OptionOrder.h"

namespace qel {

class AreaWindows;
class HotKeyOrders;
class OrderAppliers;
class OrderBarSwitch;
class QuoteSources;
class StockWindowDefaults;
class StreetBookingView;
class TradingPermissions;
struct DocumentSettings;

class OptionOrderTicketDesk final : public OptionOrderTicketView {
public:
  struct Roles {
    // Where the street tickets' answers are found at the time of asking.
    AreaWindows &windows;
    QuoteSources &quotes;
    // The option routes and their destinations.
    OrderAppliers &appliers;
    // Whether the trader is barred from options.
    TradingPermissions &permissions;
    const DocumentSettings &settings;
    // The hot keys; none: no hot key sends.
    HotKeyOrders *hotKeys = nullptr;
    // The station's hot-key table; none: no key is a hot key.
    StockWindowDefaults *hotKeyTable = nullptr;
    // The order bar, off while the ticket is open; none: nothing switched.
    OrderBarSwitch *orderBar = nullptr;
  };
  explicit OptionOrderTicketDesk(Roles roles) : m_roles(roles) {}

  OptionOrderTicketSettings TicketSettings() override;
  bool OptionTradingBlocked() override;
  std::string Branch() override;
  bool CanTradeAccounts() override;
  RequestSender Sender() override;
  std::vector<std::string> AccountChoices() override;
  std::vector<std::string> RecentSymbols() override;
  void EnableOrderBar(bool enable) override;
  std::vector<std::string> OptionRouteNames() override;
  std::string ResolveOptionDestination(const std::string &route, const std::string &symbol) override;
  bool IsAllOrNoneRoute(const std::string &route) override;
  std::string RouteValue(const std::string &destination) override;
  std::optional<std::string> FindOrAddOption(const std::string &key, const std::string &requester) override;
  void AdviseOption(const std::string &key, plat::WindowId window) override;
  void UnadviseOption(const std::string &key, plat::WindowId window) override;
  void SetCurrentSecurity(const std::string &key) override;
  std::string UnderlyingOf(const std::string &key) override;
  const Security *FindOption(const std::string &key) override;
  std::string DefaultCustomerForSymbol(const std::string &underlying) override;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  void AddCustomerToLists(const std::string &account) override;
  void AddCustomerChoice(const std::string &account) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  char OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                    const std::string &key) override;
  std::string CheckRealtimePrice(const std::string &text, const std::string &side, const std::string &key) override;
  std::string NormalizePriceText(const std::string &text) override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override;
  bool SendHotKeyOrder(const std::string &key, const std::string &optionKey) override;
  int HotKeyKind(const std::string &key) override;

private:
  class Security *Find(const std::string &key, const std::string &requester);
  // The street tickets' answers; null while none are offered.
  StreetBookingView *Street() const;

  Roles m_roles;
};

} // namespace qel
