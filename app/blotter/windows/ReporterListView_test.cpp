/*
 * Drives the execution reporter's list and its frame through fake window services and a fake host,
 * and checks what the user would see, hear, copy or print. A fixture owns the host, the orders and
 * one list; tests set host fields, file reports through the fixture and read the cells back by row
 * and column. Without a sort column the newest report is row 0, and many expected values rely on
 * that. Settings are shared between the lists of a test, so a value that the list reads at
 * creation must be written before the list is first asked for.
 */
#include "app/blotter/windows/ReporterListView.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/testing/TestOrders.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers the reporter's questions from plain public fields, so a test can change an account, a
// branch or a filter mark between two reports. Calls that would reach the user are counted or
// recorded instead.
class ReporterFakeHost : public ReporterHost {
public:
  bool HasActiveDocument() const override { return document; }
  bool IsStartupMode() const override { return startup; }
  bool IsMyCustomer(const std::string &account) const override { return customers.count(account) > 0; }
  bool IsMyAllocationAccount(const std::string &account) const override { return allocations.count(account) > 0; }
  bool IsKnownAccount(const std::string &account) const override {
    // Both sets are searched by exact, case-sensitive match, so any folding of case has to happen
    // in the list before or after it asks.
    return IsMyCustomer(account) || IsMyAllocationAccount(account);
  }
  bool CanTradeAccount(const std::string &other) const override { return tradable.count(other) > 0; }
  std::string StationBranch() const override { return stationBranch; }
  bool IsHouseDeskBranch() const override { return houseDesk; }
  // The set names the orders the blotter's filter holds back, by address; an order that is not in
  // it counts as shown.
  bool IsShownInBlotter(DotOrder &order) const override { return hidden.count(&order) == 0; }
  // Derived from the branch, so orders of different branches also differ in the trader column: ABC
  // gives TABC.
  std::string OrderTrader(DotOrder &order) const override { return "T" + order.GetBranch(); }
  std::string UnderlyingSymbol(DotOrder &) const override { return underlying; }
  std::string OptionRouteText(DotOrder &) const override { return optionRoute; }
  std::string DestinationDisplayName(const std::string &destination) const override {
    return destination == "NSDQ" ? "Nasdaq" : "";
  }
  bool BeepOnReport() const override { return beep; }
  ReporterSound ReportSound(bool buy, bool foreign) const override {
    // The list asks for the sound while it is still filing the report, which makes this the place
    // to call back into it mid-filing. The check is needed because calling an empty std::function
    // throws.
    if (duringFiling)
      duringFiling();
    // Side picks 0 or 1 and a foreign branch adds 2, matching the order of the sounds array: a
    // foreign sell is 1 + 2 = 3, sellf.wav.
    return sounds[(buy ? 0 : 1) + (foreign ? 2 : 0)];
  }
  std::function<void()> duringFiling;
  bool IsMainWindowMinimized() const override { return minimized; }
  void FlashMainWindow() override { ++flashes; }
  void ShowReportNotifier(const std::string &text, plat::ColorRef color, DotOrder *) override {
    alerts.push_back(text);
    alertColors.push_back(color);
  }

  bool document = true;
  bool startup = false;
  bool beep = true;
  bool houseDesk = false;
  bool minimized = false;
  std::string stationBranch = "ABC";
  std::string underlying;
  std::string optionRoute;
  std::set<std::string> customers{"A100", "A200"};
  // An allocation account lets a report show just as a customer account does; a name in neither
  // set belongs to somebody else.
  std::set<std::string> allocations{"ALLOC"};
  std::set<std::string> tradable{"ABC"};
  std::set<const DotOrder *> hidden;
  ReporterSound sounds[4] = {{"buy.wav", 0}, {"sell.wav", 0}, {"buyf.wav", 0}, {"sellf.wav", 0}};
  int flashes = 0;
  std::vector<std::string> alerts;
  std::vector<plat::ColorRef> alertColors;
};

// Holds what one test needs. The declaration order matters: the loop is built from the clock of
// env, and the list comes last so that it is destroyed before the services, host and orders it
// refers to.
class ReporterTest : public ::testing::Test {
protected:
  ReporterTest() { fakes.services.SetLoop(&loop); }

