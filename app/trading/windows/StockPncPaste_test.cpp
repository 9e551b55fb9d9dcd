// A customer order pasted into the point-and-click window for a principal
// fill, on a fake surface: the cross pane takes the customer's side and the
// firm's account, the print's checks and confirmation, and the bookings the
// print leaves (the filed put-out, "MAN", then "AWY"), with their failures.
#include "app/trading/windows/StockPncPaste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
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

// The station's side of a paste: the orders by key, the bookings that left
// ("<destination> <type> <text>") and the put-outs filed.
class StockPncPasteStation final : public StockPncPasteView, public PrintToActView, public StockPncTradeReportDesk {
public:
  // Keyed by the order's own key, so a second paste of the same key replaces the facts of the
  // first.
  std::map<std::string, StockPncPastedOrder> orders;
  std::vector<std::string> bookings;
  std::vector<std::pair<std::string, std::string>> filed;
  // Read only through HasRouterClient; the two bookings below ignore it. With it false, an empty
  // bookings list therefore shows that the print itself held the bookings back.
  bool client = true;
  std::set<std::string> refused; // destinations whose booking does not leave

  std::optional<StockPncPastedOrder> FindPastedOrder(const std::string &key) override {
    const auto found = orders.find(key);
    return found == orders.end() ? std::nullopt : std::optional<StockPncPastedOrder>(found->second);
  }
  PrintToActView &PrintToAct() override { return *this; }
  StockPncTradeReportDesk &TradeReports() override { return *this; }
  std::string FirmOnHeader() override { return "KTW"; }
  bool HasRouterClient() override { return client; }
  // Written by the router's door, recorded whether it leaves or not.
  bool SendPrincipalFill(const RouterPrincipalFill &fill) override {
    // The real outbox writes the text over a link that only records it, so the bookings compared
    // in the tests are the outbox's own wording. The link is a local that outlives the temporary
    // outbox using it.
    Link link(*this);
    return RouterOutbox(&link).PrincipalFill(fill) == RouterOutbox::kSent;
  }
  bool SendFillReport(const RouterPrincipalFillReport &report) override {
    Link link(*this);
    return RouterOutbox(&link).PrincipalFillReport(report) == RouterOutbox::kSent;
  }
  bool DocumentReachable() override { return true; }
  // The same time of day as the book's 101530 below.
  plat::SystemTime NewYorkNow() override {
    return {.wYear = 2025, .wMonth = 3, .wDay = 3, .wHour = 10, .wMinute = 15, .wSecond = 30};
  }
  void FilePutOut(const std::string &orderKey, const std::string &text) override { filed.emplace_back(orderKey, text); }

private:
  class Link final : public OrderRouterLink {
  public:
    explicit Link(StockPncPasteStation &owner) : m_owner(owner) {}
    int Transmit(const std::string &destination, char type, const std::string &text) override {
      // Recorded before the refusal is decided, so a refused destination still shows as tried:
      // with "MAN" refused the list holds one entry and the sender gets false.
      m_owner.bookings.push_back(destination + " " + type + " " + text);
      return m_owner.refused.count(destination) == 0 ? RouterOutbox::kSent : RouterOutbox::kNoSession;
    }
    void RunTimerDuty() override {}

  private:
    StockPncPasteStation &m_owner;
  };
};

// The book's market makers route to the TAL route.
class StockPncPasteClicks final : public StockPncOneClickView {
public:
  // One route is offered, and it is the one the sweep order is expected to carry. A change of its
  // name here has to be followed in the sweep test.
  StockPncClickRouting ClickRouting(const std::string &symbol) override {
    return {
        .symbol = {.symbol = symbol, .nasdaq = false}, .routes = {{"TAL", "TAL"}}, .defaultStockDestination = "NYSE"};
  }
  std::optional<std::string> PerSymbolQuantity(const std::string &) override { return std::nullopt; }
  bool IsOtcSymbol(const std::string &) override { return false; }
  char OrderSide(const std::string &) override { return ' '; }
  void OpenChangePrice(const std::string &) override {}
  StockPncOneClickSettings OneClickSettings() override { return {}; }
};

