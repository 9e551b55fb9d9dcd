/*
 * Checks how a stock ticket's form and options become a new order request: first the text helpers
 * that merge, drop and mark customer-extra items, then the whole build. Two fakes stand in for the
 * outside world: one answers the validation questions, the other the station's questions, and
 * tests set their fields to steer a case. A build starts from one good buy ticket, which a test
 * changes before it runs. It yields either a refusal or a filled request, so the success tests
 * first assert that there is no refusal. The station is passed by reference, so what the build
 * saves in it can be read afterwards.
 */
#include "app/trading/windows/StockTicketRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

namespace {

// The check's questions, answered from a route table.
class StockTicketRequestChecks : public StockTicketValidationView {
public:
  // A route that is not a key here resolves to an empty destination. BATS and MLMEX map to names
  // with a leading X, so their cases also show that the route rules work on the resolved name and
  // not just on the text typed.
  std::map<std::string, std::string> destinations{
      {"DEFAULT", "NYSE"}, {"BATS", "XBATS"}, {"TAL", "TAL"}, {"LSE", "LSE"}, {"MLMEX", "XMLMEX"}};
  // Tests overwrite this record to change what the customer lookup finds, whatever account is
  // asked for. The options-only refusal comes from a record with an empty clearing firm and the
  // capacity '*'.
  std::optional<KtwCustomer> customer = KtwCustomer{.account = "ACC1", .clearingFirm = "GSC", .capacity = 'A'};

  // Price text passes through unchanged here and in the next method, so a form's price reaches the
  // build exactly as the test typed it.
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string NormalizePriceText(const std::string &text) override { return text; }
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool) override {
    // The answer depends on the symbol as well as the route: LSE with VOD gives LSE, but LSE with
    // VOD-L gives LSE2. That difference lets a test see whether the route was resolved after the
    // suffix was added.
    if (route == "LSE" && symbol.ends_with("-L"))
      return "LSE2";
    auto found = destinations.find(route);
    return found != destinations.end() ? found->second : "";
  }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "ACC1"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &) override { return customer; }
  bool CanTradeAccounts() override { return true; }
  std::string CurrentBranch() override { return "BR1"; }
  bool IsValidPingRoute(const std::string &) override { return true; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  // An empty credit answer, with no establishing trade and no current price below, keeps these
  // questions from shaping a case that is about something else.
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &) override { return {}; }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return false;
  }
  std::optional<double> CurrentPrice(const std::string &) override { return std::nullopt; }
};

class StockTicketRequestStation : public StockTicketRequestView {
public:
  // Locate codes joined by '|'. The build reads the list and saves it back through the two methods
  // below, so a test sets it before the run and compares it after.
  std::string userLocates;
  // No value means the symbol has no easy-to-borrow figure. Tests put it at the order's 500 shares
  // or one below to hit both sides of the limit.
  std::optional<int64_t> etbRoom;
  // The id the booth question answers with. Clearing it makes a booth order end in a refusal.
  std::string boothId = "B7";
  std::vector<std::string> boothAsked;

  // Only LSE counts as foreign, and its suffix is L, so a bare VOD sent there becomes VOD-L. A
  // symbol that already has a dash is reported as having its market.
  bool IsForeignExchange(const std::string &destination) override { return destination == "LSE"; }
  std::string ForeignExchangeSuffix(const std::string &) override { return "L"; }
  bool HasMarketOrIsin(const std::string &symbol) override { return symbol.find('-') != std::string::npos; }
  bool IsNyseRoute(const std::string &destination) override { return destination == "NYSE"; }
  std::string DocumentFirm() override { return "DOV"; }
  std::string TraderId() override { return "TR1"; }
  // Differs on purpose from the 'A' in the checked values, so a 'P' in the request can only have
  // come from this translation.
  std::string OrderCapacityCode(const std::string &, const std::string &) override { return "P"; }
  std::string TifEntryName(const std::string &tif) override { return tif; }
  std::optional<int64_t> EasyToBorrowRoom(const std::string &) override { return etbRoom; }
  // The key shows its parts: branch BR1 and symbol IBM give KBR1IBM, which the short-sale case
  // looks for behind the A- of a locate item.
  std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) override {
    return "K" + branch + symbol;
  }
  std::string UserLocates() override { return userLocates; }
  void SaveUserLocates(const std::string &codes) override { userLocates = codes; }
  std::string PrimaryExchange(const std::string &, const std::string &) override { return "N"; }
  // The symbol asked about is recorded and a fixed message is handed back through the reference.
  // The return value is the booth id.
  std::string AskBoothRouting(const std::string &symbol, std::string &, std::string &message) override {
    boothAsked.push_back(symbol);
    message = "hold";
    return boothId;
  }
};

