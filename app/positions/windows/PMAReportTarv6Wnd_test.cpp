// The credit-server risk window: its account, underlying and symbol views,
// the coalescing of the server's updates on its 100 ms timer, the cells
// written only when they change, the tree rebuilt when positions arrive,
// closing, and a processor the document replaced.
#include "app/positions/windows/PMAReportTarv6Wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/positions/testing/FakePMAReportServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/pubsub/ps6/testing/Tarv6Payloads.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

namespace t = dov::tarv6test;

// Both the fixture's processor and the one that later replaces it are built from this setup, so a
// window that binds again meets the same configuration.
CreditProcessorSetup Tarv6WndSetup() {
  CreditProcessorSetup setup;
  setup.primaryHost = "127.0.0.1";
  setup.traderId = "T1";
  setup.branch = "BR1";
  setup.password = [] { return std::string(); };
  return setup;
}

// Stands in for the station around the window. RiskPositions is null in every test here, so
// opening and filling this window has to work from the report services alone.
class Tarv6WndTestView : public RiskAnalysisView {
public:
  PMAReportServices *RiskServices() override { return services; }
  CustomerPositionCollection *RiskPositions() override { return nullptr; }
  bool ShowGridlines() override { return true; }
  int RefreshIntervalSeconds() override { return 5; }
  RiskAnalyticsLaunch LaunchOptionAnalytics(const std::string &underlying, const std::string &customer) override {
    // Kept as underlying, bar, customer, so one string comparison checks both arguments and the
    // order of the launches.
    launches.push_back(underlying + "|" + customer);
    return RiskAnalyticsLaunch::kOpened;
  }
  std::vector<std::string> RiskCandidateAccounts() override { return {}; }
  std::vector<std::string> RiskCandidateGroups() override { return {}; }
  void ForgetRiskCustomerList() override {}

  PMAReportServices *services = nullptr;
  std::vector<std::string> launches;
};

class PMAReportTarv6WndTest : public ::testing::Test {
protected:
  // Positions are sent before a test opens its window, so the first fill already has data. A step
  // from -10 to +10 lands 11 columns further on in lists with one leading column: step -10 in
  // column 1, step 0 in column 11, step 10 in column 21.
  PMAReportTarv6WndTest() {
    env.clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, 15, 15, 30, 250});
    fakes.services.SetLoop(&loop);
    view.services = &services;
    services.processor = processor.get();
    services.accounts["ACC1"] = &account;
    services.accounts["ACC2"] = &other;
    services.Add("SPX", 100);
    services.impliedVolatility["SPX"] = 23;
    services.Add("IBM_CALL_JAN26_150", 0, "IBM", true);
    SendPositions(
        t::Position("IBM", t::Int64(2, 100) + t::Number(10, -1234) + t::Number(11, -14000) + t::Number(17, 150) +
                               t::Step(-10, 140, -2000, 100) + t::Step(0, 150, 0, 100) + t::Step(10, 160, 1000, 100)) +
        t::Position("IBM CALL JAN26 150", t::Int64(2, -5) + t::Number(10, 310) + t::Number(11, 1200) +
                                              t::Number(17, 2.5) + t::Number(18, 148) + t::Step(0, 2.4, 40, -3)));
  }
  // Closes a window the test left open. The destructor's body runs before the members are
  // destroyed, so the window goes while the loop, the processor and the services it was given
  // still exist.
  ~PMAReportTarv6WndTest() override {
    if (plat::FakeSurface *s = Surface())
      s->CloseBox();
  }

  // Changes the account's data but marks no window; a test must also call OnAccountUpdate and let
  // a tick pass before the new figures show. The helper returns void because ASSERT_TRUE needs
  // that, and a failure leaves just the helper, not the calling test.
  void SendPositions(const std::string &entries) { ASSERT_TRUE(t::Send(account, t::PositionsSection(entries)).ok); }
  CPMAReportTarv6Wnd &Open(const std::string &name) {
    window = CPMAReportTarv6Wnd::Open(fakes.services, view, name);
    EXPECT_NE(nullptr, window);
    return *window;
  }
  // Null once the box has been closed, which the destructor and the closing test both rely on.
  plat::FakeSurface *Surface() const { return fakes.dialogs.OpenSurface(CRiskReportDlg::kIdd); }
  // Walks down from the root by text; an empty path is the root itself. A full path is needed
  // because a stock has the same text on two levels: {"IBM"} is the underlying, {"IBM", "IBM"} the
  // symbol beneath it.
  plat::TreeItem Node(const std::vector<std::string> &path) const {
    plat::TreeItem item = window->Tree().Tree().GetRootItem();
    for (const std::string &text : path)
      item = window->FindTreeChild(item, text);
    return item;
  }
  std::vector<std::string> Children(const std::vector<std::string> &path) const {
    std::vector<std::string> texts;
    for (const plat::TreeItem child : window->Tree().Tree().Children(Node(path)))
      texts.push_back(window->TreeText(child));
    return texts;
  }
  // Keeps the list's row order, so comparing the result checks the order of the rows as well as
  // their names.
  std::vector<std::string> Column0(const CListCtrlEx &list) const {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
      texts.push_back(list.GetItemText(row, 0));
    return texts;
  }

  // Members are built from here downwards and destroyed in reverse: the loop borrows this
  // environment's clock, and the accounts borrow the counter.
  testkit::StationEnv env;
  dov::ScopedTraceLines trace;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account{"ACC1", counter};
  dov::CTarv6Account other{"ACC2", counter};
  // Held by pointer so that a test can destroy it and put another in its place while the window
  // stays open.
  std::unique_ptr<CCreditLimitProcessor> processor = std::make_unique<CCreditLimitProcessor>(Tarv6WndSetup());
  FakePMAReportServices services;
  Tarv6WndTestView view;
  CPMAReportTarv6Wnd *window = nullptr;
};