class StockPncPasteBook final : public QuietStockPointNClickView {
public:
  explicit StockPncPasteBook(StockPncTicketView &ticket) : m_ticket(ticket) {}
  // One market maker at the security's quote, 20.00 / 20.10.
  bool ReadBook(const std::string &, const std::string &, StockPncBookInput &input) override {
    // These sizes are lots of 100 and set the risk percentages expected below. For a print of 500,
    // a price above 20.10 sweeps the offer's 100 shares (20.00%), and a price below 20.00 sweeps
    // the bid's 200 shares (40.00%). From 20.00 to 20.10 nothing is swept.
    input.List(StockPncBookList::kRegionalMM) = {
        {.name = "GSCO", .bidPrice = 20.0, .askPrice = 20.1, .bidSize = 2, .askSize = 1, .bidState = 1, .askState = 1}};
    input.bid = 20.0;
    input.ask = 20.1;
    return true;
  }
  uint32_t NewYorkTimeOfDay() override { return 101530; }
  StockPncTicketView *TicketView() override { return &m_ticket; }
  StockPncPasteClicks clicks;
  StockPncOneClickView *OneClick() override { return &clicks; }

private:
  StockPncTicketView &m_ticket;
};

// A working limit order with nothing executed or cancelled, so all 500 shares are outstanding. The
// buy flag comes from the first letter of the side: "BUY" is a buy, "SL" a sell.
StockPncPastedOrder StockPncPasteOrder(const std::string &side) {
  return {.key = "K-CB1-7",
          .account = "CUST1",
          .branch = "CB1",
          .sequence = 7,
          .sideText = side,
          .buy = side.starts_with("B"),
          .quantity = 500,
          .executed = 0,
          .cancelled = 0,
          .symbol = "IBM",
          .priceText = "20.10",
          .timeInForce = "DAY",
          .destination = "XSWPPRNT",
          .mmid = "GSCO"};
}

class StockPncPasteTest : public ::testing::Test {
protected:
  // The settings, the paste station and the offered views must stand before the window is opened,
  // since opening works from them.
  StockPncPasteTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    station.paste = &paste;
    station.entry.settings.firm = "KTW";
    station.entry.settings.traderId = "JOE";
    station.entry.settings.defaultCustomer = "HOUSE";
    context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
    kinds.Open(kStockPointNClickKind, context, std::string("IBM"));
    // A constructor cannot use a fatal assertion, so a window that failed to open leaves null here
    // and each test asserts on it first.
    window = set.Windows().empty() ? nullptr : set.Windows().back();
    if (!window)
      return;
    if (!window->Books().regional)
      window->RunViewCommand(CStockPointNClick::kCmdRegional);
    S().AddString(StockPncTicketPane::kAccount, "ACC1");
    window->UpdateQuoteDisplay();
  }
  // The body runs before the members are destroyed, so the windows close while the stations, the
  // book and the loop they work on still exist.
  ~StockPncPasteTest() override { set.CloseAll(); }

  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(window->Surface()); }
  StockPncTicketPane &Ticket() { return window->Ticket(); }
  // The order goes into the station's map before the window gets it, so a later lookup by key
  // during the print finds the same facts. The route name equals the order's destination.
  void Paste(const std::string &side, bool filePutOut) {
    const StockPncPastedOrder order = StockPncPasteOrder(side);
    paste.orders[order.key] = order;
    window->PasteOrder({.order = order, .routeName = "XSWPPRNT", .filePutOut = filePutOut});
  }
  // A print of the pasted order at the price, "Per Config" unless queued
  // otherwise.
  StockTicketSendResult Print(const std::string &price) {
    S().Type(StockPncTicketPane::kPrice, price);
    return Ticket().OnButtonSendOrder();
  }

  // The order of the members matters: the loop takes the environment's clock, the book holds a
  // reference to the ticket station, and the context refers to the window services. Each must come
  // after what it uses.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncTicketPaneStation station;
  StockPncPasteStation paste;
  StockPncPasteBook book{station};
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  CStockPointNClick *window = nullptr;
};

