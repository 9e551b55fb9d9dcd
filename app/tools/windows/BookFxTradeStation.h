#pragma once
// The currency booking window's station, built from the document's roles:
// the currency and dealer lists, the pair's quote, the accounts' checks, the
// credit-limit server's state, and the main window's order bar with its send
// path (the send confirmation and every check of an order typed in).
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/BookFxTradeViews.h"

namespace qel {

class ApplierRole;
class BatchCreditChecker;
class CreditSessionLink;
class CustomerChoices;
class FoundationHost;
class OrderBarSwitch;
class OrderEntryAccounts;
class OrderEntryHandOff;
class OrderEntryTicketChecks;
class QuoteSources;
class SendRole;
class StationFactsRole;

class BookFxTradeStation final : public FxBookingView {
public:
  struct Roles {
    FoundationHost &foundation;
    QuoteSources &quotes;
    ApplierRole &customers;
    StationFactsRole &station;
    SendRole &send;
    // Null where the document or the main window has none: no contra
    // choices, no credit-limit server (only the house desk books), nothing
    // traded, checked or sent, no order bar to switch.
    CustomerChoices *choices = nullptr;
    CreditSessionLink *credit = nullptr;
    BatchCreditChecker *creditServer = nullptr;
    OrderEntryAccounts *accounts = nullptr;
    OrderEntryHandOff *entry = nullptr;
    OrderEntryTicketChecks *checks = nullptr;
    OrderBarSwitch *orderBar = nullptr;
  };
  explicit BookFxTradeStation(const Roles &roles) : m_roles(roles) {}

  // FxBookingDesk
  std::vector<std::string> CurrencyList() override;
  std::vector<std::string> DealerAccounts() override;
  std::vector<std::string> ContraChoices() override;
  std::string GetBranch() override;
  bool CanTradeEmptyAccount() override;
  bool IsUsdQuoted(const std::string &currency) override;
  int32_t NewYorkToday() override;
  int64_t NewYorkStamp() override;
  std::optional<FxBookingQuote> FindQuote(const std::string &symbol) override;
  void EnableOrderBar(bool enable) override;
  // FxBookingAccounts
  bool IsAccountStopped(const std::string &account) override;
  bool IsOffFloorOptionsOnly(const std::string &contra) override;
  // FxBookingOutlet
  bool MayBook() override;
  void ReportTarv6Down(const std::string &text) override;
  bool ConfirmOrderTransmit() override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  std::string TraderId() override;
  std::string FirmCode() override;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override;

private:
  Roles m_roles;
};

} // namespace qel