  // Built on first use, so a test can write settings before OnCreate reads them. After
  // m_view.reset() the next call builds a fresh list from the settings as they then stand.
  CReporterListView &View() {
    if (!m_view) {
      m_view = std::make_unique<CReporterListView>(fakes.services, host);
      m_view->OnCreate();
    }
    return *m_view;
  }
  DotOrder &Order(const TestOrderSpec &spec) { return orders.Make(spec); }
  // Files a report whose branch, sequence and symbol come from the order, while the side is the
  // caller's and need not match it. Leaves stay 0, because the record is filled in here and not by
  // ReporterRecordOf. The result is null when the host has no active document.
  ReporterTicket *Report(DotOrder &order, int32_t executed, double price, int32_t time = 100000,
                         const std::string &side = "BUY", std::string_view text = {}) {
    ReporterRecord record{.branch = order.GetBranch(),
                          .sequence = order.GetSequence(),
                          .time = time,
                          .instruction = side,
                          .executed = executed,
                          .symbol = order.GetSymbol(),
                          .price = price,
                          .leaves = 0,
                          .liquidity = 0};
    return View().AddReport(record, &order, 0, text);
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < View().RowCount(); ++row)
      cells.push_back(View().CellText(row, column));
    return cells;
  }
  // Takes the same path as a user's click on the header, so the sort direction advances by one
  // step per call.
  void Click(int column) {
    View().OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kHeaderClick, .column = column});
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ReporterFakeHost host;
  TestOrders orders;
  std::unique_ptr<CReporterListView> m_view;
};

TEST_F(ReporterTest, CellsShowTheReportAndItsOrder) {
  DotOrder &stock = Order({.sequence = 7, .symbol = "IBM", .account = "A100"});
  stock.SetRoute("NSDQ");
  stock.SetTimeText("10:01");
  DotOrder &option = Order({.sequence = 8, .symbol = "IBMC", .account = "A100"});
  option.SetInstrumentLetter('C');
  option.SetRoute("X");
  DotOrder &fx = Order({.sequence = 9, .symbol = "EUR/USD", .account = "A100"});
  fx.SetInstrumentLetter('$');
  host.underlying = "IBM";
  host.optionRoute = "CBOE";

  // The record's time reads 09:30:00.123, but the text carries tag 60, and its time part wins in
  // the first column. The option report below has no text and falls back to its record: 93000
  // becomes 09:30:00.
  Report(stock, 1500, 1234.5, 93000123, "BUY", R"(<DOVFIX 60="20260105-10:15:30.250"/>)");
  EXPECT_EQ(Column(0), (std::vector<std::string>{"10:15:30.250"}));
  EXPECT_EQ(View().CellText(0, 4), "1500");
  // Prices get a thousands separator and four decimals, while the quantity above stays a bare
  // 1500.
  EXPECT_EQ(View().CellText(0, 6), "1,234.5000");
  EXPECT_EQ(View().CellText(0, 8), "A100");
  EXPECT_EQ(View().CellText(0, 9), "TABC");
  EXPECT_EQ(View().CellText(0, 10), "10:01");
  EXPECT_EQ(View().CellText(0, 11), "Nasdaq");
  Report(option, 2, 3.25, 93000, "SL");
  EXPECT_EQ(View().CellText(0, 0), "09:30:00");
  // An option's symbol cell puts the underlying in front of the display symbol, and its
  // destination cell joins the route and the host's option route text.
  EXPECT_EQ(View().CellText(0, 5), "IBM - " + option.GetDisplaySymbol());
  EXPECT_EQ(View().CellText(0, 11), "X:CBOE");
  Report(fx, 100000, 1.08125, 93001);
  // The currency instrument keeps its fifth decimal; at four the price would lose its last digit.
  EXPECT_EQ(View().CellText(0, 6), "1.08125");
  EXPECT_EQ(View().CellText(0, 12), "0");
  // The rows' background is the list's own, below the last row too.
  EXPECT_EQ(View().BackColor(), View().CellLookOf(0, 0).back);
  EXPECT_EQ(View().BackColor(), 0xE0E0E0u);
}

