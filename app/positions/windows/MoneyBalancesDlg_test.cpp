// The cash balances window: its rows per currency for each view of the P/L
// window, the texts and the copy, the double click's FX ticket and the close
// button that only hides it.
#include "app/positions/windows/MoneyBalancesDlg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/positions/testing/PositionsFixture.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Holds rates and switches that a test can change between calls. A currency without an entry in
// the map converts at 0, the view's way of saying there is no rate.
class MoneyBalancesDlgTestView : public MoneyBalancesView {
public:
  std::string BaseCurrency() override { return "USD"; }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    // Placed in the fake so that every conversion in every test is checked to go to the base
    // currency.
    EXPECT_EQ(to, "USD");
    const auto rate = rates.find(from);
    return rate == rates.end() ? 0 : rate->second;
  }
  bool IsFxTradeAvailable() override { return fxTrade; }
  std::string LastCurrencyPair() override { return "EUR/USD"; }
  std::string MakeUsdPairSymbol(const std::string &currency) override { return currency + "/USD"; }
  void OpenFxTrade(const std::string &pair, const std::string &account) override {
    // Pair and account are kept as one string, so an expectation covers both at once.
    opened.push_back(pair + " " + account);
  }
  PLListLook ListLook() override { return look; }

  std::map<std::string, double> rates{{"USD", 1}, {"EUR", 1.1}, {"GBP", 1.25}};
  bool fxTrade = true;
  PLListLook look{.background = 0x00FF00, .font = {.face = "Arial", .height = 12}};
  std::vector<std::string> opened;
};

// The window is declared last because it holds references to the services and the view, and it is
// created in the constructor so that rows can be written from the start.
class MoneyBalancesDlgTest : public ::testing::Test, protected PositionsFixture {
protected:
  MoneyBalancesDlgTest() {
    fakes.services.SetLoop(&loop);
    window.Create(0);
  }
  // Dereferences the lookup directly, so it may be used only while the dialog exists; hiding it is
  // fine.
  plat::FakeSurface &Surface() { return *fakes.dialogs.OpenSurface(CMoneyBalancesDlg::kIdd); }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    CListCtrlEx &list = window.List();
    for (int row = 0; row < list.GetItemCount(); ++row)
      rows.push_back(list.GetItemText(row, 0) + "|" + list.GetItemText(row, 1) + "|" + list.GetItemText(row, 2) + "|" +
                     list.GetItemText(row, 3));
    return rows;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  MoneyBalancesDlgTestView view;
  CMoneyBalancesDlg window{fakes.services, view, "USD"};
};

TEST_F(MoneyBalancesDlgTest, SetUpNamesTheColumnsAndTakesTheListLook) {
  const std::vector<plat::ListColumn> &columns = window.List().Columns();
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].title, "Curr");
  EXPECT_EQ(columns[1].title, "Quan");
  EXPECT_EQ(columns[2].title, "Rate");
  EXPECT_EQ(columns[3].title, "Equiv (USD)");
  EXPECT_EQ(Surface().control(CMoneyBalancesDlg::kList).back_color, 0x00FF00u);
  EXPECT_EQ(Surface().control(CMoneyBalancesDlg::kList).font, view.look.font);
}

TEST_F(MoneyBalancesDlgTest, EachViewFillsTheSameRowsAndAZeroTotalGetsNone) {
  CustomerPosition &account = Account("ACC1");
  // The arguments are total, start and today, in that order, as the three cases below show:
  // -1234.5 for view 3, -1000 for view 2 and -234.5 for view 1.
  account.AddCurrencyBalance("EUR", -1234.5, -1000, -234.5);
  // Start and today cancel out to a total of 0, so GBP is absent from all three views although two
  // of them have a figure for it.
  account.AddCurrencyBalance("GBP", 0, 50, -50);
  account.AddCurrencyBalance("USD", 2000, 1500, 500);
  struct Case {
    int view;
    std::vector<std::string> rows;
  };
  // The equivalent is the view's amount times the rate: -1234.5 * 1.1 = -1357.95. The cases run on
  // one window, so from the second on they also prove that rows are updated and not appended
  // again.
  const Case cases[] = {
      {3, {"EUR|(1,234.50)|1.1000|$(1,357.95)", "USD|2,000.00|1.0000|$2,000.00"}},
      {1, {"EUR|(234.50)|1.1000|$(257.95)", "USD|500.00|1.0000|$500.00"}},
      {2, {"EUR|(1,000.00)|1.1000|$(1,100.00)", "USD|1,500.00|1.0000|$1,500.00"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.view);
    EXPECT_TRUE(window.SetPosition(&account, c.view));
    EXPECT_EQ(Rows(), c.rows);
  }
  // A currency that no longer qualifies keeps its row; a null position
  // changes nothing.
  account.ClearCurrencyBalances();
  account.AddCurrencyBalance("EUR", 10, 10, 0);
  EXPECT_TRUE(window.SetPosition(&account, 3));
  EXPECT_TRUE(window.SetPosition(nullptr, 1));
  // USD still shows 1,500.00 from the starting view, the last one in the loop, because its balance
  // is gone and nothing rewrote the row. EUR is refreshed to 10 * 1.1 = 11.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"EUR|10.00|1.1000|$11.00", "USD|1,500.00|1.0000|$1,500.00"}));
}

TEST_F(MoneyBalancesDlgTest, AMissingRateShowsABlankMark) {
  CustomerPosition &account = Account("ACC1");
  account.AddCurrencyBalance("JPY", 5000, 5000, 0);
  window.SetPosition(&account, 3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"JPY|5,000.00|_|_"}));
}

