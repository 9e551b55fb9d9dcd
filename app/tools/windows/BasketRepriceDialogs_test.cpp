/*
 * Plays scripted clicks on a fake surface against the change, back-out, backout-instruction and
 * basket-definition dialogs. Reprice tests set switches on a fake view, then Run queues the
 * script, opens the dialog and copies its basket and price base out before the dialog is
 * destroyed. Checks inside a script see the dialog open; checks after Run see what a caller
 * receives. Ownership is tested by comparing the holds counted by the view with the releases
 * counted by each fake basket.
 */
#include "app/tools/windows/BasketRepriceDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/transmission/testing/FakeBaskets.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers the dialogs from public fields that a test sets before Run, and records holds, refusals
// and subscriptions for later checks. It lives as long as the fixture, so tests that loop reset
// the parts they compare.
class RepriceTestView : public BasketChoiceView {
public:
  std::vector<BasketChoiceListing> ListBaskets() override { return listings; }
  BasketSendView *CurrentBasket() override { return current; }
  // The basket in `gone` is refused without being counted. Each granted hold adds one, so
  // holds.size() is the number of different baskets held, and a basket held twice would need two
  // releases.
  bool HoldBasket(BasketSendView &basket) override {
    if (&basket == gone)
      return false;
    ++holds[&basket];
    return true;
  }
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  // Only the empty account name can pass, and only with allAccounts set; a named account is
  // refused either way.
  bool CanTradeAccount(const std::string &account) override { return account.empty() && allAccounts; }
  bool IsQuoteFeedConnected() override { return feed; }
  bool ConfirmOrderTransmit() override { return confirm; }
  // True means the refusal was delivered here and the text recorded; false means the credit server
  // is up and nothing is recorded.
  bool RefuseWithoutCreditServer(const std::string &text) override {
    if (!creditDown)
      return false;
    refusals.push_back(text);
    return true;
  }
  // Id and requester are joined into one string, such as "AB/Back Out Basket", so one comparison
  // checks both.
  void SubscribeBasketOrders(const BasketSendView &basket, const std::string &requester) override {
    subscribed.push_back(basket.GetBasketId() + "/" + requester);
  }

  std::vector<BasketChoiceListing> listings;
  BasketSendView *current = nullptr;
  BasketSendView *gone = nullptr; // left the day while being listed
  std::map<BasketSendView *, int> holds;
  bool allAccounts = false;
  bool feed = true;
  bool confirm = false;
  bool creditDown = false;
  std::vector<std::string> refusals;
  std::vector<std::string> subscribed;
};

class BasketRepriceTest : public ::testing::Test {
protected:
  // The order of the Add calls fixes the indexes the tests use: 0 is AA, 1 is AB on the foreign
  // branch BR9, 2 is the finished AC. AA is the current basket.
  BasketRepriceTest() {
    fakes.services.SetLoop(&loop);
    Add("BR1", "AA", 50);
    Add("BR9", "AB", 10);
    Add("BR1", "AC", 100); // fully executed
    view.current = baskets[0].get();
  }

  // The listing holds a raw pointer and `baskets` owns the object. The object stays at its heap
  // address when the vector grows, so the pointers in view.listings stay valid for the whole test.
  void Add(const std::string &branch, const std::string &id, double done) {
    auto basket = std::make_unique<FakeBasketOfLines>();
    basket->basketId = id;
    basket->branch = branch;
    view.listings.push_back({.basket = basket.get(),
                             .branch = branch,
                             .station = "ST1",
                             .basketId = id,
                             .date = 20261217,
                             .percentDone = done});
    // This move empties `basket`, so it has to come after the listing has taken its raw pointer.
    baskets.push_back(std::move(basket));
  }

  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }

  // Runs one dialog of the kind with the script; the dialog's result.
  int Run(bool change, const std::function<void(plat::FakeSurface &, BasketRepriceDialog &)> &script) {
    std::unique_ptr<BasketRepriceDialog> dialog;
    if (change)
      dialog = std::make_unique<CChangeBasket>(fakes.services, view);
    else
      dialog = std::make_unique<CBackOutOfBasket>(fakes.services, view);
    // DoModal plays the script, so it must be queued first. The lambda refers to `script` and
    // `dialog` by reference; both are still alive because DoModal returns before Run does.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s, *dialog); });
    const int result = dialog->DoModal();
    // The dialog dies with this function, so its results are copied to the fixture. Every Run
    // overwrites them, and a later table row cannot see an earlier basket.
    chosen = dialog->m_pBasket;
    priceBase = dialog->m_strPriceBase;
    return result;
  }

  int Released(size_t i) const { return baskets[i]->released; }

  testkit::StationEnv env;
  // The loop takes env's clock, so env must stay declared above it: members are built in order and
  // destroyed in reverse.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  RepriceTestView view;
  std::vector<std::unique_ptr<FakeBasketOfLines>> baskets;
  BasketSendView *chosen = nullptr;
  std::string priceBase;
};

