// Hit Bid / Take Offer planned without the window: levels, limit, question,
// children and balance.
#include "app/trading/pnc/StockPncHitTake.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// In-memory book: each row holds the market centre label, price and size as text, in the column
// order CollectSweepLevels reads. Indexes are not checked, so callers must stay within RowCount
// and three columns.
class StockPncHitTakeRows final : public StockPncDisplayedRows {
public:
  StockPncHitTakeRows(std::initializer_list<std::array<std::string, 3>> rows) : m_rows(rows) {}
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  std::string Cell(int row, int column) const override {
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
  }

private:
  std::vector<std::array<std::string, 3>> m_rows;
};

// Baseline buy of up to 1000 shares. The limit stays at its default, not explicit, so children
// carry no sweep marks until a test sets one. The nbboText "10" is the form a 10.00 level formats
// to. The EMPTY route exercises the skipping of blank destinations.
StockPncSweepPlan StockPncHitTakePlan(bool nasdaq) {
  StockPncSweepPlan plan;
  plan.symbol = {.symbol = "IBM", .nasdaq = nasdaq};
  plan.hitBid = false;
  plan.sideWord = "BUY";
  plan.branch = "NYC";
  plan.extra = "MEMO";
  plan.sweepId = "DABC";
  plan.maxQuantity = 1000;
  plan.nbboText = "10";
  plan.routes = {{"ARCA", "XXTAL"}, {"EMPTY", ""}, {"NYSE", "FIXNYSE"}};
  // The identity normalizer leaves the text as FormatPriceText made it, so expected prices read
  // "10" and "10.01".
  plan.normalizePrice = [](const std::string &text) { return text; };
  return plan;
}

// Each row takes its own path: 2nd and A-B are dropped as ignored participants although their
// price and size are readable, MKT fails as a price, and ARCA at 10.02 lies past the limit and
// ends the walk.
TEST(StockPncHitTakeTest, LevelsRunToTheLimitAndMergeRepeats) {
  StockPncHitTakeRows asks{{"ARCA", "10.00", "3"},  {"2nd", "10.00", "9"},  {"A-B", "10.00", "9"},
                           {"NSDQX", "10.01", "2"}, {"NSDQ", "10.01", "5"}, {"BATS", "MKT", "1"},
                           {"EDGX", "10.01", "0"},  {"ARCA", "10.02", "4"}};
  // Sizes are in round lots here, so the 3 shown for ARCA becomes 300 shares.
  const StockPncSweepLevels collected = CollectSweepLevels(asks, true, 10.01, false, 1000, true);
  EXPECT_EQ(collected.message, "");
  // The repeated NSDQ level keeps the later row's size; a size of 0 is
  // collected and ends the sending loop.
  EXPECT_EQ(collected.levels,
            (std::vector<StockPncSweepLevel>{{"ARCA", 300, 10.00}, {"NSDQ", 500, 10.01}, {"EDGX", 0, 10.01}}));
  // 300 plus 500 gives 800; the EDGX size of 0 then stops the sum well below the 1000 cap.
  EXPECT_EQ(SweepQuestionQuantity(collected.levels, 1000, false), 800);

  // Each case spoils one argument over the same rows. With a limit of 9.99 the very first row,
  // 10.00, is already past it, so the list ends up empty.
  struct Refusal {
    int32_t maxQuantity;
    bool routes;
    double limit;
    const char *message;
  } refusals[] = {{0, true, 10.01, "Invalid Max Qty."},
                  {-5, true, 10.01, "Invalid Max Qty."},
                  {100, false, 10.01, "No routes found; cancelling order."},
                  {100, true, 9.99, "No matching orders found."}};
  for (const Refusal &r : refusals) {
    const StockPncSweepLevels none = CollectSweepLevels(asks, true, r.limit, false, r.maxQuantity, r.routes);
    EXPECT_TRUE(none.levels.empty()) << r.message;
    EXPECT_EQ(none.message, r.message);
  }

  // Hitting bids walks down to the limit; sizes in shares stay as shown.
  StockPncHitTakeRows bids{{"ARCA", "10.00", "300"}, {"NSDQ", "9.99", "50"}, {"EDGX", "9.98", "70"}};
  // The 9.98 row is below the limit and ends the walk. With sizes in shares, 50 stays 50 and is
  // not multiplied to 5000.
  EXPECT_EQ(CollectSweepLevels(bids, false, 9.99, true, 1000, true).levels,
            (std::vector<StockPncSweepLevel>{{"ARCA", 300, 10.00}, {"NSDQ", 50, 9.99}}));
}

