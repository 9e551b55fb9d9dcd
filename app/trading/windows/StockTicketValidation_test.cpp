/*
 * Runs ValidateStockTicket on a good limit buy that a small change spoils or varies, and compares
 * the whole refusal: text, box and focus. A fake station answers the validator's questions from
 * tables a case can alter, and logs credit checks and live-price lookups, so a test can also see
 * what was or was not asked. Three tests walk tables of cases, for the window's ticket, the pop-up
 * ticket and the cross; the fourth reads the values a passed ticket hands back. The shared runner
 * builds a new form and fake for every case, so the order of the cases in a table does not matter.
 */
#include "app/trading/windows/StockTicketValidation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

namespace {

// The station as the checks see it: routes resolve through a table, the
// live price word "BID" prices at 10.00, and every credit check is recorded.
class StockTicketValidationFake : public StockTicketValidationView {
public:
  // A route missing from this table resolves to an empty destination, which the checks refuse with
  // "No route selected."; the cases use NOWHERE for that. A case may also redirect a route, as the
  // CBSX cross does with DEFAULT.
  std::map<std::string, std::string> destinations{{"DEFAULT", "NYSE"}, {"MASTER", "GSMASTER"}, {"ISLD", "ISLD"}};
  std::set<std::string> pingRoutes{"FAST"};
  // Template name to strategy class. The MaxShow rule depends on the class: MS1 is refused with
  // the price MKT and passes with 10.5.
  std::map<std::string, std::string> templates{{"MS1", "MaxShow"}, {"VW1", "VWAP"}};
  bool canTrade = true;
  bool afterClose = false;
  bool customerKnown = true;
  // Answers by account; an account without an entry gets code 1, which lets the cross pass. The
  // keys carry no spaces, although the cross form types its buyer as " BUYER ".
  std::map<std::string, OrderEntryCreditAnswer> credit;
  std::set<std::string> establishing;
  // One entry per credit check, in call order, as account and side, such as "BUYER Buy".
  std::vector<std::string> creditChecked;
  std::vector<std::string> livePriced;

  // Logs the text before deciding anything, so a plain price such as 10.5 leaves an entry too. An
  // empty log therefore means that the station was not asked at all.
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    livePriced.push_back(text);
    // An empty answer stands for a user who cancelled, and the ticket is then refused with
    // "Invalid Price."; text without a live-price word comes back unchanged.
    return text == "BID" ? "10.00" : text == "CANCEL" ? "" : text;
  }
  // Empty means the price could not be read; "abc" is the one text this fake turns down.
  std::string NormalizePriceText(const std::string &text) override { return text == "abc" ? "" : text; }
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override {
    auto found = destinations.find(route);
    return found != destinations.end() ? found->second : "";
  }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "DEFCUST"; }
  // Echoes the account it is asked for, so the account in the verdict shows which one the
  // validator chose: the typed ACC1 or the symbol's default DEFCUST.
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    if (!customerKnown)
      return std::nullopt;
    return KtwCustomer{.account = account, .clearingFirm = "GSC", .capacity = 'P'};
  }
  bool CanTradeAccounts() override { return canTrade; }
  std::string CurrentBranch() override { return "DOCB"; }
  bool IsValidPingRoute(const std::string &name) override { return pingRoutes.count(name) != 0; }
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override {
    auto found = templates.find(name);
    return found != templates.end() ? std::optional<std::string>(found->second) : std::nullopt;
  }
  bool IsAfterMarketClose() override { return afterClose; }
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch) override {
    // Takes the side from the first symbol of the batch. The batch must hold at least one entry,
    // since begin() of an empty map may not be dereferenced.
    creditChecked.push_back(account + " " + batch.BySymbol().begin()->second.GetSide());
    auto found = credit.find(account);
    return found != credit.end() ? found->second : OrderEntryCreditAnswer{.code = 1};
  }
  // Decides by name alone; side, quantity and symbol play no part, so a case marks a customer as
  // establishing just by adding its name to the set.
  bool IsEstablishingTrade(const std::string &name, const std::string &, int64_t, const std::string &) override {
    return establishing.count(name) != 0;
  }
  std::optional<double> CurrentPrice(const std::string &) override { return 20.0; }
};

