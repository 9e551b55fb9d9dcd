// The point-and-click window's join and sweep panels on a fake surface: a
// join loads the ticket or sends at once, a sweep asks its question, sends
// one child per level under one sweep id with the notice first and the
// balance last, and each refusal sends nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/testing/FakeStockPncTicketStation.h"
#include "app/trading/windows/testing/QuietStockPointNClickView.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class StockPncPanelsStation final : public StockPncHitTakeView, public StockPncOneClickView {
public:
  StockPncHitTakeSettings HitTakeSettings() override { return settings; }
  std::string MakeHitBidTakeOfferID() override { return ids.empty() ? "" : ids.back(); }
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) override {
    notices.push_back(branch + " " + symbol + " " + text);
  }
  StockPncClickRouting ClickRouting(const std::string &symbol) override {
    return {.symbol = {.symbol = symbol, .nasdaq = false},
            .routes = {{"BATS", "BATS"}, {"CHX", "CHX"}, {"TAL", "TAL"}},
            .defaultStockDestination = "NYSE"};
  }
  std::optional<std::string> PerSymbolQuantity(const std::string &) override { return std::nullopt; }
  bool IsOtcSymbol(const std::string &) override { return false; }
  char OrderSide(const std::string &) override { return ' '; }
  void OpenChangePrice(const std::string &) override {}
  StockPncOneClickSettings OneClickSettings() override { return {}; }

  StockPncHitTakeSettings settings{.maxQuantity = 1000};
  std::vector<std::string> ids{"DAAB", "DAAA"};
  std::vector<std::string> notices;
};

// The ask side at 20.10 (300), 20.11 (500) and 20.12 (400); the fake
// ticket station's security is at 20.00 / 20.10.
class StockPncPanelsBook final : public QuietStockPointNClickView {
public:
  bool ReadBook(const std::string &symbol, const std::string &, StockPncBookInput &input) override {
    input.symbol = {.symbol = symbol, .nasdaq = false};
    input.bid = 20.00;
    input.ask = 20.10;
    const auto quote = [](const char *name, double bid, double ask, int64_t size) {
      return StockPncQuote{.name = name,
                           .bidPrice = bid,
                           .askPrice = ask,
                           .bidSize = size,
                           .askSize = size,
                           .bidState = 1,
                           .askState = 1,
                           .condition = ' '};
    };
    input.List(StockPncBookList::kRegionalMM) = {quote("TAL", 20.00, 20.10, 3), quote("BATS", 19.99, 20.11, 5),
                                                 quote("CHX", 19.98, 20.12, 4)};
    return true;
  }
  StockPncTicketView *TicketView() override { return &ticket; }
  StockPncOneClickView *OneClick() override { return &panels; }
  StockPncHitTakeView *HitTake() override { return &panels; }

  StockPncTicketPaneStation ticket;
  StockPncPanelsStation panels;
};

class StockPncPanelsTest : public ::testing::Test {
protected:
  StockPncPanelsTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
    kinds.Open(kStockPointNClickKind, context, std::string("IBM"));
    window = set.Windows().empty() ? nullptr : set.Windows().back();
    if (window) {
      window->RunViewCommand(CStockPointNClick::kCmdShowJoinPenny);
      window->RunViewCommand(CStockPointNClick::kCmdShowHitTake);
      S().SetText(StockPncTicketPane::kBranch, "NYC");
    }
  }
  ~StockPncPanelsTest() override { set.CloseAll(); }

  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(window->Surface()); }
  std::vector<TextOrderArgs> &Messages() { return book.ticket.entry.messages; }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncPanelsBook book;
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  CStockPointNClick *window = nullptr;
};

