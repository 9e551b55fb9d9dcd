/*
 * Tests the booking window on fake window services, with a view that answers fixed data and
 * records what the window does. The fixture's helpers put text in a control and then call the
 * handler a real notification would reach, since setting a control does not do so by itself.
 * Bookings go through a click on the Book button, after which the tests read the recorded orders,
 * prompts and reports.
 */
#include "app/trading/windows/BookFxTrade.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/trading/windows/BookFxTradeViews.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using BookingWindow = CBookFxTrade;

// Plays both the desk and the outlet. Its answers steer the window down fixed paths: the branch
// row is hidden, no transmit confirmation is asked, and no customer record is found, so orders
// take the firm code and capacity 'A'.
class BookFxTradeTestView : public FxBookingView {
public:
  std::vector<std::string> CurrencyList() override { return {"EUR", "JPY", "GBP"}; }
  std::vector<std::string> DealerAccounts() override { return {"FX_DEALER", "FX_DEALER_UK"}; }
  std::vector<std::string> ContraChoices() override { return {"CONTRA1"}; }
  std::string GetBranch() override { return "BR1"; }
  bool CanTradeEmptyAccount() override { return false; }
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR" || currency == "GBP"; }
  int32_t NewYorkToday() override { return 20260105; }
  // Counts up instead of reading a clock, so that two changes never share a stamp and the oldest
  // one is always clear.
  int64_t NewYorkStamp() override { return ++stamp; }
  std::optional<FxBookingQuote> FindQuote(const std::string &symbol) override {
    asked.push_back(symbol);
    // The value date lies two days after NewYorkToday, so a test can tell whether the window took
    // its date from a quote.
    return FxBookingQuote{symbol + " plain", symbol + " inverted", 20260107};
  }
  void EnableOrderBar(bool enable) override { orderBar.push_back(enable); }
  bool IsAccountStopped(const std::string &account) override { return stopped.count(account) != 0; }
  bool IsOffFloorOptionsOnly(const std::string &) override { return false; }
  bool MayBook() override { return mayBook; }
  void ReportTarv6Down(const std::string &) override { ++downReports; }
  bool ConfirmOrderTransmit() override { return false; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }
  std::string TraderId() override { return "TR1"; }
  std::string FirmCode() override { return "DOV"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &) override { return std::nullopt; }
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    // Keeps a copy, since the window's request is a local of OnBookTrade and is gone once the
    // click returns.
    sent.push_back(request);
    routes.push_back(args.route);
    return true;
  }

  std::vector<bool> orderBar;
  int64_t stamp = 0;
  bool mayBook = true;
  int downReports = 0;
  std::set<std::string> stopped;
  std::vector<std::string> asked;
  std::vector<NewOrderRequest> sent;
  std::vector<std::string> routes;
};

class BookFxTradeTest : public ::testing::Test {
protected:
  // The services need the loop before a window opens, because opening one starts its timer.
  BookFxTradeTest() { fakes.services.SetLoop(&loop); }
  plat::FakeSurface &Open() {
    // The same view is passed for both roles, as the real opener does.
    window = std::make_unique<BookingWindow>(fakes.services, view, view);
    EXPECT_TRUE(window->Create());
    return *fakes.dialogs.OpenSurface(BookingWindow::kIdd);
  }
  // Picks the currency and tells the window, as the list's selection does.
  void Pick(plat::FakeSurface &s, int list, const char *currency) {
    s.SelectString(list, currency);
    window->OnCurrencyChanged();
  }
  // Sets the text and reports it as a loss of focus would. Tests that must avoid stamps and
  // recomputing call SetText directly instead.
  void Type(plat::FakeSurface &s, int id, const char *text) {
    s.SetText(id, text);
    if (id == BookingWindow::kRate)
      window->OnRateChanged();
    else
      window->OnQuantityChanged(id == BookingWindow::kFirstQuantity);
  }