// A limit buy of 500 IBM at 10.5 for an account the trader chose.
StockTicketForm StockTicketValidationLimitBuy() {
  StockTicketForm form;
  form.sideText = "BUY";
  form.symbol = "IBM";
  form.quantityText = "500";
  form.priceText = "10.5";
  form.routeText = "DEFAULT";
  form.timeInForce = "DAY";
  form.account = "ACC1";
  form.accountChosen = true;
  // The spaces are deliberate: the passed ticket must hand back "BR1", which shows that the branch
  // is trimmed.
  form.branch = " BR1 ";
  return form;
}

// One row of a table. The change gets both the form and the fake, because some refusals come from
// what the user typed and others from the station's answers.
struct StockTicketValidationCase {
  const char *name;
  std::function<void(StockTicketForm &, StockTicketValidationFake &)> change;
  std::optional<StockTicketRefusal> refusal; // none: passes
};

// Focus 0 means the focus stays where it is, so a case that names no control also asserts that
// none is named.
StockTicketRefusal StockTicketValidationWindowBox(const char *text, int focus = 0) {
  return {.text = text, .box = StockTicketBox::kWindow, .focus = focus};
}
StockTicketRefusal StockTicketValidationErrorBox(const char *text, int focus) {
  return {.text = text, .box = StockTicketBox::kError, .focus = focus};
}

// Runs each case against its own form and fake. The popUp flag is set before the change, so a case
// starts from the right kind of ticket and may still alter any field.
void StockTicketValidationRun(const std::vector<StockTicketValidationCase> &cases, bool popUp) {
  for (const auto &c : cases) {
    // Adds the case's name to a failure message; without it, all failures would point at the same
    // comparison below.
    SCOPED_TRACE(c.name);
    StockTicketForm form = StockTicketValidationLimitBuy();
    form.popUp = popUp;
    StockTicketValidationFake view;
    c.change(form, view);
    const StockTicketVerdict verdict = ValidateStockTicket(form, view);
    // Compares optionals: an empty one expects a pass, otherwise text, box and focus must all
    // match. EXPECT lets the remaining cases run after a failure.
    EXPECT_EQ(verdict.refusal, c.refusal);
  }
}

} // namespace

