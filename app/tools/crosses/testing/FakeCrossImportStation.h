/*
 * Answers the cross import's questions from tables a test fills in, and records what the import
 * does with the answers. The credit server is a separate fake that the station owns and lends out
 * by pointer. It ties each batch to the customer whose flags were read last, so the flags must be
 * read before the orders are checked. Legs are copied out of the request into plain text fields,
 * which lets a test compare them after the request is gone.
 */
#pragma once
// The cross import's station for tests: the row checks' facts from tables,
// a credit-limit server with a verdict per customer, quotes and customer
// records from maps, and every leg, notice, box and refusal recorded.
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/crosses/CrossImportView.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

// The credit-limit server: a verdict per customer (1 when none is set), the
// flags each customer was checked with and the size of each batch.
class FakeImportCreditServer : public BatchCreditChecker {
public:
  // A server that exists but is down; the station's noProcessor stands for having no server at
  // all.
  bool connected = true;
  std::map<std::string, int> codes{};
  std::map<std::string, uint32_t> ownFlags{}; // the accounts the processor knows
  std::map<std::string, uint32_t> askedFlags{};
  std::vector<size_t> batchSizes{};

  bool IsServerConnected() const override { return connected; }
  // Remembers the account even though the method is const, because CheckOrders is not told the
  // customer and takes it from here.
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const override {
    m_asked = account;
    const auto it = ownFlags.find(account);
    // The explicit optional gives both branches one type; nullopt and a plain number have none in
    // common.
    return it == ownFlags.end() ? std::nullopt : std::optional<uint32_t>(it->second);
  }
  uint32_t GetDefaultCheckFlags() const override { return 0x3; }
  // The credit result record is left untouched: the verdict is the return value, and the text
  // names the customer.
  int CheckOrders(const dov::CreditCheckBatch &batch, dov::CreditCheckResult &, std::string &text,
                  uint32_t flags) override {
    // One customer at a time: the one whose flags were read.
    askedFlags[m_asked] = flags;
    // Counts the symbols in the batch, not its orders: two orders in one symbol add one.
    batchSizes.push_back(batch.BySymbol().size());
    text = "limit of " + m_asked;
    const auto it = codes.find(m_asked);
    return it == codes.end() ? 1 : it->second;
  }

private:
  // Mutable because the const flag lookup writes it.
  mutable std::string m_asked;
};

class FakeCrossImportStation : public CrossImportStation {
public:
  // --- the row checks
  std::string defaultCustomer = "DEF1";
  std::string branch = "BR1";
  std::set<std::string> stopped{};
  std::set<std::string> unknownCustomers{};
  // The routes that resolve. A test adds or removes entries to make a route known or unknown.
  std::map<std::string, std::string> destinations{{"DEFAULT", "XCBSX"}, {"CB", "XCBSX"}, {"ML", "XMLMEX"},
                                                  {"MR", "XMRDX"},      {"TL", "XTAL"},  {"RZ", "xruza"},
                                                  {"ARCA", "ARCA"}};
  std::vector<std::string> lookedUp{};
  std::vector<std::string> securities{};

