/*
 * Builds a whole station out of small fakes, one for each door the ticket uses: order entry,
 * master orders, crosses and the RSP desk. The station at the end owns them as members and hands
 * out pointers or roles to them, so it must outlive the ticket. A test sets the public answers
 * first, drives the ticket, then reads the recorded requests, texts and notices from the member
 * concerned. Ids and keys are fixed texts, which keeps the expected records the same from run to
 * run.
 */
#pragma once
// Tests: the point-and-click ticket's station faked: the send path records
// the orders handed over, the master orders answer from a table, and the
// ticket view answers fixed routes and a security at 20.00 / 20.10; the
// crosses and the RSP desk record what they are handed.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "app/trading/RSPManager.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "libdov/text/XmlElement.h"

namespace qel {

// The send path: the orders handed over are recorded.
class StockPncTicketPaneEntry final : public OrderEntryView {
public:
  OrderEntrySettings settings;
  // Of these only "DEFAULT" leads elsewhere, to "NYSE". A route that is not listed resolves to
  // itself, so a route added by a test needs no entry here.
  std::map<std::string, std::string> destinations{{"DEFAULT", "NYSE"}, {"NQ", "NQ"},       {"TAL", "TAL"},
                                                  {"BATS", "BATS"},    {"FIXNY", "FIXNY"}, {"CHX", "CHX"},
                                                  {"CBSX", "CBSX"}};
  std::vector<NewOrderRequest> sent;
  std::vector<std::string> calls;
  // The text orders handed over, and what the send answers.
  std::vector<TextOrderArgs> messages;
  // Returned for each text order after it is recorded, so a message that is answered with a
  // failure is still in the list.
  int messageResult = 1;

  const OrderEntrySettings &Settings() const override { return settings; }
  void SetCurrentSecurity(const std::string &) override {}
  // Without a symbol there is no default account, so the account stays empty until a symbol is
  // known.
  std::string GetDefaultAccountForSymbol(const std::string &symbol) override { return symbol.empty() ? "" : "ACC1"; }
  // The accounts' firm code (their deliver-to); none: a new record's.
  std::optional<std::string> clearingFirm;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    KtwCustomer customer;
    customer.account = account;
    // Left unset, the firm keeps what a new customer record starts with. An empty text that is set
    // does overwrite it, so the two cases can be tested apart.
    if (clearingFirm)
      customer.clearingFirm = *clearingFirm;
    return customer;
  }
  bool IsSelfLocating(const std::string &account) override { return account == "SELF1"; }
  std::string GetBranch() override { return "ABC"; }
  // Whether the trader may trade any account (the branch boxes show).
  bool anyAccount = true;
  // A named account is always allowed; anyAccount decides only the question asked with an empty
  // account.
  bool CanTradeAccount(const std::string &account) override { return !account.empty() || anyAccount; }
  void AddCustomerToLists(const std::string &account) override { calls.push_back("add " + account); }
  void AddToSymbolHistory(const std::string &) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    const auto found = destinations.find(route);
    return found == destinations.end() ? route : found->second;
  }
  bool IsForeignExchange(const std::string &) override { return false; }
  std::string GetForeignExchangeSuffix(const std::string &) override { return ""; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return ""; }
  std::string RouteForKey(const std::string &) override { return ""; }
  // The same id comes back each time, so two pings in one test share it.
  std::string PingRouteOrderId(const std::string &) override { return "FAAAA"; }
  std::string SprayRouteOrderId(const std::string &) override { return "SAAAA"; }
  // Asked with the bare name: the station lists the route as "Ping-FAST", and the part after the
  // dash is what matches here.
  bool HasPingRoute(const std::string &name) override { return name == "FAST"; }
  std::optional<StrategyTemplateList> templates;
  std::optional<StrategyTemplateList> StrategyTemplates() override { return templates; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return 1; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &) override { return ""; }
  bool AskQvrInformation(NewOrderRequest &, std::string &, std::string &) override { return true; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &) override {
    // Holds the request as it was at the call; the arguments that come with it are not kept.
    sent.push_back(request);
    return true;
  }
  bool NewPingOrder(const std::string &route, NewOrderRequest &request, const std::string &) override {
    // Pings land in sent beside ordinary orders, and this entry is what marks them as pings.
    calls.push_back("ping " + route);
    sent.push_back(request);
    return true;
  }
  void PostClear() override {}
  int SendOrderMessage(const TextOrderArgs &args) override {
    messages.push_back(args);
    return messageResult;
  }
  bool CheckAccountStopped(const std::string &account) override { return account == "STOPPED"; }
  std::string NormalizePriceText(const std::string &text, bool, bool) override { return text; }
  std::string NormalizeInstructionText(std::string &text, bool) override { return text; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, bool) override {
    return {};
  }
};