// The rows follow the order of the checks, and some spoil two things to prove that order: a buy
// with Short also clears the symbol, yet the Short text must come back. Where a limit exists, rows
// stand on both sides of it: a symbol of 19 characters passes and 20 is refused; a master room of
// 500 takes the 500 shares and 499 does not.
TEST(StockTicketValidation, WindowTicketRefusesInTheOrderOfItsChecks) {
  using F = StockTicketForm;
  using V = StockTicketValidationFake;
  // A lambda rather than the function itself, because a pointer to a function loses its default
  // argument and many rows leave the focus out.
  const auto box = [](const char *text, int focus = 0) { return StockTicketValidationWindowBox(text, focus); };
  const auto error = StockTicketValidationErrorBox;
  const char *badSymbol = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
  // A symbol with a market suffix gets the longer text: "BR#K-T" is refused with both sentences,
  // while "BRK.B" without a market gets the first sentence alone.
  const std::string foreignSymbol =
      std::string(badSymbol) + "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
  // Comma expressions let one lambda change several fields. The last rows peel off the imbalance
  // rules one by one: 150 shares fail as an odd lot, 200 pass that and fail on the plain limit,
  // and "10.5 CLO" passes the price rule but fails with IOC. The quantity 3000000000 is refused
  // because the checked quantity is an int32_t, which ends at 2147483647.
  const std::vector<StockTicketValidationCase> cases = {
      {"a limit buy passes", [](F &, V &) {}, std::nullopt},
      {"no side", [](F &f, V &) { f.sideText.clear(); }, box("Invalid Instruction.")},
      // Before the symbol is looked at.
      {"buy with Short", [](F &f, V &) { f.shortChecked = true, f.symbol.clear(); },
       box("Short Invalid with Buy Instruction.")},
      {"sell with Cover", [](F &f, V &) { f.sideText = "SL", f.coverChecked = true; },
       box("Cover Invalid with Sell Instruction.")},
      {"no symbol", [](F &f, V &) { f.symbol.clear(); }, box("Symbol must be specified.", 1839)},
      {"19 characters pass", [](F &f, V &) { f.symbol = std::string(19, 'A'); }, std::nullopt},
      {"20 characters", [](F &f, V &) { f.symbol = std::string(20, 'A'); },
       error("Maximum Symbol length exceeded.", 1839)},
      {"a dot without a market", [](F &f, V &) { f.symbol = "BRK.B"; }, error(badSymbol, 1839)},
      {"a dot with a market", [](F &f, V &) { f.symbol = "BRK.B-T"; }, std::nullopt},
      {"a hash with a market", [&](F &f, V &) { f.symbol = "BR#K-T"; },
       StockTicketRefusal{.text = foreignSymbol, .box = StockTicketBox::kError, .focus = 1839}},
      {"quantity 0", [](F &f, V &) { f.quantityText = "0"; }, box("Invalid Quantity.", 1000)},
      {"quantity not a number", [](F &f, V &) { f.quantityText = "5x"; }, box("Invalid Quantity.", 1000)},
      {"quantity past an order's width", [](F &f, V &) { f.quantityText = "3000000000"; },
       box("Invalid Quantity.", 1000)},
      {"master room exceeded", [](F &f, V &) { f.masterRoom = 499; },
       box("Quantity exceeds remaining open quantity on Master.", 1000)},
      {"master room enough", [](F &f, V &) { f.masterRoom = 500; }, std::nullopt},
      {"price refused", [](F &f, V &) { f.priceText = "abc"; }, box("Invalid Price.", 1003)},
      {"live price cancelled", [](F &f, V &) { f.priceText = "CANCEL"; }, box("Invalid Price.", 1003)},
      {"bad ping route", [](F &f, V &) { f.routeText = "Ping-SLOW"; },
       box("The selected ping route is not valid.  Please select another destination.", 1778)},
      {"no time in force", [](F &f, V &) { f.timeInForce.clear(); }, box("No Time in Force Specified", 1431)},
      {"no account", [](F &f, V &) { f.account.clear(); }, box("Missing Customer.", stockticket::kAccount)},
      {"21-character account", [](F &f, V &) { f.account = std::string(21, 'A'); },
       error("Maximum Customer length exceeded.", stockticket::kAccount)},
      {"no customer record", [](F &, V &v) { v.customerKnown = false; }, box("Customer not added.")},
      {"no branch", [](F &f, V &) { f.branch = "  "; }, box("No Branch.", stockticket::kBranch)},
      {"four-letter branch", [](F &f, V &) { f.branch = "ABCD"; }, std::nullopt},
      {"five-letter branch", [](F &f, V &) { f.branch = "ABCDE"; },
       error("Maximum Branch length exceeded.", stockticket::kBranch)},
      {"branch with a dash", [](F &f, V &) { f.branch = "A-B"; },
       error("Invalid Branch is entered.  Branch may only contain letters and numbers.", stockticket::kBranch)},
      {"branch not the trader's to choose", [](F &f, V &v) { f.branch.clear(), v.canTrade = false; }, std::nullopt},
      {"MaxShow template with MKT", [](F &f, V &) { f.strategyTemplate = "MS1", f.priceText = "MKT"; },
       box("Max Show strategy not allowed for Market Orders.", 1251)},
      {"MaxShow template with a limit", [](F &f, V &) { f.strategyTemplate = "MS1"; }, std::nullopt},
      {"template after the close", [](F &f, V &v) { f.strategyTemplate = "VW1", v.afterClose = true; },
       box("Cannot assign strategy after the Market has closed.", 1251)},
      {"booth and no route away", [](F &f, V &) { f.booth = f.noRouteAway = true; },
       box("Please select either No Route Away or Booth routing.", 1065)},
      {"no destination", [](F &f, V &) { f.routeText = "NOWHERE"; }, box("No route selected.", 1778)},
      {"reserved extra", [](F &f, V &) { f.extra = " CMTA 1"; },
       box("Customer Extra cannot begin with a reserved word.", 1922)},
      {"max show on MASTER", [](F &f, V &) { f.routeText = "MASTER", f.maxShowText = "100"; },
       box("MaxShow not alllowed for MASTER orders.", 2338)},
      {"max show on MASTER at the open",
       [](F &f, V &) { f.routeText = "MASTER", f.maxShowText = "100", f.timeInForce = "OPG"; }, std::nullopt},
      {"max show on MASTER, MKT CLO",
       [](F &f, V &) { f.routeText = "MASTER", f.maxShowText = "100", f.priceText = "MKT CLO"; }, std::nullopt},
      {"max show not a number", [](F &f, V &) { f.maxShowText = "1e3"; }, box("Invalid Quantity.", 2338)},
      {"min above quantity", [](F &f, V &) { f.quantityText = "200", f.minQuantityText = "300"; },
       StockTicketRefusal{.text = "Quantity of 200 is less than Min Quantity of 300.",
                          .box = StockTicketBox::kMinQuantity,
                          .focus = 2350}},
      {"P / D on MASTER", [](F &f, V &) { f.routeText = "MASTER", f.pegDiscretion = true; },
       box("Pegging && Discretion not allowed for MASTER orders.", 2615)},
      {"discretion above quantity", [](F &f, V &) { f.discretionItem = "I-0.05Q600"; },
       box("Discretion quantity cannot be greater than total quantity", 2615)},
      {"discretion equal to quantity", [](F &f, V &) { f.discretionItem = "I-0.05Q500"; }, std::nullopt},
      {"volume range upside down", [](F &f, V &) { f.minVolumeText = "20", f.maxVolumeText = "10"; },
       box("Min % Volume must be less than Max % Volume", 3167)},
      {"volume range with one side 0", [](F &f, V &) { f.minVolumeText = "20", f.maxVolumeText = ""; }, std::nullopt},
      {"imbalance only, odd lot", [](F &f, V &) { f.nyseImbalanceOnly = true, f.quantityText = "150"; },
       box("NYSE Imbalance Only orders require round lots", 3369)},
      {"imbalance only, plain limit", [](F &f, V &) { f.nyseImbalanceOnly = true, f.quantityText = "200"; },
       box("NYSE Imbalance Only orders must be Limit On Close orders", 3369)},
      {"imbalance only, MKT CLO", [](F &f, V &) { f.nyseImbalanceOnly = true, f.priceText = "MKT CLO"; },
       box("NYSE Imbalance Only orders must be Limit On Close orders", 3369)},
      {"imbalance only, IOC",
       [](F &f, V &) { f.nyseImbalanceOnly = true, f.priceText = "10.5 CLO", f.timeInForce = "IOC"; },
       box("NYSE Imbalance Only orders must be DAY orders", 3369)},
      {"imbalance only, limit on close DAY", [](F &f, V &) { f.nyseImbalanceOnly = true, f.priceText = "10.5 CLO"; },
       std::nullopt},
  };
  StockTicketValidationRun(cases, false);
}

