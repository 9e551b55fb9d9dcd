/*
 * Answers a ticket's questions from public fields that a test sets beforehand, and records what
 * the ticket does in other fields that the test reads afterwards. The settings questions go
 * through one map by section and key and fall back to the given default when the key is missing.
 * The remaining answers come straight from their own fields, so a test can change one between two
 * calls and the next call sees it.
 */
#pragma once
// A station for the street booking tickets' tests: settings in a map, the
// customers and securities the test sets, every question answered as the
// test says, and the requests handed to the send path kept.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/windows/StreetBookingRules.h"

namespace qel {

class FakeStreetBookingView : public StreetBookingView {
public:
  // The settings by section and key, as the file would hold them.
  std::string IniString(const std::string &section, const std::string &key, const std::string &fallback) const {
    const auto found = ini.find({section, key});
    // The fallback stands in for a missing key only; a setting held as an empty string comes back
    // empty.
    return found == ini.end() ? fallback : found->second;
  }
  int IniInt(const std::string &section, const std::string &key, int fallback) const {
    const auto found = ini.find({section, key});
    // std::stoi throws on text that does not begin with a number, so a test that sets such a key
    // must give digits.
    return found == ini.end() ? fallback : std::stoi(found->second);
  }

  // Shown when the key is missing; a held "0" hides it.
  bool ShowExtraCustomerField() override { return IniInt(kStreetInputSection, kShowExtraCustomerFieldKey, 1) != 0; }
  std::string ExtraCustomerLabel() override {
    return IniString(kStreetInputSection, kExtraCustomerLabelKey, kExtraCustomerLabelDefault);
  }
  bool PrintToAct() override { return IniInt(kStreetInputSection, kPrintToActKey, 0) != 0; }
  std::string CurrencyList() override {
    return IniString(kCurrencyListSection, kCurrencyListKey, kCurrencyListDefault);
  }
  std::string ContraBrokerList() override {
    return IniString(kStreetSection, kContraBrokerListKey, kContraBrokerListDefault);
  }
  std::string ClearingBrokerList() override {
    return IniString(kStreetSection, kClearingBrokerListKey, kClearingBrokerListDefault);
  }
  std::string UserLocates() override { return IniString(kUserLocatesSection, kUserLocatesKey, ""); }
  // Writes the entry that UserLocates reads, so codes saved through this view come back at the
  // next question.
  void SaveUserLocates(const std::string &codes) override { ini[{kUserLocatesSection, kUserLocatesKey}] = codes; }
  std::string OptionTif() override { return IniString(kStreetInputSection, kOptionTifKey, kOptionTifDefault); }
  std::string DefaultOptionSymbol() override {
    return IniString(kDefaultOptionSymbolSection, kDefaultOptionSymbolKey, "");
  }

  std::string Branch() override { return branch; }
  std::string TraderId() override { return trader; }
  bool CanTradeAccounts() override { return canTradeAccounts; }
  bool MayTradeOptions() override { return mayTradeOptions; }
  RequestSender Sender() override {
    // The sender's branch is a field apart from the one Branch() gives: with nothing set, Branch()
    // answers "ABC" while the requests carry an empty branch.
    return {.traderId = trader, .station = "STA1", .branch = senderBranch, .branches = senderBranches};
  }

  std::string DefaultCustomer() override { return defaultCustomer; }
  std::string DefaultOptionCustomer() override { return defaultOptionCustomer; }
  bool DefaultToLocated() override { return defaultToLocated; }
  bool BlockWithNoLocateCode() override { return blockWithNoLocateCode; }
  bool ConfirmOrderTransmit() override { return confirmOrderTransmit; }

  std::vector<std::string> RecentSymbols() override { return recentSymbols; }
  std::vector<std::string> CustomerChoices() override { return customerChoices; }
  std::string DefaultAccountFor(const std::string &symbol, bool option) override {
    // An entry here wins for stocks and options alike; without one the option flag picks between
    // OPTACC and DEFACC, as the fields stand at the start.
    const auto found = overrides.find(symbol);
    if (found != overrides.end())
      return found->second;
    return option ? defaultOptionCustomer : defaultCustomer;
  }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    // Checked first, so an account listed here stays unknown even when rule80a has a letter for
    // it.
    if (unknownAccounts.contains(account))
      return std::nullopt;
    KtwCustomer customer;
    customer.account = account;
    customer.capacity = customerCapacity;
    // The account's own letter replaces customerCapacity. With rule80a holding ACC1 as 'P', ACC1
    // gets 'P' and ACC2 gets customerCapacity.
    const auto letter = rule80a.find(account);
    if (letter != rule80a.end())
      customer.capacity = letter->second;
    return customer;
  }
  bool IsSelfLocating(const std::string &account) override { return selfLocating.contains(account); }
  char Rule80ALetter(const std::string &account) override {
    const auto letter = rule80a.find(account);
    // Without an entry the letter is 'A' whatever customerCapacity holds, so this answer and the
    // capacity from FindOrAddCustomer can differ.
    return letter == rule80a.end() ? 'A' : letter->second;
  }
  // Reads the customer it is given and does not look at rule80a again, so a letter changed after
  // the lookup does not show.
  char CapacityFor(const KtwCustomer &customer, const std::string &) override { return customer.capacity; }