TEST_F(StockPncPasteTest, PasteGivesTheCustomerItsSideAndTheFirmTheOther) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *side;
    bool filePutOut;
    bool configured;
    int customerBox, customerBranch, principalBox;
  };
  // The two rows mirror each other: a customer's buy puts the firm in the sell box, a customer's
  // sell puts it in the buy box. They also flip the put-out filing and the saved ACT setup.
  const Case cases[] = {
      {"BUY", true, false, StockPncTicketPane::kCrossBuyCustomer, StockPncTicketPane::kCrossBuyBranch,
       StockPncTicketPane::kCrossSellCustomer},
      {"SL", false, true, StockPncTicketPane::kCrossSellCustomer, StockPncTicketPane::kCrossSellBranch,
       StockPncTicketPane::kCrossBuyCustomer},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    dov::WriteIniString("ActConfig_CUST1", "IsValid", c.configured ? "1" : "0");
    // Written in both rows, though only the configured one expects to see it. The empty contra in
    // the other row shows that saved values count only when "IsValid" is 1.
    dov::WriteIniString("ActConfig_CUST1", "Contra", "ABCD");
    // The configured row expects no prompt at all, so the text left by the row before it has to go
    // first.
    fakes.prompt.Clear();
    Paste(c.side, c.filePutOut);
    // The ticket reads the same for both rows; the customer's side shows only in which boxes are
    // filled.
    EXPECT_EQ(Ticket().SideText(), "SL CROSS");
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "500");
    EXPECT_EQ(S().GetText(StockPncTicketPane::kAccount), "CUST1");
    EXPECT_EQ(S().GetText(c.customerBox), "CUST1");
    // The customer's account and branch are locked to the order, while the firm's account stays
    // open for the trader to change.
    EXPECT_FALSE(S().IsEnabled(c.customerBox));
    EXPECT_EQ(S().GetText(c.customerBranch), "CB1");
    EXPECT_FALSE(S().IsEnabled(c.customerBranch));
    // Without "ActPrincipalAccount" the firm's side is the default customer.
    EXPECT_EQ(S().GetText(c.principalBox), "HOUSE");
    EXPECT_TRUE(S().IsEnabled(c.principalBox));
    // These controls could turn the ticket away from the pasted order, by symbol, route, side or
    // leaving cross mode, so a paste locks them.
    for (int id : {int(CStockPointNClick::kSymbol), int(CStockPointNClick::kMbp), int(StockPncTicketPane::kRoute),
                   int(StockPncTicketPane::kCross), int(StockPncTicketPane::kBuy), int(StockPncTicketPane::kSell),
                   int(StockPncTicketPane::kClear)})
      EXPECT_FALSE(S().IsEnabled(id)) << id;
    EXPECT_EQ(S().GetCheck(CStockPointNClick::kMbp), 0);
    // No filing: the print does not sweep.
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kRegNmsExempt), c.filePutOut ? 0 : 1);
    ASSERT_NE(Ticket().PrintToAct(), nullptr);
    EXPECT_EQ(Ticket().PrintToAct()->m_values.contra, c.configured ? "ABCD" : "");
    EXPECT_EQ(fakes.prompt.last().text, c.configured ? ""
                                                     : "This account is not configured for ACT.  Please click 'ACT "
                                                       "Config'\nto set defaults for this account.");
  }
}

// "ACT Config" hands the ticket's price and quantity to the dialog and
// takes back what the trader left there.
TEST_F(StockPncPasteTest, ActConfigRunsTheDialogOnTheTicketsPriceAndQuantity) {
  ASSERT_NE(window, nullptr);
  Paste("BUY", true);
  S().Type(StockPncTicketPane::kQuantity, "300");
  S().Type(StockPncTicketPane::kPrice, "20.05");
  PrintToActValues seen;
  // The script plays the trader. It copies the dialog's values before changing them, so the copy
  // holds what the ticket handed over and the ticket's later text holds what came back.
  fakes.dialogs.QueueScript([&seen](plat::FakeSurface &, plat::CDialogModel &dialog) {
    auto &act = static_cast<CPrintToACT &>(dialog);
    seen = act.m_values;
    act.m_values.quantity = 200;
    act.m_values.price = 20.1;
    dialog.EndDialog(plat::kIdOk);
  });
  S().Click(StockPncTicketPane::kActConfig);
  // The 300 typed on the ticket arrives, not the 500 of the pasted order.
  EXPECT_EQ(seen.quantity, 300);
  EXPECT_DOUBLE_EQ(seen.price, 20.05);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "200");
  // The price returns as a number, 20.1, and is written to the ticket with two decimals.
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "20.10");
}