TEST(StockTicketValidation, PassedTicketGivesTheSendersTheirTexts) {
  StockTicketValidationFake view;
  StockTicketForm form = StockTicketValidationLimitBuy();
  // With no account chosen, the window's ticket takes the symbol's default customer, although the
  // form still holds ACC1.
  form.accountChosen = false;
  form.priceText = "BID";
  // The OB mark is added after the live price is resolved: BID becomes 10.00 and then "10.00 OB".
  form.ob = true;
  const StockTicketVerdict verdict = ValidateStockTicket(form, view);
  // Stops the test on a refusal, since the checked values mean something only after a pass.
  ASSERT_TRUE(verdict.ok());
  EXPECT_EQ(verdict.checked.priceText, "10.00 OB");
  EXPECT_EQ(verdict.checked.account, "DEFCUST");
  EXPECT_EQ(verdict.checked.capacity, 'P');
  EXPECT_EQ(verdict.checked.firm, "GSC");
  EXPECT_EQ(verdict.checked.branch, "BR1");
  EXPECT_EQ(verdict.checked.destination, "NYSE");
  EXPECT_EQ(verdict.checked.quantity, 500);

  form.priceText = "MKT";
  EXPECT_EQ(ValidateStockTicket(form, view).checked.priceText, "MKT") << "no OB on a market price";
  // A trader who may not choose a branch gets the station's current one, even with " BR1 " typed
  // in the form.
  view.canTrade = false;
  EXPECT_EQ(ValidateStockTicket(form, view).checked.branch, "DOCB");
}

