/*
 * Drives the confirmation, its message-box form, the exchange question and the routing-code dialog
 * through fake window services, with a fake view in place of the station. A test fills the view
 * and the settings, builds a dialog from a request and queues a script. DoModal then runs that
 * script against the dialog's surface, where it reads the controls and clicks a button. The script
 * or the prompt's answer therefore has to be queued before DoModal. What the dialog leaves in its
 * members is checked after it has closed.
 */
#include "app/trading/windows/TransmitOrder.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The tests set the public fields directly, and the overrides hand them back. Only the key "NONE"
// and the route "NSDQ" get special answers.
class FakeTransmitView : public TransmitOrderView {
public:
  // The key is the bare symbol with no suffixes added, so a currency case has to write the whole
  // pair, such as "EUR/USD", as its symbol.
  std::string SecurityKey(const NewOrderRequest &request) const override { return request.GetSymbol(); }
  std::optional<ConfirmSecurity> FindSecurity(const std::string &key, const std::string &requester) override {
    requesters.push_back(requester);
    // This is the path where no security can be made of the key: the sentence then shows the key
    // itself and the quote line stays empty.
    if (key == "NONE")
      return std::nullopt;
    return security;
  }
  bool HasEnabledStockFeed() const override { return stockFeed; }
  bool OptionQuotesShown() const override { return optionQuotes; }
  // For other routes the empty name makes the destination fall back to the route, so "ZZ" gives
  // "Send order to ZZ ".
  std::string RouteLongName(const std::string &route) const override { return route == "NSDQ" ? "Nasdaq" : ""; }
  bool ConfirmOrderWithMsgBox() const override { return msgBox; }
  std::vector<BoothRoutingEntry> BoothRoutingTable() const override { return booths; }

  ConfirmSecurity security{.stock = true, .quoteText = "12.50  12.49-12.51"};
  bool stockFeed = true;
  // It is off by default, which is why the option case expects an empty quote although its
  // security carries a quote text.
  bool optionQuotes = false;
  bool msgBox = false;
  std::vector<BoothRoutingEntry> booths;
  // Each lookup's requester is kept in call order, so back() tells which form of the confirmation
  // asked last.
  std::vector<std::string> requesters;
};

class TransmitOrderTest : public ::testing::Test {
protected:
  TransmitOrderTest() { fakes.services.SetLoop(&loop); }

  // The price is passed as text because the sentence depends on how it was typed: "20" stays "20"
  // while "1.2" becomes "1.20". The customer is fixed, so the expected sentences name ACC1.
  static NewOrderRequest Request(const std::string &side, int32_t quantity, const std::string &symbol,
                                 const char *price, const std::string &route = "NSDQ") {
    NewOrderRequest request;
    request.SetSideText(side);
    request.SetQuantity(quantity);
    request.SetSymbol(symbol);
    request.SetPriceText(price);
    request.SetRoute(route);
    request.SetCustomer("ACC1");
    return request;
  }

  // The loop is built from env.clock, so env has to be declared before it. The constructor body
  // runs after all four members exist and can hand the loop to the services.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeTransmitView view;
};

