// The account detail window: the station tab's figures from the customer
// positions against their limits (the group's limits standing in where the
// group has less room), the server tab's figures from the credit-limit
// server's records, the hide box, the group members' box and the opener.
#include "app/positions/windows/AccountDetail.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/positions/testing/PositionsFixture.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/pubsub/ps6/testing/Tarv6Payloads.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class AccountDetailTestView : public AccountDetailView {
public:
  explicit AccountDetailTestView(CustomerPositionCollection &positions) : m_positions(positions) {}
  CustomerPositionCollection *DetailPositions() override { return &m_positions; }
  bool IsMyAccount(const std::string &name) override { return mine.count(name) != 0; }
  bool IsKnownAccount(const std::string &name) override { return known.count(name) != 0; }
  std::string BaseCurrency() override { return currency; }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    return from == "USD" && to == "EUR" ? 0.5 : 0;
  }
  bool IsPortfolioMarginAccount(const std::string &) override { return false; }
  bool HasCreditProcessor() override { return processor; }
  dov::CTarv6Account *FindServerAccount(const std::string &name) override {
    ++serverReads;
    const auto found = records.find(name);
    return found == records.end() ? nullptr : found->second.get();
  }
  plat::FileTime ServerTimeStamp() override { return stamp; }

  // A server record with the values given by code.
  dov::CTarv6Account &Record(const std::string &name, const std::string &values) {
    auto &record = records[name];
    if (!record)
      record = std::make_unique<dov::CTarv6Account>(name, counter);
    dov::tarv6test::Send(*record, dov::tarv6test::ValuesSection(values));
    return *record;
  }

  std::set<std::string> mine;
  std::set<std::string> known;
  std::string currency = "USD";
  bool processor = true;
  plat::FileTime stamp = 0;
  int serverReads = 0;
  dov::Tarv6UpdateCounter counter;
  std::map<std::string, std::unique_ptr<dov::CTarv6Account>> records;

private:
  CustomerPositionCollection &m_positions;
};

std::string AccountDetailTestText(int code, const std::string &value) {
  std::string s = dov::tarv6test::Code(code);
  return dov::AppendLengthPrefixed(s, value);
}

// A 32-bit value sent as it stands (the non-US figures).
std::string AccountDetailTestRaw(int code, int32_t value) {
  std::string s = dov::tarv6test::Code(code);
  return dov::AppendInt32(s, static_cast<uint32_t>(value));
}

class AccountDetailTest : public ::testing::Test, protected PositionsFixture {
protected:
  AccountDetailTest() {
    fakes.services.SetLoop(&loop);
    view.mine = {"ACC1", "ACC2", "ACC3", "GRP", "ABC"};
    // ACC1: 20,000 of start money against a gross limit of 100,000.
    StartPosition("ACC1", "IBM", 200, -20000);
    CreditLimit("ACC1", 100000, -5000);
    // ACC2: limits, no money.
    CreditLimit("ACC2", 50000, -1000);
    // ACC3 has no limits of its own; its group GRP has a gross limit.
    StartPosition("ACC3", "MSFT", 100, -3000);
    EXPECT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"GRP ACC3 OTHER\" GL=\"50000\" LL=\"-2000\"/>"), 0);
    // Not the trader's.
    StartPosition("OTHER", "IBM", 10, -1000);
  }

  std::vector<std::string> Rows(CListCtrlEx &list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      std::string text;
      for (int column = 0; column < list.GetColumnCount(); ++column)
        text += (column ? "|" : "") + list.GetItemText(row, column);
      rows.push_back(text);
    }
    return rows;
  }
  std::string Row(CListCtrlEx &list, const std::string &first) {
    for (const std::string &row : Rows(list))
      if (row.substr(0, row.find('|')) == first)
        return row;
    return "<none>";
  }
  plat::FakeSurface &Surface() { return *fakes.dialogs.OpenSurface(CAccountDetail::kIdd); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  AccountDetailTestView view{positions};
};