// The base ticket: buy 500 IBM at 10.5 for the day on the DEFAULT route, with the account already
// chosen. It builds without a refusal, so a case needs to set only the fields it is about.
StockTicketForm StockTicketRequestForm() {
  StockTicketForm form;
  form.sideText = "BUY";
  form.symbol = "IBM";
  form.quantityText = "500";
  form.priceText = "10.5";
  form.routeText = "DEFAULT";
  form.timeInForce = "DAY";
  form.account = "ACC1";
  form.accountChosen = true;
  form.branch = "BR1";
  return form;
}

// Plays the part of the earlier validation, whose results the build takes as input. Price, time in
// force, account and branch follow the form, but the quantity stays 500 and the destination NYSE
// whatever the form says. A case that changes the quantity text must therefore change the 500 here
// too.
StockTicketChecked StockTicketRequestChecked(const StockTicketForm &form) {
  return {.priceText = form.priceText,
          .timeInForce = form.timeInForce,
          .account = form.account,
          .capacity = 'A',
          .firm = "GSC",
          .branch = form.branch,
          .destination = "NYSE",
          .quantity = 500,
          .warning = ""};
}

// Holds both outcomes of a build. The request's contents are meant to be read only when the
// refusal is empty.
struct StockTicketRequestRun {
  std::optional<StockTicketRefusal> refusal;
  NewOrderRequest request;
};

// The checks are taken by value, so a run works on its own copy and callers that need nothing
// special can leave them out. The station is a reference because tests read the saved locates from
// it.
StockTicketRequestRun StockTicketRequestBuild(const StockTicketForm &form, const StockTicketOptions &options,
                                              StockTicketRequestStation &station,
                                              StockTicketRequestChecks checks = {}) {
  StockTicketRequestRun run;
  run.refusal = BuildStockTicketRequest(form, options, StockTicketRequestChecked(form), checks, station, run.request);
  return run;
}

} // namespace

TEST(StockTicketRequest, FreeTextRules) {
  // Tokens the request carries, or typed twice, are dropped.
  EXPECT_EQ(KeepTicketFreeTokens("X9-1 hello A-LOC1 hello", "A-LOC1"), "X9-1 hello ");
  // Items with the same letter before the dash count as one: Z-V goes because Z-B was kept first,
  // while the plain word stays. Kept tokens each end in a blank, hence the trailing blank in the
  // results.
  EXPECT_EQ(KeepTicketFreeTokens("Z-B Z-V word", ""), "Z-B word ");
  // When the carried text holds both tokens nothing is left, not even a blank.
  EXPECT_EQ(KeepTicketFreeTokens("M-100 end", "M-100 end"), "");

  struct Letters {
    const char *text, *item, *letters, *merged;
  };
  // An item that gains letters moves to the end: Z-B X-1 plus V becomes X-1 Z-BV. A letter already
  // present is not doubled, and a second item of the same kind is dropped even when no letters are
  // added, as with Z-R. Without letters and without an item the text stays as it is.
  const Letters items[] = {
      {"", "Z", "BZ", "Z-BZ"},
      {"Z-B", "Z", "B", "Z-B"},
      {"Z-B X-1", "Z", "V", "X-1 Z-BV"},
      {"X-1 Z-Q Z-R", "Z", "", "X-1 Z-Q"},
      {"", "B", "P", "B-P"},
      {"AR-P", "AR", "M", "AR-PM"},
      {"hello", "Z", "", "hello"},
  };
  for (const Letters &c : items)
    EXPECT_EQ(MergeTicketItemLetters(c.text, c.item, c.letters), c.merged) << c.text << " + " << c.letters;

  struct NCase {
    const char *text, *letters, *merged;
  };
  // Unlike the items above, an N- item keeps its place, and new letters go in front of the old
  // ones: N-K X-1 plus AD gives N-ADK X-1. With no letters no item is made.
  const NCase ns[] = {{"X-1", "AD", "X-1 N-AD"},
                      {"", "AD", "N-AD"},
                      {"N-K X-1", "AD", "N-ADK X-1"},
                      {"X-1 N-K", "AD", "X-1 N-ADK"},
                      {"X-1", "", "X-1"}};
  for (const NCase &c : ns)
    EXPECT_EQ(MergeTicketNLetters(c.text, c.letters), c.merged) << c.text;
}

