/*
 * Drives SendStockTicketOrder, SendStockTicketRsp and ApplyRspAnswer against fakes that log what
 * reaches them, so a test can check the order of questions and hand-offs as well as the result.
 * The order tests wrap one StockTicketSendFake with OrderEntryRoles::Of and read its logs
 * afterwards; the RSP tests use a desk with its own log and a plain map of quotes. Answers are
 * public fields, set before the send. Logs grow from send to send, so a test that compares a whole
 * log clears it first or starts with a new fake.
 */
#include "app/trading/windows/StockTicketSend.h"
#include "app/ui/context/testing/QuietTicketChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "libdov/dialect/DovFix.h"

namespace qel {

namespace {

// The send path as the tickets see it: every question and hand-off is
// recorded; answers are set per test.
class StockTicketSendFake : public OrderEntryView, public QuietTicketChecks {
public:
  OrderEntrySettings settings;
  // A route missing from this map resolves to an empty destination. GS leads to a destination
  // ending in MASTER, which the strategy link test needs.
  std::map<std::string, std::string> destinations{{"DEFAULT", "NYSE"}, {"GS", "GSMASTER"}};
  std::set<std::string> selfLocating;
  std::set<std::string> templates{"VWAP1"};
  std::set<std::string> pingRoutes{"FAST"};
  // Cleared by a test to act out an id that could not be had; the spray id works the same way.
  std::string pingId = "FAAAA";
  std::string sprayId = "SAAAA";
  // False stands for the user cancelling that question.
  bool qvr = true;
  bool confirm = true;
  bool accept = true;
  // Handed out and then raised by one: the first link is 7, and the value left here shows how many
  // were taken.
  int nextLink = 7;
  // One log for the questions, the ping ids and the sends, in the order they happen. Spray ids and
  // the plain lookups leave no entry, and strategy references go to links.
  std::vector<std::string> calls;
  std::vector<NewOrderArgs> sent;
  std::vector<std::string> links;

  const OrderEntrySettings &Settings() const override { return settings; }
  void SetCurrentSecurity(const std::string &) override {}
  std::string GetDefaultAccountForSymbol(const std::string &) override { return ""; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &) override { return std::nullopt; }
  bool IsSelfLocating(const std::string &account) override { return selfLocating.count(account) != 0; }
  std::string GetBranch() override { return "ABC"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  void AddCustomerToLists(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    auto found = destinations.find(route);
    return found != destinations.end() ? found->second : "";
  }
  bool IsForeignExchange(const std::string &) override { return false; }
  std::string GetForeignExchangeSuffix(const std::string &) override { return ""; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return ""; }
  std::string RouteForKey(const std::string &) override { return ""; }
  // Logged, unlike the spray id, so that a test can see whether the id is fetched before the
  // questions.
  std::string PingRouteOrderId(const std::string &) override {
    calls.push_back("ping id");
    return pingId;
  }
  std::string SprayRouteOrderId(const std::string &) override { return sprayId; }
  bool HasPingRoute(const std::string &name) override { return pingRoutes.count(name) != 0; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override {
    return templates.count(name) ? std::optional<std::string>("VWAP") : std::nullopt;
  }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return nextLink++; }
  // Flattens the reference into one text, such as "7 VWAP1 ABC ACC1".
  void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                       const std::string &account) override {
    links.push_back(std::to_string(link) + " " + name + " " + branch + " " + account);
  }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &) override { return ""; }
  // Fills both outputs even when the answer is a cancel, so the caller has to go by the return
  // value.
  bool AskQvrInformation(NewOrderRequest &, std::string &source, std::string &time) override {
    calls.push_back("qvr");
    source = "SRC";
    time = "0930";
    return qvr;
  }
  bool ConfirmTransmit(const NewOrderRequest &) override {
    calls.push_back("confirm");
    return confirm;
  }
  // Logs the attempt before answering, so an order turned down still shows as "send" and its
  // arguments stay in sent.
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &args) override {
    calls.push_back("send");
    sent.push_back(args);
    return accept;
  }
  bool NewPingOrder(const std::string &pingRoute, NewOrderRequest &, const std::string &id) override {
    calls.push_back("ping " + pingRoute + " " + id);
    return true;
  }
  void PostClear() override {}
};

// A filled-in order for 500 IBM at 10.5. The branch ABC and customer ACC1 turn up again in the
// strategy item and reference.
NewOrderRequest StockTicketSendRequest(const std::string &side = "BUY") {
  NewOrderRequest request;
  request.SetSideText(side);
  request.SetSymbol("IBM");
  request.SetQuantity(500);
  request.SetCustomer("ACC1");
  request.SetBranch("ABC");
  request.SetPriceText("10.5");
  return request;
}