TEST_F(StockPncPasteTest, APrintBooksThePrincipalFillThenTheCustomersReport) {
  ASSERT_NE(window, nullptr);
  // Set before the paste, which fills the firm's side from it. The principal fill then names PRIN1
  // instead of the default customer HOUSE.
  station.entry.settings.principalAccount = "PRIN1";
  struct Case {
    const char *answer; // the confirmation's button
    const char *quantity;
    const char *note;
    const char *capacity; // our capacity's letter in the fill's items
    bool closes;
  };
  // The closing row must stay last. A print of 200 out of 500 leaves the window open for the next
  // paste, while 500 prints the whole order and closes it.
  const Case cases[] = {
      {"Per Config", "200", "AcceptedConfig;", "P", false},
      {"Riskless", "500", "AcceptedRiskless;", "R", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_EQ(set.Windows().size(), 1u);
    // The sent texts are counted and read by position below, so each row starts from none.
    station.crosses = StockPncTicketPaneCrosses{};
    paste.bookings.clear();
    paste.filed.clear();
    Paste("BUY", true);
    S().Type(StockPncTicketPane::kQuantity, c.quantity);
    fakes.prompt.QueueButton(c.answer);
    EXPECT_EQ(Print("20.05").end, StockTicketSendEnd::kSent) << fakes.prompt.last().text;
    const std::vector<std::string> &sent = station.crosses.sent;
    ASSERT_EQ(sent.size(), 3u);
    // The order is fixed: the question as put to the trader, the answer, then the snapshot, whose
    // notes hold both the risk and the answer.
    EXPECT_EQ(sent[0], "notice Print " + std::string(c.quantity) +
                           " of IBM @ 20.05\nRisk Percentage=0.00%\nPrint ID CAAA\n\nDo you wish to continue?");
    EXPECT_EQ(sent[1], "notice CAAA: User accepted cross order");
    EXPECT_EQ(sent[2].rfind("XSNAP <CrossSnapshot", 0), 0u) << sent[2];
    EXPECT_NE(sent[2].find("Dest=\"SWPPRINT\""), std::string::npos) << sent[2];
    EXPECT_NE(sent[2].find(std::string("Notes=\"RP0.00;") + c.note + "\""), std::string::npos) << sent[2];
    // 20.05 lies inside the 20.00 / 20.10 quote, so there is nothing to sweep, which agrees with
    // the 0.00% in the question.
    EXPECT_TRUE(station.entry.sent.empty());
    // The put-out waits under the order's key; the principal fill names it.
    ASSERT_EQ(paste.filed.size(), 1u);
    EXPECT_EQ(paste.filed[0].first, "K-CB1-7");
    EXPECT_EQ(paste.filed[0].second.rfind("<ActPutOut Tr=\"JOE\"", 0), 0u) << paste.filed[0].second;
    ASSERT_EQ(paste.bookings.size(), 2u);
    // The firm takes the other side of the customer's buy, hence "SL" here and "BOT" in the
    // report. The order key, the print ID and the capacity letter travel in the last line.
    EXPECT_EQ(paste.bookings[0], "MAN O KTW\nABC !SEQ!\nFILL_ORDER CUST1\nSL\n" + std::string(c.quantity) +
                                     " IBM 20.05\nDAY P\n\nPRIN1.JOE X-K-CB1-7 G-CAAA AY-" + c.capacity + "\n");
    const std::string &report = paste.bookings[1];
    EXPECT_EQ(report.rfind("AWY L KTW MAN xxxx R ", 0), 0u) << report;
    // Only the start of the report's first line is compared; everything after it must match
    // exactly. The fill's price is 20.05, while 20.10 is the limit of the customer's order.
    EXPECT_EQ(report.substr(report.find('\n') + 1), "CB1 7\nBOT\n" + std::string(c.quantity) +
                                                        " IBM 20.05\nON 20.10 LMT\nFILLS DAY\n\n000 GSCO0 /0 101530\n");
    // The trade report's choices are the account's defaults from now on.
    EXPECT_EQ(dov::GetIniString("ActConfig_CUST1", "IsValid", ""), "1");
    // Work waiting on the loop runs first, so that a close left to it is seen by the count.
    loop.RunPending();
    EXPECT_EQ(set.Windows().empty(), c.closes);
  }
}

// A print through the offer sweeps it for the firm's sweep account first,
// and its trade report is then an intermarket sweep that trades through.
TEST_F(StockPncPasteTest, APrintThatSweepsSendsTheFirmsSweepOrdersBeforeItsBookings) {
  ASSERT_NE(window, nullptr);
  // The sweep takes 100 of the 500 shares, 20.00%, which the usual limit of 10.00% would discard.
  // A limit of 50 lets the print go on.
  station.crosses.settings.riskPercentLimit = "50";
  station.crosses.settings.actSweepAccount = "SWEEP1";
  Paste("BUY", true);
  // Two questions come up in this order: 20.15 is above the customer's 20.10 limit, which needs a
  // yes, and only then does the print ask for its confirmation.
  fakes.prompt.QueueAnswer(plat::kIdYes); // above the customer's limit
  fakes.prompt.QueueButton("Per Config");
  EXPECT_EQ(Print("20.15").end, StockTicketSendEnd::kSent) << fakes.prompt.last().text;
  ASSERT_EQ(station.entry.sent.size(), 1u);
  NewOrderRequest &sweep = station.entry.sent[0];
  EXPECT_EQ(sweep.GetSideText(), "BUY");
  // The sweep takes just the offer's one lot at its own price of 20.10, not the print's 500 at
  // 20.15.
  EXPECT_EQ(sweep.GetQuantity(), 100);
  EXPECT_EQ(sweep.GetPriceText(), "20.10");
  EXPECT_EQ(sweep.GetCustomer(), "SWEEP1");
  EXPECT_EQ(sweep.GetBranch(), "ABC"); // the firm's side of the cross
  EXPECT_EQ(sweep.GetRoute(), "TAL");
  // The sweep order carries the print's ID, which ties it to the cross it was sent for.
  EXPECT_EQ(sweep.GetPingID(), "CAAA");
  EXPECT_TRUE(station.crosses.pending.empty());
  // Found by its prefix and not by position, since this test makes no claim about the other texts
  // sent around it.
  const auto snapshot = std::find_if(station.crosses.sent.begin(), station.crosses.sent.end(),
                                     [](const std::string &text) { return text.rfind("XSNAP ", 0) == 0; });
  ASSERT_NE(snapshot, station.crosses.sent.end());
  EXPECT_NE(snapshot->find("Notes=\"RP20.00;AcceptedConfig;\""), std::string::npos) << *snapshot;
  ASSERT_EQ(paste.filed.size(), 1u);
  EXPECT_NE(paste.filed[0].second.find("TrCond=\"0 3\""), std::string::npos) << paste.filed[0].second;
  EXPECT_NE(paste.filed[0].second.find("TrdThruEx=\"Y\""), std::string::npos) << paste.filed[0].second;
  ASSERT_EQ(paste.bookings.size(), 2u);
  EXPECT_EQ(paste.bookings[0].rfind("MAN O ", 0), 0u);
  EXPECT_EQ(paste.bookings[1].rfind("AWY L ", 0), 0u);
}

TEST_F(StockPncPasteTest, PrintChecksStopBeforeOrAfterTheSnapshot) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *name;
    std::function<void()> arrange;
    const char *price;
    const char *shown;
    // The notes show how far a print got: each later check adds its word after the earlier ones,
    // and a print stopped before the risk is worked out leaves no snapshot.
    const char *notes; // the snapshot's notes; null: no snapshot
  };
  // The prices pick the check that stops each print. 20.20 is above the customer's 20.10, and
  // 19.95 is below the bid, so it would sweep 200 of 500 shares, 40.00% against a limit of 10.00%.
  // That row queues no answer because the print is discarded before its confirmation.
  const Case cases[] = {
      {"more than the order has left", [this] { S().Type(StockPncTicketPane::kQuantity, "600"); }, "20.05",
       "Order quantity exceeds outstanding quantity.", nullptr},
      {"outside the customer's price, declined", [this] { fakes.prompt.QueueAnswer(plat::kIdNo); }, "20.20",
       "Your price is outside the Customer Order price, are you sure you want to continue?", nullptr},
      {"declined", [this] { fakes.prompt.QueueButton("Cancel"); }, "20.05",
       "Print 500 of IBM @ 20.05\nRisk Percentage=0.00%\nPrint ID CAAA\n\nDo you wish to continue?",
       "RP0.00;Declined;"},
      {"sweeps too much of the print", [] {}, "19.95",
       "Sweep percent of 40.00% exceeds limit of 10.00%.  Order discarded.", "SweepPercentExceeded;RP40.00;"},
      {"answered too late",
       [this] {
         // With the tick at 6 the answer falls past the five-second limit. The trader did accept,
         // so the notes hold both AcceptedConfig and ConfirmTimeout.
         station.crosses.tick = 6;
         fakes.prompt.QueueButton("Per Config");
       },
       "20.05", "Cross confirmation timed out after 5 seconds", "RP0.00;AcceptedConfig;ConfirmTimeout;"},
      {"short on restriction",
       [this] {
         // The restriction is looked at after the confirmation, so the accepted answer stands in
         // the notes before SSR. A price of 20 is at the bid and sweeps nothing.
         S().SetCheck(StockPncTicketPane::kCrossShort, 1);
         station.crosses.security.shortSaleRestricted = true;
         fakes.prompt.QueueButton("Per Config");
       },
       "20", "IBM is on Short Sale Restriction.  Cross blocked.", "RP0.00;AcceptedConfig;SSR;"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Also puts back the tick and the restriction that a row may have changed, so no row depends
    // on the one before it.
    station.crosses = StockPncTicketPaneCrosses{};
    paste.bookings.clear();
    Paste("BUY", true);
    // Runs after the paste, which sets the quantity to 500 and would overwrite the 600 typed by
    // the first row.
    c.arrange();
    Print(c.price);
    EXPECT_EQ(fakes.prompt.last().text, c.shown);
    const std::vector<std::string> &sent = station.crosses.sent;
    const auto snapshot =
        std::find_if(sent.begin(), sent.end(), [](const std::string &text) { return text.rfind("XSNAP ", 0) == 0; });
    if (!c.notes) {
      EXPECT_EQ(snapshot, sent.end());
    } else {
      ASSERT_NE(snapshot, sent.end());
      EXPECT_NE(snapshot->find(std::string("Notes=\"") + c.notes + "\""), std::string::npos) << *snapshot;
    }
    // Whatever check stopped the print, neither a booking nor a sweep order may have left.
    EXPECT_TRUE(paste.bookings.empty());
    EXPECT_TRUE(station.entry.sent.empty());
  }
}

