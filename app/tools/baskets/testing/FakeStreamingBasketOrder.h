/*
 * Drives the basket order box from start to finish without a screen or a network.
 * FakeBasketOrderStation answers questions about customers, routes, credit and prices, and keeps
 * what was sent in vectors. ScriptedBasketOrderPrompts replies to message boxes from queues that
 * the test fills beforehand, with a fixed reply once a queue is empty. FakeNeutralizeListSink
 * keeps the lists it is given. Calls are logged in separate vectors, so order is kept within one
 * kind of call but not between kinds.
 */
#pragma once
// Tests: the station, the boxes and the order lists as the basket order box
// sees them, each answering from public fields and recording what it was
// asked and sent.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

class FakeBasketOrderStation : public StreamingBasketOrderStation {
public:
  struct Notice {
    std::string text{};
    int errorLevel = 0;
    std::string branch{};
    std::string station{};
    std::string customer{};
    bool operator==(const Notice &) const = default;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print readable
    // values when a comparison fails.
    friend void PrintTo(const Notice &n, std::ostream *os) {
      *os << n.errorLevel << " " << n.branch << "/" << n.station << "/" << n.customer << ": " << n.text;
    }
  };
  struct Sent {
    NewOrderRequest request{};
    std::string route{};
  };
  struct OrderBar {
    std::string side{};
    std::string symbol{};
    int32_t quantity = 0;
    std::string customer{};
    std::string reference{};
    bool operator==(const OrderBar &) const = default;
    friend void PrintTo(const OrderBar &b, std::ostream *os) {
      *os << b.side << " " << b.quantity << " " << b.symbol << " for " << b.customer << " @" << b.reference;
    }
  };
  // One order of a credit batch as the checks were handed it.
  struct BatchOrder {
    std::string side{};
    int32_t quantity = 0;
    std::string symbol{};
    double price = 0;
    std::string customer{};
    bool operator==(const BatchOrder &) const = default;
    friend void PrintTo(const BatchOrder &o, std::ostream *os) {
      *os << o.side << " " << o.quantity << " " << o.symbol << " at " << o.price << " for " << o.customer;
    }
  };