TEST_F(TransmitOrderTest, SentenceColourButtonAndCaptionFollowTheOrder) {
  struct Case {
    const char *name;
    std::string side;
    int32_t quantity;
    std::string symbol;
    const char *price;
    std::string route;
    ConfirmSecurity security;
    // Written to "TransmitOrderFallback": 0 gives grouped numbers and a coloured button, 1 gives
    // plain numbers and button side 0.
    int fallback;
    std::string message;
    plat::ColorRef color;
    // A character code rather than a small number: '1' for a buy, '2' for a sell, 'H' for a cover,
    // and 0 for the neutral button.
    int32_t buttonSide;
    std::string caption;
    std::string quote;
  };
  const ConfirmSecurity stock{.stock = true, .quoteText = "12.50  12.49-12.51"};
  const ConfirmSecurity pair{.currency = true};
  const ConfirmSecurity option{.option = true, .symbolText = "IBM JAN26 150 C", .quoteText = "1.20  1.10-1.30"};
  const Case cases[] = {
      {"buy", "BUY", 1500, "IBM", "1234.5", "NSDQ", stock, 0, "BUY 1,500 IBM at 1,234.50 for ACC1",
       CTransmitOrder::kBuyColor, '1', "Send order to Nasdaq (NSDQ) ", "12.50  12.49-12.51"},
      {"fallback keeps the plain texts and a neutral button", "BUY", 1500, "IBM", "1234.5", "NSDQ", stock, 1,
       "BUY 1500 IBM at 1234.50 for ACC1", CTransmitOrder::kBuyColor, 0, "Send order to Nasdaq (NSDQ) ",
       "12.50  12.49-12.51"},
      {"sell on the street", "SELL", 100, "BRK_B", "20", "MAN", stock, 0, "SELL 100 BRK B at 20 for ACC1",
       CTransmitOrder::kSellColor, '2', "Send order to ORDER ON THE STREET ", "12.50  12.49-12.51"},
      {"cover with an unknown route", "COVER", 100, "IBM", "MKT", "ZZ", stock, 0, "COVER 100 IBM at MKT for ACC1",
       CTransmitOrder::kCoverColor, 'H', "Send order to ZZ ", "12.50  12.49-12.51"},
      {"other side, no security", "XX", -200, "NONE", "5", "N", stock, 0, "XX (200) NONE at 5 for ACC1",
       CTransmitOrder::kOtherColor, 0, "Send order to N ", ""},
      {"option", "BUY", 10, "IBM_C", "1.2", "NSDQ", option, 0, "BUY 10 IBM JAN26 150 C at 1.20 for ACC1",
       CTransmitOrder::kBuyColor, '1', "Send order to Nasdaq (NSDQ) ", ""},
      {"pair, first currency not USD", "BUY", 1000000, "EUR/USD", "1.25", "FX", pair, 0,
       "ACC1 receives 1,000,000 EUR and delivers 1,250,000 USD", CTransmitOrder::kCurrencyColor, 0, "Send order to FX ",
       ""},
      {"pair, first currency USD", "BUY", 1000000, "USD/JPY", "100", "FX", pair, 0,
       "ACC1 receives 1,000,000 JPY and delivers 10,000 USD", CTransmitOrder::kCurrencyColor, 0, "Send order to FX ",
       ""},
      {"pair sold, short key", "SELL", 1000, "EURX", "2", "FX", pair, 0,
       "ACC1 delivers 1,000 EUR and receives 2,000 ???", CTransmitOrder::kCurrencyColor, 0, "Send order to FX ", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Written for each case, not only for the fallback one, so that no case inherits the value of
    // the one before it.
    dov::WriteIniInt("Input", "TransmitOrderFallback", c.fallback);
    view.security = c.security;
    CTransmitOrder dialog(fakes.services, view, Request(c.side, c.quantity, c.symbol, c.price, c.route));
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CTransmitOrder::kMessage), c.message);
      EXPECT_EQ(s.GetTitle(), c.caption);
      EXPECT_EQ(s.GetText(CTransmitOrder::kQuote), c.quote);
      EXPECT_EQ(s.back_color(), c.color);
      EXPECT_EQ(s.control(CTransmitOrder::kMessage).back_color, c.color);
      EXPECT_FALSE(s.IsVisible(CTransmitOrder::kWarning));
      EXPECT_TRUE(s.top_most());
      // The send button has its own id, yet DoModal must return kIdOk, so this also checks that
      // sending ends the dialog as an OK.
      s.Click(CTransmitOrder::kSend);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    // The button model belongs to the dialog object, so its side can still be read after the
    // window has closed.
    EXPECT_EQ(dialog.SendButton().m_nSide, c.buttonSide);
  }
  // The dialog form looks up its security under this requester; the message-box form uses a
  // different one.
  EXPECT_EQ(view.requesters.back(), "Transmit Order?");
}