// The leaves column: a report that names its leaves shows them; one that
// names none shows what its order has left after the fill (never below 0).
TEST_F(ReporterTest, LeavesComeFromTheReportElseFromTheFilledOrder) {
  struct Case {
    int quantity;
    int executed;
    int cancelled;
    int32_t reportLeaves;
    const char *shown;
  } const kCases[] = {
      {1000, 400, 0, 0, "600"},   // a fill of 400 on 1,000
      {1000, 400, 100, 0, "500"}, // less what was cancelled
      {1000, 400, 0, 250, "250"}, // the router's own count
      {1000, 1000, 0, 0, "0"},    // done
      {100, 150, 0, 0, "0"},      // over-filled: nothing left, not minus
  };
  int sequence = 20;
  for (const Case &c : kCases) {
    // Each case gets an order of its own, since the leaves are worked out from the order's totals:
    // 1,000 less 400 executed less 100 cancelled is 500, and 100 less 150 is held at 0.
    DotOrder &order =
        Order({.sequence = ++sequence, .quantity = c.quantity, .executed = c.executed, .cancelled = c.cancelled});
    dov::ZovevReport report;
    report.branch = order.GetBranch();
    report.sequence = order.GetSequence();
    // The same in each case, even where the order has executed 1,000 or 150: the fill is already
    // part of the order's executed total and must not be subtracted a second time.
    report.lastShares = 400;
    report.leaves = c.reportLeaves;
    View().AddReport(ReporterRecordOf(report, &order), &order, 0, {});
    EXPECT_EQ(View().CellText(0, 7), c.shown) << c.quantity << " " << c.executed << " " << c.reportLeaves;
  }
  // Without an order there is nothing to take leaves from, so the report's 0 stands; the function
  // has to accept a null order.
  dov::ZovevReport alone;
  alone.leaves = 0;
  EXPECT_EQ(ReporterRecordOf(alone, nullptr).leaves, 0);
}

// Where a new report goes: the first row not sorting before it, in the
// layout's direction; without a key, or with LiqInd, at the top.
TEST_F(ReporterTest, NewReportsArePlacedByBisectionAheadOfTheirEquals) {
  DotOrder &order = Order({.account = "A100"});
  struct Case {
    int clicks; // header clicks on the column
    int column;
    std::vector<int> quantities;
    std::vector<std::string> expected; // ExQuan, top down, with the sequence of arrival in Seq
  } cases[] = {
      {0, -1, {100, 200, 300}, {"300", "200", "100"}},
      {1, 4, {200, 100, 300, 100}, {"100", "100", "200", "300"}},
      {2, 4, {200, 100, 300, 200}, {"300", "200", "200", "100"}},
      {1, 12, {200, 100, 300}, {"300", "100", "200"}},
  };
  for (const Case &c : cases) {
    // Dropping the list discards the rows and sort state of the previous case. The settings are
    // reset before the first click or report builds the next list, which reads its layout at
    // creation.
    m_view.reset();
    dov::WriteIniString("Reporter", "ExQuan", "");
    dov::WriteIniString("Reporter", "LiqInd", "");
    // One click sorts ascending and a second turns it to descending. The case without clicks never
    // uses its column of -1.
    for (int i = 0; i < c.clicks; ++i)
      Click(c.column);
    int arrival = 0;
    for (int quantity : c.quantities) {
      ReporterTicket *ticket = Report(order, quantity, 10);
      // Numbered after filing, so the number cannot influence the placement; it only lets the Seq
      // column tell equal quantities apart.
      ticket->record.sequence = ++arrival;
      // The reports vector is kept in the same order.
    }
    EXPECT_EQ(Column(4), c.expected) << c.column << " x" << c.clicks;
    if (c.column == 4 && c.clicks == 1) // the newest 100 stands before the older one
      EXPECT_EQ(Column(2), (std::vector<std::string>{"4", "2", "1", "3"}));
  }
  // A header click on LiqInd does not reorder.
  Click(12);
  // The rows are still those of the last case, newest first, as LiqInd has no comparison to sort
  // them by.
  EXPECT_EQ(Column(4), (std::vector<std::string>{"300", "100", "200"}));
}