  std::string GetBranch() override { return branch; }
  std::string GetStationId() override { return station; }
  std::string GetTraderId() override { return trader; }
  std::string GetFirm() override { return firm; }
  std::string GetDefaultCustomer() override { return defaultCustomer; }
  // Falls back to defaultCustomer, so a test lists just the symbols that need another customer.
  std::string GetDefaultCustomerForSymbol(const std::string &symbol) override {
    const auto found = symbolCustomers.find(symbol);
    return found == symbolCustomers.end() ? defaultCustomer : found->second;
  }
  std::optional<BasketOrderCustomer> FindOrAddKtwCustomer(const std::string &account) override {
    if (account.empty() || refusedCustomers.count(account))
      return std::nullopt;
    // Indexing the map adds a default-constructed customer for an unknown account, so any account
    // that is neither empty nor refused is found. The caller gets a copy, and changes to it do not
    // reach the map.
    return customers[account];
  }
  StreamingBasketOrderSettings GetSettings() override { return settings; }
  // An empty result means no destination, and it is tested first, so it applies whatever the route
  // is. Otherwise "DEFAULT" becomes "BSKT" and any other route comes back unchanged.
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override {
    if (noDestination.count(symbol))
      return {};
    return route == "DEFAULT" ? "BSKT" : route;
  }
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override {
    // Recorded before the outcome is decided, so a send that fails is in sent as well. With "IBM"
    // in failSends, the call returns false and sent still grows by one.
    sent.push_back({request, route});
    return !failSends.count(request.GetSymbol());
  }
  void SendNotice(const std::string &text, int errorLevel, const std::string &noticeBranch,
                  const std::string &noticeStation, const std::string &customer) override {
    notices.push_back({text, errorLevel, noticeBranch, noticeStation, customer});
  }
  void SendBasketTypeXMessage(Basket &basket) override { announced.push_back(basket.GetBasketId()); }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    if (from == to)
      return 1;
    const auto found = rates.find(from);
    return found == rates.end() ? 0 : found->second;
  }
  Security *FindOrAddSecurity(const std::string &symbol) override {
    // Goes through the shared securities fake, so each lookup also shows in securities.asked, and
    // symbols in securities.refused come back as null.
    return securities.FindOrAdd(symbol, "QEL", kKindStock, false);
  }
  std::optional<BasketServerCreditAnswer> CheckOrdersOnServer(const dov::CreditCheckBatch &batch,
                                                              const std::string &account) override {
    serverChecked.push_back({account, Orders(batch)});
    // An unset server stands for no answer and hides serverByAccount too. A test that wants
    // answers per account has to set server as well, and it then serves the accounts not listed.
    if (!server)
      return std::nullopt;
    const auto found = serverByAccount.find(account);
    return found == serverByAccount.end() ? *server : found->second;
  }
  BasketLocalCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch) override {
    localChecked.push_back({account, Orders(batch)});
    const auto found = localByAccount.find(account);
    BasketLocalCreditAnswer answer = found == localByAccount.end() ? local : found->second;
    // Fills in the account that was asked about unless the scripted answer names another, so one
    // shared local answer can serve every account.
    if (answer.account.empty())
      answer.account = account;
    return answer;
  }
  // Decided by symbol alone; account, side and quantity have no influence on the answer.
  bool IsEstablishingTrade(const std::string &account, const std::string &side, int64_t quantity,
                           const std::string &symbol) override {
    (void)account;
    (void)side;
    (void)quantity;
    return establishing.count(symbol) != 0;
  }
  bool OpenStockOrderBar(const std::string &side, const std::string &symbol, int32_t quantity,
                         const std::string &customer, const std::string &reference) override {
    orderBars.push_back({side, symbol, quantity, customer, reference});
    return true;
  }
  bool IsHouseDeskBranch() override { return houseDesk; }
  bool IsTarv6Available() override { return tarv6Up; }
  void ReportTarv6Down(const std::string &text) override { tarv6Reports.push_back(text); }

  // Flattens the batch in the order BySymbol() yields it, which need not be the order in which the
  // orders were added.
  static std::vector<BatchOrder> Orders(const dov::CreditCheckBatch &batch) {
    std::vector<BatchOrder> out;
    for (const auto &[symbol, order] : batch.BySymbol())
      out.push_back({order.GetSide(), order.m_quantity, order.GetSymbol(), order.m_price, order.GetCustomer()});
    return out;
  }
  // The symbols of the sent orders, in sending order.
  std::vector<std::string> SentSymbols() const {
    std::vector<std::string> out;
    for (const Sent &each : sent)
      out.push_back(each.request.GetSymbol());
    return out;
  }

  std::string branch = "NY";
  std::string station = "ST1";
  std::string trader = "TR1";
  std::string firm = "QF";
  std::string defaultCustomer = "HOUSE";
  std::map<std::string, std::string> symbolCustomers;
  std::map<std::string, BasketOrderCustomer> customers;
  std::set<std::string> refusedCustomers;
  StreamingBasketOrderSettings settings;
  std::set<std::string> noDestination;
  std::set<std::string> failSends;
  std::map<std::string, double> rates; // to US dollars
  QuotedSecurities securities;
  std::optional<BasketServerCreditAnswer> server;
  std::map<std::string, BasketServerCreditAnswer> serverByAccount;
  // The answer for accounts missing from localByAccount. Unlike server it is always present, so
  // the local check needs no set-up.
  BasketLocalCreditAnswer local{.code = 1};
  std::map<std::string, BasketLocalCreditAnswer> localByAccount;
  std::set<std::string> establishing; // symbols whose orders establish a position
  bool houseDesk = false;
  bool tarv6Up = true;

  std::vector<std::string> tarv6Reports{};

  std::vector<Sent> sent{};
  std::vector<Notice> notices{};
  std::vector<std::string> announced{};
  std::vector<std::pair<std::string, std::vector<BatchOrder>>> serverChecked{};
  std::vector<std::pair<std::string, std::vector<BatchOrder>>> localChecked{};
  std::vector<OrderBar> orderBars{};
};

