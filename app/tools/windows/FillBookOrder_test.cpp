/*
 * Drives the fill dialog through a fake window system and a fake desk. A test queues a script,
 * DoModal runs it against the dialog's controls, and the script ends by closing the dialog through
 * Cancel or a send. The fake desk records what it was asked, so a test can compare fills, report
 * requests and listening changes afterwards. Time stands still unless a test moves it: the desk's
 * file time and the loop's clock are advanced separately.
 */
#include "app/tools/windows/FillBookOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers from public fields that a test sets directly. It records ListenToQuotes but raises no
// quote change itself; a test calls OnQuoteChanged on the dialog.
class FillBookDeskFake : public BookFillDesk {
public:
  // The principal account is listed second, so finding it preselected shows that it was matched by
  // name and not taken as the first line.
  std::vector<std::string> PropAccounts() override { return {"PROP1", "PRIN1"}; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  // Accepts both listed accounts by their prefix and turns down "OTHER" in the refusal test.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("PR"); }
  std::optional<BookFillQuote> Quote() override { return quote; }
  void ListenToQuotes(bool on) override { listening.push_back(on); }
  int32_t SendFill(int32_t quantity, const std::string &priceText) override {
    fills.push_back(std::to_string(quantity) + "@" + priceText);
    // Runs while the dialog is still inside its send, which is where a second press has to be
    // tried.
    if (during)
      during();
    // Answers are used up from the front; once they run out the order counts as completely filled.
    const int32_t result = results.empty() ? 0 : results.front();
    if (!results.empty())
      results.erase(results.begin());
    return result;
  }
  bool HasTradeReport() override { return tradeReport; }
  bool EditTradeReport(int32_t &quantity, double &price) override {
    reportAsked.push_back(std::to_string(quantity) + "@" + std::to_string(price));
    // Fixed figures unlike those passed in, so the fields show whether the dialog took over the
    // edited values.
    quantity = 77;
    price = 10.5;
    return true;
  }
  int64_t NowFileTime() override { return now; }

  std::optional<BookFillQuote> quote = BookFillQuote{10.0, 10.5, 300, 400, 10.2, 0.01};
  std::vector<bool> listening;
  std::vector<std::string> fills;
  std::vector<int32_t> results;
  std::function<void()> during;
  bool tradeReport = true;
  std::vector<std::string> reportAsked;
  int64_t now = 1'000'000'000;
};

class FillBookOrderTest : public ::testing::Test {
protected:
  // Puts the dialog's timers on the manual loop, so the catch-up fires when a test advances it and
  // not by real time.
  FillBookOrderTest() { fakes.services.SetLoop(&loop); }

  static BookFillFacts Facts(int32_t capacity, double price = 12.5) {
    return {"a15-ABC-7", "BOT", "IBM", true, 300, 300, price, capacity};
  }

  // Declared before the loop, which is built from this environment's clock.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FillBookDeskFake desk;
  BookQuoteThrottle throttle;
};

// Capacities 0 and 1 take the contra side, 2 and 3 the account side. The fake has a trade report
// throughout, so the button hidden for 3 comes from the capacity alone. The row with capacity 0
// also opens without a price, to show "MKT".
TEST_F(FillBookOrderTest, OpensForTheOrdersCapacity) {
  struct Case {
    int32_t capacity;
    const char *label;
    bool contra, account, actConfig;
    const char *party;
  } const cases[] = {
      {1, "Contra", true, false, false, "RUZA"},
      {0, "Contra", true, false, false, "RUZA"},
      {2, "My Acct", false, true, true, "PRIN1"},
      {3, "My Acct", false, true, false, "PRIN1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.capacity);
    CFillBookOrder dialog(fakes.services, desk, Facts(c.capacity, c.capacity == 0 ? 0 : 12.5), throttle);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CFillBookOrder::kOrderName), "a15-ABC-7");
      EXPECT_EQ(s.GetText(CFillBookOrder::kInstruction), "BOT");
      EXPECT_EQ(s.GetText(CFillBookOrder::kQuantity), "300");
      EXPECT_EQ(s.GetText(CFillBookOrder::kPrice), c.capacity == 0 ? "MKT" : "12.50");
      EXPECT_EQ(s.GetText(CFillBookOrder::kContraLabel), c.label);
      EXPECT_EQ(s.IsVisible(CFillBookOrder::kContra), c.contra);
      EXPECT_EQ(s.IsVisible(CFillBookOrder::kAccount), c.account);
      EXPECT_EQ(s.IsVisible(CFillBookOrder::kActConfig), c.actConfig);
      EXPECT_EQ(s.GetText(c.contra ? CFillBookOrder::kContra : CFillBookOrder::kAccount), c.party);
      EXPECT_EQ(s.GetText(CFillBookOrder::kQuote), "10-10.50  300x400");
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
    // Exactly one start and one stop: closing by Cancel passes both OnCancel and OnDestroy, and a
    // second stop would show up here.
    EXPECT_EQ(desk.listening, (std::vector<bool>{true, false}));
    // The desk is shared by the rows, so its record starts empty for the next one.
    desk.listening.clear();
  }
  EXPECT_TRUE(desk.fills.empty());
}