TEST(StockPncHitTakeTest, LimitAndQuestion) {
  // Best bid 10.00, best ask 10.02; the question names the limit's text.
  struct Case {
    const char *name;
    bool hitBid;
    // Zero stands for an empty Worst Price box or no clicked row.
    double worst, selected;
    StockPncSweepLimit limit;
    bool confirm, suppress;
    bool ask;
    std::string text;
    uint32_t kind;
  };
  const uint32_t plain = plat::kMbYesNo | plat::kMbIconQuestion;
  const uint32_t warning = plat::kMbYesNo | plat::kMbIconWarning | plat::kMbDefButton2;
  // The second NBBO in the sentence is the nbboText argument and LIMIT the limitText argument,
  // which shows that both are inserted unchanged.
  const std::string worseBid = "You have selected a price *WORSE* than the NBBO of NBBO.  ARE YOU SURE that you want "
                               "to: \r\n\r\nHIT the BID for 800 IBM at LIMIT or better?";
  // Together the cases cover each source of the limit, both sides and both box kinds. An explicit
  // 10.02 equals the best ask, so it is not worse and gets the plain question, yet is asked with
  // confirm off. The suppressed case keeps its warning text and kind although ask is false.
  const Case cases[] = {
      {"at the NBBO, confirm on",
       true,
       0,
       0,
       {10.00, false, false},
       true,
       false,
       true,
       "HIT the BID for 800 IBM at LIMIT or better?",
       plain},
      {"at the NBBO, confirm off",
       false,
       0,
       0,
       {10.02, false, false},
       false,
       false,
       false,
       "TAKE the OFFER for 800 IBM at LIMIT or better?",
       plain},
      {"clicked row past the bid, confirm off",
       true,
       0,
       9.98,
       {9.98, true, true},
       false,
       false,
       true,
       worseBid,
       warning},
      {"worst price box wins over the row",
       false,
       10.05,
       10.01,
       {10.05, true, true},
       false,
       false,
       true,
       "You have selected a price *WORSE* than the NBBO of NBBO.  ARE YOU SURE that you want to: \r\n\r\nTAKE "
       "the OFFER for 800 IBM at LIMIT or better?",
       warning},
      {"explicit but inside",
       false,
       10.02,
       0,
       {10.02, true, false},
       false,
       false,
       true,
       "TAKE the OFFER for 800 IBM at LIMIT or better?",
       plain},
      {"everything suppressed", true, 9.5, 0, {9.5, true, true}, true, true, false, worseBid, warning},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const StockPncSweepLimit limit = ChooseSweepLimit(c.hitBid, c.worst, c.selected, 10.00, 10.02);
    // Exact comparison of doubles works because the chosen price is passed through without
    // arithmetic.
    EXPECT_EQ(limit, c.limit);
    const StockPncSweepQuestion q =
        BuildSweepQuestion(limit, c.hitBid, 800, "IBM", "LIMIT", "NBBO", c.confirm, c.suppress);
    EXPECT_EQ(q.ask, c.ask);
    EXPECT_EQ(q.kind, c.kind);
    EXPECT_EQ(q.text, c.text);
  }
}