// Several rows repeat input the window's ticket refuses, such as a minimum of 900 for 500 shares
// or a volume range of 20 to 10, and expect a pass here. Without a chosen account the pop-up does
// not fall back to the symbol's default customer, so an empty account is refused.
TEST(StockTicketValidation, PopUpTicketSkipsTheWindowsOwnChecks) {
  using F = StockTicketForm;
  using V = StockTicketValidationFake;
  const auto box = [](const char *text, int focus = 0) { return StockTicketValidationWindowBox(text, focus); };
  const std::vector<StockTicketValidationCase> cases = {
      {"buy with Short passes", [](F &f, V &) { f.shortChecked = true; }, std::nullopt},
      {"no symbol, the focus stays", [](F &f, V &) { f.symbol.clear(); }, box("Symbol must be specified.")},
      // The route is checked before the account.
      {"no destination first", [](F &f, V &) { f.routeText = "NOWHERE", f.account.clear(); },
       box("No route selected.", 1778)},
      {"the owner's account as typed", [](F &f, V &) { f.accountChosen = false, f.account.clear(); },
       box("Missing Customer.", stockticket::kAccount)},
      {"no owner: no account step", [](F &f, V &) { f.ownerWindow = false, f.account.clear(); }, std::nullopt},
      {"min quantity not checked", [](F &f, V &) { f.minQuantityText = "900"; }, std::nullopt},
      {"volume not checked", [](F &f, V &) { f.minVolumeText = "20", f.maxVolumeText = "10"; }, std::nullopt},
      {"a cross side is no cross", [](F &f, V &) { f.sideText = "SL CROSS"; }, std::nullopt},
  };
  StockTicketValidationRun(cases, true);

  // Without an owner window there is no live price to look up.
  StockTicketValidationFake view;
  StockTicketForm form = StockTicketValidationLimitBuy();
  form.popUp = true;
  form.ownerWindow = false;
  form.priceText = "BID";
  // BID comes back as typed, where a lookup would have made it 10.00.
  EXPECT_EQ(ValidateStockTicket(form, view).checked.priceText, "BID");
  EXPECT_TRUE(view.livePriced.empty());
}

