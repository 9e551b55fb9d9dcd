#pragma once
// The street booking tickets' view of the station, answered by the document:
// its settings, customers, securities and send path (through the order bar's
// own view), and the booth instruction and send confirmation through the
// trading dialogs. The tickets are modeless and may outlive the document at
// the end of the run; once dropped, every answer is "none" and nothing goes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/windows/StreetBookingRules.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class SpreadTicketWindowView;
class OrderEntryDialogs;

class FrameStreetBookings final : public StreetBookingView {
public:
  FrameStreetBookings(CBarDoc &doc, const FrameDocumentRoles &roles, OrderEntryRoles entry, OrderEntryDialogs *dialogs);
  // The option spreads' views (the trader, the station, the open/close
  // decision), found once the window areas connect; null: none.
  void SetSpreads(SpreadTicketWindowView *spreads) { m_spreads = spreads; }
  ~FrameStreetBookings() override;
  // Before the document goes: from here on the tickets still open get no
  // answers and send nothing.
  void Drop();

  bool ShowExtraCustomerField() override;
  std::string ExtraCustomerLabel() override;
  bool PrintToAct() override;
  std::string CurrencyList() override;
  std::string ContraBrokerList() override;
  std::string ClearingBrokerList() override;
  std::string UserLocates() override;
  void SaveUserLocates(const std::string &codes) override;
  std::string OptionTif() override;
  std::string DefaultOptionSymbol() override;
  std::string Branch() override;
  std::string TraderId() override;
  bool CanTradeAccounts() override;
  bool MayTradeOptions() override;
  RequestSender Sender() override;
  std::string DefaultCustomer() override;
  std::string DefaultOptionCustomer() override;
  bool DefaultToLocated() override;
  bool BlockWithNoLocateCode() override;
  bool ConfirmOrderTransmit() override;
  std::vector<std::string> RecentSymbols() override;
  std::vector<std::string> CustomerChoices() override;
  std::string DefaultAccountFor(const std::string &symbol, bool option) override;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  bool IsSelfLocating(const std::string &account) override;
  char Rule80ALetter(const std::string &account) override;
  char CapacityFor(const KtwCustomer &customer, const std::string &side) override;
  void AddCustomerToLists(const std::string &account) override;
  void AddCustomerChoice(const std::string &account) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  void SetCurrentSecurity(const std::string &symbol) override;
  std::optional<StreetSecurity> FindOrAddSecurity(const std::string &key, const std::string &requester,
                                                  bool option) override;
  bool AdviseSecurity(const std::string &symbol, plat::WindowId window) override;
  void UnadviseSecurity(const std::string &symbol, plat::WindowId window) override;
  std::optional<int64_t> ShortSaleRoom(const std::string &symbol) override;
  char OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                    const std::string &seriesKey) override;
  std::string CheckRealtimePrice(const std::string &text, const std::string &side,
                                 const std::string &securityKey) override;
  std::optional<std::string> AskBoothMessage() override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override;

private:
  class Security *Find(const std::string &key, const char *requester);

  CBarDoc *m_doc;
  // The roles are kept as found (the caller's copy goes); none once dropped.
  std::optional<FrameDocumentRoles> m_roles;
  std::optional<OrderEntryRoles> m_entry;
  SpreadTicketWindowView *m_spreads = nullptr;
  OrderEntryDialogs *m_dialogs;
};

} // namespace qel