TEST_F(PMAReportTarv6WndTest, TheAccountViewListsTheUnderlyingRowsWithTheirColours) {
  CPMAReportTarv6Wnd &w = Open("ACC1");
  // The clock was set to 15:15:30.250 UTC; the title gives local time, five hours behind.
  EXPECT_EQ("Tarv6 Risk Analysis - ACC1 - as of 10:15:30.250 ", Surface()->GetTitle());
  EXPECT_EQ((std::vector<std::string>{"IBM"}), Children({}));
  EXPECT_EQ((std::vector<std::string>{"IBM", "IBM CALL JAN26 150"}), Children({"IBM"}));
  w.SelectTreeItem(Node({}));
  ASSERT_EQ(CRiskReportDlg::kViewSummary, w.ViewKind());
  EXPECT_EQ((std::vector<std::string>{"SPX", "Net Exposure"}), Column0(w.SummaryList()));
  EXPECT_EQ((std::vector<std::string>{"IBM"}), Column0(w.MainList()));
  EXPECT_EQ("(2,000)", w.MainList().GetItemText(0, 1));
  EXPECT_EQ("_", w.MainList().GetItemText(0, 11));
  EXPECT_EQ("1,000", w.MainList().GetItemText(0, 21));
  // The underlying's row shows the figure sent for IBM itself. The option's 310 is not added,
  // which would have made it (924).
  EXPECT_EQ("(1,234)", w.MainList().GetItemText(0, 23));
  // Three vol moves below 100 at 23 percent: 100 - 3 * 23 / sqrt(252) is about 95.65.
  EXPECT_EQ("95.65", w.SummaryList().GetItemText(0, 1));
  EXPECT_EQ(kRiskRed, w.MainList().CellLookOf(0, 1).text);
  EXPECT_EQ(kRiskBlack, w.MainList().CellLookOf(0, 11).text);

  // The copy's heading line: 27 titles.
  fakes.keyboard.ctrl = true;
  Surface()->PressKey('C');
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  std::string headings;
  for (int i = 1; i <= 21; ++i)
    headings += "\t" + w.SummaryList().Columns()[i].title;
  EXPECT_EQ("-3.0 Vol", w.SummaryList().Columns()[1].title);
  EXPECT_EQ(0u, copied.find("Tarv6 Risk Analysis - ACC1 - as of 10:15:30.250 \n\n" + headings +
                            "\tConcentration Exposure\tP/L\t-15% P/L\t+15% P/L\tPremium Potential\n"));
  EXPECT_EQ("0.0 Vol", w.SummaryList().Columns()[11].title);
  EXPECT_EQ("3.0 Vol", w.SummaryList().Columns()[21].title);

  // A second underlying row: light blue; column 0 never red.
  SendPositions(t::Position("(X)", t::Int64(2, 1)) + t::Position("AAPL", t::Number(10, -5)));
  // The send alone would leave the list as it was: this call marks the report, and the tick after
  // it does the refresh.
  processor->OnAccountUpdate(&account, 0, 0);
  loop.AdvanceMs(100);
  ASSERT_EQ((std::vector<std::string>{"IBM", "(X)", "AAPL"}), Column0(w.MainList())) << "update mode appends";
  EXPECT_EQ(kRiskLightBlue, w.MainList().CellLookOf(1, 0).back);
  // The name "(X)" is written like a negative figure, so this row would turn red if column 0 were
  // coloured by its text.
  EXPECT_EQ(kRiskBlack, w.MainList().CellLookOf(1, 0).text);
  EXPECT_EQ(kRiskWhite, w.MainList().CellLookOf(2, 0).back);
  EXPECT_EQ(kRiskRed, w.MainList().CellLookOf(2, 23).text);
  // The new positions grew the account: the tree is built again in order.
  EXPECT_EQ((std::vector<std::string>{"(X)", "AAPL", "IBM"}), Children({}));
}