TEST_F(TransmitOrderTest, ZeroPriceShowsAnUnderscoreAndAReplacedOrderItsCancel) {
  CTransmitOrder dialog(fakes.services, view, Request("BUY", 100, "IBM", "0.0"));
  // A price that reads as zero is replaced already in the constructor, before any window exists.
  EXPECT_EQ(dialog.GetPriceText(), "_");
  dialog.SetReplacedOrderPriceText("12.25");
  EXPECT_EQ(dialog.BuildMessage(view.security), "BUY 100 IBM at _ for ACC1 (Cancel 12.25)");
  // The caller's own cancel text wins over the replaced order's price text, even though that price
  // was set first and is still held.
  dialog.SetCancelText("ALL 300");
  EXPECT_EQ(dialog.BuildMessage(view.security), "BUY 100 IBM at _ for ACC1 (Cancel ALL 300)");
}

// A price change's request carries the order it replaces: its sentence says
// what it cancels and its caption where it goes.
TEST_F(TransmitOrderTest, AReplacementSaysWhatItCancels) {
  NewOrderRequest change = Request("BUY", 150, "IBM", "149");
  // With the fourth argument true the replaced order counts as a market order and the sentence
  // says "MKT", whatever the price. With false the price is shown with two decimals, 148.5 as
  // "148.50".
  change.SetReplacedOrder("ABC", 7, 260105, true, 0);
  CTransmitOrder market(fakes.services, view, change);
  EXPECT_EQ(market.BuildMessage(view.security), "BUY 150 IBM at 149 for ACC1 (Cancel MKT)");
  EXPECT_EQ(market.Destination(), "Nasdaq (NSDQ)");
  change.SetReplacedOrder("ABC", 7, 260105, false, 148.5);
  CTransmitOrder limit(fakes.services, view, change);
  EXPECT_EQ(limit.BuildMessage(view.security), "BUY 150 IBM at 149 for ACC1 (Cancel 148.50)");
}

TEST_F(TransmitOrderTest, MessageBoxFormCarriesTheSentenceAndTheQuote) {
  view.msgBox = true;
  fakes.prompt.QueueAnswer(plat::kIdCancel);
  CTransmitOrderEx confirm(fakes.services, view, Request("BUY", 100, "BRK_B", "20"), 0);
  EXPECT_EQ(confirm.DoModal(), plat::kIdCancel);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, "BUY 100 BRK B at 20 for ACC1\n\nCurrent quote: 12.50  12.49-12.51");
  EXPECT_EQ(fakes.prompt.last().caption, "Send order to Nasdaq (NSDQ) ");
  // The mask leaves only the button-set bits, so other flags in the kind cannot make this
  // comparison fail.
  EXPECT_EQ(fakes.prompt.last().kind & plat::kMbTypeMask, static_cast<uint32_t>(plat::kMbOkCancel));
  EXPECT_EQ(view.requesters.back(), "TransmitOrderMsgBox");
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);

  view.msgBox = false; // the dialog itself
  CTransmitOrderEx dialog(fakes.services, view, Request("BUY", 100, "IBM", "20"), 0);
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  // The count is still the one from the first half, which shows that the dialog form raised no
  // message box.
  EXPECT_EQ(fakes.prompt.shown().size(), 1u);
}

