#pragma once
// The option order ticket's view of the station, answered by the document:
// settings, customers and securities through the street tickets' answers,
// prices and sends through the order bar's view, the option routes from the
// send path. Once dropped (the document going), every answer is "none" and
// nothing goes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/windows/StreetBookingRules.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class SpreadTicketWindowView;
class FrameOrderEntry;

class FrameOptionOrder final : public OptionOrderTicketView {
public:
  struct Links {
    StreetBookingRoles street;
    FrameOrderEntry &entry;
    std::function<void(bool)> enableOrderBar{};
  };
  FrameOptionOrder(CBarDoc &doc, const FrameDocumentRoles &roles, Links links);
  ~FrameOptionOrder() override;
  void Drop();
  // The option spreads' views (the options right, the option routes), found
  // once the window areas connect; null: none, so options are blocked.
  void SetSpreads(SpreadTicketWindowView *spreads) { m_spreads = spreads; }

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

  CBarDoc *m_doc;
  std::optional<FrameDocumentRoles> m_roles;
  std::optional<StreetBookingRoles> m_street;
  FrameOrderEntry *m_entry;
  SpreadTicketWindowView *m_spreads = nullptr;
  std::function<void(bool)> m_enableOrderBar;
};

} // namespace qel