TEST_F(BasketRepriceTest, ListsTheTradersBasketsAndHoldsThemUntilCancel) {
  struct Case {
    const char *name;
    bool change;
    bool allAccounts;
    // Expected lines in list order. Its size is also the expected number of held baskets, so a
    // basket that is filtered out must not be held.
    std::vector<std::string> listed;
    bool secondGone = false;
  };
  // With own branch only, AB (BR9) drops out. Change also drops AC at 100 percent done, leaving
  // AA; back-out keeps AC. With every account, AB comes in, unless HoldBasket refuses it as in the
  // last row.
  const Case cases[] = {
      {"change, own branch: the finished basket is left out", true, false, {"BR1   ST1 AA   20261217"}},
      {"back-out, own branch: the finished basket is offered",
       false,
       false,
       {"BR1   ST1 AA   20261217", "BR1   ST1 AC   20261217"}},
      {"change, every account", true, true, {"BR1   ST1 AA   20261217", "BR9   ST1 AB   20261217"}},
      {"back-out, every account, one basket gone",
       false,
       true,
       {"BR1   ST1 AA   20261217", "BR1   ST1 AC   20261217"},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.allAccounts = c.allAccounts;
    view.gone = c.secondGone ? baskets[1].get() : nullptr;
    // The rows share one fixture, so hold and release counts start from zero each time; otherwise
    // the comparison at the end would add up earlier rows.
    view.holds.clear();
    for (auto &basket : baskets)
      basket->released = 0;
    view.current = baskets[0].get();
    const int result = Run(c.change, [&](plat::FakeSurface &s, BasketRepriceDialog &) {
      EXPECT_EQ(Items(s, BasketRepriceDialog::kBasketList), c.listed);
      EXPECT_EQ(s.GetCurSel(BasketRepriceDialog::kBasketList), 0) << "the current basket is chosen";
      EXPECT_EQ(view.holds.size(), c.listed.size());
      for (auto &basket : baskets)
        EXPECT_EQ(basket->released, 0) << "held while the dialog is open";
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(result, plat::kIdCancel);
    EXPECT_EQ(chosen, nullptr);
    // Indexing the map gives 0 for a basket that was never held, so this also proves that an
    // unlisted basket was not released.
    for (auto &basket : baskets)
      EXPECT_EQ(basket->released, view.holds[basket.get()]) << basket->basketId << " given back once";
  }
}

TEST_F(BasketRepriceTest, OkHandsTheChosenBasketWithItsReferenceToTheCaller) {
  view.allAccounts = true;
  view.confirm = true;
  const int result = Run(false, [&](plat::FakeSurface &s, BasketRepriceDialog &) {
    EXPECT_EQ(s.GetCheck(BasketRepriceDialog::kConfirmEach), plat::kBstChecked);
    EXPECT_EQ(s.control(BasketRepriceDialog::kTitle).font.height, 24);
    s.SetCurSel(BasketRepriceDialog::kBasketList, 1);
    s.Click(BasketRepriceDialog::kBid);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(result, plat::kIdOk);
  EXPECT_EQ(chosen, baskets[1].get());
  EXPECT_EQ(priceBase, "BID");
  // All three were held while the dialog was open. OK gives back the two that were not chosen and
  // leaves the third hold to the caller, who must release it.
  EXPECT_EQ(Released(0), 1);
  EXPECT_EQ(Released(1), 0) << "the chosen basket's reference is the caller's";
  EXPECT_EQ(Released(2), 1);
  EXPECT_EQ(view.subscribed, std::vector<std::string>{"AB/Back Out Basket"});
}

// Each row runs once per dialog kind. The clicks come first, then the two amounts, then OK; a
// refused OK must leave the dialog open with its input intact.
TEST_F(BasketRepriceTest, ThePriceChecksRefuseInTheirOrderAndKeepTheDialogOpen) {
  struct Case {
    const char *name;
    std::vector<int> clicks;
    std::string cents;
    std::string percent;
    std::string changeRefusal; // empty: passes
    std::string backoutRefusal;
  };
  using RepriceIds = BasketRepriceDialog;
  const std::string unchanged = "You have not changed the price! Specify up or down";
  const std::string onClose = "You can't check 'On Close' for Market orders.  Select 'Market On Close' instead.";
  // Only "order price unchanged" separates the two dialogs: change refuses it and back-out accepts
  // it. The percent limit is tried at 101, just past 100. An empty string and a single space both
  // count as zero, so Down with them asks how much.
  const Case cases[] = {
      {"no price base", {}, "", "", "Missing Price", "Missing Price"},
      {"down past 100%",
       {RepriceIds::kLast, RepriceIds::kDown},
       "0",
       "101",
       "You cannot adjust the price down more than 100%",
       "You cannot adjust the price down more than 100%"},
      {"cents and percent",
       {RepriceIds::kLast, RepriceIds::kUp},
       "5",
       "2",
       "You can't change BOTH by cents and percent",
       "You can't change BOTH by cents and percent"},
      {"cents without a direction",
       {RepriceIds::kLast},
       "5",
       "0",
       "Please select Up or Down",
       "Please select Up or Down"},
      {"percent on a market base",
       {RepriceIds::kMarketOnClose, RepriceIds::kUp},
       "0",
       "3",
       "You can't specify Percent for MKT CLO orders",
       "You can't specify Percent for MKT CLO orders"},
      {"up by nothing", {RepriceIds::kLast, RepriceIds::kUp}, "0", "0", "How Much Up?", "How Much Up?"},
      {"blank modifiers count as nothing",
       {RepriceIds::kLast, RepriceIds::kDown},
       "",
       " ",
       "How Much Down?",
       "How Much Down?"},
      {"order price unchanged", {RepriceIds::kOrderPrice}, "0", "0", unchanged, ""},
      {"on close at market", {RepriceIds::kMarket, RepriceIds::kOnClose}, "0", "0", onClose, onClose},
      {"up by cents", {RepriceIds::kOrderPrice, RepriceIds::kUp}, "5", "0", "", ""},
      {"prev close down by percent", {RepriceIds::kPrevClose, RepriceIds::kDown}, "0", "2.5", "", ""},
  };
  for (const Case &c : cases) {
    for (const bool change : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (change ? " (change)" : " (back-out)"));
      const std::string &refusal = change ? c.changeRefusal : c.backoutRefusal;
      // The prompt keeps its boxes from earlier rows, so an accepted row compares with the count
      // taken here and not with zero.
      const size_t before = fakes.prompt.shown().size();
      const int result = Run(change, [&](plat::FakeSurface &s, BasketRepriceDialog &dialog) {
        for (int id : c.clicks)
          s.Click(id);
        // The amounts are typed after the clicks because choosing Market sets both fields back to
        // "0" and would wipe them.
        s.SetText(RepriceIds::kCents, c.cents);
        s.SetText(RepriceIds::kPercent, c.percent);
        s.Click(plat::kIdOk);
        // An accepted OK has already ended the dialog, so the refusal checks and the Cancel below
        // do not apply.
        if (refusal.empty())
          return;
        EXPECT_FALSE(s.modal_ended());
        EXPECT_EQ(fakes.prompt.last().text, refusal);
        EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
        EXPECT_EQ(s.GetText(RepriceIds::kCents), c.cents) << "the user's choices stay";
        EXPECT_EQ(dialog.m_pBasket, nullptr);
        // The refused dialog is still open; this Cancel ends it and gives the kIdCancel result
        // expected after Run.
        s.Click(plat::kIdCancel);
      });
      EXPECT_EQ(result, refusal.empty() ? plat::kIdOk : plat::kIdCancel);
      if (refusal.empty())
        EXPECT_EQ(fakes.prompt.shown().size(), before);
    }
  }
}

// Looks at the price base while the dialog is still open, as the click itself sets it, and again
// after OK through the copy made by Run.
TEST_F(BasketRepriceTest, MarketClearsTheModifiersAndPrevCloseDiffersByDialog) {
  for (const bool change : {true, false}) {
    SCOPED_TRACE(change ? "change" : "back-out");
    Run(change, [&](plat::FakeSurface &s, BasketRepriceDialog &dialog) {
      s.Click(BasketRepriceDialog::kPrevClose);
      EXPECT_EQ(dialog.m_strPriceBase, change ? "PREV CLOSE" : "PREV CLO");
      // A non-zero amount is entered first so that the reset to "0" by Market can be seen.
      s.SetText(BasketRepriceDialog::kCents, "5");
      s.Click(BasketRepriceDialog::kUp);
      s.Click(BasketRepriceDialog::kDown);
      EXPECT_EQ(s.GetCheck(BasketRepriceDialog::kUp), plat::kBstUnchecked) << "at most one direction";
      EXPECT_EQ(s.GetCheck(BasketRepriceDialog::kDown), plat::kBstChecked);
      s.Click(BasketRepriceDialog::kMarket);
      EXPECT_EQ(s.GetCheck(BasketRepriceDialog::kDown), plat::kBstUnchecked);
      EXPECT_EQ(s.GetText(BasketRepriceDialog::kCents), "0");
      EXPECT_EQ(s.GetText(BasketRepriceDialog::kPercent), "0");
      // OK passes with no direction and zero amounts, since a market base needs no adjustment;
      // Last with Up and zero amounts is refused with "How Much Up?" instead.
      s.Click(plat::kIdOk);
      EXPECT_TRUE(s.modal_ended());
    });
    EXPECT_EQ(chosen, baskets[0].get());
    EXPECT_EQ(priceBase, "MKT");
  }
}

// Covers the refusals for a lost credit server, a missing basket and unreadable cents. In each
// case the typed cents stay, no basket is handed over and no orders are subscribed.
TEST_F(BasketRepriceTest, RefusalsBeforeTheChecks) {
  struct Case {
    const char *name;
    bool creditDown;
    bool emptyDay;
    std::string cents;
    std::string prompt; // the box shown; empty: the refusal goes through the view
  };
  // The credit row has Up with cents "0", which would draw "How Much Up?" from the price checks;
  // no box appears, so the credit check comes earlier. "5x" shows that a leading number is not
  // enough, and 99999999999 is above 2147483647, the top of a 32-bit int.
  const Case cases[] = {
      {"credit server down", true, false, "0", ""},
      {"no basket to choose", false, true, "5", "Please Select a Basket."},
      {"cents not a number", false, false, "5x", "The cents must be a whole number of at least 0."},
      {"cents past the field", false, false, "99999999999", "The cents must be a whole number of at least 0."},
      {"negative cents", false, false, "-5", "The cents must be a whole number of at least 0."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.creditDown = c.creditDown;
    view.refusals.clear();
    // The listings stay empty for the rows after this one. The three bad-cents rows therefore run
    // without a basket and still expect the cents message, which puts that check ahead of the
    // basket check.
    if (c.emptyDay)
      view.listings.clear();
    // Read after the clearing above, so that the current basket is null on an empty day and does
    // not point to an unlisted one.
    view.current = view.listings.empty() ? nullptr : view.listings[0].basket;
    const size_t before = fakes.prompt.shown().size();
    const int result = Run(true, [&](plat::FakeSurface &s, BasketRepriceDialog &) {
      s.Click(BasketRepriceDialog::kLast);
      s.Click(BasketRepriceDialog::kUp);
      s.SetText(BasketRepriceDialog::kCents, c.cents);
      s.Click(plat::kIdOk);
      EXPECT_FALSE(s.modal_ended());
      // With the credit server down, the message goes to RefuseWithoutCreditServer, so the prompt
      // count must stay as it was.
      if (c.prompt.empty()) {
        EXPECT_EQ(fakes.prompt.shown().size(), before);
        EXPECT_EQ(view.refusals, std::vector<std::string>{"Tarv6 connection is down.  Basket change NOT SENT."});
      } else {
        EXPECT_EQ(fakes.prompt.last().text, c.prompt);
      }
      EXPECT_EQ(s.GetText(BasketRepriceDialog::kCents), c.cents);
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(result, plat::kIdCancel);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_TRUE(view.subscribed.empty());
  }
}

// Bid, Ask, Last and Midpoint are disabled without the feed; the other four bases stay usable. The
// feed is switched off before Run because the script checks the buttons as soon as the dialog is
// open.
TEST_F(BasketRepriceTest, QuoteBasesNeedTheFeed) {
  view.feed = false;
  Run(true, [&](plat::FakeSurface &s, BasketRepriceDialog &) {
    for (int id : {BasketRepriceDialog::kBid, BasketRepriceDialog::kAsk, BasketRepriceDialog::kLast,
                   BasketRepriceDialog::kMidpoint})
      EXPECT_FALSE(s.IsEnabled(id)) << id;
    for (int id : {BasketRepriceDialog::kOrderPrice, BasketRepriceDialog::kMarket, BasketRepriceDialog::kMarketOnClose,
                   BasketRepriceDialog::kPrevClose})
      EXPECT_TRUE(s.IsEnabled(id)) << id;
    s.Click(plat::kIdCancel);
  });
}

TEST_F(BasketRepriceTest, TheBackoutInstructionShowsLocatedOnlyForASelfLocatingShortSale) {
  struct Case {
    bool selfLocating;
    bool defaultToLocated;
    bool shownOnShort;
    bool tickedOnShort;
  };
  // The default to located counts only where the box is shown: the last row has the default set
  // but is not self-locating, so the box stays hidden and unticked.
  const Case cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.selfLocating << c.defaultToLocated);
    // Run builds only the two reprice dialogs, so this one is created, scripted and opened by
    // hand.
    CBasketBackoutInstruction dialog(fakes.services, c.selfLocating, c.defaultToLocated);
    using InstructionIds = CBasketBackoutInstruction;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetCheck(InstructionIds::kSell), plat::kBstChecked);
      EXPECT_FALSE(s.IsVisible(InstructionIds::kLocated));
      s.Click(InstructionIds::kSellShort);
      EXPECT_EQ(s.IsVisible(InstructionIds::kLocated), c.shownOnShort);
      EXPECT_EQ(s.GetCheck(InstructionIds::kLocated) == plat::kBstChecked, c.tickedOnShort);
      // Going back to Sell must both hide the box and clear its tick, so that a hidden tick cannot
      // reach the result.
      s.Click(InstructionIds::kSell);
      EXPECT_FALSE(s.IsVisible(InstructionIds::kLocated));
      EXPECT_EQ(s.GetCheck(InstructionIds::kLocated), plat::kBstUnchecked);
      s.Click(InstructionIds::kSellShort);
      if (c.shownOnShort) {
        // Ticked by hand so that the repeated click proves something in the row whose default is
        // false: if the click applied the default again, the tick would vanish.
        s.SetCheck(InstructionIds::kLocated, plat::kBstChecked);
        s.Click(InstructionIds::kSellShort); // a visible box keeps its state
        EXPECT_EQ(s.GetCheck(InstructionIds::kLocated), plat::kBstChecked);
      }
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_nChoice, 0);
    // Both self-locating rows end true because of the tick set by hand, whatever their default
    // was; the other row ends false.
    EXPECT_EQ(dialog.m_bLocated, c.shownOnShort);
  }
}

TEST_F(BasketRepriceTest, TheBasketDefinitionStartsFromAndKeepsTheChoice) {
  for (const int start : {0, 1}) {
    CBasketDefinition dialog(fakes.services, start);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetCheck(start == 0 ? CBasketDefinition::kBuy : CBasketDefinition::kSell), plat::kBstChecked);
      s.Click(start == 0 ? CBasketDefinition::kSell : CBasketDefinition::kBuy);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    // Choice 0 is Buy and 1 is Sell. The script clicks the opposite button, so a start of 0 ends
    // as 1 and a start of 1 ends as 0.
    EXPECT_EQ(dialog.m_nChoice, 1 - start);
  }
}

} // namespace
} // namespace qel