TEST(StockTicketRequest, NextDayAndBoxLetters) {
  struct NextDay {
    const char *text, *marked;
  };
  // Every Z- item takes the O in front; text without one gains its own item.
  const NextDay days[] = {
      {" FC-VWAP", " FC-VWAP Z-O"},       {"", " Z-O"},           {" Z-B FC-VWAP", " Z-OB FC-VWAP"},
      {" Z-B E-9 Z-V", " Z-OB E-9 Z-OV"}, {" XZ-B", " XZ-B Z-O"},
  };
  for (const NextDay &c : days)
    EXPECT_EQ(MarkTicketNextDay(c.text), c.marked) << c.text;

  StockTicketForm form;
  StockTicketOptions options;
  // With no box ticked the result is empty, so no Z- item would be needed.
  EXPECT_EQ(TicketBoxZLetters(form, options), "");
  // Boxes are added one after another to show the fixed order B, V, Z: the Nasdaq box set last
  // still puts its letter first.
  options.driver = true;
  form.nyseImbalanceOnly = true;
  EXPECT_EQ(TicketBoxZLetters(form, options), "VZ");
  options.nasdaqImbalanceOnly = true;
  EXPECT_EQ(TicketBoxZLetters(form, options), "BVZ");
}

TEST(StockTicketRequest, AlgorithmAndAggressivenessCodes) {
  struct Code {
    const char *destination;
    int index;
    const char *algorithm, *aggressiveness;
  };
  // Both codes are looked up with the same index, but only the algorithm code depends on the
  // destination in these rows: index 3 gives H2, ML or 3, with 10 beside each of them. Index 0 and
  // an index a destination does not know give empty text, which means no item.
  const Code codes[] = {
      {"LIQUID", 3, "H2", "10"}, {"LIQUID", 4, "AS", ""}, {"LIQUID", 7, "", ""},
      {"XMLMEX", 3, "ML", "10"}, {"DARK1", 2, "4A", "5"}, {"CSCROSS", 13, "6A", ""},
      {"CSCROSS", 2, "4A", "5"}, {"OTHER", 3, "3", "10"}, {"OTHER", 0, "", ""},
  };
  for (const Code &c : codes) {
    // Names the destination and index in a failure, since the two expectations below do not print
    // them.
    SCOPED_TRACE(std::string(c.destination) + " " + std::to_string(c.index));
    EXPECT_EQ(TicketAlgorithmCode(c.destination, c.index), c.algorithm);
    EXPECT_EQ(TicketAggressivenessCode(c.destination, c.index), c.aggressiveness);
  }
}

// Fills many parts of the ticket at once, because the order of the items in the free text and
// their effect on each other show only when they meet in one request.
TEST(StockTicketRequest, LimitBuyCarriesTheTicket) {
  StockTicketRequestStation station;
  StockTicketForm form = StockTicketRequestForm();
  form.extra = "X9-1 hello A-LOC1 hello";
  form.noRouteAway = true;
  form.maxShowText = "400";
  form.minQuantityText = "100";
  form.pegDiscretion = true;
  form.pegItem = "P-B5";
  form.discretionItem = "I-0.05Q100";
  StockTicketOptions options;
  options.systemHours = options.anonymous = true;
  // These two boxes give the letters BZ. The next-day mark then goes in front of them, which makes
  // the single item Z-OBZ in the expected text.
  options.nasdaqImbalanceOnly = options.driver = true;
  // On NYSE algorithm 3 has the code 3 and becomes FC-3. Aggressiveness 2 has the code 5 and
  // becomes ES-5.
  options.algorithm = 3;
  options.aggressiveness = 2;
  options.endTime = 160000;
  options.nextDay = true;
  options.triggerText = "2.5";
  options.locateCode = "LC9";
  // The code used by this ticket already stands first in the list. After the build it has moved to
  // the end and is not listed twice.
  station.userLocates = "LC9|OLD";
  const StockTicketRequestRun run = StockTicketRequestBuild(form, options, station);
  // Leaves the test on a refusal, as the values read below mean something only for a completed
  // build.
  ASSERT_EQ(run.refusal, std::nullopt);
  const NewOrderRequest &r = run.request;
  EXPECT_EQ(r.GetSideText(), "BUY");
  EXPECT_EQ(r.GetSymbol(), "IBM");
  EXPECT_EQ(r.GetRoute(), "NYSE");
  EXPECT_EQ(r.GetQuantity(), 500);
  EXPECT_EQ(r.GetCustomer(), "ACC1");
  EXPECT_EQ(r.GetCapacity(), 'P');
  EXPECT_EQ(r.GetMaxShow(), "400");
  EXPECT_EQ(r.GetMinQuantity(), "100");
  EXPECT_EQ(r.GetNoRouteAway(), 1);
  // The discretion item I-0.05Q100 travels in a field of its own without its I- prefix, so it is
  // missing from the free text below.
  EXPECT_EQ(r.GetOrderTextField16(), "0.05Q100");
  // The typed text comes first, without the repeated hello and without A-LOC1. The items made from
  // the options follow in a fixed order, separated by single blanks.
  EXPECT_EQ(r.GetOtherItems(), "X9-1 hello AX-LC9 Z-OBZ N-AD FC-3 ES-5 TR-2.5");
  EXPECT_EQ(station.userLocates, "OLD|LC9");
}