TEST_F(ReporterTest, FilterAndPermissionChangesRebuildTheShownReports) {
  DotOrder &shown = Order({.sequence = 1, .account = "A100"});
  DotOrder &filtered = Order({.sequence = 2, .account = "A200"});
  DotOrder &foreign = Order({.sequence = 3, .account = "OTHER"});
  DotOrder &alloc = Order({.sequence = 4, .account = "ALLOC"});
  // Held back by the blotter's filter, whereas the order on OTHER fails on its account. Both
  // reports are still filed, which is why four are kept and two are shown.
  host.hidden = {&filtered};
  Report(shown, 100, 10, 100000);
  Report(filtered, 200, 10, 100001);
  Report(foreign, 300, 10, 100002);
  Report(alloc, 400, 10, 100003);
  EXPECT_EQ(View().AllTickets().size(), 4u);
  EXPECT_EQ(Column(4), (std::vector<std::string>{"400", "100"}));

  // The blotter's filter cleared: the whole list is rebuilt.
  host.hidden.clear();
  // With both arguments null the shown rows are rebuilt from the full list, so the 200 returns to
  // its place between 400 and 100 instead of going on top.
  EXPECT_EQ(View().OnOrdersFilterOrPermissionChange(nullptr, nullptr), 0);
  EXPECT_EQ(Column(4), (std::vector<std::string>{"400", "200", "100"}));

  // One order hidden again: its report goes, the others stay selected.
  View().OnRowPress(0, true, 0);
  // The control key adds to the selection, leaving 400 and 200 selected; a plain press would
  // replace the first with the second.
  View().OnRowPress(1, true, plat::kMkControl);
  host.hidden = {&filtered};
  View().OnOrdersFilterOrPermissionChange(&filtered, nullptr);
  EXPECT_EQ(Column(4), (std::vector<std::string>{"400", "100"}));
  ASSERT_EQ(View().SelectedTickets().size(), 1u);
  EXPECT_EQ(View().SelectedTickets()[0]->record.executed, 400);
  EXPECT_TRUE(View().SelectionChanged());

  // A new customer account: its reports show (no sort key: at the top).
  host.customers.insert("OTHER");
  // The account arrives in lower case while the host knows it as OTHER, so the match must ignore
  // case. Its report is added to the rows already there, unlike the full rebuild above, and so
  // lands on top. The 200 stays away because its order is still filtered.
  View().OnOrdersFilterOrPermissionChange(nullptr, "other");
  EXPECT_EQ(Column(4), (std::vector<std::string>{"300", "400", "100"}));

  // Filter off: the blotter's filter no longer matters.
  View().m_bFilter = false;
  // ALL stands for every account and is not looked up as a name. The filtered order is still in
  // the host's hidden set; its report shows because m_bFilter is off, and it goes on top as a
  // newly added row.
  View().OnOrdersFilterOrPermissionChange(nullptr, "ALL");
  EXPECT_EQ(Column(4), (std::vector<std::string>{"200", "300", "400", "100"}));
  // Nothing is filed without a document.
  host.document = false;
  EXPECT_EQ(Report(shown, 5, 1), nullptr);
  EXPECT_EQ(View().AllTickets().size(), 4u);
}

// A branch counts as foreign when it differs from the station's and the station is either a house
// desk or may trade for that branch. XYZ at a station that is neither gets the ordinary buy.wav;
// SSHRT counts as a sell.
TEST_F(ReporterTest, EachShownReportSoundsTheBeepOfItsSideAndBranch) {
  struct Case {
    const char *orderBranch;
    const char *side;
    bool houseDesk;
    const char *tradable; // a branch the station may trade for
    std::vector<std::string> waves;
  } cases[] = {
      {"ABC", "BUY", false, "", {"buy.wav"}}, // the station's own branch
      {"ABC", "SL", true, "", {"sell.wav"}},
      {"XYZ", "BUY", true, "", {"buyf.wav"}}, // another branch at a house desk
      {"XYZ", "SSHRT", true, "XYZ", {"sellf.wav"}},
      {"XYZ", "BUY", false, "", {"buy.wav"}}, // not a desk and may not trade for it
      {"XYZ", "BUY", false, "XYZ", {"buyf.wav"}},
  };
  for (const Case &c : cases) {
    fakes.sound.waves.clear();
    host.houseDesk = c.houseDesk;
    // Replaces the whole set, so a permission from the previous case does not carry over.
    host.tradable = {c.tradable};
    DotOrder &order = Order({.branch = c.orderBranch, .side = c.side, .account = "A100"});
    Report(order, 100, 10);
    EXPECT_EQ(fakes.sound.waves, c.waves) << c.orderBranch << " " << c.side;
  }
  // Silent in start-up mode and with "BeepOnReport" 0; a beep type beeps.
  fakes.sound.waves.clear();
  DotOrder &order = Order({.account = "A100"});
  host.startup = true;
  Report(order, 1, 1);
  host.startup = false;
  host.beep = false;
  Report(order, 1, 1);
  EXPECT_TRUE(fakes.sound.waves.empty());
  host.beep = true;
  // An empty wave name selects the beep type instead of a file.
  host.sounds[0] = {"", 0x30};
  Report(order, 1, 1);
  // The list holds this one beep, so the two silent reports before it did not fall back to a beep
  // either.
  EXPECT_EQ(fakes.sound.beeps, (std::vector<uint32_t>{0x30}));
}