// Covers the table columns, the fallback for a centre without a row (IEX), the symbols whose
// suffix forces DEFAULT even for ARCA, and a centre known only to the exchange route map (MAPD).
TEST(StockPncHitTakeTest, DestinationCodesByMarketCentreAndSymbol) {
  struct Case {
    std::string centre;
    bool nasdaq;
    std::string symbol;
    std::string code;
  } cases[] = {
      {"ISLD", true, "MSFT", "DATK"},     {"ADFN", true, "MSFT", "DATK"},     {"ADFN", false, "IBM", "TAL"},
      {"ARCA", true, "MSFT", "TAL"},      {"PCX", false, "IBM", "TAL"},       {"NYSE", false, "IBM", "NYSE"},
      {"NYSE", true, "MSFT", "DATK"},     {"AMEX", true, "MSFT", "AMEX"},     {"CHX", false, "IBM", "CHX"},
      {"EDGA", false, "IBM", "EDGX"},     {"BOSX", true, "MSFT", "NSDQBX"},   {"IEX", true, "MSFT", "DATK"},
      {"IEX", false, "IBM", "TAL"},       {"ARCA", false, "RY-T", "DEFAULT"}, {"ARCA", false, "AMX-M", "DEFAULT"},
      {"ARCA", false, "BP-L", "DEFAULT"}, {"MAPD", false, "IBM", "MAPPED"},
  };
  for (const Case &c : cases) {
    StockPncSweepPlan plan = StockPncHitTakePlan(c.nasdaq);
    plan.symbol.symbol = c.symbol;
    // The map is set for each case but holds only the MAPD key, so the other centres fall through
    // to the symbol checks and the table.
    plan.exchangeRoutes = {{"XXMAPD", "MAPPED"}};
    EXPECT_EQ(SweepDestinationCode(c.centre, plan), c.code) << c.centre << " " << c.symbol;
  }
}

TEST(StockPncHitTakeTest, ChildrenPerLevelThenTheBalance) {
  const std::vector<StockPncSweepLevel> levels = {{"ARCA", 300, 10.00}, {"NYSE", 500, 10.01}, {"ARCA", 400, 10.02}};
  StockPncSweepPlan plan = StockPncHitTakePlan(false);
  plan.limit = {10.01, true, true};
  std::vector<StockPncSweepChild> sent;
  // The NYSE child is refused by the send path: not swept, the loop goes on.
  const StockPncSweepRun run = RunSweepChildren(levels, plan, [&](const StockPncSweepChild &child) {
    // Recorded before the verdict, so the refused child can be inspected too.
    sent.push_back(child);
    return child.destination != "FIXNYSE";
  });
  ASSERT_EQ(sent.size(), 3u);
  // The price text "10" equals nbboText, so this child is unmarked even under an explicit worse
  // limit. ARCA maps to TAL, which the route ending in TAL turns into XXTAL.
  EXPECT_EQ(sent[0],
            (StockPncSweepChild{300, "10", "\n\nBUY\n300 IBM 10\nDAY ", "NYC MEMO G-DABC", "XXTAL", "DAY", false}));
  // Priced through the inside: the exchange mark once, the NYSE header.
  EXPECT_EQ(sent[1], (StockPncSweepChild{500, "10.01", "\nNY ISO\n\nBUY\n500 IBM 10.01\nDAY ", "NYC MEMO G-DABC Z-I",
                                         "FIXNYSE", "DAY", true}));
  // The refused 500 does not use up the cap: 1000 less 300 leaves 700, so the full 400 fits.
  EXPECT_EQ(sent[2].quantity, 400);
  EXPECT_EQ(sent[2].instruction, "NYC MEMO G-DABC Z-I");
  // 300 plus 400; the refused 500 is missing from the total, and likewise from the count of
  // expected orders.
  EXPECT_EQ(run.swept, 700);
  EXPECT_EQ(run.expectedOrders, 2);
  EXPECT_EQ(run.worstPriceText, "10.02");
  EXPECT_EQ(run.balanceDestination, "XXTAL");
  // 1000 less 700 leaves 300, priced at the worst level and routed like the first child.
  EXPECT_EQ(PlanSweepBalance(true, plan, run), (StockPncSweepBalance{300, "10.02", "XXTAL", "DAY"}));
  EXPECT_EQ(PlanSweepBalance(false, plan, run), std::nullopt);
}