TEST_F(StockPncPanelsTest, JoinLoadsTheTicketOrSendsAtOnce) {
  ASSERT_NE(window, nullptr);
  // Confirmed: a Penny Offer loads a sell a cent under the ask.
  S().Click(CStockPointNClick::kPennyOffer);
  EXPECT_EQ(window->Ticket().SideCode(), '2');
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "20.09");
  EXPECT_TRUE(Messages().empty());
  // Not confirmed: a buy at the bid of the initial quantity goes at once to
  // the default stock destination.
  book.panels.settings.confirmImprovedMarket = false;
  book.panels.settings.defaultToOrBetter = true;
  S().Click(CStockPointNClick::kJoinBid);
  ASSERT_EQ(Messages().size(), 1u);
  const TextOrderArgs &sent = Messages()[0];
  EXPECT_EQ(sent.orderLines, "\n\nBUY\n500 IBM 20 OB\nDAY ");
  EXPECT_EQ(sent.route, "NYSE");
  EXPECT_EQ(sent.branch, "NYC");
  EXPECT_EQ(sent.customer, "ACC1");
  EXPECT_EQ(sent.timeInForce, "DAY");
  // A branch that is refused sends nothing.
  S().SetText(StockPncTicketPane::kBranch, "TOOLONG");
  S().Click(CStockPointNClick::kJoinBid);
  EXPECT_EQ(fakes.prompt.last().text, "Maximum Branch length exceeded.");
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(StockPncPanelsTest, TakeOfferSweepsEachLevelUnderOneIdThenTheBalance) {
  ASSERT_NE(window, nullptr);
  S().SetText(CStockPointNClick::kWorstPrice, "20.11");
  S().SetCheck(CStockPointNClick::kBalance, 1);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  S().Click(CStockPointNClick::kTakeOffer);
  const std::string question = "You have selected a price *WORSE* than the NBBO of 20.10.  ARE YOU SURE that you "
                               "want to: \r\n\r\nTAKE the OFFER for 1000 IBM at 20.11 or better?";
  EXPECT_EQ(fakes.prompt.last().text, question);
  EXPECT_EQ(book.panels.notices, std::vector<std::string>{"NYC IBM HB/TO SENT - " + question});
  ASSERT_EQ(Messages().size(), 2u);
  // The first level is at the inside; the second trades through it.
  EXPECT_EQ(Messages()[0].orderLines, "\n\nBUY\n300 IBM 20.10\nDAY ");
  EXPECT_EQ(Messages()[0].route, "TAL");
  EXPECT_EQ(Messages()[0].branch, "NYC  G-DAAA");
  EXPECT_EQ(Messages()[1].orderLines, "\n\nBUY\n500 IBM 20.11\nDAY ");
  EXPECT_EQ(Messages()[1].route, "BATS");
  for (const TextOrderArgs &child : Messages())
    EXPECT_EQ(child.priceText, "20.11"); // the sweep's limit
  // The balance: what the levels left, at the worst level reached.
  ASSERT_EQ(book.ticket.entry.sent.size(), 1u);
  EXPECT_EQ(book.ticket.entry.sent[0].GetQuantity(), 200);
  EXPECT_EQ(book.ticket.entry.sent[0].GetPriceText(), "20.11");
  EXPECT_EQ(window->SweepId(), "DAAA");
  EXPECT_EQ(window->SweepExpectedOrders(), 3);
  EXPECT_EQ(S().GetCheck(CStockPointNClick::kBalance), 0);

  // Without "Update Max Shares when Sweep Complete" every press is a new
  // round; a No sends nothing.
  book.panels.ids.pop_back();
  fakes.prompt.QueueAnswer(plat::kIdNo);
  S().Click(CStockPointNClick::kTakeOffer);
  EXPECT_EQ(Messages().size(), 2u);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  S().Click(CStockPointNClick::kTakeOffer);
  EXPECT_EQ(window->SweepId(), "DAAB");
}

// The balance order delivers to the account's own firm code; an account
// without one sends none, never a code of the station's making.
TEST_F(StockPncPanelsTest, TheBalanceDeliversToTheAccountsFirm) {
  ASSERT_NE(window, nullptr);
  struct Case {
    std::optional<std::string> firm;
    const char *deliverTo;
  };
  const Case cases[] = {{std::nullopt, "DOV"}, {"XYZ", "XYZ"}, {"", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.deliverTo);
    book.ticket.entry.clearingFirm = c.firm;
    book.ticket.entry.sent.clear();
    S().SetText(CStockPointNClick::kWorstPrice, "20.11");
    S().SetCheck(CStockPointNClick::kBalance, 1);
    fakes.prompt.QueueAnswer(plat::kIdYes);
    S().Click(CStockPointNClick::kTakeOffer);
    ASSERT_EQ(book.ticket.entry.sent.size(), 1u);
    EXPECT_EQ(std::string(book.ticket.entry.sent[0].Fields().deliverTo), c.deliverTo);
  }
}

TEST_F(StockPncPanelsTest, SweepRefusalsSendNothing) {
  ASSERT_NE(window, nullptr);
  const struct {
    std::string maxQty, account;
    bool idsLeft;
    std::string refusal;
  } cases[] = {
      {"0", "ACC1", true, "Invalid Max Qty."},
      {"x12", "ACC1", true, "Invalid Max Qty."},
      {"1000", "ACC1", false, "You have exceeded the number of Hit Bid/Take Offer orders allowed for the day."},
      {"1000", "", true, "Customer not added."},
  };
  for (const auto &c : cases) {
    S().SetText(CStockPointNClick::kMaxQty, c.maxQty);
    S().SetText(StockPncTicketPane::kAccount, c.account);
    book.panels.ids = c.idsLeft ? std::vector<std::string>{"DAAA"} : std::vector<std::string>{};
    fakes.prompt.QueueAnswer(plat::kIdYes);
    S().Click(CStockPointNClick::kHitBid);
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    EXPECT_TRUE(Messages().empty()) << c.refusal;
    EXPECT_TRUE(book.panels.notices.empty()) << c.refusal;
    fakes.prompt.Clear();
  }
}