// Each case changes the base ticket in one respect and checks one result. Limits are tested at
// their edge: a maximum shown of 500 on 500 shares is left out, and so is a minimum of 501.
TEST(StockTicketRequest, RouteRulesOfTheRequest) {
  struct Case {
    const char *name;
    std::function<void(StockTicketForm &, StockTicketOptions &, StockTicketRequestStation &)> change;
    std::function<void(NewOrderRequest &)> check;
  };
  const std::vector<Case> cases = {
      {"max show equal to the quantity is none", [](auto &f, auto &, auto &) { f.maxShowText = "500"; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetMaxShow(), ""); }},
      {"max show at the open is none", [](auto &f, auto &, auto &) { f.maxShowText = "100", f.timeInForce = "OPG"; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetMaxShow(), ""); }},
      {"min of 0 is none", [](auto &f, auto &, auto &) { f.minQuantityText = "0"; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetMinQuantity(), ""); }},
      {"min above the quantity is none", [](auto &f, auto &, auto &) { f.minQuantityText = "501"; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetMinQuantity(), ""); }},
      {"post only on BATS", [](auto &f, auto &o, auto &) { f.routeText = "BATS", o.postOnly = true; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetOtherItems(), "B-P"); }},
      {"post only and MPL on TAL", [](auto &f, auto &o, auto &) { f.routeText = "TAL", o.postOnly = o.mpl = true; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetOtherItems(), "AR-PM"); }},
      {"algorithm on MLMEX", [](auto &f, auto &o, auto &) { f.routeText = "MLMEX", o.algorithm = 3; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetOtherItems(), "MO-ML"); }},
      {"next day without a Z- item", [](auto &, auto &o, auto &) { o.endTime = 100000, o.nextDay = true; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.GetOtherItems(), "Z-O"); }},
      {"a bare symbol on a foreign market", [](auto &f, auto &, auto &) { f.symbol = "VOD", f.routeText = "LSE"; },
       [](NewOrderRequest &r) {
         // The suffix is added before the route is resolved again: the checked destination is
         // NYSE, and the fake answers LSE2 only for a symbol ending in -L.
         EXPECT_EQ(r.GetSymbol(), "VOD-L");
         EXPECT_EQ(r.GetRoute(), "LSE2");
       }},
      {"easy to borrow, room enough", [](auto &f, auto &, auto &s) { f.sideText = "SSHRT", s.etbRoom = 500; },
       [](NewOrderRequest &r) { EXPECT_NE(r.FormatCustomerExtra("").find("A-KBR1IBM"), std::string::npos); }},
      {"easy to borrow, too little room", [](auto &f, auto &, auto &s) { f.sideText = "SSHRT", s.etbRoom = 499; },
       [](NewOrderRequest &r) { EXPECT_EQ(r.FormatCustomerExtra("").find("A-K"), std::string::npos); }},
      {"a GTC buy does not reduce",
       [](auto &f, auto &o, auto &) {
         // The source order carries the do-not-increase mark, yet the GTC buy must come out with
         // do-not-reduce instead. The DAY case below has the same source and keeps the mark.
         f.timeInForce = "GTC", o.source = StockTicketSourceOrder{.doNotIncrease = true};
       },
       [](NewOrderRequest &r) {
         EXPECT_NE(r.GetFlags() & kReqDoNotReduce, 0u);
         EXPECT_EQ(r.GetFlags() & kReqDoNotIncrease, 0u);
       }},
      {"a DAY order takes the source's mark",
       [](auto &, auto &o, auto &) { o.source = StockTicketSourceOrder{.doNotIncrease = true}; },
       [](NewOrderRequest &r) { EXPECT_NE(r.GetFlags() & kReqDoNotIncrease, 0u); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Station, form and options are made anew in each round, so saved locates or changed fields do
    // not leak into the next case.
    StockTicketRequestStation station;
    StockTicketForm form = StockTicketRequestForm();
    StockTicketOptions options;
    c.change(form, options, station);
    StockTicketRequestRun run = StockTicketRequestBuild(form, options, station);
    // A refusal here ends the whole test and not just this round, so the cases after it do not
    // run.
    ASSERT_EQ(run.refusal, std::nullopt);
    c.check(run.request);
  }
}