// The master orders: facts by key, the children sent and the notices.
class StockPncTicketPaneMasters final : public StockPncMasterView {
public:
  std::map<std::string, StockPncMasterFacts> masters;
  StockPncMasterSettings settings;
  bool outside = false;
  std::vector<std::pair<std::string, SlaveOrderParams>> children;
  std::vector<std::string> notices;

  std::vector<StockPncMasterFacts> EligibleMasters(const std::string &symbol) override {
    std::vector<StockPncMasterFacts> out;
    // The map is walked in key order, so the masters come back sorted by key whatever order the
    // test added them in. The symbol must match exactly; with no match the list is empty.
    for (const auto &[key, facts] : masters)
      if (facts.symbol == symbol)
        out.push_back(facts);
    return out;
  }
  std::optional<StockPncMasterFacts> FindMaster(const std::string &key) override {
    const auto found = masters.find(key);
    return found == masters.end() ? std::nullopt : std::optional<StockPncMasterFacts>(found->second);
  }
  bool IsPriceOutside(const std::string &, const std::string &, const std::string &) override { return outside; }
  bool SendChild(const std::string &key, SlaveOrderParams &params) override {
    // Recorded before the key is checked: a child for an unknown master is in the list although
    // the call answers false.
    children.emplace_back(key, params);
    return masters.count(key) != 0;
  }
  std::string ResolveChildDestination(const std::string &route, const std::string &) override {
    // The order-entry fake leaves "TAL" as it is, so "TALMASTER" in a record shows that the
    // child's resolver was used.
    return route == "TAL" ? "TALMASTER" : route;
  }
  void SendNotice(const std::string &text) override { notices.push_back(text); }
  StockPncMasterSettings MasterSettings() override { return settings; }
  std::optional<std::string> perSymbol;
  // Unset means there is no quantity for the symbol; the symbol itself is not looked at, so one
  // value serves them all.
  std::optional<std::string> PerSymbolQuantity(const std::string &) override { return perSymbol; }
  std::vector<StockPncLinkOffer> linkMasters;
  std::vector<StockPncLinkOffer> LinkMasters() override { return linkMasters; }
};

// The crosses: ids, the router's elements and notices, pending crosses.
class StockPncTicketPaneCrosses final : public StockPncCrossView {
public:
  StockPncCrossSettings settings;
  StockPncCrossSecurity security{.known = true, .bid = 20.0, .ask = 20.1};
  // Not advanced by MakeCrossID: crosses made one after another carry the same id unless the test
  // changes it between them.
  std::string nextId = "CAAA";
  bool sendOk = true;
  // "notice ..." and "<destination> <text>", in the order they left.
  std::vector<std::string> sent;
  std::vector<std::pair<std::string, StockPncCrossRecord>> pending;

  bool HasCrossCollection() override { return true; }
  bool IsHouseDeskBranch() override { return false; }
  std::string MakeCrossID() override { return nextId; }
  StockPncCrossSettings CrossSettings() override { return settings; }
  void SaveRiskPercentLimit(const std::string &) override {}
  void SaveCrossConfirmTimeout(int32_t) override {}
  StockPncCrossSecurity CrossSecurity(const std::string &) override { return security; }
  bool RoutesKnown() override { return true; }
  std::string StationId() override { return "STA1"; }
  // Each is kept as the text the router's door writes for it.
  bool SendCross(const RouterStockCross &cross) override {
    // A cross that the formatter gives no text for is kept as its destination and "(refused)", and
    // the answer is still sendOk. A test therefore has to look at the text, not at the result, to
    // see such a cross.
    sent.push_back(cross.destination + " " + FormatStockCross(cross).value_or("(refused)"));
    return sendOk;
  }
  bool SendCrossSnapshot(const RouterStockCrossSnapshot &snapshot) override {
    sent.push_back(snapshot.destination + " " + snapshot.snapshot.ToString());
    return sendOk;
  }
  void SendNotice(const std::string &text) override { sent.push_back("notice " + text); }
  void AddPendingCross(const std::string &key, const StockPncCrossRecord &cross) override {
    // Appended without looking for the key, so adding the same cross twice shows as two entries.
    pending.emplace_back(key, cross);
  }
  // The clock moves by tick seconds at each reading.
  int64_t now = 0, tick = 0;
  int64_t NowSeconds() override {
    // The old time is returned and the clock moves afterwards: with now 100 and tick 5, three
    // readings give 100, 105 and 110. With tick 0 time stands still, and a timeout is reached only
    // if the test moves now itself.
    const int64_t seconds = now;
    now += tick;
    return seconds;
  }
};