// For a buy, the first step up from "MKT" lands on the ask of 10.50. The next adds 0.01 to make
// 10.51, and two steps down give 10.49.
TEST_F(FillBookOrderTest, ThePriceSpinStepsAMarketOrderToTheAsk) {
  CFillBookOrder dialog(fakes.services, desk, Facts(1, 0), throttle);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Spin(CFillBookOrder::kPriceSpin, true);
    EXPECT_EQ(s.GetText(CFillBookOrder::kPrice), "10.50");
    s.Spin(CFillBookOrder::kPriceSpin, true);
    EXPECT_EQ(s.GetText(CFillBookOrder::kPrice), "10.51");
    s.Spin(CFillBookOrder::kPriceSpin, false);
    s.Spin(CFillBookOrder::kPriceSpin, false);
    EXPECT_EQ(s.GetText(CFillBookOrder::kPrice), "10.49");
    EXPECT_EQ(s.GetFocus(), CFillBookOrder::kPrice);
    // The quantity spin stays within what is open.
    s.Spin(CFillBookOrder::kQuantitySpin, true);
    // All 300 are open, so the step up is held at the limit.
    EXPECT_EQ(s.GetText(CFillBookOrder::kQuantity), "300");
    s.Spin(CFillBookOrder::kQuantitySpin, false);
    EXPECT_EQ(s.GetText(CFillBookOrder::kQuantity), "299");
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
}

// In each row the fields checked before the faulty one are valid, so the refusal belongs to that
// field. The "OTHER" row raises two boxes, and the last one is compared.
TEST_F(FillBookOrderTest, RefusalsKeepTheDialogOpenOnTheFieldToCorrect) {
  struct Case {
    int32_t capacity;
    const char *quantity, *price, *party;
    const char *refusal;
    int focus;
  } const cases[] = {
      {1, "100", "MKT", "RUZA", "Missing Price.", CFillBookOrder::kPrice},
      {1, "100", "0", "RUZA", "Missing Price.", CFillBookOrder::kPrice},
      {1, "0", "12", "RUZA", "Missing Quantity.", CFillBookOrder::kQuantity},
      {1, "-5", "12", "RUZA", "Missing Quantity.", CFillBookOrder::kQuantity},
      {1, "301", "12", "RUZA", "You entered more shares than are left on this trade.", CFillBookOrder::kQuantity},
      {1, "100", "12", "  ", "You must enter a contra/account for this trade.", CFillBookOrder::kContra},
      {2, "100", "12", "", "You must enter a contra/account for this trade.", CFillBookOrder::kAccount},
      {2, "100", "12", "OTHER", "You don't have permission to trade in this prop account.", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.refusal);
    CFillBookOrder dialog(fakes.services, desk, Facts(c.capacity), throttle);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Type(CFillBookOrder::kQuantity, c.quantity);
      s.Type(CFillBookOrder::kPrice, c.price);
      // The party is typed into the control that the capacity shows; the rows use 1 for the contra
      // and 2 for the account.
      s.Type(c.capacity == 1 ? CFillBookOrder::kContra : CFillBookOrder::kAccount, c.party);
      s.Click(CFillBookOrder::kSend);
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      if (c.focus != 0)
        EXPECT_EQ(s.GetFocus(), c.focus);
      // A refusal leaves the dialog open, so the script has to close it for DoModal to return.
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  }
  EXPECT_TRUE(desk.fills.empty());
}