TEST_F(PMAReportTarv6WndTest, UpdatesBetweenTwoTicksMakeOneRefreshAndOtherAccountsNone) {
  CPMAReportTarv6Wnd &w = Open("ACC1");
  const int before = w.RefreshCount();
  for (int i = 0; i < 10; ++i)
    processor->OnAccountUpdate(&account, 0, 0);
  loop.AdvanceMs(100);
  EXPECT_EQ(before + 1, w.RefreshCount());
  // Three ticks pass with no mark on this window's report, so the count also shows that an idle
  // tick makes no refresh.
  processor->OnAccountUpdate(&other, 0, 0);
  loop.AdvanceMs(300);
  EXPECT_EQ(before + 1, w.RefreshCount());

  // Closed, the window hears of its account no more.
  Surface()->CloseBox();
  // Drops the pointer at once, as the closed window must not be used through it.
  window = nullptr;
  EXPECT_EQ(nullptr, Surface());
  // The processor outlives the window here, so this update and the tick would reach it if closing
  // had left the subscription or the timer behind.
  processor->OnAccountUpdate(&account, 0, 0);
  loop.AdvanceMs(100);
}

TEST_F(PMAReportTarv6WndTest, UnderlyingAndSymbolViewsUpdateInPlace) {
  CPMAReportTarv6Wnd &w = Open("ACC1");
  w.SelectTreeItem(Node({"IBM"}));
  ASSERT_EQ(CRiskReportDlg::kViewUnderlying, w.ViewKind());
  EXPECT_EQ((std::vector<std::string>{"Underlying Price", "Total Loss"}), Column0(w.SummaryList()));
  EXPECT_EQ((std::vector<std::string>{"IBM", "IBM CALL JAN26 150"}), Column0(w.MainList()));
  // Quantity takes column 1 in this view's main list and the summary keeps in line with it, so the
  // steps start at column 2: step -10, sent with price 140, is the first.
  EXPECT_EQ("140.00", w.SummaryList().GetItemText(0, 2));
  EXPECT_EQ(kRiskBlack, w.SummaryList().CellLookOf(0, 2).text);
  EXPECT_EQ("Quantity", w.MainList().Columns()[1].title);
  EXPECT_EQ("(5)", w.MainList().GetItemText(1, 1));

  // A new option under IBM is appended; the rows shown are written in place.
  services.Add("IBM_PUT_JAN26_140", 0, "IBM", true);
  SendPositions(t::Position("IBM PUT JAN26 140", t::Int64(2, 3)) + t::Position("IBM", t::Int64(2, 200)));
  processor->OnAccountUpdate(&account, 0, 0);
  loop.AdvanceMs(100);
  EXPECT_EQ((std::vector<std::string>{"IBM", "IBM CALL JAN26 150", "IBM PUT JAN26 140"}), Column0(w.MainList()));
  EXPECT_EQ("200", w.MainList().GetItemText(0, 1));

  // The symbol view: the prices never red, the quantities red when negative.
  SendPositions(
      t::Position("IBM", t::Int64(2, -100) + t::Number(11, -14000) + t::Number(17, 150) + t::Step(0, 150, 0, 100)));
  // The changed quantity has to be refreshed into the report before the symbol view is opened on
  // it.
  processor->OnAccountUpdate(&account, 0, 0);
  loop.AdvanceMs(100);
  w.SelectTreeItem(Node({"IBM", "IBM"}));
  ASSERT_EQ(CRiskReportDlg::kViewSymbol, w.ViewKind());
  ASSERT_EQ("Previous Close", w.MainList().GetItemText(4, 0));
  // The sent money over the quantity, with the sign turned: 14000 / -100 = -140.00. A negative
  // price keeps its minus sign, while a negative quantity gets parentheses.
  EXPECT_EQ("-140.00", w.MainList().GetItemText(4, 1));
  EXPECT_EQ(kRiskBlack, w.MainList().CellLookOf(4, 1).text);
  EXPECT_EQ("(100)", w.MainList().GetItemText(5, 1));
  EXPECT_EQ(kRiskRed, w.MainList().CellLookOf(5, 1).text);
  EXPECT_EQ(14, w.MainList().GetItemCount()) << "a stock has no deliverable multiplier row";

  w.SelectTreeItem(Node({"IBM", "IBM CALL JAN26 150"}));
  ASSERT_EQ(15, w.MainList().GetItemCount());
  EXPECT_EQ("1.00", w.MainList().GetItemText(14, 1));
  // The last argument of the option's step 0 was -3; with one label column before the steps, step
  // 0 is column 11.
  EXPECT_EQ("(3)", w.MainList().GetItemText(7, 11)) << "quantities with open orders";

  // Launched from a symbol view the underlying is left empty; launched from the underlying view it
  // is IBM. The customer is the bound account both times.
  w.OnLaunchOptionAnalytics();
  w.SelectTreeItem(Node({"IBM"}));
  w.OnLaunchOptionAnalytics();
  EXPECT_EQ((std::vector<std::string>{"|ACC1", "IBM|ACC1"}), view.launches);
}