// Refuses each wave file, which forces the list onto its fallback beep, and records the types it
// asks for.
class ReporterFailingSound : public plat::SoundService {
public:
  bool PlayWave(const std::string &) override { return false; }
  void MessageBeep(uint32_t type) override { beeps.push_back(type); }
  std::vector<uint32_t> beeps;
};

TEST_F(ReporterTest, ASoundThatFailsIsLoggedAndReplacedByTheBeepOfItsSide) {
  ReporterFailingSound failing;
  fakes.services.SetSound(&failing);
  dov::ScopedTraceLines trace;
  dov::SetBugOutTraceLevel(4);
  Report(Order({.side = "BUY", .account = "A100"}), 1, 1);
  Report(Order({.side = "SL", .account = "A100"}), 1, 1);
  // The fallback types come from the list: the host's sounds carry beep 0 for both sides, yet the
  // sell asks for 0x40.
  EXPECT_EQ(failing.beeps, (std::vector<uint32_t>{0x00, 0x40}));
  EXPECT_TRUE(trace.Has("CReporterListView::BeepOnReport() failed. LastError = 0x0"));
}

TEST_F(ReporterTest, AMinimisedMainWindowFlashesAndShowsTheNotifier) {
  host.minimized = true;
  Report(Order({.branch = "ABC", .sequence = 12, .symbol = "IBM", .account = "A100"}), 100, 10.5, 100000, "BUY");
  Report(Order({.branch = "ABC", .sequence = 13, .symbol = "IBM", .account = "A100"}), 50, 10, 100000, "SL");
  EXPECT_EQ(host.flashes, 2);
  EXPECT_EQ(host.alerts,
            (std::vector<std::string>{"ABC 12\r\nBUY 100 IBM @ 10.5000", "ABC 13\r\nSL 50 IBM @ 10.0000"}));
  // The notifier's buy colour is 0xFF0000, one step away from the list's kBuyColor of 0xFE0000;
  // the sell colour equals kSellColor. The two buy colours are therefore not interchangeable.
  EXPECT_EQ(host.alertColors, (std::vector<plat::ColorRef>{0xFF0000, 0x0000FF}));
}

TEST_F(ReporterTest, TheTitleSumsSelectedRowsOfOneSymbolAndSide) {
  // Must come before the first View() call, because the list takes its rounding from the settings
  // when it is created.
  dov::WriteIniInt("PLWindow", "RoundAvgPriceTo", 2);
  std::vector<std::string> titles;
  View().SetTitleSink([&](const std::string &title) { titles.push_back(title); });
  Report(Order({.symbol = "IBM", .account = "A100"}), 100, 10, 100000, "BUY");
  Report(Order({.symbol = "IBM", .account = "A100"}), 300, 11, 100001, "BUY");
  Report(Order({.symbol = "MSFT", .account = "A100"}), 10, 20, 100002, "BUY");
  Report(Order({.symbol = "IBM", .account = "A100"}), 10, 20, 100003, "SL");
  // Rows run newest first: 0 is the IBM sell, 1 is MSFT, 2 is 300 IBM at 11 and 3 is 100 IBM at
  // 10. Rows 2 and 3 give (3,300 + 1,000) / 400 = 10.75. A mix of symbols or sides has no
  // meaningful sum, so the title stays plain.
  struct Case {
    std::vector<int> rows;
    const char *title;
  } cases[] = {
      {{}, "Reporter"},
      {{2, 3}, "Reporter  -  BUY 400 IBM @ 10.75"},
      {{1, 3}, "Reporter"}, // two symbols
      {{0, 3}, "Reporter"}, // a buy and a sell
  };
  for (const Case &c : cases) {
    View().DeselectAll();
    for (int row : c.rows)
      View().SelectRow(row, true);
    View().UpdateFrameTitle();
    EXPECT_EQ(titles.back(), c.title);
  }
  // While a report is being filed the title waits.
  titles.clear();
  // Runs from inside AddReport through the host's sound call, when the selection and rows may be
  // in the middle of a change. The list must then leave the title alone.
  host.duringFiling = [&] { View().UpdateFrameTitle(); };
  Report(Order({.symbol = "IBM", .account = "A100"}), 1, 1);
  host.duringFiling = {};
  EXPECT_TRUE(titles.empty());
  View().UpdateFrameTitle();
  EXPECT_EQ(titles.size(), 1u);
  // The rounding value is not simply a count of decimals: 3 gives a whole number, so 10.75 becomes
  // 11, and 9 falls back to four decimals.
  struct {
    int round;
    const char *average;
  } rounds[] = {{3, "11"}, {4, "10.7500"}, {5, "10.75000"}, {9, "10.7500"}};
  for (const auto &r : rounds) {
    View().m_nRoundAvgPriceTo = r.round;
    // The report filed during the title check went on top and moved the rows down by one, so the
    // two IBM buys are now at 3 and 4. The first call replaces the selection and the second
    // extends it.
    View().SelectRow(3, false);
    View().SelectRow(4, true);
    EXPECT_EQ(View().FrameTitle(), std::string("Reporter  -  BUY 400 IBM @ ") + r.average) << r.round;
  }
}