TEST_F(StockPncPasteTest, BookingFailuresStopWhereTheyMust) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *name;
    std::function<void()> arrange;
    std::vector<std::string> destinations; // bookings tried
    const char *shown;
    bool deskTold;
  };
  // The rows follow the order of the bookings. A failure on the firm's side stops before the
  // customer's report, so the customer is not told of a fill the firm did not book. Once "MAN" has
  // left, a failed "AWY" leaves the two sides apart, and only then is the desk told.
  const Case cases[] = {
      {"firm's account stopped",
       [this] { S().SetText(StockPncTicketPane::kCrossSellCustomer, "STOPPED"); },
       {},
       "Error sending principal fill",
       false},
      {"principal fill refused", [this] { paste.refused = {"MAN"}; }, {"MAN"}, "Error sending principal fill", false},
      {"customer report refused",
       [this] { paste.refused = {"AWY"}; },
       {"MAN", "AWY"},
       "Error sending customer order fill",
       true},
      {"no router client",
       [this] { paste.client = false; },
       {},
       "Print 500 of IBM @ 20.05\nRisk Percentage=0.00%\nPrint ID CAAA\n\nDo you wish to continue?",
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    station.crosses = StockPncTicketPaneCrosses{};
    station.entry.settings.principalAccount = "PRIN1";
    paste.bookings.clear();
    paste.filed.clear();
    // Refusals and the client flag are put back before the row arranges its own failure; otherwise
    // one row's refusal would carry into the next.
    paste.refused.clear();
    paste.client = true;
    // Cleared for each row, so the "1" read at the end can only come from this row's print.
    dov::WriteIniString("ActConfig_CUST1", "IsValid", "0");
    Paste("BUY", true);
    c.arrange();
    // The paste has just warned that the account is not configured. That text must go, and the
    // answer is queued after the clearing so that it is there for the print.
    fakes.prompt.Clear();
    fakes.prompt.QueueButton("Per Config");
    Print("20.05");
    std::vector<std::string> tried;
    // Both destinations are three letters long, so the first three characters of a booking name
    // it.
    for (const std::string &booking : paste.bookings)
      tried.push_back(booking.substr(0, 3));
    EXPECT_EQ(tried, c.destinations);
    EXPECT_EQ(fakes.prompt.last().text, c.shown);
    // The notice may stand anywhere among the sent texts, so all of them are searched.
    const bool told = std::any_of(station.crosses.sent.begin(), station.crosses.sent.end(), [](const std::string &s) {
      return s.find("customer order fill not sent") != std::string::npos;
    });
    EXPECT_EQ(told, c.deskTold);
    // The defaults are saved before anything is sent.
    EXPECT_EQ(dov::GetIniString("ActConfig_CUST1", "IsValid", ""), "1");
    loop.RunPending();
    // The whole 500 was printed, yet the window stays open because the bookings did not all go
    // through. The next row pastes into this same window.
    ASSERT_EQ(set.Windows().size(), 1u);
  }
}

} // namespace
} // namespace qel