  void AddCustomerToLists(const std::string &account) override { customersListed.push_back(account); }
  void AddCustomerChoice(const std::string &account) override { customerChoicesAdded.push_back(account); }
  void AddToSymbolHistory(const std::string &symbol) override { symbolHistory.push_back(symbol); }
  void SetCurrentSecurity(const std::string &symbol) override { currentSecurity = symbol; }

  std::optional<StreetSecurity> FindOrAddSecurity(const std::string &key, const std::string &, bool) override {
    // Logged before the search, so unknown keys and repeated lookups are in the list too.
    securityLookups.push_back(key);
    const auto found = securities.find(key);
    if (found != securities.end())
      return found->second;
    // An unknown key gives a default security, not nullopt, so this view does not play a failed
    // lookup.
    return StreetSecurity{};
  }
  bool AdviseSecurity(const std::string &symbol, plat::WindowId) override {
    // Kept by symbol without the window: two windows advising IBM make one entry, and the first to
    // unadvise removes it.
    advised.insert(symbol);
    return true;
  }
  void UnadviseSecurity(const std::string &symbol, plat::WindowId) override { advised.erase(symbol); }
  std::optional<int64_t> ShortSaleRoom(const std::string &symbol) override {
    const auto found = shortSaleRoom.find(symbol);
    // No entry means no figure at all, which differs from an entry of 0.
    return found == shortSaleRoom.end() ? std::nullopt : std::optional<int64_t>(found->second);
  }
  char OpenCloseFor(const std::string &, const std::string &, int32_t, const std::string &) override {
    return openClose;
  }

  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return livePrice.empty() ? text : livePrice;
  }
  std::optional<std::string> AskBoothMessage() override { return boothMessage; }
  bool ConfirmTransmit(const NewOrderRequest &request) override {
    // Kept before the answer is given, so a request the test declines is recorded as well.
    confirmed.push_back(request);
    return confirmAnswer;
  }
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    // Copies of the request and arguments as they stand at the call; they are kept even when
    // sendAnswer is false.
    sent.emplace_back(request, args);
    return sendAnswer;
  }

  // The bond desk the bond ticket books from: every request written for
  // branch ABC, account ACC1 the default and the only choice, no recent
  // symbols.
  void SetUpBondDesk() {
    // Fields not set here, such as the overrides and securities, keep what the test gave them.
    senderBranch = "ABC";
    senderBranches = {"ABC"};
    defaultCustomer = "ACC1";
    defaultOptionCustomer = "ACC1";
    customerChoices = {"ACC1"};
    recentSymbols.clear();
  }

  // Empty at the start, so every setting reads as its default.
  std::map<std::pair<std::string, std::string>, std::string> ini;
  std::string branch = "ABC";
  std::string trader = "TRADER1";
  // The branches the requests are written for (none unless set).
  std::string senderBranch;
  std::vector<std::string> senderBranches;
  bool canTradeAccounts = true;
  bool mayTradeOptions = true;
  std::string defaultCustomer = "DEFACC";
  std::string defaultOptionCustomer = "OPTACC";
  bool defaultToLocated = false;
  bool blockWithNoLocateCode = false;
  bool confirmOrderTransmit = false;
  std::vector<std::string> recentSymbols{"IBM", "MSFT"};
  std::vector<std::string> customerChoices{"ACC1", "ACC2"};
  std::map<std::string, std::string> overrides;
  std::set<std::string> unknownAccounts;
  std::set<std::string> selfLocating;
  std::map<std::string, char> rule80a;
  char customerCapacity = KtwCustomer{}.capacity; // of the accounts rule80a does not name
  std::map<std::string, StreetSecurity> securities;
  std::map<std::string, int64_t> shortSaleRoom;
  char openClose = 0;
  std::string livePrice; // empty: the text comes back as typed
  std::optional<std::string> boothMessage;
  bool confirmAnswer = true;
  bool sendAnswer = true;

  // What the tickets did, from here down. The vectors keep call order and repeats; currentSecurity
  // holds the last symbol set, and advised holds the symbols still advised.
  std::vector<std::string> customersListed;
  std::vector<std::string> customerChoicesAdded;
  std::vector<std::string> symbolHistory;
  std::string currentSecurity;
  std::vector<std::string> securityLookups;
  std::set<std::string> advised;
  std::vector<NewOrderRequest> confirmed;
  std::vector<std::pair<NewOrderRequest, NewOrderArgs>> sent;
};

} // namespace qel
