/*
 * Answers the questions of the street booking tickets with fixed values, so a ticket can be opened
 * with no live station behind it. Most overrides ignore their arguments and return a constant; the
 * methods that would store, send or report do nothing or answer zero, false or empty. The five
 * public fields are the only state. A page sets them on its station, and the matching overrides
 * read them afresh on each call, so a later change shows in later answers.
 */
#pragma once
// The stand-in station of the street booking pages: a trader of branch NYC
// who may choose accounts and trade options, the usual settings, accounts
// DEMO1, DEMO2 and HEDGE7; nothing leaves the page. The pages set the
// broker lists and the few answers they show differently.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/windows/BondOrderOnTheStreet.h"
#include "app/orders/windows/StreetBookingRules.h"

namespace qel::gallery {

// Any method that both base views declare alike is answered by the one override here, so stock and
// bond tickets cannot be given different answers for it.
class StandInStreetStation final : public StreetBookingView, public BondBookingView {
public:
  bool ShowExtraCustomerField() override { return true; }
  std::string ExtraCustomerLabel() override { return kExtraCustomerLabelDefault; }
  bool PrintToAct() override { return false; }
  std::string CurrencyList() override { return kCurrencyListDefault; }
  std::string ContraBrokerList() override { return contraBrokers; }
  std::string ClearingBrokerList() override { return clearingBrokers; }
  std::string UserLocates() override { return {}; }
  void SaveUserLocates(const std::string &) override {}
  std::string OptionTif() override { return kOptionTifDefault; }
  std::string DefaultOptionSymbol() override { return {}; }
  std::string Branch() override { return "NYC"; }
  std::string TraderId() override { return "JSMITH"; }
  bool CanTradeAccounts() override { return true; }
  bool MayTradeOptions() override { return true; }
  // The sender's branch comes from senderBranch, which starts empty, and not from Branch().
  // Setting that field leaves Branch() at "NYC".
  RequestSender Sender() override { return {.traderId = "JSMITH", .station = "ST1", .branch = senderBranch}; }
  std::string DefaultCustomer() override { return "DEMO1"; }
  std::string DefaultOptionCustomer() override { return "DEMO1"; }
  bool DefaultToLocated() override { return false; }
  bool BlockWithNoLocateCode() override { return false; }
  bool ConfirmOrderTransmit() override { return true; }
  std::vector<std::string> RecentSymbols() override { return recentSymbols; }
  std::vector<std::string> CustomerChoices() override { return {"DEMO1", "DEMO2", "HEDGE7"}; }
  std::string DefaultAccountFor(const std::string &, bool) override { return "DEMO1"; }
  // Any account text is found, even one outside CustomerChoices: "ABC" gives a customer with
  // account "ABC" and the other members at their defaults.
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    return KtwCustomer{.account = account};
  }
  bool IsSelfLocating(const std::string &) override { return selfLocating; }
  char Rule80ALetter(const std::string &) override { return 'A'; }
  // Echoes the customer's own capacity, so a customer from FindOrAddCustomer gets the default of
  // that member.
  char CapacityFor(const KtwCustomer &customer, const std::string &) override { return customer.capacity; }
  void AddCustomerToLists(const std::string &) override {}
  void AddCustomerChoice(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  void SetCurrentSecurity(const std::string &) override {}
  // No security is ever found, whatever the symbol.
  std::optional<StreetSecurity> FindOrAddSecurity(const std::string &, const std::string &, bool) override {
    return std::nullopt;
  }
  bool AdviseSecurity(const std::string &, plat::WindowId) override { return false; }
  void UnadviseSecurity(const std::string &, plat::WindowId) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  // This is the null character, not the digit '0'.
  char OpenCloseFor(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::optional<std::string> AskBoothMessage() override { return std::nullopt; }
  // Declines each order, although ConfirmOrderTransmit says that confirmation is wanted.
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
  int SendMessageToRouter(SendRequest) override { return 0; }
  int SendSecurityInfoRequest(const RouterSecurityInfoRequest &) override { return 0; }
  void ErrBox(const std::string &, const std::string &) override {}

  // Broker lists are one string with a bar after each name, the last one included: "RUZA|GSCO|"
  // holds two.
  std::string contraBrokers = "RUZA|GSCO|";
  std::string clearingBrokers = kClearingBrokerListDefault;
  std::string senderBranch;
  std::vector<std::string> recentSymbols;
  bool selfLocating = false;
};

} // namespace qel::gallery