  // The declaration order matters: the loop is built on env's clock, and window comes last so that
  // it is destroyed before the view and the services it refers to.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  BookFxTradeTestView view;
  std::unique_ptr<BookingWindow> window;
};

// Follows the stamps. The first quantity gets 1 and the rate 2, so the second, still at 0, becomes
// 1200000 / 1.2 = 1000000. Typing the second then gives it 3, which leaves the first as the
// oldest: 2000000 * 1.2 = 2400000.
TEST_F(BookFxTradeTest, TheValueChangedLongestAgoIsWorkedOutAgain) {
  plat::FakeSurface &s = Open();
  Pick(s, BookingWindow::kFirstCurrency, "USD");
  Pick(s, BookingWindow::kSecondCurrency, "EUR");
  EXPECT_EQ(s.GetCheck(BookingWindow::kAmerican), plat::kBstChecked);
  Type(s, BookingWindow::kFirstQuantity, "1200000");
  Type(s, BookingWindow::kRate, "1.2");
  EXPECT_EQ(s.GetText(BookingWindow::kSecondQuantity), "1000000.000000000");
  Type(s, BookingWindow::kSecondQuantity, "2000000");
  EXPECT_EQ(s.GetText(BookingWindow::kFirstQuantity), "2400000.000000000");
  // The same quantity again neither stamps nor works anything out.
  s.SetText(BookingWindow::kFirstQuantity, "1");
  // The "1" was set without telling the window; if this call recomputed, it would be overwritten
  // with 2400000 again.
  Type(s, BookingWindow::kSecondQuantity, "2000000");
  EXPECT_EQ(s.GetText(BookingWindow::kFirstQuantity), "1");
  EXPECT_EQ(window->QuoteSymbol(), "EUR/USD_Q5");
}

// The window buys USD and sells JPY, and the order is the contra's, so its side for JPY is "BUY".
TEST_F(BookFxTradeTest, ABookingSellsTheContrasCurrencyAtFxecho) {
  plat::FakeSurface &s = Open();
  Pick(s, BookingWindow::kFirstCurrency, "USD");
  Pick(s, BookingWindow::kSecondCurrency, "JPY");
  EXPECT_EQ(s.GetCheck(BookingWindow::kEuropean), plat::kBstChecked);
  EXPECT_EQ(window->QuoteSymbol(), "USD/JPY_Q5");
  // The values go in without their handlers, which shows that booking reads the boxes and does not
  // depend on stamps.
  s.SetText(BookingWindow::kFirstQuantity, "1000000");
  s.SetText(BookingWindow::kSecondQuantity, "110500000");
  s.SetText(BookingWindow::kRate, "110.5");
  s.SetText(BookingWindow::kContra, "contra1");
  // Keep holds the window open for the second booking further down.
  s.SetCheck(BookingWindow::kKeep, plat::kBstChecked);
  s.Click(BookingWindow::kBook);
  ASSERT_EQ(view.sent.size(), 1u);
  NewOrderRequest &request = view.sent[0];
  EXPECT_EQ(request.GetSideText(), "BUY");
  EXPECT_EQ(request.GetSymbol(), "USD/JPY CURRENCY");
  EXPECT_EQ(request.GetQuantity(), 110500000);
  EXPECT_EQ(request.GetCustomer(), "CONTRA1");
  EXPECT_DOUBLE_EQ(request.GetLimitPrice(), 110.5);
  EXPECT_EQ(request.GetRoute(), "FXECHO");
  EXPECT_EQ(view.routes, std::vector<std::string>{"FXECHO"});
  const std::string extra = request.FormatCustomerExtra("");
  // The date is still today's: no timer tick has run, so the quote's value date 20260107 has not
  // reached the control.
  EXPECT_NE(extra.find("SD-20260105"), std::string::npos) << extra;
  EXPECT_NE(extra.find("FQ-110500000.000000000"), std::string::npos) << extra;
  EXPECT_NE(extra.find("CN-FX_DEALER"), std::string::npos) << extra;
  // American terms quote the yen as its inverse.
  s.SetCheck(BookingWindow::kEuropean, plat::kBstUnchecked);
  s.SetCheck(BookingWindow::kAmerican, plat::kBstChecked);
  s.SetText(BookingWindow::kRate, "0.00905");
  s.Click(BookingWindow::kBook);
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_NEAR(view.sent[1].GetLimitPrice(), 1 / 0.00905, 1e-6);
}