TEST_F(PMAReportTarv6WndTest, AReplacedProcessorShowsTheUnboundStateThenBindsAgain) {
  CPMAReportTarv6Wnd &w = Open("ACC1");
  w.SelectTreeItem(Node({}));
  ASSERT_EQ(1, w.MainList().GetItemCount());

  // The loop does not run between these two lines, so no tick can read the services' pointer to
  // the destroyed processor.
  processor.reset();
  services.processor = nullptr;
  loop.AdvanceMs(100);
  EXPECT_EQ(nullptr, w.Report().GetBoundAccount()) << "the next tick lets go";
  EXPECT_EQ("Tarv6 Risk Analysis - ACC1", Surface()->GetTitle());
  EXPECT_TRUE(Children({}).empty()) << "the root alone";
  EXPECT_EQ(CRiskReportDlg::kViewNone, w.ViewKind());
  EXPECT_EQ(0, w.MainList().GetItemCount());

  processor = std::make_unique<CCreditLimitProcessor>(Tarv6WndSetup());
  services.processor = processor.get();
  // Ten ticks of 100 ms, one full rebind interval, so at least one attempt falls within it.
  loop.AdvanceMs(CPMAReportTarv6Wnd::kRebindTicks * CPMAReportTarv6Wnd::kTimerMs);
  EXPECT_EQ(&account, w.Report().GetBoundAccount());
  EXPECT_EQ((std::vector<std::string>{"IBM"}), Children({}));
  // Counted after the rebind, whose own refreshes must not be mistaken for the one the update
  // causes.
  const int before = w.RefreshCount();
  processor->OnAccountUpdate(&account, 0, 0);
  loop.AdvanceMs(100);
  EXPECT_EQ(before + 1, w.RefreshCount()) << "subscribed at the new processor";
}

TEST_F(PMAReportTarv6WndTest, AnUnknownNameShowsTheRootAndTheTitle) {
  CPMAReportTarv6Wnd &w = Open("NOBODY");
  EXPECT_EQ("Tarv6 Risk Analysis - NOBODY", Surface()->GetTitle());
  EXPECT_EQ(CPMAReportTarv6Wnd::kRootText, w.TreeText(Node({})));
  EXPECT_TRUE(Children({}).empty());
  // The account view can be opened with no account bound; its figures then read as zero, shown as
  // "_".
  w.SelectTreeItem(Node({}));
  EXPECT_EQ("_", w.SummaryList().GetItemText(1, 22));
}

} // namespace
} // namespace qel
