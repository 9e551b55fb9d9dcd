/*
 * Surrounds a streaming quotes desk with scripted neighbours, so that its decisions can be read
 * back as data. The host supplies names, rates and positions and tracks which securities are
 * advised; the prompts log boxes and answer questions; the floating orders hand out keys and log
 * additions and cancellations. The order fake does not simulate trading: a test plays the market
 * by filling figures under the keys it finds in added.
 */
#pragma once
// Tests: the station, the message boxes and the floating orders as the
// streaming quotes desk sees them, each answering from public fields and
// recording what it was asked.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"

namespace qel {

class FakeStreamingQuotesDeskHost : public StreamingQuotesDeskHost {
public:
  std::vector<std::string> GetRouteNames() override { return routeNames; }
  std::vector<std::string> GetCustomerChoices() override { return customers; }
  std::vector<std::string> GetMasterAccounts() override { return masterAccounts; }
  std::string GetDefaultCustomer() override { return defaultCustomer; }
  std::string GetDefaultCustomerForSymbol(const std::string &symbol) override {
    const auto found = symbolCustomers.find(symbol);
    return found == symbolCustomers.end() ? defaultCustomer : found->second;
  }
  std::string GetStationID() override { return stationId; }
  std::string GetBranch() override { return branch; }
  std::string GetTraderID() override { return traderId; }
  std::string GetBaseCurrency() override { return baseCurrency; }
  bool IsRouterConnected() override { return routerConnected; }
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override {
    // The pair is logged as it was asked, before the mapping: "DEFAULT" gives "NYSE" and "ARCA"
    // gives "ARCA-Q". The suffix lets a test tell a resolved route from a raw one.
    resolved.emplace_back(route, symbol);
    return route == "DEFAULT" ? "NYSE" : route + "-Q";
  }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    // An empty target currency counts as no conversion and gives 1.
    if (from == to || to.empty())
      return 1;
    // Rates are held per direction and the inverse is not worked out. With only {"CAD", "USD"}
    // listed, USD to CAD gives 0.
    const auto found = rates.find({from, to});
    return found == rates.end() ? 0 : found->second;
  }
  std::vector<DeskPositionEntry> GetPositionEntries(const std::string &account, const std::string &symbol) override {
    const auto found = positions.find({account, symbol});
    return found == positions.end() ? std::vector<DeskPositionEntry>{} : found->second;
  }
  int32_t GetIniInt(const std::string &section, const std::string &key, int32_t defaultValue) override {
    const auto found = ini.find({section, key});
    return found == ini.end() ? defaultValue : found->second;
  }
  void WriteIniInt(const std::string &section, const std::string &key, int32_t value) override {
    ini[{section, key}] = value;
  }
  // The set shows the current state and not a history. Advising the same window and symbol twice
  // leaves one entry, and a single Unadvise removes it, so calls are not counted.
  void Advise(plat::WindowId window, Security &security) override { advised.insert({window, security.GetSymbol()}); }
  void Unadvise(plat::WindowId window, Security &security) override { advised.erase({window, security.GetSymbol()}); }
  // Shares one log with OpenTemplateManager, so the order in which the two were opened can be
  // checked.
  void OpenStockPointNClick(const std::string &symbol) override { opened.push_back("PNC " + symbol); }
  void OpenTemplateManager(plat::WindowId parent) override { opened.push_back("Templates " + std::to_string(parent)); }

  std::vector<std::string> routeNames;
  std::vector<std::string> customers;
  std::vector<std::string> masterAccounts;
  std::string defaultCustomer;
  std::map<std::string, std::string> symbolCustomers;
  std::string stationId = "ST1";
  std::string branch = "NY";
  std::string traderId = "TR7";
  std::string baseCurrency = "USD";
  bool routerConnected = true;
  std::map<std::pair<std::string, std::string>, double> rates;
  std::map<std::pair<std::string, std::string>, std::vector<DeskPositionEntry>> positions;
  std::map<std::pair<std::string, std::string>, int32_t> ini;
  std::set<std::pair<plat::WindowId, std::string>> advised;
  std::vector<std::pair<std::string, std::string>> resolved;
  std::vector<std::string> opened;
};

// Records every box as "message: ...", "error: ...", "errbox <title>: ..." or
// "ask <title>: ..."; answers questions from `answers` (Yes when empty).
// `onBox` runs inside each box, as the loop would run other events.
class ScriptedDeskPrompts : public StreamingQuotesDeskPrompts {
public:
  void ShowMessage(const std::string &text) override { Record("message: " + text); }
  void ShowErrorBox(const std::string &text) override { Record("error: " + text); }
  void ErrBox(const std::string &text, const std::string &title) override { Record("errbox " + title + ": " + text); }
  bool AskYesNo(const std::string &text, const std::string &title) override {
    Record("ask " + title + ": " + text);
    if (answers.empty())
      return true;
    // Copied into a bool before the erase. front() of a vector<bool> returns a proxy for a bit,
    // and the erase shifts the remaining bits into its place.
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }

  std::vector<std::string> shown;
  std::vector<bool> answers;
  std::function<void()> onBox;

private:
  // The box is listed before onBox runs, so the callback can look at shown.back() to see which box
  // is up. The callback stays installed and runs again for boxes it opens itself, so one that
  // opens boxes needs its own stopping condition.
  void Record(std::string line) {
    shown.push_back(std::move(line));
    if (onBox)
      onBox();
  }
};

class FakeStreamingFloatingOrders : public StreamingFloatingOrders {
public:
  struct Added {
    std::string key{};
    NewOrderRequest request{};
    // Points at the caller's basket values without owning them, so it may be followed only while
    // they exist. Comparing the address is enough to check which basket was used.
    BasketIndexValues *basket = nullptr;
    double offset = 0;
  };

  std::string AddFloatingOrder(const NewOrderRequest &request, BasketIndexValues &basket, double offset) override {
    // A refused side returns an empty key, logs nothing and uses up no number, so the next
    // accepted order still gets the next key in sequence.
    if (refusedSides.count(request.GetSideText()))
      return {};
    // Keys run "G1", "G2" and so on in order of acceptance and are not reused after a cancel, so a
    // test can predict them.
    std::string key = "G" + std::to_string(++m_lastKey);
    added.push_back({key, request, &basket, offset});
    return key;
  }
  // Only logs the key. The order stays in added, and its figures, if set, are still found until
  // the test erases them.
  void CancelOrder(const std::string &key) override { cancelled.push_back(key); }
  // Reads figures and not added, so a newly added order is unknown here until a test stores
  // figures under its key.
  std::optional<StreamingFloatingOrderFigures> FindOrder(const std::string &key) override {
    const auto found = figures.find(key);
    if (found == figures.end())
      return std::nullopt;
    return found->second;
  }

  std::vector<Added> added;
  std::vector<std::string> cancelled;
  std::map<std::string, StreamingFloatingOrderFigures> figures;
  // Sides ("BUY", "SL") the manager makes no order for.
  std::set<std::string> refusedSides;

private:
  int m_lastKey = 0;
};

} // namespace qel