class StockTicketSendDesk : public RSPQuoteDesk {
public:
  std::vector<std::string> calls;
  bool accept = true;
  std::string GetQuoteID() override { return "HAAAB"; }
  // The quantity is cut to a whole number for the log, and the side appears as its code.
  bool SendQuoteRequest(RSPInfoClient &, const RSPSecurityFields &f, const std::string &quoteId) override {
    calls.push_back("R " + f.symbol + " " + f.exchange + " " + std::to_string(static_cast<int>(f.quantity)) + " " +
                    f.sideCode + " " + quoteId);
    return accept;
  }
  // The log entry leaves out quantity and side, so a test sees from it only that the order was let
  // through and on which quote.
  bool SendOrder(const std::string &destination, const RSPSecurityFields &f, const std::string &quoteId,
                 const std::string &onBehalfOf) override {
    calls.push_back("D " + destination + " " + f.symbol + " " + f.exchange + " " + quoteId + " " + onBehalfOf);
    return accept;
  }
};

// The desk fake ignores the client, so the quote handler has nothing to do.
class StockTicketSendClient : public RSPInfoClient {
public:
  void OnQuote(const dov::CDovFixExt &) override {}
};

} // namespace

TEST(StockTicketSend, PlainOrderAsksThenSends) {
  StockTicketSendFake view;
  NewOrderRequest request = StockTicketSendRequest();
  // No stillCurrent is given here, so a send without that callback has to go through.
  const StockTicketSendResult result =
      SendStockTicketOrder(request, {.routeName = "DEFAULT"}, OrderEntryRoles::Of(view));
  EXPECT_EQ(result.end, StockTicketSendEnd::kSent);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"qvr", "confirm", "send"}));
  // Ends the test when nothing was sent, before sent[0] is read.
  ASSERT_EQ(view.sent.size(), 1u);
  EXPECT_EQ(view.sent[0].route, "NYSE");
  EXPECT_EQ(view.sent[0].rateLimitFlag, 1);
  EXPECT_EQ(view.sent[0].infoSource, "SRC");
  EXPECT_EQ(view.sent[0].infoTime, "0930");

  // A one-click send never asks for the confirmation.
  view.calls.clear();
  SendStockTicketOrder(request, {.oneClick = true, .routeName = "DEFAULT"}, OrderEntryRoles::Of(view));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"qvr", "send"}));
}

