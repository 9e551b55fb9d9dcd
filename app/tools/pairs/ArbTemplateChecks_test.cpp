/*
 * Takes a set of arb template entries that passes validation, upsets it in one respect at a time,
 * and compares the resulting messages, questions and focus moves with an exact list. A recorder
 * plays the part of the window and turns its calls into lines of text, so the order of the checks
 * is tested along with their outcome. The store tests start from a working pair that has already
 * been validated, because validation is what copies the description, customers and spread into it.
 * They then look at the places that must agree after a store: the template collection, the
 * settings text and the live pair.
 */
#include "app/tools/pairs/ArbTemplateChecks.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"

namespace qel {
namespace {

// Records what the checks showed, asked and focused, as one line each;
// questions are answered from a queue (No once it is empty).
class ArbChecksRecorder : public ArbTemplateCheckUi {
public:
  void ShowMessage(const std::string &text) override { events.push_back("box: " + text); }
  // The question is recorded before an answer is taken, so a declined question still shows up in
  // the events. A table row that lists no answers therefore plays a user who says No.
  bool AskYesNo(const std::string &text) override {
    events.push_back("ask: " + text);
    if (answers.empty())
      return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  // The entry goes in as its enum number. The leg is 1 or 2, or 0 for entries that belong to the
  // pair as a whole, such as the operator or the description.
  void Focus(ArbEntry entry, int leg) override {
    events.push_back("focus: " + std::to_string(static_cast<int>(entry)) + "/" + std::to_string(leg));
  }
  void ClearSymbol1() override { events.push_back("clear symbol 1"); }
  void CheckDoNotExecuteSecondSide() override { events.push_back("check do not execute"); }
  void UncheckPercentOrder1() override { events.push_back("uncheck percent 1"); }

  std::vector<std::string> events;
  std::deque<bool> answers;
};

// Builds the same text as ArbChecksRecorder::Focus. The two formats must change together, since
// expected and recorded events are compared as plain strings.
std::string ArbChecksFocus(ArbEntry entry, int leg) {
  return "focus: " + std::to_string(static_cast<int>(entry)) + "/" + std::to_string(leg);
}

// A station, a collection and a working pair whose entries pass every check:
// buy IBM 500 at the bid, sell MSFT 100 % of it at market, both together.
struct ArbChecksBench {
  // The checks read both the working pair and the entries, so the two must describe the same arb.
  // The side, for instance, is taken from the pair's items, a missing operator is noticed in
  // entries.op, and the question about buying "greater than" depends on pair.m_comparison.
  ArbChecksBench() {
    host.accounts = {"ACC1", "ACC2"};
    // The firm must not be empty: the row that blanks it for ACC1 is refused although the account
    // itself is known.
    host.customers["ACC1"] = PairCustomer{.account = "ACC1", .firm = "DOV", .accountIdCode = 'A'};
    host.customers["ACC2"] = PairCustomer{.account = "ACC2", .firm = "DOV", .accountIdCode = 'A'};
    pair.m_item1.SetSymbol("IBM");
    pair.m_item2.SetSymbol("MSFT");
    pair.m_item1.m_side = '1';
    pair.m_item2.m_side = '2';
    // Type 3 is a fixed number of shares and type 4 a percentage of the other leg, matching kFixed
    // and kPercentOrder in the entries below. One leg has to be a percentage and the other not;
    // the table has a row for both and a row for neither, and each is refused.
    pair.m_item1.m_quantityType = 3;
    pair.m_item2.m_quantityType = 4;
    pair.m_minusDividedBy = 1;
    pair.m_comparison = 1;
    // A status of kArbNotDefined would stop the checks, while a set m_noQuote brings up a warning
    // and still lets them pass.
    pair.m_status = kArbBeingEvaluated;
    pair.m_noQuote = 0;
    ArbTemplateLegEntries &leg1 = entries.legs[0];
    leg1.symbol = "IBM";
    leg1.priceUsed = 1;
    leg1.quantity = ArbQuantityChoice::kFixed;
    // 500 is a round lot. The 150 tried in the table is not, and is refused.
    leg1.fixedQuantityText = "500";
    leg1.priceType = 4;
    leg1.account = "ACC1";
    leg1.route = "DEFAULT";
    ArbTemplateLegEntries &leg2 = entries.legs[1];
    leg2.symbol = "MSFT";
    leg2.priceUsed = 1;
    leg2.quantity = ArbQuantityChoice::kPercentOrder;
    leg2.percentOrderText = "100";
    // Price type 1 is the market order. It matters on this leg once entryType is 2, where type 4
    // draws a warning about being filled on one leg.
    leg2.priceType = 1;
    leg2.account = "ACC2";
    leg2.route = "DEFAULT";
    entries.op = 1;
    entries.comparison = 1;
    entries.requiredSpreadText = "0.5";
    entries.entryType = 1;
    entries.description = "IBM vs MSFT";
  }