TEST_F(BookFxTradeTest, RefusalsBookNothing) {
  struct Case {
    const char *name;
    const char *quantity;
    const char *rate;
    const char *contra;
    bool mayBook;
    const char *box;
  };
  // Each row spoils one thing in an otherwise bookable EUR/USD ticket. A quantity of 1 is refused
  // as if none were given, and 3000000000 is above the 32-bit limit of 2147483647. The contra has
  // 16 letters, one more than the box lets the user type.
  const Case cases[] = {
      {"quantity of 1", "1", "1.2", "C1", true, "Specify a buy quantity."},
      {"rate with a comma", "5", "1,2", "C1", true, "Invalid FX rate is entered.  FX rate may only contain numbers."},
      {"rate with two points", "5", "1.2.3", "C1", true,
       "Invalid FX rate is entered.  FX rate may only contain numbers."},
      {"quantity past 32 bits", "3000000000", "1.2", "C1", true, "Quantity exceeds maximum allowed value."},
      {"long contra", "5", "1.2", "ABCDEFGHIJKLMNOP", true, "Maximum contra length exceeded."},
      {"credit server down", "5", "1.2", "C1", false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The records are cleared for each row, so a prompt or an order from an earlier row cannot
    // satisfy or spoil the checks of this one.
    fakes.prompt.Clear();
    view.sent.clear();
    view.mayBook = c.mayBook;
    view.downReports = 0;
    plat::FakeSurface &s = Open();
    Pick(s, BookingWindow::kFirstCurrency, "EUR");
    Pick(s, BookingWindow::kSecondCurrency, "USD");
    s.SetText(BookingWindow::kFirstQuantity, c.quantity);
    s.SetText(BookingWindow::kSecondQuantity, "6");
    s.SetText(BookingWindow::kRate, c.rate);
    s.SetText(BookingWindow::kContra, c.contra);
    s.Click(BookingWindow::kBook);
    EXPECT_TRUE(view.sent.empty());
    if (std::string(c.box).empty()) {
      // The server case is reported through the outlet and not by a message box, so it is the
      // report that gets counted.
      EXPECT_EQ(view.downReports, 1);
    } else {
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.last().text, c.box);
    }
    // Closes this row's window before the next row opens another with the same dialog id.
    window->DestroyWindow();
  }
}

// The main order bar is off while the booking window is open.
TEST_F(BookFxTradeTest, TheOrderBarIsOffWhileTheWindowIsOpen) {
  plat::FakeSurface &s = Open();
  // Compares the whole record, so a second switch during opening would fail the test as well.
  EXPECT_EQ(view.orderBar, std::vector<bool>{false});
  s.Click(plat::kIdCancel);
  EXPECT_EQ(view.orderBar, (std::vector<bool>{false, true}));
}

TEST_F(BookFxTradeTest, ResetAfterFlipShowsTheLabelsAgain) {
  plat::FakeSurface &s = Open();
  s.SetCheck(BookingWindow::kFlip, plat::kBstChecked);
  // SetCheck does not run the click handler, so it is called by hand to get the flipped labels
  // that the reset must undo.
  window->OnFlip();
  EXPECT_EQ(s.GetText(BookingWindow::kFirstLabel), "SELL");
  s.Click(BookingWindow::kReset);
  EXPECT_EQ(s.GetText(BookingWindow::kFirstLabel), "BUY");
  EXPECT_EQ(s.GetText(BookingWindow::kSecondLabel), "SELL");
  EXPECT_EQ(s.GetText(BookingWindow::kRate), "0");
}

} // namespace
} // namespace qel