TEST(StockTicketSend, QuestionsAndAChangedWindowStopQuietly) {
  struct Case {
    const char *name;
    bool qvr, confirm, current;
    std::vector<std::string> calls;
  };
  // The last case's callback is false from the start, yet the QVR question is still logged: the
  // window is looked at after a question, not before the first one.
  const Case cases[] = {
      {"QVR cancelled", false, true, true, {"qvr"}},
      {"confirmation cancelled", true, false, true, {"qvr", "confirm"}},
      {"the window changed during a question", true, true, false, {"qvr"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake for each case keeps the logs apart.
    StockTicketSendFake view;
    view.qvr = c.qvr;
    view.confirm = c.confirm;
    NewOrderRequest request = StockTicketSendRequest();
    const bool current = c.current;
    const StockTicketSendResult result = SendStockTicketOrder(
        request, {.routeName = "DEFAULT", .stillCurrent = [current] { return current; }}, OrderEntryRoles::Of(view));
    EXPECT_EQ(result.end, StockTicketSendEnd::kCancelled);
    EXPECT_EQ(view.calls, c.calls);
  }
}

TEST(StockTicketSend, SelfLocateAndTheRequiredLocateCode) {
  StockTicketSendFake view;
  view.selfLocating = {"ACC1"};
  NewOrderRequest request = StockTicketSendRequest("SSHRT");
  // The account locates for itself, but an empty locate code is still refused when the block is
  // on. It happens before the first question, so the log stays empty.
  const StockTicketSendResult blocked = SendStockTicketOrder(
      request, {.located = true, .blockWithNoLocateCode = true, .routeName = "DEFAULT"}, OrderEntryRoles::Of(view));
  EXPECT_EQ(blocked.end, StockTicketSendEnd::kRefused);
  EXPECT_EQ(blocked.refusal,
            (StockTicketRefusal{
                .text = "Missing required locate code for Short Sale", .box = StockTicketBox::kError, .focus = 3580}));
  EXPECT_TRUE(view.calls.empty());

  NewOrderRequest typed = StockTicketSendRequest("SSHRT");
  EXPECT_EQ(SendStockTicketOrder(
                typed,
                {.located = true, .locateCodeText = "LC1", .blockWithNoLocateCode = true, .routeName = "DEFAULT"},
                OrderEntryRoles::Of(view))
                .end,
            StockTicketSendEnd::kSent);
  // The self-locate mark is put on the caller's request, so it can be read back from there after
  // the send.
  EXPECT_NE(typed.FormatCustomerExtra("").find("A-SELFLOC"), std::string::npos);
}

TEST(StockTicketSend, PingSprayAndStrategyLinks) {
  StockTicketSendFake view;
  // The route has to resolve to itself here, as an unlisted one would come back empty.
  view.destinations["Ping-FAST"] = "Ping-FAST";
  NewOrderRequest request = StockTicketSendRequest();
  EXPECT_EQ(SendStockTicketOrder(request, {.routeName = "Ping-FAST"}, OrderEntryRoles::Of(view)).end,
            StockTicketSendEnd::kSent);
  // Only the last entry is compared, since the ping id and the questions come before it. The ping
  // route gets its name without the "Ping-" prefix.
  EXPECT_EQ(view.calls.back(), "ping FAST FAAAA");

  // No id: nothing is asked or sent.
  view.calls.clear();
  view.pingId.clear();
  EXPECT_EQ(SendStockTicketOrder(request, {.routeName = "Ping-FAST"}, OrderEntryRoles::Of(view)).refusal->text,
            "Could not get Ping ID. Order not sent.");
  // The id is taken before the questions, so the user is not asked about an order that cannot go.
  EXPECT_EQ(view.calls, std::vector<std::string>{"ping id"});
  view.sprayId.clear();
  // Spray-X is not among the destinations, so the missing id has to be reported even though the
  // route resolves to nothing.
  EXPECT_EQ(SendStockTicketOrder(request, {.routeName = "Spray-X"}, OrderEntryRoles::Of(view)).refusal->text,
            "Could not get Spray ID. Order not sent.");

  // A ping route the table lacks uses its id and sends nothing.
  view.pingId = "FAAAB";
  view.calls.clear();
  view.destinations["Ping-GONE"] = "Ping-GONE";
  EXPECT_EQ(SendStockTicketOrder(request, {.routeName = "Ping-GONE"}, OrderEntryRoles::Of(view)).end,
            StockTicketSendEnd::kNotSent);
  // The missing route ends the send only after both questions; neither a ping nor a plain send
  // follows.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"ping id", "qvr", "confirm"}));

  // A template on a MASTER destination: the link item, and the reference
  // kept once the order went; the counter moves even when it does not go.
  NewOrderRequest linked = StockTicketSendRequest();
  const StockTicketSendResult sent =
      SendStockTicketOrder(linked, {.routeName = "GS", .strategyTemplate = "VWAP1"}, OrderEntryRoles::Of(view));
  EXPECT_EQ(sent.strategyLink, 7);
  // The item is built from the link and the request's branch: link 7 and branch ABC give
  // "Q-7-ABC".
  EXPECT_EQ(linked.GetOtherItems(), "Q-7-ABC");
  EXPECT_EQ(view.links, std::vector<std::string>{"7 VWAP1 ABC ACC1"});
  view.accept = false;
  NewOrderRequest refused = StockTicketSendRequest();
  // An item already on the request has to survive; the link item goes after it, parted by a space.
  refused.SetOtherItems("X-1");
  SendStockTicketOrder(refused, {.routeName = "GS", .strategyTemplate = "VWAP1"}, OrderEntryRoles::Of(view));
  EXPECT_EQ(refused.GetOtherItems(), "X-1 Q-8-ABC");
  // Links 7 and 8 are both used up, 8 by the order that was turned down, while links still holds
  // just the first reference.
  EXPECT_EQ(view.nextLink, 9);
  EXPECT_EQ(view.links.size(), 1u);
}

TEST(StockTicketSend, RspModeAsksForQuotesAndTradesOnThem) {
  StockTicketSendDesk desk;
  StockTicketSendClient client;
  // An old quote is put in so that asking can be seen to empty the map.
  std::map<std::string, RSPQuote> quotes{
      {"NITERSP",
       RSPQuote{.name = "NITERSP", .bidPrice = 0, .offerPrice = 0, .bidSize = 0, .offerSize = 0, .quoteId = "Q9"}}};
  // An empty route box asks for a quote, whatever the quantity or account.
  auto asked = SendStockTicketRsp({.symbol = "VOD-L", .quantityText = "", .sideText = "BUY"}, client, quotes, desk);
  EXPECT_EQ(asked.end, StockTicketSendEnd::kSent);
  EXPECT_TRUE(quotes.empty());
  // Asking emptied the map, so the quote has to go back in before it can be traded on.
  quotes["NITERSP"] =
      RSPQuote{.name = "NITERSP", .bidPrice = 0, .offerPrice = 0, .bidSize = 0, .offerSize = 0, .quoteId = "Q9"};
  SendStockTicketRsp(
      {.symbol = "IBM", .quantityText = "99.5", .sideText = "SL", .routeText = "NITERSP", .account = "ACC1"}, client,
      quotes, desk);
  // VOD-L splits into symbol VOD and exchange L, while IBM without a dash gets exchange N. The
  // empty quantity goes out as 0. The request carries the desk's new id HAAAB, the order the
  // stored quote's Q9.
  EXPECT_EQ(desk.calls, (std::vector<std::string>{"R VOD L 0 1 HAAAB", "D NITERSP IBM N Q9 ACC1"}));

  struct Case {
    const char *name;
    StockTicketRspInput input;
    const char *refusal;
  };
  // The second case has no account either, yet the quantity is what gets refused, so the quantity
  // check has to come before the account check.
  const Case cases[] = {
      {"no quantity",
       {.symbol = "IBM", .quantityText = "0", .sideText = "BUY", .routeText = "NITERSP", .account = "A"},
       "Invalid Quantity."},
      {"not a number",
       {.symbol = "IBM", .quantityText = "1e5", .sideText = "BUY", .routeText = "NITERSP"},
       "Invalid Quantity."},
      {"no side",
       {.symbol = "IBM", .quantityText = "100", .routeText = "NITERSP", .account = "A"},
       "Invalid Instruction."},
      {"no account",
       {.symbol = "IBM", .quantityText = "100", .sideText = "BUY", .routeText = "NITERSP"},
       "Missing Customer."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    desk.calls.clear();
    const StockTicketSendResult result = SendStockTicketRsp(c.input, client, quotes, desk);
    // Ends the test when there is no refusal, before it is dereferenced.
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->text, c.refusal);
    EXPECT_TRUE(desk.calls.empty());
  }
  // An order the desk turns down also gives the caller a refusal text, and it names the quote.
  desk.accept = false;
  EXPECT_EQ(SendStockTicketRsp(
                {.symbol = "IBM", .quantityText = "100", .sideText = "BUY", .routeText = "NITERSP", .account = "A"},
                client, quotes, desk)
                .refusal->text,
            "RSP order on NITERSP was not sent.");
}

TEST(StockTicketSend, RspAnswersBecomeTheQuoteOfTheRouteBox) {
  auto answer = [](const std::string &fields) {
    auto message = std::make_unique<dov::CDovFixExt>();
    // An ASSERT returns without a value, so it cannot stand in a lambda that returns one; EXPECT
    // can.
    EXPECT_GT(message->Parse("<DOVFIX 35=\"S\" " + fields + "/>", false), 0);
    return message;
  };
  // Only GBP to USD is known, and 0 means no rate. USD to USD gives 0 as well, so the first answer
  // below passes only if equal currencies need no rate.
  auto rate = [](const std::string &from, const std::string &to) { return from == "GBP" && to == "USD" ? 1.25 : 0.0; };
  std::map<std::string, RSPQuote> quotes;
  ASSERT_TRUE(ApplyRspAnswer(*answer("117=\"Q1\" 132=\"10\" 133=\"10.5\" 134=\"100\" 135=\"200\" 15=\"USD\""), "USD",
                             rate, quotes));
  EXPECT_EQ(quotes.at("NITERSP").quoteId, "Q1");
  // A second answer replaces the quote; another currency converts the
  // prices and keeps the sizes.
  ASSERT_TRUE(ApplyRspAnswer(*answer("117=\"Q2\" 132=\"8\" 133=\"8.4\" 134=\"300\" 15=\"GBP\""), "USD", rate, quotes));
  const RSPQuote &quote = quotes.at("NITERSP");
  EXPECT_EQ(quotes.size(), 1u);
  EXPECT_EQ(quote.quoteId, "Q2");
  // At 1.25, a bid of 8 becomes 10 and an offer of 8.4 becomes 10.5.
  EXPECT_DOUBLE_EQ(quote.bidPrice, 10.0);
  EXPECT_DOUBLE_EQ(quote.offerPrice, 10.5);
  EXPECT_EQ(quote.bidSize, 300);
  // The second answer has no tag 135, so the size becomes 0 and the 200 of the replaced quote is
  // not carried over.
  EXPECT_EQ(quote.offerSize, 0);

  // No known rate, or a price or size that is no number: the quote stays.
  for (const char *fields :
       {"117=\"Q3\" 132=\"1\" 15=\"JPY\"", "117=\"Q3\" 132=\"1e9\" 15=\"USD\"", "117=\"Q3\" 134=\"-5\" 15=\"USD\""}) {
    SCOPED_TRACE(fields);
    // In turn: a currency without a rate, a bid written with an exponent, and a negative bid size.
    // Finding Q2 afterwards shows that nothing was written.
    EXPECT_FALSE(ApplyRspAnswer(*answer(fields), "USD", rate, quotes));
    EXPECT_EQ(quotes.at("NITERSP").quoteId, "Q2");
  }
}

} // namespace qel