TEST_F(AccountDetailTest, StationRowsSetTheFiguresAgainstTheirOwnOrTheGroupsLimits) {
  CAccountDetail window(fakes.services, view);
  ASSERT_TRUE(window.Create(0));
  // Hide is on by default: ACC2, with limits but no money, has no row.
  EXPECT_EQ(Surface().GetCheck(CAccountDetail::kHideAccounts), 1);
  const std::vector<std::string> expected = {
      // Limit 100,000 + |20,000|; 20,000 of 120,000 is 16.67 %.
      "ACC1||20,000.00|120,000.00|16.67|_|(5,000.00)|_|20,000.00|_||||20,000.00|||",
      // No limits of its own: the group's name stands in, no percentages.
      "ACC3|GRP|3,000.00|GRP||_|GRP||3,000.00|GRP||||3,000.00|||",
      // The group: the members' money (OTHER's too) against its own limits.
      "GROUP - GRP||4,000.00|54,000.00|7.41|_|(2,000.00)|_|4,000.00|_||||4,000.00|||",
  };
  EXPECT_EQ(Rows(window.StationList()), expected);
  EXPECT_TRUE(Surface().IsVisible(CAccountDetail::kStationList));
  EXPECT_FALSE(Surface().IsVisible(CAccountDetail::kServerList));
  EXPECT_EQ(Surface().GetText(CAccountDetail::kAsOf), "Positions as of : Mon Jan 05 14:30:00 2026\n");
  EXPECT_EQ(Surface().GetText(CAccountDetail::kNote),
            "Positions expressed in currency of trade, totals in USD, except where noted.  Go to Help | About "
            "Currency on the main window for more on currency and exchange rates.\r\nAn '*' indicates Credit Limit "
            "for that Account or Group EXCLUDES open orders.");

  // Unchecking the box writes the setting and brings the accounts without
  // money back (ACC2 and GRP's own individual row among them).
  Surface().Click(CAccountDetail::kHideAccounts);
  EXPECT_EQ(dov::GetIniInt("AccountDetail", "HideAccountsWithNoTrades", 1), 0);
  EXPECT_EQ(Row(window.StationList(), "ACC2"), "ACC2||_|50,000.00|_|_|(1,000.00)|_|_|_||||_|||");
  EXPECT_EQ(window.StationList().GetItemCount(), 5);
}

TEST_F(AccountDetailTest, FiguresShowInTheBaseCurrencyAndStarsMarkLimitsWithoutOpenOrders) {
  view.currency = "EUR";
  EXPECT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"ACC1\" GL=\"100000\" LL=\"-5000\" NOOPEN=\"Y\"/>"), 0);
  EXPECT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"GRP ACC3 OTHER\" GL=\"50000\" LL=\"-2000\" NOOPEN=\"Y\"/>"),
            0);
  CAccountDetail window(fakes.services, view);
  ASSERT_TRUE(window.Create(0));
  // Money at 0.5 euro a dollar; the percentages stay.
  EXPECT_EQ(Row(window.StationList(), "ACC1*"),
            "ACC1*||10,000.00|60,000.00|16.67|_|(2,500.00)|_|10,000.00|_||||10,000.00|||");
  EXPECT_EQ(Row(window.StationList(), "ACC3*").substr(0, 9), "ACC3*|GRP");
  EXPECT_EQ(Row(window.StationList(), "GROUP - GRP*").substr(0, 22), "GROUP - GRP*||2,000.00");
  EXPECT_NE(Surface().GetText(CAccountDetail::kNote).find("totals in EUR,"), std::string::npos);
}

TEST_F(AccountDetailTest, DoubleClickingAGroupRowListsItsMembers) {
  CAccountDetail window(fakes.services, view);
  ASSERT_TRUE(window.Create(0));
  const std::vector<std::string> rows = Rows(window.StationList());
  const auto rowOf = [&](const std::string &first) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].substr(0, rows[i].find('|')) == first)
        return static_cast<int>(i);
    return -1;
  };
  // An individual row does nothing.
  window.StationList().OnRowDoubleClick(rowOf("ACC1"), 0, false);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  // OTHER is not the trader's: the members end restricted.
  window.StationList().OnRowDoubleClick(rowOf("GROUP - GRP"), 2, false);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.shown()[0].text, "Group contains customers ACC3 GRP ....<RESTRICTED>");
  EXPECT_NE(fakes.prompt.shown()[0].kind & plat::kMbSystemModal, 0u);
  // The star of a group without open orders is not part of its name.
  EXPECT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"ABC ACC2\" GL=\"9000\" NOOPEN=\"Y\"/>"), 0);
  Surface().Click(CAccountDetail::kHideAccounts);
  const std::vector<std::string> all = Rows(window.StationList());
  int abc = -1;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].rfind("GROUP - ABC*|", 0) == 0)
      abc = static_cast<int>(i);
  ASSERT_GE(abc, 0);
  window.OnDblClkList(abc);
  ASSERT_EQ(fakes.prompt.shown().size(), 2u);
  EXPECT_EQ(fakes.prompt.shown()[1].text, "Group contains customers ABC ACC2 ");
}

