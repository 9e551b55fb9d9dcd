/*
 * Drives a streaming quotes desk through its control handlers and checks what comes out: boxes
 * shown, floating orders added or cancelled, control states and the stored quote. Input flows from
 * typed text or a template through the checks in OnAccept to an order per quoted side, and from
 * there to an active quote that a timer tick, Cancel All or a later Accept can take down. The
 * fixture's fakes record boxes, orders and cancels cumulatively, so loops within one test clear or
 * restore what an earlier case changed. Route selection has to come before template selection or
 * typing, because it leaves the basic sizes at 0 and no template chosen.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"
#include "app/tools/baskets/testing/StreamingQuotesDeskFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {
namespace {

// One box serves three faults below: text that is no number, a negative size, and a size too large
// for its field. The "message: " prefix is part of the recorded text and tells the box kind, as
// "error: " and "errbox " do elsewhere.
constexpr const char *kDeskInvalidNumberBox =
    "message: Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.";

using Texts = std::vector<std::pair<int32_t, std::string>>;

// Builds on the fixture with a ready-to-accept desk and a held position. The desk from OpenOn
// passes the input checks as it stands on a two-sided route, so a test needs to change only the
// one thing it is about.
class StreamingQuoteActivationTest : public StreamingQuotesDeskFixture {
protected:
  // A desk on the route entry with the basic level typed in.
  std::unique_ptr<StreamingQuotesDesk> OpenOn(const std::string &route, const Texts &texts = {}) {
    // The route goes in first because selecting one resets the basic sizes; typing before it would
    // lose the 500 and 600.
    auto desk = Open();
    // An empty route stands for no selection, which the handler takes as index -1.
    if (route.empty())
      desk->OnRouteSelChange(-1);
    else
      SelectRoute(*desk, route);
    // The values are bid amount, offer amount, bid size and offer size of level index 0, so the
    // bid is 500 at 0.05 and the offer 600 at 0.06.
    Type(*desk, 0, "0.05", "0.06", "500", "600");
    // These come last so that they override the basic level: {bidSize, "150"} replaces the 500
    // typed just before.
    for (const auto &[id, text] : texts)
      desk->OnEditChange(id, text);
    return desk;
  }
  // The index position of ACC1 in SPY: 20 deltas.
  void HoldIndexPosition() {
    // The position is posted against the id and date of a basket created here, so the basket has
    // to exist first. A failed ASSERT_NE leaves only this helper; the calling test carries on
    // without the position.
    BasketCollection &baskets = m_quoteHost.baskets;
    Basket *sent = baskets.CreateFromTemplate(m_template, "NY", "ST1", 2);
    ASSERT_NE(sent, nullptr);
    sent->SetSideCode('B');
    baskets.UpdatePosition("NY", "ST1", "SPY", "BUY", 10, 2, "ACC1", sent->GetBasketId(), sent->GetBasketDate());
  }
};

TEST_F(StreamingQuoteActivationTest, InputChecksStopAtTheFirstFault) {
  const sqdesk::LevelIds &l1 = sqdesk::kLevels[0];
  const sqdesk::LevelIds &l2 = sqdesk::kLevels[1];
  const sqdesk::LevelIds &l3 = sqdesk::kLevels[2];
  const sqdesk::LevelIds &l4 = sqdesk::kLevels[3];
  // A complete level 2 that rises above the basic one on both sides (0.10 over 0.05, 0.12 over
  // 0.06). Cases start from it and spoil a single value.
  const Texts level2 = {{l2.bidAmount, "0.10"}, {l2.offerAmount, "0.12"}, {l2.bidSize, "1000"}, {l2.offerSize, "1000"}};
  // Takes the base by value, so level2 stays unchanged between cases. Additions go to the end and
  // are typed last, so with(level2, {{l2.bidAmount, "0.05"}}) types 0.10 and then 0.05, and 0.05
  // stands.
  const auto with = [](Texts base, const Texts &more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
  };
  const std::string round = "Bid size must be a round lot.";
  // Each row names one fault, or none. Limits are tried from both sides: a customer of 20
  // characters passes and 21 fails, a size of 75000 passes and 75100 fails. Sizes are read before
  // the round lot check, so "1,000" counts as 1000 and "500.7" as 500, both multiples of 100,
  // while 150 is refused.
  const struct {
    const char *name;
    const char *route;
    // Without a value the desk keeps the account it opened with. A string with a leading NUL has
    // length 3 but reads as empty in C, and it gets an "error: " box where the truly empty account
    // gets a "message: " box.
    std::optional<std::string> account;
    Texts texts;
    // Empty means that the inputs pass and no box appears.
    std::string shown;
    // The control asked to take the focus, or 0 for none. Faults that concern a whole level, such
    // as a missing value or a skipped level, leave it at 0; a fault in one field names that field.
    int32_t focus;
  } cases[] = {
      {"whole basic", "ARCA", {}, {}, "", 0},
      {"empty account", "ARCA", "", {}, "message: Missing Customer.", sqdesk::kAccount},
      {"account empty as a C string", "ARCA", std::string("\0AC", 3), {}, "error: Missing Customer.", sqdesk::kAccount},
      {"21 characters", "ARCA", std::string(21, 'A'), {}, "error: Maximum Customer length exceeded.", sqdesk::kAccount},
      {"blank in account",
       "ARCA",
       "AC 1",
       {},
       "error: Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       sqdesk::kAccount},
      {"20 characters, dash and underscore", "ARCA", "A_B-" + std::string(16, '9'), {}, "", 0},
      {"no route", "", {}, {}, "message: Missing Destination.", sqdesk::kRoute},
      {"basic offer size 0", "ARCA", {}, {{l1.offerSize, "0"}}, "message: Please enter a Basic Quote.", 0},
      {"basic bid amount empty", "ARCA", {}, {{l1.bidAmount, ""}}, "message: Please enter a Basic Quote.", 0},
      {"basic amount 0 is an amount", "ARCA", {}, {{l1.bidAmount, "0"}}, "", 0},
      {"bid only without offer", "ARCA (BUY)", {}, {{l1.offerAmount, ""}, {l1.offerSize, "0"}}, "", 0},
      {"offer only without bid", "ARCA (SELL)", {}, {{l1.bidAmount, ""}, {l1.bidSize, "0"}}, "", 0},
      {"level 2 bid without size", "ARCA", {}, {{l2.bidAmount, "0.10"}}, "message: Missing value for Level 2.", 0},
      {"bid only route skips level 2 offer",
       "ARCA (BUY)",
       {},
       {{l2.bidAmount, "0.10"}, {l2.bidSize, "1000"}, {l2.offerAmount, "0.12"}},
       "",
       0},
      {"level 3 bid side only on a bid route",
       "ARCA (BUY)",
       {},
       {{l3.bidAmount, "0.20"}, {l3.bidSize, "200"}},
       "message: Missing value for Level 3.",
       0},
      {"level 4 half", "ARCA", {}, {{l4.offerSize, "400"}}, "message: Missing value for Level 4.", 0},
      {"bid size 150", "ARCA", {}, {{l1.bidSize, "150"}}, "message: " + round, l1.bidSize},
      {"ask size 150", "ARCA", {}, {{l1.offerSize, "150"}}, "message: Ask size must be a round lot.", l1.offerSize},
      {"size 75100", "ARCA", {}, {{l1.bidSize, "75100"}}, "message: Size exceeds maximum.", l1.bidSize},
      {"size 75000", "ARCA", {}, {{l1.bidSize, "75000"}}, "", 0},
      {"level 2 size 150", "ARCA", {}, with(level2, {{l2.bidSize, "150"}}), "message: " + round, l2.bidSize},
      {"skipped level 2",
       "ARCA",
       {},
       {{l3.bidAmount, "0.20"}, {l3.offerAmount, "0.25"}, {l3.bidSize, "200"}, {l3.offerSize, "300"}},
       "message: Once a level has been skipped, subsequent levels may not be populated.",
       0},
      {"level 2 bid equal to basic",
       "ARCA",
       {},
       with(level2, {{l2.bidAmount, "0.05"}}),
       "message: Levels must increase in value.",
       l2.bidAmount},
      {"level 2 offer below basic",
       "ARCA",
       {},
       with(level2, {{l2.offerAmount, "0.06"}}),
       "message: Levels must increase in value.",
       l2.offerAmount},
      {"level 3 bid not above level 2",
       "ARCA",
       {},
       with(level2, {{l3.bidAmount, "0.10"}, {l3.offerAmount, "0.25"}, {l3.bidSize, "200"}, {l3.offerSize, "300"}}),
       "message: Levels must increase in value.",
       l3.bidAmount},
      {"level 4 offer not above level 3",
       "ARCA",
       {},
       with(level2, {{l3.bidAmount, "0.20"},
                     {l3.offerAmount, "0.25"},
                     {l3.bidSize, "200"},
                     {l3.offerSize, "300"},
                     {l4.bidAmount, "0.30"},
                     {l4.offerAmount, "0.25"},
                     {l4.bidSize, "400"},
                     {l4.offerSize, "400"}}),
       "message: Levels must increase in value.",
       l4.offerAmount},
      {"amount that is no number", "ARCA", {}, {{l1.bidAmount, "abc"}}, kDeskInvalidNumberBox, l1.bidAmount},
      {"negative size", "ARCA", {}, {{l1.offerSize, "-100"}}, kDeskInvalidNumberBox, l1.offerSize},
      {"size past its field", "ARCA", {}, {{l1.bidSize, "99999999999"}}, kDeskInvalidNumberBox, l1.bidSize},
      {"size with separators", "ARCA", {}, {{l1.bidSize, "1,000"}}, "", 0},
      {"size with decimals is truncated", "ARCA", {}, {{l1.bidSize, "500.7"}}, "", 0},
  };
  for (const auto &c : cases) {
    // The prompts belong to the fixture and outlive each desk, so boxes of the previous case would
    // otherwise be counted here.
    m_prompts.shown.clear();
    auto desk = OpenOn(c.route, c.texts);
    // Set after OpenOn, so that it replaces whatever account the desk came up with.
    if (c.account)
      desk->SetControlText(sqdesk::kAccount, *c.account);
    EXPECT_EQ(desk->ValidateQuoteInputs(), c.shown.empty()) << c.name;
    // The whole list is compared, so a second box after the first fault fails the case as surely
    // as a missing one.
    EXPECT_EQ(m_prompts.shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown})
        << c.name;
    EXPECT_EQ(desk->GetFocusRequest(), c.focus) << c.name;
  }
}

TEST_F(StreamingQuoteActivationTest, TemplateSelectionFillsTheInputsTheRouteQuotes) {
  const sqdesk::LevelIds &l1 = sqdesk::kLevels[0];
  const sqdesk::LevelIds &l2 = sqdesk::kLevels[1];
  const sqdesk::LevelIds &l3 = sqdesk::kLevels[2];
  const sqdesk::LevelIds &l4 = sqdesk::kLevels[3];
  // Four inputs for each level, in the order bid amount, offer amount, bid size, offer size, and
  // then the limit in cents: 17 texts, which each expected list must match by position.
  const std::vector<int32_t> inputs = {l1.bidAmount,
                                       l1.offerAmount,
                                       l1.bidSize,
                                       l1.offerSize,
                                       l2.bidAmount,
                                       l2.offerAmount,
                                       l2.bidSize,
                                       l2.offerSize,
                                       l3.bidAmount,
                                       l3.offerAmount,
                                       l3.bidSize,
                                       l3.offerSize,
                                       l4.bidAmount,
                                       l4.offerAmount,
                                       l4.bidSize,
                                       l4.offerSize,
                                       sqdesk::kNeverImproveCents};
  // The bid route drops the offer side only from the first two levels; levels 3 and 4 keep both
  // sides, as 0.20/0.25 and 0.30/0.35. On every side left out the amount is empty and the size
  // "0".
  const struct {
    const char *route;
    const char *quoteTemplate;
    std::vector<std::string> texts; // in the order of `inputs`
    bool neverImprove;
  } cases[] = {
      {"ARCA",
       "Wide",
       {"0.05", "0.06", "500", "600", "0.10", "0.12", "1000", "1000", "0.20", "0.25", "200", "300", "0.30", "0.35",
        "400", "400", "3"},
       true},
      // The market-maker route quotes two levels.
      {"ARCAQTS (MM)",
       "Wide",
       {"0.05", "0.06", "500", "600", "0.10", "0.12", "1000", "1000", "", "", "0", "0", "", "", "0", "0", "3"},
       true},
      {"ARCA (BUY)",
       "Wide",
       {"0.05", "", "500", "0", "0.10", "", "1000", "0", "0.20", "0.25", "200", "300", "0.30", "0.35", "400", "400",
        "3"},
       true},
      {"ARCA (SELL)",
       "Offer only",
       {"", "0.05", "0", "500", "", "", "0", "0", "", "", "0", "0", "", "", "0", "0", ""},
       false},
      // A basic amount of 0 with no size on its side stays empty.
      {"ARCA", "Offer only", {"", "0.05", "0", "500", "", "", "0", "0", "", "", "0", "0", "", "", "0", "0", ""}, false},
  };
  for (const auto &c : cases) {
    auto desk = Open();
    // The route decides which levels and sides a template fills, and selecting it later would drop
    // the template again.
    SelectRoute(*desk, c.route);
    SelectTemplate(*desk, c.quoteTemplate);
    std::vector<std::string> texts;
    for (int32_t id : inputs)
      texts.push_back(desk->Control(id).text);
    EXPECT_EQ(texts, c.texts) << c.route << " " << c.quoteTemplate;
    EXPECT_EQ(desk->Control(sqdesk::kNeverImprove).checked, c.neverImprove) << c.route;
    // Filling from a template counts as a change to be accepted, even though nobody typed
    // anything.
    EXPECT_TRUE(desk->Control(sqdesk::kAccept).enabled) << c.route;
  }

  // The limit shown but not typed cannot be activated.
  auto desk = Open();
  // Wide ticks the limit and fills in 3. Emptying the text leaves the tick, and that mismatch is
  // the only fault, since the levels are whole.
  SelectRoute(*desk, "ARCA");
  SelectTemplate(*desk, "Wide");
  m_prompts.shown.clear();
  desk->OnEditChange(sqdesk::kNeverImproveCents, "");
  EXPECT_FALSE(desk->ValidateQuoteInputs());
  EXPECT_EQ(m_prompts.shown, (std::vector<std::string>{"message: Missing value to Never Improve By More Than."}));
}

TEST_F(StreamingQuoteActivationTest, TheRoutesSidesArrangeTheBasicSizes) {
  const sqdesk::LevelIds &l1 = sqdesk::kLevels[0];
  const sqdesk::LevelIds &l2 = sqdesk::kLevels[1];
  // The flags say which size inputs are open once the route is chosen. A one-sided route closes
  // the basic size of the other side, while both basic amounts stay open on every route.
  const struct {
    const char *route;
    bool bidSize;
    bool offerSize;
    bool level2OfferSize;
  } cases[] = {
      {"ARCA", true, true, false},
      {"ARCA (BUY)", true, false, false},
      {"ARCA (SELL)", false, true, true},
  };
  for (const auto &c : cases) {
    auto desk = Open();
    // Here the template deliberately goes first: the route selection after it has to clear the
    // choice to -1 and leave the basic bid size at "0".
    SelectTemplate(*desk, "Wide");
    SelectRoute(*desk, c.route);
    EXPECT_EQ(desk->Control(l1.bidSize).enabled, c.bidSize) << c.route;
    EXPECT_EQ(desk->Control(l1.offerSize).enabled, c.offerSize) << c.route;
    EXPECT_EQ(desk->Control(l2.offerSize).enabled, c.level2OfferSize) << c.route;
    EXPECT_TRUE(desk->Control(l1.bidAmount).enabled && desk->Control(l1.offerAmount).enabled) << c.route;
    EXPECT_EQ(desk->Control(l1.bidSize).text, "0") << c.route;
    EXPECT_EQ(desk->Control(sqdesk::kTemplate).selection, -1) << c.route;
  }
}

TEST_F(StreamingQuoteActivationTest, BasketQuoteCheckListsNineteenMissingLines) {
  // At most 19 names are listed. With 19 missing the list ends at M18; with 20 or 25 the same 19
  // names are followed by ",....", so the box does not tell how many more there are.
  const struct {
    int missing;
    std::string listed;
  } cases[] = {
      {1, "M00"},
      {19, "M00, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, M13, M14, M15, M16, M17, M18"},
      {20, "M00, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, M13, M14, M15, M16, M17, M18,...."},
      {25, "M00, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, M13, M14, M15, M16, M17, M18,...."},
  };
  for (const auto &c : cases) {
    auto basketTemplate = MakeBasketTemplate("SPY");
    // None of the added symbols gets a quote, so each one is missing. The two-digit padding gives
    // M00, M01 and so on, matching the order of the expected list.
    for (int i = 0; i < c.missing; ++i)
      basketTemplate->AddItem(fmt::sprintf("M%02d", i), 100);
    // The desk is opened on the template only after all items are in it.
    auto desk = Open(basketTemplate);
    m_prompts.shown.clear();
    EXPECT_FALSE(desk->CheckBasketQuotes()) << c.missing;
    EXPECT_EQ(m_prompts.shown,
              (std::vector<std::string>{"message: Missing quote for: '" + c.listed +
                                        "'.\r\nEvery stock in the basket must have a non-zero bid & ask price before "
                                        "Streaming Quotes may be activated."}))
        << c.missing;
  }

  // A last price alone is a quote; a bid without ask or last is none.
  auto basketTemplate = MakeBasketTemplate("SPY");
  basketTemplate->AddItem("LST", 100);
  basketTemplate->AddItem("BDO", 100);
  // The three prices are bid, ask and last. LST has only a last price of 5, BDO only a bid of 5.
  Quote("LST", 0, 0, 5);
  Quote("BDO", 5, 0, 0);
  auto desk = Open(basketTemplate);
  m_prompts.shown.clear();
  EXPECT_FALSE(desk->CheckBasketQuotes());
  ASSERT_EQ(m_prompts.shown.size(), 1u);
  // The search includes both quote marks. If LST were missing too, the list would read 'LST, BDO'
  // and the search would fail, so this also proves that LST passed.
  EXPECT_NE(m_prompts.shown[0].find("'BDO'"), std::string::npos);
  // A last price beside the bid is enough, even with the ask at 0. The same desk now passes, so
  // prices are looked up at each check and not kept from opening.
  Quote("BDO", 5, 0, 4.9);
  EXPECT_TRUE(desk->CheckBasketQuotes());
}

TEST_F(StreamingQuoteActivationTest, AcceptRegistersBothFloatingOrdersAndMakesTheQuoteActive) {
  m_host.symbolCustomers["SPY"] = "MA1";
  // Has to be alive before OnAccept, since it is read below for a warning logged during that call.
  dov::ScopedTraceLines trace;
  // No route is selected here; the desk opens on the market-maker route, which the ARCAQTS and MM
  // checks below rely on.
  auto desk = Open();
  SelectTemplate(*desk, "Wide");
  ASSERT_TRUE(desk->OnAccept());

  StreamingQuote &quote = *desk->GetQuote();
  ASSERT_EQ(m_orders.added.size(), 2u);
  // The offer is made before the bid, which is why the offer gets key G1 and the bid G2. Only the
  // basic level becomes orders: Wide also fills level 2, yet two orders are made, not four.
  const struct {
    const char *side;
    int32_t quantity;
    double offset;
  } expected[] = {{"SL", 600, 0.06}, {"BUY", 500, 0.05}};
  for (size_t i = 0; i < 2; ++i) {
    const FakeStreamingFloatingOrders::Added &added = m_orders.added[i];
    const NewOrderRequest &request = added.request;
    EXPECT_EQ(request.GetSideText(), expected[i].side);
    EXPECT_EQ(request.GetQuantity(), expected[i].quantity);
    // Exact comparison of doubles holds because the typed text and the literal here denote the
    // same decimal value and no arithmetic comes between.
    EXPECT_EQ(added.offset, expected[i].offset);
    // Compares addresses: both orders point at the index values inside the desk's quote, not at a
    // copy of them.
    EXPECT_EQ(added.basket, &quote.GetIndexValues());
    EXPECT_EQ(request.GetCustomer(), "MA1");
    EXPECT_EQ(request.GetBranch(), "NY");
    EXPECT_EQ(request.GetSymbol(), "SPY");
    EXPECT_EQ(std::string(request.Fields().trader), "TR7");
    EXPECT_EQ(request.GetStation(), "ST1");
    EXPECT_EQ(request.GetTimeInForce(), "DAY");
    // The order carries the quote's route with "-Q" added, while the quote itself keeps plain
    // ARCAQTS.
    EXPECT_EQ(request.GetRoute(), "ARCAQTS-Q");
  }
  EXPECT_EQ(desk->GetOfferOrderKey(), "G1");
  EXPECT_EQ(desk->GetBidOrderKey(), "G2");
  // The offer is a plain sale, logged when nothing long backs it.
  EXPECT_TRUE(trace.Has("warning: the offer sells while the position is 0"));

  EXPECT_EQ(quote.GetState(), StreamingQuote::kActiveQuoting);
  EXPECT_EQ(quote.GetAccount(), "MA1");
  EXPECT_EQ(quote.GetRoute(), "ARCAQTS");
  EXPECT_EQ(quote.GetQuoteSides(), "MM");
  // Levels 3 and 4 stay at their defaults because this route quotes two levels. The extra
  // parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(quote.GetLevels(), (StreamingQuoteLevels{{{0.05, 0.06, 500, 600}, {0.10, 0.12, 1000, 1000}, {}, {}}}));
  EXPECT_EQ(quote.GetNeverImproveCents(), 3);

  // While the orders work, account and route are locked and nothing is left to accept or discard.
  // Cancel All is the control that stays open.
  for (int32_t id :
       {sqdesk::kAccept, sqdesk::kDiscard, sqdesk::kSuspendAll, sqdesk::kAccount, sqdesk::kRoute, sqdesk::kShort})
    EXPECT_FALSE(desk->Control(id).enabled) << id;
  EXPECT_TRUE(desk->Control(sqdesk::kCancelAll).enabled);
  EXPECT_EQ(desk->Control(sqdesk::kCancelAll).text, "Cancel All");
  // A tick refreshes the status text and must not reopen Accept when nothing was edited.
  desk->OnTimer(kStreamingQuotesDeskTimer);
  EXPECT_EQ(desk->Control(sqdesk::kQuotesStatus).text, "Active Quoting");
  EXPECT_FALSE(desk->Control(sqdesk::kAccept).enabled);
}

TEST_F(StreamingQuoteActivationTest, ABidOnlyRouteMakesOneOrderAndTheQuoteActive) {
  auto desk = OpenOn("ARCA (BUY)", {{sqdesk::kLevels[0].offerAmount, ""}});
  ASSERT_TRUE(desk->OnAccept());
  ASSERT_EQ(m_orders.added.size(), 1u);
  EXPECT_EQ(m_orders.added[0].request.GetSideText(), "BUY");
  // The "(BUY)" part of the entry picks the side and does not reach the order's route.
  EXPECT_EQ(m_orders.added[0].request.GetRoute(), "ARCA-Q");
  EXPECT_TRUE(desk->GetOfferOrderKey().empty());
  const StreamingQuote &quote = *desk->GetQuote();
  EXPECT_EQ(quote.GetState(), StreamingQuote::kActiveQuoting);
  // An amount left empty is stored as -1, which keeps it apart from a real amount of 0. The offer
  // size is stored as 0 although OpenOn passed 600.
  EXPECT_EQ(quote.GetLevels()[0], (StreamingQuoteLevel{0.05, -1, 500, 0}));
  EXPECT_TRUE(desk->Control(sqdesk::kCancelAll).enabled);
}

TEST_F(StreamingQuoteActivationTest, ASecondAcceptCancelsTheFirstPairFirst) {
  auto desk = OpenOn("ARCA");
  ASSERT_TRUE(desk->OnAccept());
  // An edit is what reopens Accept after the first one has closed it.
  desk->OnEditChange(sqdesk::kLevels[0].bidAmount, "0.04");
  EXPECT_TRUE(desk->Control(sqdesk::kAccept).enabled);
  ASSERT_TRUE(desk->OnAccept());
  // The old pair goes in reverse order of creation, the bid G2 before the offer G1.
  EXPECT_EQ(m_orders.cancelled, (std::vector<std::string>{"G2", "G1"}));
  // The fake keeps the first pair in its list, so the new offer is at index 2 and the new bid at
  // index 3.
  ASSERT_EQ(m_orders.added.size(), 4u);
  EXPECT_EQ(desk->GetOfferOrderKey(), "G3");
  EXPECT_EQ(desk->GetBidOrderKey(), "G4");
  EXPECT_EQ(m_orders.added[3].offset, 0.04);
  EXPECT_EQ(desk->GetQuote()->GetLevels()[0].bidOffset, 0.04);
}

TEST_F(StreamingQuoteActivationTest, CancelAllThenReinstate) {
  auto desk = OpenOn("ARCA");
  ASSERT_TRUE(desk->OnAccept());
  // One handler serves both meanings of the button: it cancels while orders work and reinstates
  // once they are cancelled, with the caption showing which comes next.
  desk->OnCancelAll();
  EXPECT_EQ(m_orders.cancelled, (std::vector<std::string>{"G2", "G1"}));
  EXPECT_EQ(desk->Control(sqdesk::kCancelAll).text, "Reinstate");
  for (int32_t id : {sqdesk::kAccept, sqdesk::kDiscard, sqdesk::kSuspendAll, sqdesk::kShort})
    EXPECT_FALSE(desk->Control(id).enabled) << id;
  // With no order working, account and route may be changed before a Reinstate; the successful one
  // below locks the account again.
  EXPECT_TRUE(desk->Control(sqdesk::kAccount).enabled && desk->Control(sqdesk::kRoute).enabled);

  // A refused Reinstate leaves nothing working and says so.
  m_host.routerConnected = false;
  desk->OnCancelAll();
  // The count still stands at the first pair, so the refused attempt added nothing.
  EXPECT_EQ(m_orders.added.size(), 2u);
  EXPECT_EQ(desk->Control(sqdesk::kCancelAll).text, "Reinstate");

  m_host.routerConnected = true;
  desk->OnCancelAll();
  // Reinstate cancels the old keys again before it adds new orders, so G1 appears at least twice:
  // once from Cancel All and once from here.
  EXPECT_GE(std::count(m_orders.cancelled.begin(), m_orders.cancelled.end(), "G1"), 2);
  ASSERT_EQ(m_orders.added.size(), 4u);
  EXPECT_EQ(desk->GetBidOrderKey(), "G4");
  EXPECT_EQ(desk->Control(sqdesk::kCancelAll).text, "Cancel All");
  EXPECT_FALSE(desk->Control(sqdesk::kAccount).enabled);
}

TEST_F(StreamingQuoteActivationTest, RefusedAcceptShowsOneBoxAndMakesNothing) {
  const struct {
    const char *name;
    // Runs on a desk that would otherwise be accepted, so the box can come only from this change.
    // OnAccept has its own route check ahead of the input checks, hence "Please select a route."
    // and not "Missing Destination.".
    std::function<void(StreamingQuotesDesk &)> setUp;
    std::string shown;
    int32_t focus;
  } cases[] = {
      {"no route", [](StreamingQuotesDesk &desk) { desk.OnRouteSelChange(-1); }, "message: Please select a route.",
       sqdesk::kRoute},
      {"router not connected", [this](StreamingQuotesDesk &) { m_host.routerConnected = false; },
       "message: Currently not connected to the RTR.  Streaming quotes may be initiated after connection is "
       "complete.",
       0},
      {"no basic quote", [](StreamingQuotesDesk &desk) { desk.OnEditChange(sqdesk::kLevels[0].bidSize, "0"); },
       "message: Please enter a Basic Quote.", 0},
      {"a line without quote", [this](StreamingQuotesDesk &) { Quote("IBM", 0, 0, 0); },
       "message: Missing quote for: 'IBM'.\r\nEvery stock in the basket must have a non-zero bid & ask price before "
       "Streaming Quotes may be activated.",
       0},
      {"over the maximum position",
       [this](StreamingQuotesDesk &desk) {
         // The position of 20 stands against a maximum of 10. The loop does not undo it, so a case
         // added after this one would start with the position held.
         HoldIndexPosition();
         desk.OnAccountSelChange(0);
         desk.SetControlText(sqdesk::kMaxPosition, "10");
         // Setting the text alone does not run the handler; leaving the field is simulated so that
         // the desk takes up the 10.
         desk.OnMaxPositionKillFocus();
       },
       "message: You are currently in excess of your maximum position.  Changes not submitted.", 0},
  };
  for (const auto &c : cases) {
    // Earlier cases disconnect the router or blank the IBM quote in the shared fixture, so both
    // are restored before each desk opens.
    m_host.routerConnected = true;
    Quote("IBM", 10.00, 10.50, 10.20);
    auto desk = OpenOn("ARCA");
    c.setUp(*desk);
    // Cleared after the setup, so that only boxes raised by OnAccept count.
    m_prompts.shown.clear();
    EXPECT_FALSE(desk->OnAccept()) << c.name;
    EXPECT_EQ(m_prompts.shown, std::vector<std::string>{c.shown}) << c.name;
    EXPECT_EQ(desk->GetFocusRequest(), c.focus) << c.name;
    EXPECT_TRUE(m_orders.added.empty()) << c.name;
    EXPECT_EQ(desk->GetQuote()->GetState(), StreamingQuote::kNotStarted) << c.name;
    EXPECT_TRUE(desk->Control(sqdesk::kAccount).enabled) << c.name;
  }
}

TEST_F(StreamingQuoteActivationTest, AnAcceptShowingABoxRefusesASecondOne) {
  auto desk = OpenOn("ARCA");
  Quote("IBM", 0, 0, 0);
  int pressed = 0;
  // Runs while a box is on display, standing in for a user who presses Accept again before closing
  // it. The inner call has to return false without a box of its own.
  m_prompts.onBox = [&] {
    // Only the first box presses again, so a desk without the guard would fail the test and not
    // recurse without end.
    if (pressed++ == 0) {
      EXPECT_FALSE(desk->OnAccept());
    }
  };
  EXPECT_FALSE(desk->OnAccept());
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(m_prompts.shown.size(), 1u);
  EXPECT_TRUE(m_orders.added.empty());

  m_prompts.onBox = nullptr;
  Quote("IBM", 10.00, 10.50, 10.20);
  // The guard is released when the refused call returns; otherwise this valid Accept would be
  // turned away too.
  EXPECT_TRUE(desk->OnAccept());
}

TEST_F(StreamingQuoteActivationTest, ASideTheManagerDoesNotMakeTakesTheOtherDown) {
  dov::ScopedTraceLines trace;
  // The offer is made first and gets G1. When the bid is then refused, G1 is cancelled, so the
  // quote never runs on one side of a two-sided route.
  m_orders.refusedSides = {"BUY"};
  auto desk = OpenOn("ARCA");
  EXPECT_FALSE(desk->OnAccept());
  EXPECT_EQ(m_orders.cancelled, (std::vector<std::string>{"G1"}));
  EXPECT_TRUE(desk->GetBidOrderKey().empty() && desk->GetOfferOrderKey().empty());
  EXPECT_EQ(desk->GetQuote()->GetState(), StreamingQuote::kNotStarted);
  EXPECT_TRUE(trace.Has("a floating order was not made"));
}

TEST_F(StreamingQuoteActivationTest, ZeroBasketQuotesCancelOnceAndTellOncePerEpisode) {
  auto desk = OpenOn("ARCA");
  const auto ticks = [&desk](int count) {
    for (int i = 0; i < count; ++i)
      desk->OnTimer(kStreamingQuotesDeskTimer);
  };
  // Not active yet: nothing to stop, nothing said.
  Quote("IBM", 0, 0, 0);
  // Zero quotes matter only once the quote has been activated, so three ticks pass without a box.
  ticks(3);
  EXPECT_TRUE(m_prompts.shown.empty());
  Quote("IBM", 10, 10.5, 0);
  ticks(2);
  ASSERT_TRUE(desk->OnAccept());

  const std::string box = "errbox ARCA: Quotes in one or more basket values are zero.  Not able to calculate fair "
                          "market value for Symbol SPY on Branch .\r\nSuspending quotes.";
  Quote("IBM", 0, 0, 0);
  // Four ticks on the same zero quote give one box and one cancel of each order: the first tick
  // acts, the rest stay silent.
  ticks(4);
  EXPECT_EQ(m_prompts.shown, std::vector<std::string>{box});
  EXPECT_EQ(m_orders.cancelled, (std::vector<std::string>{"G2", "G1"}));
  EXPECT_EQ(desk->Control(sqdesk::kCancelAll).text, "Reinstate");

  // Good prices end the episode and arm the box again. They do not bring the orders back; that
  // takes a Reinstate.
  Quote("IBM", 10, 10.5, 0);
  ticks(2);
  Quote("IBM", 0, 0, 0);
  ticks(3);
  // The second episode is told although the orders are already down, and the order count of 2
  // shows that nothing was made in between.
  EXPECT_EQ(m_prompts.shown, (std::vector<std::string>{box, box}));
  EXPECT_EQ(m_orders.added.size(), 2u);
}

TEST_F(StreamingQuoteActivationTest, DiscardReloadsTheQuotesLevels) {
  auto desk = Open();
  SelectRoute(*desk, "ARCA");
  SelectTemplate(*desk, "Wide");
  ASSERT_TRUE(desk->OnAccept());
  // These inputs would not pass the checks (no offer amount, a size of 7). Discard does not need
  // them to: it overwrites them with the levels stored by the last Accept.
  Type(*desk, 0, "0.01", "", "100", "7");
  Type(*desk, 2, "", "", "", "");
  desk->OnDiscard();
  const std::pair<int32_t, const char *> expected[] = {
      {sqdesk::kLevels[0].bidAmount, "0.05"},   {sqdesk::kLevels[0].offerAmount, "0.06"},
      {sqdesk::kLevels[0].bidSize, "500"},      {sqdesk::kLevels[0].offerSize, "600"},
      {sqdesk::kLevels[2].bidAmount, "0.20"},   {sqdesk::kLevels[2].offerSize, "300"},
      {sqdesk::kLevels[3].offerAmount, "0.35"}, {sqdesk::kNeverImproveCents, "3"},
  };
  for (const auto &[id, text] : expected)
    EXPECT_EQ(desk->Control(id).text, text) << id;
  EXPECT_TRUE(desk->Control(sqdesk::kNeverImprove).checked);
  // The inputs match the quote again, so nothing is pending to accept or discard.
  EXPECT_FALSE(desk->Control(sqdesk::kAccept).enabled);
  EXPECT_FALSE(desk->Control(sqdesk::kDiscard).enabled);
}

TEST_F(StreamingQuoteActivationTest, EditsOpenAcceptAndTheSButtonsOfAnActiveQuote) {
  auto desk = OpenOn("ARCA");
  desk->OnEditChange(sqdesk::kLevels[0].bidAmount, "0.07");
  EXPECT_TRUE(desk->Control(sqdesk::kAccept).enabled && desk->Control(sqdesk::kDiscard).enabled);
  // Before the first Accept an edit opens Accept and Discard but not the S button, which needs an
  // active quote.
  EXPECT_FALSE(desk->Control(sqdesk::kLevels[0].s).enabled);

  ASSERT_TRUE(desk->OnAccept());
  desk->OnEditChange(sqdesk::kLevels[3].bidSize, "");
  // Level 4 has just had its bid size emptied and is the one level whose S stays closed. Levels 2
  // and 3 were never typed into and still open.
  const bool expected[] = {true, true, true, false};
  for (size_t level = 0; level < 4; ++level)
    EXPECT_EQ(desk->Control(sqdesk::kLevels[level].s).enabled, expected[level]) << level;
  // The status update closes S and R on every level again, even though the edit is still pending.
  desk->UpdateStreamingQuoteStatusAndButtonStates();
  for (const sqdesk::LevelIds &level : sqdesk::kLevels)
    EXPECT_FALSE(desk->Control(level.s).enabled || desk->Control(level.r).enabled);

  // Only the basic S stops the orders.
  desk->OnSButton(sqdesk::kLevels[1].s);
  EXPECT_TRUE(m_orders.cancelled.empty());
  // The handler is called directly, so the disabled button does not stop it. It cancels the bid
  // and then the offer, as Cancel All does.
  desk->OnSButton(sqdesk::kLevels[0].s);
  EXPECT_EQ(m_orders.cancelled, (std::vector<std::string>{"G2", "G1"}));
}

} // namespace
} // namespace qel