// Compares the whole refusal: the text, the kind of box that shows it and the control that gets
// the focus, with 0 where no control is named.
TEST(StockTicketRequest, RefusalsNameTheirCause) {
  struct Case {
    const char *name;
    std::function<void(StockTicketForm &, StockTicketOptions &, StockTicketRequestStation &,
                       StockTicketRequestChecks &)>
        change;
    StockTicketRefusal refusal;
  };
  // The pop-up case differs from the route rules above: there a minimum over the quantity is
  // silently left out, here 900 against 500 is refused. The long free text has 60 + 1 + 40 = 101
  // characters, over the limit of 95, and is made of two different words so that neither is
  // dropped as a repeat.
  const std::vector<Case> cases = {
      {"options-only account",
       [](auto &, auto &, auto &, auto &c) {
         c.customer = KtwCustomer{.account = "X", .clearingFirm = "", .capacity = '*'};
       },
       {.text = "This customer account is only authorized\nto send Options orders in the off-floor account.",
        .box = StockTicketBox::kError,
        .focus = 0}},
      {"crossing session at the open",
       [](auto &f, auto &o, auto &, auto &) { o.nasdaqCross = "Closing", f.timeInForce = "OPG"; },
       {.text = "Can't select Nasdaq Crossing Session with Opening TIF.",
        .box = StockTicketBox::kError,
        .focus = 2948}},
      {"crossing session on a closing price",
       [](auto &f, auto &o, auto &, auto &) { o.nasdaqCross = "Opening", f.priceText = "10 CLO"; },
       {.text = "Can't select Nasdaq Crossing Session with Closing Price.",
        .box = StockTicketBox::kError,
        .focus = 2948}},
      {"booth without an id",
       [](auto &f, auto &, auto &s, auto &) { f.booth = true, s.boothId.clear(); },
       {.text = "Please specify a BoothID.", .box = StockTicketBox::kWindow, .focus = 0}},
      {"pop-up minimum above the quantity",
       [](auto &f, auto &, auto &, auto &) { f.popUp = true, f.minQuantityText = "900"; },
       {.text = "Quantity of 500 is less than Min Quantity of 900.",
        .box = StockTicketBox::kMinQuantity,
        .focus = 2350}},
      {"free text past its field",
       [](auto &f, auto &, auto &, auto &) { f.extra = std::string(60, 'a') + " " + std::string(40, 'b'); },
       {.text = "Customer Extra is too long (at most 95 characters).", .box = StockTicketBox::kError, .focus = 0}},
      {"free text the router would misread",
       [](auto &f, auto &, auto &, auto &) { f.extra = "a<b"; },
       {.text = "Customer Extra holds characters an order cannot carry.", .box = StockTicketBox::kError, .focus = 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockTicketRequestStation station;
    StockTicketRequestChecks checks;
    StockTicketForm form = StockTicketRequestForm();
    StockTicketOptions options;
    c.change(form, options, station, checks);
    // The checks are passed along because one case changes the customer record. Comparing with the
    // optional also fails when the build succeeds.
    EXPECT_EQ(StockTicketRequestBuild(form, options, station, checks).refusal, c.refusal);
  }
}

} // namespace qel