// A sell-side run with immediate-or-cancel and self-locate on. The limit is not explicit, so no
// sweep marks appear although 9.99 differs from nbboText.
TEST(StockPncHitTakeTest, MaxQuantityCapsAndZeroLevelsStop) {
  StockPncSweepPlan plan = StockPncHitTakePlan(true);
  plan.hitBid = true;
  plan.sideWord = "SSHRT";
  // The A-SELFLOC item needs both this flag and the side word SSHRT.
  plan.selfLocate = true;
  plan.ioc = true;
  plan.maxQuantity = 1000;
  // The Part's example: 300 at 10.00 and 500 at 10.01 under a 10.01 limit;
  // a level of 0 ends the loop before the 10.02 one.
  const std::vector<StockPncSweepLevel> levels = {
      {"ARCA", 300, 10.00}, {"ISLD", 500, 9.99}, {"EDGX", 0, 9.99}, {"BATS", 400, 9.98}};
  std::vector<StockPncSweepChild> sent;
  const StockPncSweepRun run = RunSweepChildren(levels, plan, [&](const StockPncSweepChild &child) {
    sent.push_back(child);
    return true;
  });
  // The EDGX size of 0 ends the loop, so the BATS level behind it is never offered to send.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].instruction, "NYC MEMO G-DABC A-SELFLOC");
  EXPECT_EQ(sent[0].timeInForce, "OC");
  EXPECT_EQ(sent[0].destination, "XXTAL");
  // ISLD maps to DATK, and no route in the plan ends with that, so the bare code is the
  // destination.
  EXPECT_EQ(sent[1].destination, "DATK");
  EXPECT_EQ(run.swept, 800);
  // When hitting bids the lowest price is the worst, so 9.99 replaces 10.
  EXPECT_EQ(run.worstPriceText, "9.99");
  EXPECT_EQ(PlanSweepBalance(true, plan, run), (StockPncSweepBalance{200, "9.99", "XXTAL", "OC"}));

  // Max Qty cuts the last child; nothing is left for a balance.
  plan.maxQuantity = 600;
  // The lambdas append to the same vector, so the first run's children must go before the second
  // run is counted.
  sent.clear();
  const StockPncSweepRun capped = RunSweepChildren(levels, plan, [&](const StockPncSweepChild &child) {
    sent.push_back(child);
    return true;
  });
  ASSERT_EQ(sent.size(), 2u);
  // After 300 shares, 600 less 300 leaves 300 of the 500 shown at ISLD.
  EXPECT_EQ(sent[1].quantity, 300);
  EXPECT_EQ(capped.swept, 600);
  // The swept quantity equals Max Qty, so even with the balance checked there is no order to plan.
  EXPECT_EQ(PlanSweepBalance(true, plan, capped), std::nullopt);
}

TEST(StockPncJoin, ButtonsJoinOrImproveTheInsideByACent) {
  using B = StockPncJoinButton;
  EXPECT_EQ(JoinButtonSide(B::kJoinBid, 10.00, 10.25), (StockPncJoinSide{'1', 10.00}));
  // Compared with a tolerance because adding 0.01 in binary floating point may differ from the
  // literal in the last bits; the join prices pass through unchanged and are compared exactly.
  EXPECT_DOUBLE_EQ(JoinButtonSide(B::kPennyBid, 10.00, 10.25).price, 10.01);
  EXPECT_EQ(JoinButtonSide(B::kJoinOffer, 10.00, 10.25), (StockPncJoinSide{'2', 10.25}));
  EXPECT_DOUBLE_EQ(JoinButtonSide(B::kPennyOffer, 10.00, 10.25).price, 10.24);
}

// A refused branch is still returned trimmed, so the refusal text is what tells success. N-1
// passes the length check and fails on the dash; a blank entry leaves the branch empty and does
// not use the error box.
TEST(StockPncJoin, BranchIsTrimmedAndChecked) {
  const struct {
    std::string typed, branch, refusal;
    bool errorBox;
  } cases[] = {
      {" NYC ", "NYC", "", false},
      {"   ", "", "No Branch.", false},
      {"ABCDE", "ABCDE", "Maximum Branch length exceeded.", true},
      {"N-1", "N-1", "Invalid Branch is entered.  Branch may only contain letters and numbers.", true},
  };
  for (const auto &c : cases) {
    const StockPncBranchCheck check = CheckPanelBranch(c.typed);
    EXPECT_EQ(check.branch, c.branch) << c.typed;
    EXPECT_EQ(check.refusal, c.refusal) << c.typed;
    EXPECT_EQ(check.errorBox, c.errorBox) << c.typed;
  }
}