TEST_F(MoneyBalancesDlgTest, CtrlCCopiesTheRowsWithMinusSignsAndNoSeparators) {
  fakes.keyboard.ctrl = true;
  // The key counts as handled even with nothing to copy; only the message differs.
  EXPECT_TRUE(Surface().PressKey('C'));
  EXPECT_EQ(fakes.prompt.last().text, CMoneyBalancesDlg::kNothingToCopyText);
  std::string copied;
  EXPECT_FALSE(fakes.clipboard.GetText(copied));
  CustomerPosition &account = Account("ACC1");
  account.AddCurrencyBalance("EUR", -1234.5, 0, 0);
  account.AddCurrencyBalance("USD", 2000, 0, 0);
  window.SetPosition(&account, 3);
  EXPECT_TRUE(Surface().PressKey('C'));
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  // Rate comes before quantity here, the other way round from the list, and "$(1,357.95)" has
  // become "-1357.95".
  EXPECT_EQ(copied, "Curr\tRate\tQuan\tEquiv(USD)\t\n"
                    "EUR\t1.1000\t-1234.50\t-1357.95\t\n"
                    "USD\t1.0000\t2000.00\t2000.00\t\n");
}

TEST_F(MoneyBalancesDlgTest, ADoubleClickOpensTheFxTicketOnTheCurrencyAgainstTheDollar) {
  CustomerPosition &account = Account("ACC1");
  account.AddCurrencyBalance("EUR", 100, 0, 0);
  account.AddCurrencyBalance("USD", 100, 0, 0);
  window.SetPosition(&account, 3);
  struct Case {
    bool fxTrade;
    int row;
    std::vector<std::string> opened;
  };
  // Row 0 builds its pair from EUR and row 1 falls back to the last pair; both happen to read
  // "EUR/USD". Rows -1 and 2 lie outside the two rows and open nothing.
  const Case cases[] = {
      {true, 0, {"EUR/USD ACC1"}}, {true, 1, {"EUR/USD ACC1"}}, {false, 0, {}}, {true, -1, {}}, {true, 2, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    view.opened.clear();
    view.fxTrade = c.fxTrade;
    window.List().OnRowDoubleClick(c.row, 0, false);
    EXPECT_EQ(view.opened, c.opened);
  }
  view.rates["CHF"] = 1.2;
  account.AddCurrencyBalance("CHF", 5, 0, 0);
  window.SetPosition(&account, 3);
  view.opened.clear();
  // CHF was added after the other two rows, so it sits at index 2. Its pair can come only from the
  // currency itself, which the EUR row could not prove.
  window.OnDblClkList(2);
  EXPECT_EQ(view.opened, (std::vector<std::string>{"CHF/USD ACC1"}));
}

TEST_F(MoneyBalancesDlgTest, TheCloseButtonOnlyHidesIt) {
  // Shown first, so that being invisible afterwards is the work of the Escape key.
  Surface().ShowWindow(plat::kSwShow);
  Surface().PressKey(plat::kVkEscape);
  ASSERT_NE(fakes.dialogs.OpenSurface(CMoneyBalancesDlg::kIdd), nullptr);
  EXPECT_FALSE(Surface().IsWindowVisible());
}

} // namespace
} // namespace qel