TEST_F(TransmitOrderTest, RemembersItsPlaceOnlyOntoTheScreen) {
  struct Case {
    const char *name;
    int remember;
    const char *top;
    const char *left;
    bool moved;
  };
  // A stored place is used only when the setting is on, both numbers can be read, both are above 0
  // and the place is on the screen. One bad half discards both: "2OO" is spelled with letters, and
  // its valid top of 100 is not used either.
  const Case cases[] = {
      {"restored", 1, "100", "200", true},      {"setting off", 0, "100", "200", false},
      {"not above 0", 1, "0", "200", false},    {"off the right of the screen", 1, "100", "100000", false},
      {"not a number", 1, "100", "2OO", false}, {"past a whole number", 1, "99999999999", "200", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dov::WriteIniInt("Input", "RememberConfirmOrderPos", c.remember);
    dov::WriteIniString("Output", "SendTop", c.top);
    dov::WriteIniString("Output", "SendLeft", c.left);
    CTransmitOrder dialog(fakes.services, view, Request("BUY", 100, "IBM", "20"));
    plat::Rect seen;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      // The rectangle is read inside the script because that runs once the dialog has been
      // initialised, when a restored position has already been applied.
      seen = s.window_rect();
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
    if (c.moved) {
      // Top and left are packed into one number so that a single comparison covers both: 100 and
      // 200 give 1,000,200.
      EXPECT_EQ(seen.top * 10000 + seen.left, 100 * 10000 + 200);
    } else {
      EXPECT_EQ(seen.top * 10000 + seen.left, 0);
    }
    // Closing writes where the dialog stood, whatever the setting says.
    EXPECT_EQ(dov::GetIniInt("Output", "SendTop", -5), seen.top);
    EXPECT_EQ(dov::GetIniInt("Output", "SendLeft", -5), seen.left);
  }
}

TEST_F(TransmitOrderTest, PrimaryExchangeGivesTheLetterOfTheCheckedButton) {
  struct Case {
    const char *symbol;
    int click; // 0: none
    bool ok;
    // The letter follows the click and not the OK: the cancelled case still ends with 'B'. A
    // caller has to look at the result before using the letter. With no click it stays 'N',
    // matching the button checked at the start.
    int result;
    char letter;
  } cases[] = {{"IBM", 0, true, plat::kIdOk, 'N'},
               {"IBM", CPrimaryExchangeDlg::kArca, true, plat::kIdOk, 'R'},
               {"IBM", CPrimaryExchangeDlg::kNasdaq, true, plat::kIdOk, 'Q'},
               {"IBM", CPrimaryExchangeDlg::kBats, false, plat::kIdCancel, 'B'},
               {"", CPrimaryExchangeDlg::kAmex, true, plat::kIdOk, 'A'}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.letter);
    CPrimaryExchangeDlg dialog(fakes.services);
    dialog.m_symbol = c.symbol;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetCheck(CPrimaryExchangeDlg::kNyse), plat::kBstChecked);
      EXPECT_EQ(s.GetText(CPrimaryExchangeDlg::kSymbol), c.symbol);
      // A given symbol is shown, not typed over; without one it is asked.
      EXPECT_EQ(s.IsEnabled(CPrimaryExchangeDlg::kSymbol), !*c.symbol);
      if (!*c.symbol) {
        EXPECT_EQ(s.GetFocus(), CPrimaryExchangeDlg::kSymbol);
        s.Type(CPrimaryExchangeDlg::kSymbol, "msft");
      }
      if (c.click)
        s.Click(c.click);
      s.Click(c.ok ? plat::kIdOk : plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.m_letter, c.letter);
    if (c.ok) {
      // A symbol that was given comes back unchanged, while one typed in lower case comes back in
      // upper case.
      EXPECT_EQ(dialog.m_symbol, *c.symbol ? c.symbol : "MSFT");
    }
  }
}

TEST_F(TransmitOrderTest, RoutingCodeListsTheBoothsWithAnExchange) {
  // ZETA comes first in the table but second in the list, which is sorted by name, and NOEXCH is
  // left out because its exchange code is empty. The chosen row must therefore be matched to its
  // entry by more than the table index: row 0 has to give A7, not Z1.
  view.booths = {{"ZETA", "Z1", "N"}, {"ALPHA", "A7", "A"}, {"NOEXCH", "X1", ""}};
  struct Case {
    // Clearing the selection and pressing OK is a valid answer: the dialog still returns kIdOk,
    // with both results empty.
    int choose; // -1: clear the selection
    std::string booth;
    std::string exchange;
  } cases[] = {{0, "A7", "A"}, {1, "Z1", "N"}, {-1, "", ""}};
  for (const Case &c : cases) {
    CRoutingCode dialog(fakes.services, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      ASSERT_EQ(s.GetCount(CRoutingCode::kList), 2);
      EXPECT_EQ(s.GetItemText(CRoutingCode::kList, 0), "ALPHA");
      EXPECT_EQ(s.GetCurSel(CRoutingCode::kList), 0);
      s.SetCurSel(CRoutingCode::kList, c.choose);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_strBoothId, c.booth);
    EXPECT_EQ(dialog.m_strExchangeCode, c.exchange);
  }
}

} // namespace
} // namespace qel