TEST(StockPncJoin, OrderSentAtOnceHasItsTextDestinationAndRefusals) {
  // Builds a sell that passes each check, so a refusal case that changes one thing shows which
  // check caught it.
  const auto input = [](const std::string &symbol, bool nasdaq) {
    StockPncJoinOrderInput in;
    in.symbol = {.symbol = symbol, .nasdaq = nasdaq};
    in.side = '2';
    in.quantity = 500;
    in.priceText = "10.24";
    in.routes = {{"INET", "XINET"}, {"TAL", "XTAL"}};
    in.queNameForOtcImprovement = "INET";
    // Used directly as the destination, not looked up in the routes, which have no NYSE entry.
    in.defaultStockDestination = "NYSE";
    return in;
  };
  // A listed symbol goes to the default stock destination, a NASDAQ one to
  // the improvement queue's route, a foreign one to "DEFAULT".
  StockPncJoinOrder order = BuildJoinOrder(input("IBM", false));
  EXPECT_EQ(order.refusal, "");
  EXPECT_EQ(order.destination, "NYSE");
  // Side '2' without defaultShort gives SL; the short order below gives SSHRT.
  EXPECT_EQ(order.sideWord, "SL");
  EXPECT_EQ(order.orderText, "\n\nSL\n500 IBM 10.24\nDAY ");
  EXPECT_EQ(BuildJoinOrder(input("MSFT", true)).destination, "XINET");
  // The dash makes the symbol count as dashed, which both permits the character and selects
  // DEFAULT.
  EXPECT_EQ(BuildJoinOrder(input("BMW-GR", false)).destination, "DEFAULT");
  StockPncJoinOrderInput shortOb = input("IBM", false);
  shortOb.defaultShort = true;
  shortOb.orBetter = true;
  EXPECT_EQ(BuildJoinOrder(shortOb).orderText, "\n\nSSHRT\n500 IBM 10.24 OB\nDAY ");

  // The 20-letter symbol is one over the maximum of 19. IB.M is not dashed, so its dot is refused
  // with the short text; IB-M? is dashed, so only the question mark fails and the longer text
  // appears.
  const struct {
    std::function<void(StockPncJoinOrderInput &)> change;
    std::string refusal;
    bool errorBox;
  } refusals[] = {
      {[](StockPncJoinOrderInput &in) { in.quantity = 0; }, "Invalid Quantity.", false},
      {[](StockPncJoinOrderInput &in) { in.symbol.symbol.clear(); }, "Symbol must be specified.", false},
      {[](StockPncJoinOrderInput &in) { in.symbol.symbol = "ABCDEFGHIJKLMNOPQRST"; }, "Maximum Symbol length exceeded.",
       true},
      {[](StockPncJoinOrderInput &in) { in.symbol.symbol = "IB.M"; },
       "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.", true},
      {[](StockPncJoinOrderInput &in) { in.symbol.symbol = "IB-M?"; },
       "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.  Foreign symbols may also "
       "contain a dash, dot, asterisk or ampersand.",
       true},
      {[](StockPncJoinOrderInput &in) { in.defaultStockDestination.clear(); }, "Invalid Destination.", false},
      {[](StockPncJoinOrderInput &in) {
         // The name is not in the routes, so the lookup finds nothing and the destination stays
         // empty.
         in.symbol.nasdaq = true;
         in.queNameForOtcImprovement = "NONE";
       },
       "Invalid Destination.", false},
      {[](StockPncJoinOrderInput &in) { in.priceText.clear(); }, "Invalid Price.", false},
  };
  for (const auto &c : refusals) {
    // A fresh input for each case keeps one change from leaking into the next.
    StockPncJoinOrderInput in = input("IBM", false);
    c.change(in);
    const StockPncJoinOrder refused = BuildJoinOrder(in);
    EXPECT_EQ(refused.refusal, c.refusal);
    EXPECT_EQ(refused.errorBox, c.errorBox) << c.refusal;
    // The order text is built last, so it stays empty on refusal, even for the missing price,
    // where side word and destination are already set.
    EXPECT_TRUE(refused.orderText.empty()) << c.refusal;
  }
}

} // namespace
} // namespace qel