  // The pair is a parameter, although the bench has its own, so that a test can pass null.
  // "Window0" is the key the entries are checked under, and a filed template with that same key
  // does not count as a duplicate description.
  bool Validate(ArbChecksRecorder &ui, Arb *which) {
    // Authorisation is membership of host.accounts, looked up at the moment of the call, so a row
    // can revoke an account by erasing it after the bench is built.
    const ArbTemplateCustomerTest mine = [this](const std::string &account) {
      return host.accounts.count(account) != 0;
    };
    return ValidateArbTemplateEntries(which, entries, host, templates, "Window0", mine, ui);
  }

  // The order of these members matters. The owner and the collection are built from host, and the
  // pair gets the owner's address, so host must be constructed first and destroyed last.
  FakePairHost host;
  FakeArbOwner owner{host};
  ArbTemplateCollection templates{host};
  Arb pair{&owner};
  ArbTemplateEntries entries;
};

// The bench with its checks passed once and the figures the window's
// handlers would have set.
struct ArbStoreBench : ArbChecksBench {
  // Validation has to run first because it fills the pair's description, customers, firm and
  // spread. EXPECT_TRUE is used since gtest's fatal ASSERT macros return from the function and
  // cannot be used in a constructor.
  ArbStoreBench() {
    ArbChecksRecorder ui;
    EXPECT_TRUE(Validate(ui, &pair));
    // 2 differs from the 1 that a line without a multiplier reads as, so the store test can tell
    // that the figure was carried over.
    pair.m_multiplier2 = 2;
    pair.m_item2.m_quantityAmount = 200;
    pair.m_item1.m_quantityAmount = 500;
  }