// Answers from scripts; records every box in the order shown.
class ScriptedBasketOrderPrompts : public StreamingBasketOrderPrompts {
public:
  void ShowMessage(const std::string &text) override { Record("message: " + text); }
  void ShowSystemError(const std::string &text) override { Record("error: " + text); }
  bool AskYesNo(const std::string &text, const std::string &title, bool noByDefault) override {
    // The capitals show which button was the default, so a test can check it from the text. The
    // flag does not affect the reply, which is yes when nothing is scripted.
    Record(std::string(noByDefault ? "yes/NO " : "YES/no ") + title + ": " + text);
    // The reply is taken after Record has run whileShown, so a question asked from that hook uses
    // the queue first. With yesNo = {true, false}, the nested question gets true and the outer one
    // false.
    return Next(yesNo, true);
  }
  bool AskOkCancelError(const std::string &text, const std::string &title) override {
    Record("ok/cancel " + title + ": " + text);
    return Next(okCancel, true);
  }
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                            const std::string &choice1, const std::string &choice2,
                                            const std::string &choice3) override {
    Record("alert " + title + ": " + text);
    // Set on each alert, so it holds the choices of the latest one and not a history.
    alertChoices = {choice1, choice2, choice3};
    MissingPricesResult result;
    // The reply when no alert is scripted; Choice() below builds its replies with result 1
    // instead.
    result.result = 2;
    if (!alerts.empty()) {
      result = alerts.front();
      alerts.pop_front();
    }
    return result;
  }
  LimitEntryResult RunLimitEntry(const std::string &prompt) override {
    Record("limit: " + prompt);
    // With no script left, the caller gets a default-constructed result, neither typed nor marked
    // as skipped.
    LimitEntryResult result;
    if (!limits.empty()) {
      result = limits.front();
      limits.pop_front();
    }
    return result;
  }
  bool ConfirmTransmit(const NewOrderRequest &request) override {
    // Only the symbol is logged; the rest of the request has to be checked through the station's
    // sent list.
    Record("transmit: " + request.GetSymbol());
    return Next(transmits, true);
  }

  // These three helpers build entries for the alerts and limits queues, for example limits =
  // {Typed("10.25"), Skip()} to price the first order and pass over the second.
  static MissingPricesResult Choice(int choice) {
    MissingPricesResult result;
    result.result = 1;
    result.choice = choice;
    return result;
  }
  static LimitEntryResult Typed(const std::string &text) {
    LimitEntryResult result;
    result.result = 1;
    result.priceText = text;
    return result;
  }
  // Leaves result at its default and sets just the skipped flag, which keeps it distinct from
  // Typed("").
  static LimitEntryResult Skip() {
    LimitEntryResult result;
    result.skipped = true;
    return result;
  }

  std::deque<bool> yesNo;
  std::deque<bool> okCancel;
  std::deque<MissingPricesResult> alerts;
  std::deque<LimitEntryResult> limits;
  std::deque<bool> transmits;
  std::vector<std::string> alertChoices{};
  std::vector<std::string> shown{};
  // Runs while a box is up, as the loop would run a second press.
  std::function<void()> whileShown;

private:
  void Record(const std::string &line) {
    shown.push_back(line);
    if (whileShown) {
      // The hook is moved out and cleared before it runs. A box that it opens comes back through
      // Record, and would otherwise start the hook again without end. Clearing first also lets the
      // hook install a new one for the next box.
      auto once = std::move(whileShown);
      whileShown = nullptr;
      once();
    }
  }
  // Takes replies from the front, one per question, and leaves an empty queue untouched. Leftover
  // entries after a test mean that fewer questions were asked than scripted.
  static bool Next(std::deque<bool> &script, bool otherwise) {
    if (script.empty())
      return otherwise;
    const bool answer = script.front();
    script.pop_front();
    return answer;
  }
};

class FakeNeutralizeListSink : public NeutralizeListSink {
public:
  bool SaveList(const NeutralizeList &list) override {
    // The list is kept even when saveWorks is false, so a test of a failed save can still see what
    // was offered.
    saved.push_back(list);
    return saveWorks;
  }
  void AddAndShow(const NeutralizeList &list) override { shown.push_back(list); }

  bool saveWorks = true;
  std::vector<NeutralizeList> saved{};
  std::vector<NeutralizeList> shown{};
};

} // namespace qel