// The RSP provider's desk: the requests and orders handed to it.
class StockPncTicketPaneRsp final : public RSPQuoteDesk {
public:
  std::vector<std::string> calls;
  std::string GetQuoteID() override { return "HAAAA"; }
  bool SendQuoteRequest(RSPInfoClient &, const RSPSecurityFields &security, const std::string &quoteId) override {
    // "R" marks a quote request and "D" an order; both go to one list, so their order can be
    // checked. The quantity is cut to a whole number, so 250.75 is written as 250.
    calls.push_back("R " + security.symbol + " " + security.exchange + " " + security.currency + " " +
                    std::to_string(static_cast<int>(security.quantity)) + " " + security.sideCode + " " + quoteId);
    return true;
  }
  bool SendOrder(const std::string &destination, const RSPSecurityFields &security, const std::string &quoteId,
                 const std::string &onBehalfOf) override {
    calls.push_back("D " + destination + " " + security.symbol + " " + quoteId + " " + onBehalfOf);
    return true;
  }
};

// Joins the fakes into the one view the ticket is given. The pointers it returns are to its own
// members, so they are never null, except for the paste view, which is null until set.
class StockPncTicketPaneStation final : public StockPncTicketView {
public:
  StockPncTicketPaneEntry entry;
  StockPncTicketPaneMasters masters;
  std::vector<std::string> extraRoutes;
  StockPncTicketSettings settings;
  std::vector<std::string> saved;
  std::string locates = "LC1||LC2";

  OrderEntryRoles OrderEntry() override { return OrderEntryRoles::Of(entry); }
  std::vector<std::string> RouteNames() override {
    // The fixed names end with an empty one, and a test's extra routes follow it, so the ticket
    // meets a blank name in the middle of the list when there are extras.
    std::vector<std::string> names{"DEFAULT", "NQ",       "TAL",       "BATS", "FIXNY", "CHX",
                                   "CBSX",    "XSWPPRNT", "Ping-FAST", "RUZA", ""};
    names.insert(names.end(), extraRoutes.begin(), extraRoutes.end());
    return names;
  }
  // The out-queues "DEFAULT" stands for: NASDAQ symbols', listed ones'.
  std::string otcQueue = "NQ", defaultQueue = "DEFAULT";
  // Only the class "OTC" gets otcQueue; any other class, an empty one included, gets defaultQueue.
  std::string OutQueueName(const std::string &routeClass) override {
    return routeClass == "OTC" ? otcQueue : defaultQueue;
  }
  std::optional<MaxShowSecurity> SecurityOf(const std::string &symbol) override {
    // Every symbol has a security, even an empty or invented one, so the case of a missing
    // security does not arise with this fake.
    return MaxShowSecurity{.symbol = symbol, .ask = 20.1, .bid = 20.0, .last = 20.0, .lotSize = 100};
  }
  bool IsNasdaqSymbol(const std::string &symbol) override { return symbol == "MSFT"; }
  StockPncTicketSettings TicketSettings() override { return settings; }
  bool IsPingCapableRoute(const std::string &destination) override { return destination != "FIXNY"; }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return false;
  }
  // A dash anywhere in the symbol is enough: "ABC-L" answers true and "ABC" false.
  bool HasMarketOrIsin(const std::string &symbol) override { return symbol.find('-') != std::string::npos; }
  std::string OrderCapacityCode(const std::string &, const std::string &) override { return "A"; }
  std::string MakeTodayOrderKey(const std::string &, const std::string &) override { return "KEY1"; }
  std::string UserLocates() override { return locates; }
  // The codes are only recorded: UserLocates goes on answering the old text until the test changes
  // locates.
  void SaveUserLocates(const std::string &codes) override { saved.push_back(codes); }
  StockPncMasterView *Masters() override { return &masters; }
  StockPncTicketPaneCrosses crosses;
  StockPncCrossView *Crosses() override { return &crosses; }
  StockPncTicketPaneRsp rsp;
  RSPQuoteDesk *RspDesk() override { return &rsp; }
  std::vector<StockPncLinkOffer> linkOffers;
  std::vector<StockPncLinkOffer> LinkOffers() override { return linkOffers; }
  // Not owned: the test keeps the object alive as long as the ticket may ask for it.
  StockPncPasteView *paste = nullptr;
  StockPncPasteView *Paste() override { return paste; }
  std::optional<StockPncRspSecurity> RspSecurity(const std::string &) override {
    // The currency is GBP for each symbol and the security id is empty, so a record cannot take
    // its id from here.
    return StockPncRspSecurity{.securityId = "", .currency = "GBP"};
  }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    // Only USD to GBP has a rate. The other way round, and even GBP to GBP, gives 0.0, so a test
    // that needs another pair finds no rate for it.
    return from == "USD" && to == "GBP" ? 0.5 : 0.0;
  }
};

} // namespace qel