// Each column's comparison, ascending: the second report sorts after the
// first; LiqInd has none.
TEST_F(ReporterTest, ColumnsCompareTheirOwnFields) {
  // Each compared field is lower in the first order than in the second, so a column that read the
  // wrong field of only one ticket would be likely to show.
  DotOrder &a = Order({.branch = "AAA", .sequence = 1, .symbol = "AA", .account = "A100"});
  DotOrder &b = Order({.branch = "BBB", .sequence = 2, .symbol = "BB", .account = "A200"});
  // Order Time is compared by this number; the cell text comes from the separate time text, which
  // is not set here.
  a.SetTimeNumber(93000);
  b.SetTimeNumber(94000);
  a.SetRoute("ARCA");
  b.SetRoute("NSDQ");
  ReporterTicket *first = Report(a, 100, 10, 93000, "BOT");
  ReporterTicket *second = Report(b, 200, 11, 94000, "SLD");
  // Set on the tickets because the fixture files leaves and liquidity as 0, which would compare
  // equal. With 1 against 2, the 0 expected for LiqInd shows that the column has no comparison.
  first->record.leaves = 5;
  second->record.leaves = 6;
  first->record.liquidity = 1;
  second->record.liquidity = 2;
  for (int column = 0; column <= 12; ++column) {
    const int expected = column <= 11 ? -1 : 0;
    EXPECT_EQ(View().CompareTickets(*first, *second, column), expected) << column;
    // Swapping the arguments must flip the sign exactly; a comparison that broke this would make
    // bisection put reports in the wrong place.
    EXPECT_EQ(View().CompareTickets(*second, *first, column), -expected) << column;
    EXPECT_EQ(View().CompareTickets(*first, *first, column), 0) << column;
  }
}

TEST_F(ReporterTest, CopyAndPrintTakeTheRowsInOrderWithTheirHeader) {
  View().CopyToClipboard();
  EXPECT_EQ(fakes.prompt.last().text, "There are no items in the Reporter to copy");
  EXPECT_EQ(fakes.prompt.last().kind & plat::kMbIconMask, plat::kMbIconError);
  std::string copied = "kept";
  fakes.clipboard.SetText(copied);
  DotOrder &order = Order({.sequence = 5, .symbol = "IBM", .account = "A100"});
  order.SetRoute("NSDQ");
  Report(order, 100, 10.25, 101500, "BUY");
  View().CopyToClipboard();
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  // Header and row both have twelve tab-separated cells; LiqInd is left out. The order has no time
  // text, so its cell is empty but keeps its tab, or Nasdaq would slide under Order Time.
  EXPECT_EQ(copied, "Time\tBranch\tSeq\tInstr\tExQuan\tSymbol\tExPrice\tLvsQuan\tCustomer\tTrader\tOrder Time\t"
                    "Destination\n10:15:00\tABC\t5\tBUY\t100\tIBM\t10.2500\t0\tA100\tTABC\t\tNasdaq\n");

  View().PrintReports();
  ASSERT_EQ(fakes.printer.documents.size(), 1u);
  const plat::PrintedDocument &printed = fakes.printer.documents[0];
  EXPECT_EQ(printed.name, "Reporter");
  ASSERT_EQ(printed.pages.size(), 1u);
  bool title = false, page = false, cell = false;
  for (const plat::PrintedItem &item : printed.pages[0]) {
    // A prefix test: the title item goes on with more text after its first line. The flags gather
    // over the page because the order of the printed items does not matter here.
    title = title || item.text.rfind("Reporter\n", 0) == 0;
    page = page || item.text == "Page 1 of 1";
    cell = cell || item.text == "Nasdaq";
  }
  EXPECT_TRUE(title && page && cell);
}