// A fill into a window linked to a master order takes the master's side
// and no more than its free quantity.
TEST_F(StockPncPanelsTest, FillIntoALinkedWindowIsCappedAtTheMastersFreeQuantity) {
  ASSERT_NE(window, nullptr);
  book.ticket.masters.masters["M1"] = {.key = "M1", .symbol = "IBM", .side = "SL", .available = 300};
  window->Ticket().SetLinkToMasterOrder("M1");
  ASSERT_TRUE(window->Ticket().IsLinked());
  window->FillTicket({.side = '1', .price = 20.0, .quantity = 800}, 500);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "300");
  EXPECT_EQ(window->Ticket().SideCode(), '2');
  window->FillTicket({.side = '1', .price = 20.0, .quantity = 200}, 500);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "200");
}

// A linked master caps Max Qty at what it has left, and its spin steps
// within 0 and that; unlinked, the spin has no upper bound.
TEST_F(StockPncPanelsTest, ALinkedMasterBoundsMaxQtyAndItsSpin) {
  ASSERT_NE(window, nullptr);
  book.ticket.masters.masters["M1"] = {
      .key = "M1", .symbol = "IBM", .side = "BUY", .available = 1500, .openOnOpen = 200, .openOnClose = 100};
  window->Ticket().SetLinkToMasterOrder("M1");
  ASSERT_TRUE(window->Ticket().IsLinked());
  EXPECT_EQ(S().GetText(CStockPointNClick::kMaxQty), "1200");
  EXPECT_FALSE(S().IsEnabled(CStockPointNClick::kHitBid));
  EXPECT_TRUE(S().IsEnabled(CStockPointNClick::kTakeOffer));
  struct Press {
    const char *before; // Max Qty before the press
    bool up;
    const char *after;
  };
  const auto press = [&](const std::vector<Press> &presses, const char *what) {
    for (const Press &p : presses) {
      S().SetText(CStockPointNClick::kMaxQty, p.before);
      S().Spin(StockPncQuickPanels::kMaxQtySpin, p.up);
      EXPECT_EQ(S().GetText(CStockPointNClick::kMaxQty), p.after)
          << what << " " << p.before << (p.up ? " up" : " down");
    }
  };
  press({{"1200", true, "1200"},
         {"1150", true, "1200"},
         {"1200", false, "1100"},
         {"50", false, "0"},
         {"", true, "100"},
         {"abc", true, "abc"}},
        "linked");
  window->Ticket().ClearLinkToMasterOrder();
  ASSERT_FALSE(window->Ticket().IsLinked());
  window->ResetHitBidTakeOffer();
  press({{"1200", true, "1300"}, {"0", false, "0"}}, "unlinked");
}

// With "Update Max Shares when Sweep Complete" the round's buttons wait for
// its orders; when all are done they come back, with Max Qty what is left
// of the target.
TEST_F(StockPncPanelsTest, AFollowedRoundGivesItsButtonsBackWhenItsOrdersAreDone) {
  ASSERT_NE(window, nullptr);
  S().SetCheck(CStockPointNClick::kUpdateMaxShares, 1);
  S().SetText(CStockPointNClick::kWorstPrice, "20.11");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  S().Click(CStockPointNClick::kTakeOffer);
  ASSERT_EQ(window->SweepExpectedOrders(), 2);
  EXPECT_FALSE(S().IsEnabled(CStockPointNClick::kTakeOffer));
  EXPECT_FALSE(S().IsVisible(CStockPointNClick::kHitBid));
  // An order of another sweep changes nothing; the first of two fills
  // leaves the round open.
  set.NotifyOrderUpdate({.sweepId = "DZZZ", .symbol = "IBM", .order = {.orderId = "K9", .leaves = 0, .executed = 100}});
  set.NotifyOrderUpdate({.sweepId = "DAAA", .symbol = "IBM", .order = {.orderId = "K1", .leaves = 0, .executed = 300}});
  EXPECT_FALSE(S().IsEnabled(CStockPointNClick::kTakeOffer));
  set.NotifyOrderUpdate({.sweepId = "DAAA", .symbol = "IBM", .order = {.orderId = "K2", .leaves = 0, .executed = 500}});
  EXPECT_TRUE(S().IsEnabled(CStockPointNClick::kTakeOffer));
  EXPECT_TRUE(S().IsVisible(CStockPointNClick::kHitBid));
  EXPECT_EQ(S().GetText(CStockPointNClick::kMaxQty), "200");
  EXPECT_EQ(S().GetText(CStockPointNClick::kSweepProgress), "Targ:1,000  Comm:800  Exec:800  Open:0");
  // The next press goes on under the same id.
  book.panels.ids = {"DAAB"};
  fakes.prompt.QueueAnswer(plat::kIdYes);
  S().Click(CStockPointNClick::kTakeOffer);
  EXPECT_EQ(window->SweepId(), "DAAA");
}

} // namespace
} // namespace qel