TEST_F(AccountDetailTest, ServerRowsFollowTheServersRecordsEverySecond) {
  using dov::tarv6test::Int64;
  using dov::tarv6test::Number;
  // ACC1: limits of its own, P/L, counts, non-US figures.
  view.Record("ACC1", Number(102, 30000) + Number(103, 20000) + Number(104, -1234.5) + Number(105, 0) +
                          Int64(106, 100000) + Int64(108, 80000) + Int64(111, -1) + Int64(112, 5000) +
                          Int64(114, 1500) + Int64(116, -1) + Int64(107, 2000) + Int64(109, -1) +
                          AccountDetailTestRaw(131, 700) + AccountDetailTestRaw(132, -1) +
                          AccountDetailTestRaw(133, 300) + AccountDetailTestRaw(134, 1000));
  // ACC3: no gross limit including open orders, under a parent with room.
  view.Record("ACC3", Number(102, 500) + Number(105, 0) + Int64(106, -1) + Int64(108, -1) + Int64(112, -1) +
                          AccountDetailTestText(113, "PARENT"));
  view.Record("PARENT", Number(102, 1000) + Number(103, 1000) + Int64(106, 10000) + Int64(108, 10000));
  view.known = {"PARENT"};
  view.stamp = 0;
  CAccountDetail window(fakes.services, view);
  ASSERT_TRUE(window.Create(0));
  ASSERT_EQ(Surface().GetCount(CAccountDetail::kTab), 2);
  Surface().Choose(CAccountDetail::kTab, 1);
  EXPECT_EQ(window.CurrentTab(), 1);
  EXPECT_TRUE(Surface().IsVisible(CAccountDetail::kServerList));
  EXPECT_FALSE(Surface().IsVisible(CAccountDetail::kStationList));
  EXPECT_EQ(Row(window.ServerList(), "ACC1"),
            "ACC1||30,000.00|100,000.00|30.00|20,000.00|80,000.00|25.00|(1,234.50)|5,000.00|(24.69)|_|1500|N/A|N/"
            "A|2,000.00|N/A|700.00|N/A|300.00|1,000.00");
  // The parent has the room: its name stands for the limits, and without a
  // gross limit of its own the percentages say "N/A".
  EXPECT_EQ(Row(window.ServerList(), "ACC3"),
            "ACC3|PARENT|500.00|PARENT|N/A|_|PARENT|N/A|N/A|PARENT|N/A|_|0|PARENT|N/A|N/A|N/A|N/A|N/A|N/A|N/A");
  // No stamp yet: no time.
  EXPECT_EQ(Surface().GetText(CAccountDetail::kAsOf), "");

  // The rebuild every second keeps the user's sort and selected row.
  window.ServerList().OnHeaderClick(2); // gross, ascending: ACC3's 500 first
  ASSERT_EQ(window.ServerList().GetItemText(0, 0), "ACC3");
  window.ServerList().m_nFocusedItem = 1;
  loop.AdvanceMs(1000);
  EXPECT_EQ(window.ServerList().GetItemText(0, 0), "ACC3");
  EXPECT_EQ(window.ServerList().m_nFocusedItem, 1);
  // The timer rebuilds the server tab with what the server sent since.
  view.Record("ACC1", Number(102, 40000));
  plat::SystemTime when{};
  when.wYear = 2026, when.wMonth = 1, when.wDay = 5, when.wHour = 9, when.wMinute = 31, when.wSecond = 2,
  when.wMilliseconds = 45;
  ASSERT_TRUE(plat::SystemTimeToFileTime(when, view.stamp));
  loop.AdvanceMs(1000);
  EXPECT_EQ(Row(window.ServerList(), "ACC1").substr(0, 16), "ACC1||40,000.00|");
  EXPECT_EQ(Surface().GetText(CAccountDetail::kAsOf), "Tarv6 Positions as of : 20260105 09:31:02.045");
  // Not on the station tab.
  Surface().Choose(CAccountDetail::kTab, 0);
  const int reads = view.serverReads;
  loop.AdvanceMs(3000);
  EXPECT_EQ(view.serverReads, reads);
}

TEST_F(AccountDetailTest, WithoutAProcessorThereIsNoServerTab) {
  view.processor = false;
  CAccountDetail window(fakes.services, view);
  ASSERT_TRUE(window.Create(0));
  EXPECT_EQ(Surface().GetCount(CAccountDetail::kTab), 1);
  window.AddServerRow("ACC1", false, false);
  EXPECT_EQ(window.ServerList().GetItemCount(), 0);
}

TEST_F(AccountDetailTest, TheKindOpensOneVisibleWindowAndCloseDestroysIt) {
  WindowKinds kinds;
  RegisterAccountDetailWindow(kinds);
  WindowContext context(fakes.services);
  EXPECT_FALSE(kinds.Open(kAccountDetailKind, context, {}).opened); // no view offered
  context.Offer<AccountDetailView>(&view);
  EXPECT_TRUE(kinds.Open(kAccountDetailKind, context, {}).opened);
  EXPECT_TRUE(kinds.Open(kAccountDetailKind, context, {}).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  // The close box saves the placement and destroys the window; the next
  // command makes a new one.
  Surface().CloseBox();
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
  EXPECT_NE(dov::GetIniInt("AccountDetail", "Right", 0), 0);
  EXPECT_TRUE(kinds.Open(kAccountDetailKind, context, {}).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  Surface().Click(plat::kIdOk);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
}

} // namespace
} // namespace qel