TEST(StockTicketValidation, CrossChecksThePaneAndBothCustomersCredit) {
  using F = StockTicketForm;
  using V = StockTicketValidationFake;
  const auto box = [](const char *text, int focus = 0) { return StockTicketValidationWindowBox(text, focus); };
  const auto error = StockTicketValidationErrorBox;
  // Fills a complete pane, so each row can spoil one part. It must run first in a row: assigning
  // the pane resets the flags not listed, such as bidPeg, to false.
  auto cross = [](F &f) {
    f.sideText = "SL CROSS";
    f.cross = {.buyCustomer = " BUYER ", .sellCustomer = "SELLER", .buyBranch = "B1", .sellBranch = "B2"};
  };
  const std::vector<StockTicketValidationCase> cases = {
      {"a cross passes", [&](F &f, V &) { cross(f); }, std::nullopt},
      {"no buy customer", [&](F &f, V &) { cross(f), f.cross.buyCustomer = " "; }, box("Missing Buy Customer.", 3127)},
      {"long sell customer", [&](F &f, V &) { cross(f), f.cross.sellCustomer = std::string(21, 'S'); },
       error("Maximum Customer length exceeded.", 3129)},
      {"no sell customer", [&](F &f, V &) { cross(f), f.cross.sellCustomer.clear(); },
       box("Missing Sell Customer.", 3129)},
      {"no buy branch", [&](F &f, V &) { cross(f), f.cross.buyBranch.clear(); }, box("Missing Buy Branch.", 3128)},
      {"no buy branch, none to choose", [&](F &f, V &v) { cross(f), f.cross.buyBranch.clear(), v.canTrade = false; },
       std::nullopt},
      {"no sell branch", [&](F &f, V &) { cross(f), f.cross.sellBranch.clear(); }, box("Missing Sell Branch.", 3130)},
      {"peg on a cross", [&](F &f, V &) { cross(f), f.pegItem = "P-B"; },
       box("Cannot set pegging or discretion for Cross orders.")},
      {"peg on a CBSX peg cross",
       [&](F &f, V &v) {
         // Pegging on a cross passes here with a peg flag, the price MKT and the destination CBSX
         // together; the row before has none of these and is refused.
         cross(f), f.pegItem = "P-B", f.cross.bidPeg = true, f.priceText = "MKT", v.destinations["DEFAULT"] = "CBSX";
       },
       std::nullopt},
      {"midpoint with a limit", [&](F &f, V &) { cross(f), f.cross.midpoint = true; },
       box("This cross type requires a price of MKT.")},
      {"QCT at market", [&](F &f, V &) { cross(f), f.cross.qualifiedContingent = true, f.priceText = "MKT"; },
       box("Cross type requires a numeric price.")},
      {"exceeded, establishing",
       [&](F &f, V &v) {
         // Code 3 refuses the cross when the customer is also establishing a position; the next
         // row leaves that out and passes. The box ends with the answer's name and message.
         cross(f), v.credit["SELLER"] = {.code = 3, .name = "SELLER", .message = "over"}, v.establishing = {"SELLER"};
       },
       box("You have exceeded your credit limit in one of your entry accounts, or these trades would make you exceed "
           "your limit.  Cross not sent.\r\n\r\nSELLER\r\nover")},
      {"exceeded, not establishing", [&](F &f, V &v) { cross(f), v.credit["SELLER"] = {.code = 3, .name = "SELLER"}; },
       std::nullopt},
      {"approaching, no price",
       [&](F &f, V &v) {
         // Code 4 by itself leads to the no-price refusal: the fake still answers CurrentPrice
         // with 20.0.
         cross(f), v.credit["BUYER"] = {.code = 4, .name = "BUYER", .message = "near"}, v.establishing = {"BUYER"};
       },
       box("You are approaching your credit limit in one of your entry accounts, and we are unable to determine the "
           "current market price of the cross.  Cross not sent.\r\n\r\nBUYER\r\nnear")},
  };
  StockTicketValidationRun(cases, false);

  // The same customer on both sides: no credit check. An approaching limit
  // warns and the cross goes on.
  StockTicketValidationFake view;
  StockTicketForm form = StockTicketValidationLimitBuy();
  cross(form);
  // The buyer is typed as " BUYER ", so the two sides count as the same customer only once the
  // spaces are gone.
  form.cross.sellCustomer = "BUYER";
  EXPECT_TRUE(ValidateStockTicket(form, view).ok());
  EXPECT_TRUE(view.creditChecked.empty());
  form.cross.sellCustomer = "SELLER";
  // Code 2 for an establishing customer gives a warning in the checked values instead of a
  // refusal.
  view.credit["SELLER"] = {.code = 2, .name = "SELLER", .message = "near"};
  view.establishing = {"SELLER"};
  const StockTicketVerdict warned = ValidateStockTicket(form, view);
  EXPECT_TRUE(warned.ok());
  EXPECT_EQ(warned.checked.warning,
            "You are approaching your credit limit in one of your entry accounts.\r\n\r\nSELLER\r\nnear");
  // The buyer is checked before the seller, each with its own side. The earlier run on this fake
  // added no entries, so these two come from the second run.
  EXPECT_EQ(view.creditChecked, (std::vector<std::string>{"BUYER Buy", "SELLER Sell"}));
}

} // namespace qel
