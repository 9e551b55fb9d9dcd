#pragma once
// The street booking tickets' view of the station, on the document's roles:
// the tickets' settings (each read as a ticket asks), the customers,
// securities and send path (through the order bar's own view), the trader
// and the open/close decision through the option spreads' views, and the
// booth instruction through the trading dialogs. The tickets are modeless;
// once the view is dropped every answer is "none" and nothing goes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/windows/StreetBookingRules.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class ApplierRole;
class CustomerChoices;
class OrderEntryDialogs;
class QuoteSources;
class Security;
class SettingsPageTables;
class SpreadTicketCreditEngine;
class SpreadTicketStation;
class StationFactsRole;
class StationListsRole;
class SymbolAccounts;

class StreetBookingStation final : public StreetBookingView {
public:
  // The document's roles it reads.
  struct Roles {
    // The branch and the customer settings.
    StationFactsRole &station;
    // The customer choices it adds to.
    StationListsRole &lists;
    // The customer records (their capacity letter).
    ApplierRole &appliers;
    QuoteSources &quotes;
    // The start-up tables' lists; null: empty.
    qel::CustomerChoices *choices = nullptr;
    SettingsPageTables *tables = nullptr;
    // The customer overrides an option booking's account starts from.
    SymbolAccounts *symbolAccounts = nullptr;
  };
  // What it reads of the other areas.
  struct Links {
    // The order bar's view: the tickets check and send the way the bar does.
    OrderEntryRoles entry;
    // The option spreads' views (the trader, the station, the open/close
    // decision); null: none.
    SpreadTicketStation *spreads = nullptr;
    SpreadTicketCreditEngine *engine = nullptr;
    // The trading dialogs, found as a ticket asks; null: none.
    std::function<OrderEntryDialogs *()> dialogs{};
  };
  StreetBookingStation(Roles roles, Links links);
  ~StreetBookingStation() override;
  StreetBookingStation(const StreetBookingStation &) = delete;
  StreetBookingStation &operator=(const StreetBookingStation &) = delete;

  // Before the roles go: from here on the tickets still open get no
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
  Security *Find(const std::string &key, const char *requester);

  // None once dropped.
  std::optional<Roles> m_roles;
  std::optional<OrderEntryRoles> m_entry;
  SpreadTicketStation *m_spreads;
  SpreadTicketCreditEngine *m_engine;
  std::function<OrderEntryDialogs *()> m_dialogs;
};

} // namespace qel