TEST_F(FillBookOrderTest, ScaleSendsSlicesWithinWhatStaysOpenAndASecondPressWaits) {
  CFillBookOrder dialog(fakes.services, desk, Facts(1), throttle);
  // What stays open after each send: 200 after the first slice keeps the dialog up, 0 after the
  // second closes it although Scale is ticked.
  desk.results = {200, 0};
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CFillBookOrder::kScale);
    s.Type(CFillBookOrder::kQuantity, "100");
    // The desk's boxes run inside the send: a press there is refused.
    desk.during = [&] {
      EXPECT_FALSE(s.IsEnabled(CFillBookOrder::kSend));
      // Sends the command straight to the dialog, past the disabled button, so it is the sending
      // flag that has to stop it.
      dialog.Dispatch(plat::kWmCommand, CFillBookOrder::kSend, 0);
    };
    s.Click(CFillBookOrder::kSend);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_TRUE(s.IsEnabled(CFillBookOrder::kSend));
    EXPECT_EQ(dialog.QuantityLimit(), 200);
    // The second send would otherwise run the nested press again.
    desk.during = nullptr;
    // One more than the 200 left, yet below the 300 of the opening facts: the refusal must come
    // from the lowered limit.
    s.Type(CFillBookOrder::kQuantity, "201");
    s.Click(CFillBookOrder::kSend);
    EXPECT_EQ(fakes.prompt.last().text, "You entered more shares than are left on this trade.");
    s.Type(CFillBookOrder::kQuantity, "200");
    s.Click(CFillBookOrder::kSend);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  // Two entries show that neither the nested press nor the refused 201 reached the desk.
  EXPECT_EQ(desk.fills, (std::vector<std::string>{"100@12.50", "200@12.50"}));
}

TEST_F(FillBookOrderTest, WithoutScaleOneSendCloses) {
  CFillBookOrder dialog(fakes.services, desk, Facts(2), throttle);
  // 100 stay open, yet the dialog closes because Scale is not ticked.
  desk.results = {100};
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CFillBookOrder::kActConfig);
    // The report gets the fields as numbers; six decimals are what std::to_string writes for a
    // double.
    EXPECT_EQ(desk.reportAsked, std::vector<std::string>{"300@12.500000"});
    EXPECT_EQ(s.GetText(CFillBookOrder::kQuantity), "77");
    EXPECT_EQ(s.GetText(CFillBookOrder::kPrice), "10.50");
    s.Click(CFillBookOrder::kSend);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  // The send takes the figures the report wrote back, and the preselected principal account passes
  // the party check.
  EXPECT_EQ(desk.fills, std::vector<std::string>{"77@10.50"});
}

TEST_F(FillBookOrderTest, QuoteChangesAreRateLimitedAndCaughtUpOnce) {
  CFillBookOrder dialog(fakes.services, desk, Facts(1), throttle);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    desk.quote->bid = 10.1;
    // The mark is still 0 here, because the opening writes the quote without stamping it, so this
    // change is shown at once.
    dialog.OnQuoteChanged();
    EXPECT_EQ(s.GetText(CFillBookOrder::kQuote), "10.10-10.50  300x400");
    // Within two seconds: held back, then shown once by the catch-up.
    desk.now += 5'000'000;
    desk.quote->bid = 10.2;
    dialog.OnQuoteChanged();
    desk.quote->bid = 10.3;
    // The second change finds a catch-up already pending and adds no timer; 10.20 is skipped and
    // 10.30 is what appears.
    dialog.OnQuoteChanged();
    EXPECT_EQ(s.GetText(CFillBookOrder::kQuote), "10.10-10.50  300x400");
    desk.now += 15'000'001;
    // The change came 5,000,000 units after the mark, so the timer was set for 15,000,000 / 10,000
    // + 1 = 1501 ms.
    loop.AdvanceMs(1501);
    EXPECT_EQ(s.GetText(CFillBookOrder::kQuote), "10.30-10.50  300x400");
    // The catch-up moves the shared mark as well, so the next two seconds count from it.
    EXPECT_EQ(throttle.lastRewrite, desk.now);
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
}

} // namespace
} // namespace qel