  std::string DefaultCustomer() override { return defaultCustomer; }
  std::string GetBranch() override { return branch; }
  bool IsAccountStopped(const std::string &account) override { return stopped.count(account) > 0; }
  // The lookup is recorded before the answer is chosen, so lookedUp also holds the accounts that
  // were turned down.
  std::optional<std::string> FindOrAddCustomerAccount(const std::string &account) override {
    lookedUp.push_back(account);
    if (unknownCustomers.count(account))
      return std::nullopt;
    return account;
  }
  // A route that is not in the table gives an empty destination; the second argument has no
  // influence.
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    const auto it = destinations.find(route);
    return it == destinations.end() ? std::string() : it->second;
  }
  void FindOrAddSecurity(const std::string &symbol) override { securities.push_back(symbol); }

  // --- the credit check and the sends
  std::map<std::string, CrossImportQuote> quotes{};
  bool houseDesk = false;
  bool noProcessor = false;
  FakeImportCreditServer server{};
  std::map<std::string, CrossImportCreditAnswer> local{};
  std::vector<std::string> downs{};
  std::vector<NoticeArgs> notices{};
  std::vector<std::string> boxes{};
  std::map<std::string, KtwCustomer> customers{};
  struct Leg {
    std::string side{};
    std::string customer{};
    std::string branch{};
    std::string extra{};
    std::string deliverTo{};
    std::string group{};
    std::string price{};
    std::string settlement{}; // "cash", "next", "t+2" or empty
    char capacity = 0;
    NewOrderArgs args{};
  };
  std::vector<Leg> legs{};
  // The key is the leg's side text, one space and the customer: with a side text of BUY, "BUY
  // DEF1" fails that customer's buy and leaves the sell alone.
  std::set<std::string> failingLegs{}; // "side customer"

  std::optional<CrossImportQuote> FindQuote(const std::string &symbol) override {
    const auto it = quotes.find(symbol);
    return it == quotes.end() ? std::nullopt : std::optional<CrossImportQuote>(it->second);
  }
  // CAD is the one currency with a rate: 1000 CAD make 750. Anything else, USD included, gives 0.
  double RateToUsd(const std::string &currency) override { return currency == "CAD" ? 0.75 : 0; }
  bool IsHouseDesk() override { return houseDesk; }
  // The pointer refers to the station's own member, so it must not outlive the station.
  BatchCreditChecker *CreditServer() override { return noProcessor ? nullptr : &server; }
  // A customer without an entry gets code 1, the same default verdict the server fake gives.
  CrossImportCreditAnswer CheckLocalCredit(const std::string &customer, const dov::CreditCheckBatch &) override {
    const auto it = local.find(customer);
    return it == local.end() ? CrossImportCreditAnswer{1, "fine"} : it->second;
  }
  void ReportTarv6Down(const std::string &text) override { downs.push_back(text); }
  // Adds nothing to the map: an unlisted account gets a fresh record with capacity 'A', so this
  // fake never answers nullopt.
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    const auto it = customers.find(account);
    if (it != customers.end())
      return it->second;
    return KtwCustomer{.account = account, .clearingFirm = "", .capacity = 'A'};
  }
  CrossImportIdentity Identity() override { return {"TRD1", "STA1", "FRM", branch}; }
  bool SendLegOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    const auto &f = request.Fields();
    // The length is bounded by the array because deliverTo may fill it with no terminator. For the
    // settlement the cash flag wins over the next-day flag, and the seller days count only when
    // neither is set; a number of days other than 2 reads as empty.
    Leg leg{.side = request.GetSideText(),
            .customer = request.GetCustomer(),
            .branch = request.GetBranch(),
            .extra = request.GetOtherItems(),
            .deliverTo = std::string(f.deliverTo, strnlen(f.deliverTo, sizeof f.deliverTo)),
            .group = request.GetPingID(),
            .price = request.GetPriceText(),
            .settlement = request.HasFlag(kReqCashSettlement)      ? "cash"
                          : request.HasFlag(kReqNextDaySettlement) ? "next"
                          : f.sellerDays == 2                      ? "t+2"
                                                                   : "",
            .capacity = request.GetCapacity(),
            .args = args};
    // Recorded before the failure test, so a leg that fails is in legs as well.
    legs.push_back(leg);
    return failingLegs.count(leg.side + " " + leg.customer) == 0;
  }
  void SendNotice(const NoticeArgs &notice) override { notices.push_back(notice); }
  int ShowBox(const std::string &text, uint32_t) override {
    boxes.push_back(text);
    return 1;
  }

  // --- the desk
  std::optional<std::string> openPath{};
  std::optional<std::string> savePath{};
  bool confirm = true;
  std::vector<std::pair<std::string, std::string>> routes{};
  std::vector<std::string> filters{};

  // Open and save filters share one list in call order. An unset path plays the user closing the
  // dialog.
  std::optional<std::string> AskOpenFile(const std::string &filter) override {
    filters.push_back(filter);
    return openPath;
  }
  std::optional<std::string> AskSaveFile(const std::string &filter, const std::string &) override {
    filters.push_back(filter);
    return savePath;
  }
  bool ConfirmOrderTransmit() override { return confirm; }
  std::vector<std::pair<std::string, std::string>> RouteTable() override { return routes; }
};

} // namespace qel