TEST_F(ReporterTest, TheFontIsSetAndKeptInTheSettings) {
  View().SetReporterFont("Arial", 12);
  EXPECT_EQ(View().Font().face, "Arial");
  // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
  EXPECT_EQ(View().Font().height, 16);
  EXPECT_EQ(dov::GetIniString("Reporter", "TypeFace", ""), "Arial");
  EXPECT_EQ(dov::GetIniInt("Reporter", "PointSize", 0), 12);
  // A second list that was never given a font, so what it reports can only have come from the
  // settings.
  CReporterListView again(fakes.services, host);
  again.OnCreate();
  EXPECT_EQ(again.FontFace(), "Arial");
  EXPECT_EQ(again.FontPoints(), 12);
}

// Keeps the hidden flag that the frame reads and sets on closing, and notes when the frame tells
// its owner to forget it.
class ReporterFakeOwner : public ReporterFrameOwner {
public:
  bool IsReporterHidden() const override { return hidden; }
  void SetReporterHidden(bool on) override { hidden = on; }
  void ForgetReporterFrame() override { forgotten = true; }
  bool hidden = false;
  bool forgotten = false;
};

TEST_F(ReporterTest, TheReportWindowHidesOnCloseAndKeepsItsPlacement) {
  dov::WriteIniString("Reporter", "WndLeft", "10");
  dov::WriteIniString("Reporter", "WndTop", "20");
  dov::WriteIniString("Reporter", "WndWidth", "410");
  // Not a number: the other three values must still be applied.
  dov::WriteIniString("Reporter", "WndHeight", "x");
  ReporterFakeOwner owner;
  auto *frame = new CReporterFrame(fakes.services, host, &owner);
  // The frame deletes itself once its window is destroyed, so the test neither deletes it nor
  // touches it after DestroyWindow.
  frame->SetAutoDelete(true);
  ASSERT_TRUE(frame->Create());
  plat::FakeSurface &surface = *fakes.dialogs.OpenSurface(CReporterFrame::kIdd);
  frame->RestorePlacement();
  plat::WindowPlacement placement;
  ASSERT_TRUE(surface.GetPlacement(placement));
  EXPECT_EQ(placement.normal.left, 10);
  EXPECT_EQ(placement.normal.top, 20);
  // The value kept under WndWidth is used as the right edge: 410, and not 10 + 410 = 420.
  EXPECT_EQ(placement.normal.right, 410);

  frame->Dispatch(plat::kWmClose, 0, 0);
  EXPECT_TRUE(owner.hidden);
  EXPECT_EQ(dov::GetIniInt("Reporter", "Hide", -1), 1);
  EXPECT_FALSE(surface.IsWindowVisible());
  // Closing is a toggle: a second close while hidden clears the flag in both the owner and the
  // settings. Neither close destroys the window, so it has been opened just once.
  frame->Dispatch(plat::kWmClose, 0, 0);
  EXPECT_FALSE(owner.hidden);
  EXPECT_EQ(dov::GetIniInt("Reporter", "Hide", -1), 0);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);

  // 0x802D and 0x8033 reach the list through the window.
  DotOrder &order = Order({.account = "A100"});
  frame->List().AddReport(ReporterRecord{.executed = 5}, &order, 0, {});
  // Zero for both parameters means neither an order nor an account, which asks for the full
  // rebuild; the report must survive it.
  EXPECT_EQ(frame->Dispatch(kMsgReporterFilterOrPermission, 0, 0), 0);
  EXPECT_EQ(frame->List().RowCount(), 1);
  frame->List().SetTitleSink({});
  frame->DestroyWindow();
  EXPECT_TRUE(owner.forgotten);
  // The placement comes back unchanged after the window is gone, so opening and closing the
  // reporter repeatedly does not make it drift.
  EXPECT_EQ(dov::GetIniInt("Reporter", "WndLeft", 0), 10);
  EXPECT_EQ(dov::GetIniInt("Reporter", "WndWidth", 0), 410);
}

} // namespace
} // namespace qel