  // The stored line of the key, read back as the engine reads it.
  std::optional<ArbTemplate> ReadBack(const std::string &key) {
    // Looks in the settings and not in the collection, so a result proves that a line was written.
    // No line under the key gives nullopt.
    const std::string *line = host.settings.Find(kArbTemplateSection, key);
    if (!line)
      return std::nullopt;
    // The key has to be supplied here because the stored line does not contain it.
    ArbTemplate read(key);
    read.Parse(line->c_str());
    return read;
  }
};

// A row sets up one situation on a bench that would otherwise pass, so the expected events belong
// to that situation. Since the full list is compared, a check that runs on after a failure, or
// asks its question too early, breaks the row.
TEST(ArbTemplateChecks, EachCheckStopsAtItsFirstFailureWithItsTextAndFocus) {
  struct Case {
    const char *name;
    std::function<void(ArbChecksBench &)> change;
    std::vector<std::string> events; // boxes, questions and focus moves in order
    // Stays false where a check stops. A warning or an accepted question leaves events behind and
    // still passes, so the result cannot be read off the events and needs its own member.
    bool passes = false;
    std::deque<bool> answers{};
  };
  using E = ArbEntry;
  // Shared by the entries that fail to convert: "1.2x" as a rate, "1.5.2" as a multiplier, "1,5"
  // as cash, and 3000000000 as a quantity, which is above the signed 32-bit maximum of 2147483647.
  const std::string invalidNumber =
      "box: Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.";
  const Case cases[] = {
      {"symbol 1 missing",
       [](auto &t) { t.entries.legs[0].symbol = ""; },
       {"box: You forgot to enter Symbol 1.", ArbChecksFocus(E::kSymbol, 1)}},
      {"symbol of 20 characters",
       [](auto &t) { t.entries.legs[0].symbol = std::string(20, 'A'); },
       {"box: Maximum Symbol length exceeded.", ArbChecksFocus(E::kSymbol, 1)}},
      {"symbol of 19 characters", [](auto &t) { t.entries.legs[0].symbol = std::string(19, 'A'); }, {}, true},
      {"foreign symbol with a bad mark",
       [](auto &t) { t.entries.legs[0].symbol = "AB-C$"; },
       {"box: Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.  Foreign symbols "
        "may also contain a dash, dot, asterisk or ampersand.",
        ArbChecksFocus(E::kSymbol, 1)}},
      {"fixed rate of 0",
       [](auto &t) {
         // "0" converts without trouble, so the row gets the box about a positive rate and not the
         // one about an invalid number. It is the Fixed type that demands a rate: the bench enters
         // none and passes.
         t.entries.legs[0].rateType = "Fixed";
         t.entries.legs[0].rateText = "0";
       },
       {"box: You must enter a positive conversion rate for Item 1.", ArbChecksFocus(E::kRate, 1)}},
      {"rate that is no number",
       [](auto &t) { t.entries.legs[0].rateText = "1.2x"; },
       {invalidNumber, ArbChecksFocus(E::kRate, 1)}},
      {"automatic hedge without a settlement",
       [](auto &t) { t.entries.legs[0].autoFx = true; },
       {"box: You must select SPOT or T Plus 3 for the FX settlement.", ArbChecksFocus(E::kSpot, 1)}},
      {"symbol 2 missing",
       [](auto &t) { t.entries.legs[1].symbol = ""; },
       {"box: You forgot to enter Symbol 2.", ArbChecksFocus(E::kSymbol, 2)}},
      {"symbol 2 missing while the second leg is ignored at 0 %",
       [](auto &t) {
         // Operator 5 ignores the second leg. The question about 0 percent still comes up, and the
         // Yes queued for it leads to the do-not-execute box being checked, with no complaint
         // about the missing symbol.
         t.entries.legs[1].symbol = "";
         t.entries.op = 5;
         t.entries.legs[1].percentOrderText = "0";
       },
       {"ask: You must enter a valid percentage, i.e. a number between 1 and 100.  If you accept a percentage of 0, "
        "the 2nd leg will not execute.  Do you wish to continue?",
        "check do not execute"},
       true,
       {true}},
      {"same symbols",
       [](auto &t) { t.entries.legs[1].symbol = "IBM"; },
       {"clear symbol 1", "box: Symbol 1 and Symbol 2 are the same.", ArbChecksFocus(E::kSymbol, 1)}},
      {"fixed rate of leg 2",
       [](auto &t) { t.entries.legs[1].rateType = "Fixed"; },
       {"box: You must enter a positive conversion rate for Item 2.", ArbChecksFocus(E::kRate, 2)}},
      {"no price used for leg 1",
       [](auto &t) { t.entries.legs[0].priceUsed = 0; },
       {"box: You need to select Bid, Ask, or Last for Symbol 1.", ArbChecksFocus(E::kPriceUsedBid, 1)}},
      {"no price used for leg 2",
       [](auto &t) { t.entries.legs[1].priceUsed = 0; },
       {"box: You need to select Bid, Ask, or Last for Symbol 2.", ArbChecksFocus(E::kPriceUsedBid, 2)}},
      {"no price used for an ignored leg 2",
       [](auto &t) {
         // The percentage stays at 100 here, so no question is asked. Operator 5 alone lifts the
         // need for a price on leg 2.
         t.entries.legs[1].priceUsed = 0;
         t.entries.op = 5;
       },
       {},
       true},
      {"negative multiplier 1",
       [](auto &t) { t.entries.legs[0].multiplierText = "-1"; },
       {"box: Enter a positive value for Multiplier 1.", ArbChecksFocus(E::kMultiplier, 1)}},
      {"multiplier 2 that is no number",
       [](auto &t) { t.entries.legs[1].multiplierText = "1.5.2"; },
       {invalidNumber, ArbChecksFocus(E::kMultiplier, 2)}},
      {"multiplier 2 of 0 with divided by",
       [](auto &t) {
         // Operator 2 divides, so a zero multiplier on leg 2 would put zero in the divisor. The
         // next row keeps the bench's operator 1, a subtraction, and the same 0 passes.
         t.entries.legs[1].multiplierText = "0";
         t.entries.op = 2;
       },
       {"box: Enter a value greater than zero for Multiplier 2 if you want to divide.",
        ArbChecksFocus(E::kMultiplier, 2)}},
      {"multiplier 2 of 0 with minus", [](auto &t) { t.entries.legs[1].multiplierText = "0"; }, {}, true},
      {"cash component that is no number",
       [](auto &t) { t.entries.legs[1].cashText = "1,5"; },
       {invalidNumber, ArbChecksFocus(E::kCash, 2)}},
      {"no operator",
       [](auto &t) { t.entries.op = 0; },
       {"box: You need to select an operator to calculate the spread", ArbChecksFocus(E::kOperatorMinus, 0)}},
      {"no comparison",
       [](auto &t) { t.entries.comparison = 0; },
       {"box: You need to select a comparison to evaluate the spread", ArbChecksFocus(E::kComparisonLess, 0)}},
      {"no required spread",
       [](auto &t) { t.entries.requiredSpreadText = " "; },
       {"box: You need to enter the Required Spread", ArbChecksFocus(E::kRequiredSpread, 0)}},
      {"fixed quantity off the round lot",
       [](auto &t) { t.entries.legs[0].fixedQuantityText = "150"; },
       {"box: You must enter a round lot for Symbol 1.", ArbChecksFocus(E::kQuantityEdit, 1)}},
      {"fixed quantity of 0",
       [](auto &t) { t.entries.legs[0].fixedQuantityText = "0"; },
       {"box: You must enter a valid number of shares for Symbol 1.", ArbChecksFocus(E::kQuantityEdit, 1)}},
      {"fixed quantity past 32 bits",
       [](auto &t) { t.entries.legs[0].fixedQuantityText = "3000000000"; },
       {invalidNumber, ArbChecksFocus(E::kQuantityEdit, 1)}},
      {"option of 201 contracts",
       [](auto &t) {
         // 201 is one past the limit, and the row below shows that 200 itself is allowed. The
         // bench's 500 would be over it as well, so turning this leg into an option means changing
         // its quantity too.
         t.entries.legs[0].symbol = "IBM_CALL_19JAN18_150";
         t.entries.legs[0].fixedQuantityText = "201";
       },
       {"box: Maximum number of contracts exceeded.", ArbChecksFocus(E::kQuantityEdit, 1)}},
      {"option of 200 contracts",
       [](auto &t) {
         t.entries.legs[0].symbol = "IBM_CALL_19JAN18_150";
         t.entries.legs[0].fixedQuantityText = "200";
       },
       {},
       true},
      {"bid quantity of 0",
       [](auto &t) {
         // With the bid size chosen, the maximum is read from bidQuantityText, so the 500 still
         // standing in fixedQuantityText does not help.
         t.entries.legs[0].quantity = ArbQuantityChoice::kBidSize;
         t.entries.legs[0].bidQuantityText = "0";
       },
       {"box: You must enter a valid maximum Bid Quantity for Symbol 1", ArbChecksFocus(E::kQuantityEdit, 1)}},
      {"percent of size without bid or ask",
       [](auto &t) { t.entries.legs[0].quantity = ArbQuantityChoice::kPercentSize; },
       {"box: You must select bid or ask size of the other side", ArbChecksFocus(E::kSizeBid, 1)}},
      {"percent of size without rounding",
       [](auto &t) {
         // Side, percentage and maximum are filled in so that the rounding is the one thing
         // missing. In the row above, where the side and the rounding are both unset, the side is
         // reported first.
         ArbTemplateLegEntries &leg = t.entries.legs[0];
         leg.quantity = ArbQuantityChoice::kPercentSize;
         leg.sizeSide = 1;
         leg.percentSizeText = "50";
         leg.maxText = "1000";
       },
       {"box: You must enter a rounding selection.", ArbChecksFocus(E::kRounding, 1)}},
      {"leg 1 without a side",
       [](auto &t) { t.pair.m_item1.m_side = 0; },
       {"box: You need to select Buy/Sell for Symbol 1", ArbChecksFocus(E::kBuy, 1)}},
      {"leg 1 without a limit",
       [](auto &t) { t.entries.legs[0].priceType = 0; },
       {"box: You must select a limit for Symbol 1", ArbChecksFocus(E::kMarket, 1)}},
      {"leg 2 at 0 % refused",
       [](auto &t) { t.entries.legs[1].percentOrderText = "0"; },
       {"ask: You must enter a valid percentage, i.e. a number between 1 and 100.  If you accept a percentage of 0, "
        "the 2nd leg will not execute.  Do you wish to continue?",
        ArbChecksFocus(E::kQuantityEdit, 2)}},
      {"leg 2 at 0 % accepted skips its side, account and route",
       [](auto &t) {
         // Side and account are blanked as well and the entries still pass: once 0 percent is
         // accepted, leg 2 will not execute and needs neither. In the row above the same question
         // is declined, and the focus goes to the quantity.
         t.entries.legs[1].percentOrderText = "0";
         t.pair.m_item2.m_side = 0;
         t.entries.legs[1].account = "";
       },
       {"ask: You must enter a valid percentage, i.e. a number between 1 and 100.  If you accept a percentage of 0, "
        "the 2nd leg will not execute.  Do you wish to continue?",
        "check do not execute"},
       true,
       {true}},
      {"buying leg 1 against greater or equal",
       [](auto &t) { t.pair.m_comparison = 4; },
       {"ask: Buying \"greater than\" a specified number is generally not logical.  Are you sure your formula is "
        "correct?"}},
      {"buying leg 1 against greater or equal with plus",
       [](auto &t) {
         // Operator 3 adds, and for a sum the question about buying "greater than" is not raised.
         // In the row above the bench's minus applies, and the unanswered question counts as No
         // and stops the checks.
         t.pair.m_comparison = 4;
         t.pair.m_minusDividedBy = 3;
       },
       {},
       true},
      {"both legs a percentage",
       [](auto &t) {
         // Leg 2 is already a percentage in the bench, so neither leg would have a quantity of its
         // own to work from. Leg 1's box is unchecked before the message appears.
         t.entries.legs[0].quantity = ArbQuantityChoice::kPercentOrder;
         t.entries.legs[0].percentOrderText = "50";
       },
       {"uncheck percent 1", "box: You cannot select a percentage for both Symbol 1 and Symbol 2",
        ArbChecksFocus(E::kPercentOrder, 1)}},
      {"neither leg a percentage",
       [](auto &t) {
         // 100 is a round lot, so leg 2's quantity is fine by itself and what stops the row is the
         // rule across both legs.
         t.entries.legs[1].quantity = ArbQuantityChoice::kFixed;
         t.entries.legs[1].fixedQuantityText = "100";
       },
       {"box: You must select a percentage for either Symbol 1 or Symbol 2", ArbChecksFocus(E::kPercentOrder, 1)}},
      {"option leg sold short",
       [](auto &t) {
         // Side '5' is a short sale, which an option leg may not use. This box comes without a
         // focus move.
         t.entries.legs[1].symbol = "MSFT_PUT_19JAN18_50";
         t.pair.m_item2.m_side = '5';
       },
       {"box: You must select Buy or Sell for Option Symbol 2."}},
      {"bid first with a selling lead",
       [](auto &t) {
         // Entry type 2 sends the buy side first, but here the buyer is leg 2, whose size is a
         // percentage of leg 1's order and so cannot lead.
         t.entries.entryType = 2;
         t.pair.m_item1.m_side = '2';
         t.pair.m_item2.m_side = '1';
         t.pair.m_comparison = 3;
       },
       {"box: The arb is not properly defined to send the Buy side first."}},
      {"bid first with the second leg not at market",
       [](auto &t) {
         // The leg sent second is given type 4 and not a market order. That is a warning: the
         // focus moves to the market choice, yet validation passes.
         t.entries.entryType = 2;
         t.entries.legs[1].priceType = 4;
       },
       {"box: You are at risk of being filled on only one leg.  Sending a Market Order for the side which will be "
        "sent second is recommended.",
        ArbChecksFocus(E::kMarket, 2)},
       true},
      {"offer first evaluated on the bid",
       [](auto &t) { t.entries.entryType = 3; },
       {"ask: If you are trading offer to offer, evaluating the spread other than on the ask for both symbols is "
        "unusual.  Are you sure you want to continue?",
        ArbChecksFocus(E::kPriceUsedAsk, 1)}},
      {"up without an amount",
       [](auto &t) { t.entries.legs[0].up = true; },
       {"box: How Much Up or Down?"}},
      {"down with cents and percent",
       [](auto &t) {
         // Cents and percent exclude each other, and the row above shows that leaving both empty
         // is refused too. With up or down set, exactly one of them has to be filled.
         t.entries.legs[1].down = true;
         t.entries.legs[1].centsText = "2";
         t.entries.legs[1].percentText = "1";
       },
       {"box: Please select Cents or Percent.", ArbChecksFocus(E::kCents, 2)}},
      {"no description",
       [](auto &t) { t.entries.description = "  "; },
       {"box: Missing Description.", ArbChecksFocus(E::kDescription, 0)}},
      {"description with a comma",
       [](auto &t) { t.entries.description = "IBM, MSFT"; },
       {"box: Commas are not allowed in the Description.", ArbChecksFocus(E::kDescription, 0)}},
      {"description of 32 characters",
       [](auto &t) { t.entries.description = std::string(32, 'D'); },
       {std::string("box: ") + arbtpl::kDescriptionTooLong, ArbChecksFocus(E::kDescription, 0)}},
      {"description of 31 characters", [](auto &t) { t.entries.description = std::string(31, 'D'); }, {}, true},
      {"description of another template in other case",
       [](auto &t) {
         // Window7 is not the key being validated, so its description counts. "ibm VS msft" equals
         // the bench's "IBM vs MSFT" once case is ignored.
         auto other = std::make_unique<ArbTemplate>("Window7");
         other->m_description = "ibm VS msft";
         t.templates.Add(std::move(other));
       },
       {"box: Arb Template Descriptions must be unique.", ArbChecksFocus(E::kDescription, 0)}},
      {"the template's own description",
       [](auto &t) {
         // Filed under Window0, the key that Validate passes, so this is the template being
         // edited. Its description must not clash with itself, or an unchanged template could not
         // be saved again.
         auto own = std::make_unique<ArbTemplate>("Window0");
         own->m_description = "IBM VS MSFT";
         t.templates.Add(std::move(own));
       },
       {},
       true},
      {"no account on leg 1",
       [](auto &t) { t.entries.legs[0].account = ""; },
       {"box: Missing Customer1.", ArbChecksFocus(E::kAccount, 1)}},
      {"account of another trader",
       [](auto &t) { t.host.accounts.erase("ACC2"); },
       {"box: You are not authorized to trade in this customer account.", ArbChecksFocus(E::kAccount, 2)}},
      {"account without a firm",
       [](auto &t) { t.host.customers["ACC1"].firm = ""; },
       {"box: No Firm defined for Customer1."}},
      {"route to a master destination",
       [](auto &t) {
         // The route name is looked up in the host's destinations, and it is the master
         // destination found there that gets refused.
         t.entries.legs[1].route = "BIG";
         t.host.destinations["BIG"] = "BIGMASTER";
       },
       {"box: Invalid destination.", ArbChecksFocus(E::kRoute, 2)}},
      {"no entry type",
       [](auto &t) { t.entries.entryType = 0; },
       {"box: Missing Entry Type.", ArbChecksFocus(E::kEntryBoth, 0)}},
      {"pair not fully defined",
       [](auto &t) { t.pair.m_status = kArbNotDefined; },
       {"box: Arb not fully defined."}},
      {"quotes missing",
       [](auto &t) { t.pair.m_noQuote = 1; },
       {"box: Warning:  Arb quote not available."},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new bench per row, because the change may edit its entries, pair, host or templates and
    // would otherwise carry over into the next row.
    ArbChecksBench bench;
    c.change(bench);
    ArbChecksRecorder ui;
    // The answers must be queued before Validate, since the questions are answered while it runs.
    ui.answers = c.answers;
    EXPECT_EQ(bench.Validate(ui, &bench.pair), c.passes);
    EXPECT_EQ(ui.events, c.events);
  }
}

TEST(ArbTemplateChecks, PassingChecksStoreTheEnteredFiguresInTheWorkingPair) {
  ArbChecksBench bench;
  Arb &pair = bench.pair;
  ArbChecksRecorder ui;
  // Fatal on failure, because the lines below read what a successful run leaves in the pair.
  ASSERT_TRUE(bench.Validate(ui, &pair));
  EXPECT_EQ(ui.events, std::vector<std::string>{});
  // The bench gives the spread as the text "0.5" and leaves the pair's member alone, so the number
  // comes from the checks. 0.5 is exact in binary, which makes plain equality fine.
  EXPECT_EQ(pair.m_requiredSpread, 0.5);
  EXPECT_EQ(pair.m_description, "IBM vs MSFT");
  EXPECT_EQ(pair.m_customer1, "ACC1");
  EXPECT_EQ(pair.m_customer2, "ACC2");
  // Firm and id code are not among the entries. They come from the host's customer record for the
  // leg's account.
  EXPECT_EQ(pair.m_firm1, "DOV");
  EXPECT_EQ(pair.m_accountIdCode2, 'A');
}

TEST(ArbTemplateChecks, NoWorkingPairIsRefusedAtOnce) {
  ArbChecksBench bench;
  ArbChecksRecorder ui;
  // The bench's entries would pass, so the null pair is the whole reason for the refusal. It is
  // noticed before the entries are looked at, and the focus stays where it is.
  EXPECT_FALSE(bench.Validate(ui, nullptr));
  EXPECT_EQ(ui.events, std::vector<std::string>{"box: Arb Template not available."});
}

TEST(ArbTemplateStore, ANewTemplateIsWrittenFiledAndReadsBackWhole) {
  ArbStoreBench b;
  ArbChecksRecorder ui;
  // Cover is set in the entries and not in the pair, and must end up as m_toCover 1 on leg 2 of
  // the stored template.
  b.entries.legs[1].cover = true;
  ArbTemplate *saved = StoreArbTemplate({.windowKey = "Window0", .isNew = true}, b.pair, b.entries, b.templates, ui);
  ASSERT_NE(saved, nullptr);
  // The returned pointer is the object the collection holds, not a separate copy, so the caller
  // must not delete it.
  EXPECT_EQ(b.templates.Find("Window0"), saved);
  EXPECT_EQ(saved->m_description, "IBM vs MSFT");
  EXPECT_EQ(saved->m_item1.GetSymbol(), "IBM");
  EXPECT_EQ(saved->m_item2.m_side, '2');
  EXPECT_EQ(saved->m_item2.m_toCover, 1);
  EXPECT_EQ(saved->m_multiplier2, 2);
  EXPECT_EQ(saved->m_route1, "DEFAULT");
  const std::optional<ArbTemplate> read = b.ReadBack("Window0");
  ASSERT_TRUE(read);
  // Equal lines could still hide a member that Format leaves out or rounds, so the two items are
  // compared directly as well.
  EXPECT_EQ(read->Format(), saved->Format());
  EXPECT_EQ(read->m_item1, saved->m_item1);
  EXPECT_EQ(read->m_item2, saved->m_item2);
}

TEST(ArbTemplateStore, ANewTemplateWhoseKeyWasTakenMeanwhileTakesTheNextFreeKey) {
  ArbStoreBench b;
  auto other = std::make_unique<ArbTemplate>("Window0");
  other->m_description = "other";
  // The collection takes ownership through the move, and the pointer it returns is kept to show
  // later that the same object is still filed there.
  ArbTemplate *first = b.templates.Add(std::move(other));
  ArbChecksRecorder ui;
  ArbTemplate *saved = StoreArbTemplate({.windowKey = "Window0", .isNew = true}, b.pair, b.entries, b.templates, ui);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->m_windowKey, "Window1");
  EXPECT_EQ(b.templates.Find("Window0"), first);
  EXPECT_EQ(first->m_description, "other");
  // The other template was added to the collection and not saved, so finding no line here means
  // that the store wrote nothing under the taken key.
  EXPECT_FALSE(b.host.settings.Find(kArbTemplateSection, "Window0"));
  EXPECT_TRUE(b.ReadBack("Window1"));
}

TEST(ArbTemplateStore, AFailedWriteLeavesTheStoredTemplateAndItsPairAsTheyWere) {
  ArbStoreBench b;
  auto stored = std::make_unique<ArbTemplate>("Window3");
  stored->m_description = "before";
  ArbTemplate *before = b.templates.Add(std::move(stored));
  // A copy by value, because before points at the very object that might be changed.
  const ArbTemplate copy = *before;
  Arb live(&b.owner, before);
  // Refusal starts after the live pair has been made from the stored template. The new description
  // "IBM vs MSFT" must reach neither of them, so the write has to succeed before either is
  // altered.
  b.host.settings.refuseWrites = true;
  ArbChecksRecorder ui;
  EXPECT_EQ(StoreArbTemplate({.windowKey = "Window3", .livePair = &live}, b.pair, b.entries, b.templates, ui), nullptr);
  EXPECT_EQ(*before, copy);
  EXPECT_EQ(live.m_description, "before");
}

TEST(ArbTemplateStore, APairWithOrdersKeepsItsSidesAndQuantityTypes) {
  struct Case {
    const char *name;
    std::function<void(Arb &)> change;
    bool stored;
  };
  const Case cases[] = {
      {"side of leg 1", [](Arb &p) { p.m_item1.m_side = '5'; }, false},
      {"quantity type of leg 2", [](Arb &p) { p.m_item2.m_quantityType = 3; }, false},
      {"required spread", [](Arb &p) { p.m_requiredSpread = 0.75; }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ArbStoreBench b;
    ArbChecksRecorder first;
    ArbTemplate *saved =
        StoreArbTemplate({.windowKey = "Window2", .isNew = true}, b.pair, b.entries, b.templates, first);
    ASSERT_NE(saved, nullptr);
    Arb live(&b.owner, saved);
    // A nonzero first order time marks the pair as having orders, which is what locks its sides
    // and quantity types.
    live.m_firstOrderTime = 1;
    // The change comes after the first store, so the working pair now differs from the live one in
    // this single respect.
    c.change(b.pair);
    ArbChecksRecorder ui;
    ArbTemplate *again =
        StoreArbTemplate({.windowKey = "Window2", .livePair = &live}, b.pair, b.entries, b.templates, ui);
    EXPECT_EQ(again != nullptr, c.stored);
    const std::vector<std::string> refusal = {std::string("box: ") + arbtpl::kSideOrQuantityTypeLocked};
    EXPECT_EQ(ui.events, c.stored ? std::vector<std::string>{} : refusal);
    // An accepted store updates the live pair as well, here to 0.75. In the refused rows it keeps
    // the bench's 0.5.
    EXPECT_EQ(live.m_requiredSpread, c.stored ? b.pair.m_requiredSpread : 0.5);
    EXPECT_EQ(live.m_item1.m_side, '1');
    EXPECT_EQ(live.m_item2.m_quantityType, 4);
  }
}

TEST(ArbTemplateStore, AnEmptyDescriptionBecomesTheSymbolsAndAt) {
  ArbStoreBench b;
  ArbTemplate filled("Window9");
  // Validation stops on a blank description, so FillArbTemplate is called directly. Two spaces
  // count as empty, and the text made from the symbols keeps its trailing blank after the @.
  b.entries.description = "  ";
  FillArbTemplate(filled, b.pair, b.entries);
  EXPECT_EQ(filled.m_description, "IBM MSFT @ ");
}

} // namespace
} // namespace qel
