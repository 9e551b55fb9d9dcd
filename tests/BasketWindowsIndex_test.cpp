// The index position and P&L summary window over the trading day's station:
// a customer list naming a group, the group's account holding the ETF of
// TECH.BSK (underlying TECHX) and IBM from the start of the day, and a
// basket of TECH.BSK for that account partly filled at the test router. The
// window reads the positions, baskets and templates through the view the
// frame gives it; the neutralize export asks, then files its list among the
// day's order lists; the risk analysis covers every account of the list.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/DocumentWindows.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMAReport.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/windows/BasketNetDeltas.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/testing/AreaWindowsOverPort.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/BasketDay.h"
#include "tests/BasketWindowStations.h"

namespace day {
namespace {

using ND = qel::CBasketNetDeltas;

class BasketWindowsPLIndex : public BasketDayTest {
protected:
  void SetUp() override {
    WriteTechTemplate();
    StartDay();
    if (HasFatalFailure())
      return;
    // The router publishes ACC1 as the trader's customer; ACC2 is not one.
    ASSERT_TRUE(RunUntil([&] { return Doc().IsMyCustomer("ACC1"); }, 30'000));
    ASSERT_FALSE(Doc().IsMyCustomer("ACC2"));
    qel::CustomerPositionCollection &positions = Positions();
    qel::CustomerGroup *desk = positions.GetOrAddGroup("DESK");
    desk->AddMember("ACC1");
    desk->AddMember("ACC2");
    ASSERT_NE(positions.AddStartPosition("ACC1", "TECHX", 50, -1500, "USD", -1), nullptr);
    ASSERT_NE(positions.AddStartPosition("ACC1", "IBM", 300, -6000, "USD", -1), nullptr);
    ASSERT_NE(positions.AddStartPosition("ACC2", "IBM", 700, -14000, "USD", -1), nullptr);
    m_index = MakeIndexPositionStation(m_fakes.services, Doc(), &Positions(), nullptr,
                                       [this] { return std::exchange(m_leftAccount, std::string()); });
    m_context.Offer<qel::BasketNetDeltasView>(m_index.get())
        .Offer<qel::CBasketNetDeltasVector>(&m_index->OpenWindows());
  }
  // The windows close while the station is there.
  void TearDown() override {
    m_index.reset();
    BasketDayTest::TearDown();
  }

  qel::CustomerPositionCollection &Positions() { return *Doc().Modules().Find<qel::CustomerPositionCollection>(); }
  static std::map<std::string, std::string> Column(qel::CListCtrlEx &list, int column) {
    std::map<std::string, std::string> cells;
    for (int row = 0; row < list.GetItemCount(); ++row)
      cells[list.GetItemText(row, 0)] = list.GetItemText(row, column);
    return cells;
  }

  plat::FakeWindowServices m_fakes;
  qel::WindowContext m_context{m_fakes.services};
  std::unique_ptr<qel::IndexPositionStation> m_index;
  std::string m_leftAccount;
};

TEST_F(BasketWindowsPLIndex, AGroupsAccountShowsItsEtfItsStocksAndItsBasket) {
  qel::Basket *basket = MakeBasket(2);
  ASSERT_NE(basket, nullptr);
  ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  Send(*basket);
  ASSERT_TRUE(Attached(*basket, 0, 0));
  ASSERT_TRUE(m_station.Router(false)->Fill(RouterOrder("IBM", '1'), 200, 20.00));
  ASSERT_TRUE(Attached(*basket, 200, 0));

  ND *w = ND::Open(m_context, "GROUP-DESK");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(ND::kIdd);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Index Position / P&L Summary ACC1 ACC2");
  EXPECT_EQ(surface->GetText(ND::kCustomer), "ACC1");

  // IBM: 300 from the start of the day and the basket's 200 bought today.
  EXPECT_EQ(Column(w->PositionsList(), ND::kColPos),
            (std::map<std::string, std::string>{{"IBM", "500.00"}, {"MSFT", "_"}, {"TECHX", "50.00"}}));
  EXPECT_EQ(Column(w->EtfList(), ND::kColPos), (std::map<std::string, std::string>{{"TECHX", "50.00"}}));
  // The basket: 2 units at a delta of 1.5, its IBM line done at 4,000 of a
  // projected 4,000 + 400 MSFT at the 10.02 ask, 4,008: 49.95 % executed,
  // 1.5 shares of TECHX.
  EXPECT_NEAR(basket->GetPercentDone(), 4000.0 / 8008.0 * 100, 1e-9);
  const qel::IndexSummaryRow &row = w->Figures().summary.at("TECHX");
  EXPECT_DOUBLE_EQ(row.equity, 50);
  EXPECT_NEAR(row.basket, 2 * 1.5 * 4000.0 / 8008.0, 1e-9);
  EXPECT_EQ(Column(w->SummaryList(), ND::kColEquity), (std::map<std::string, std::string>{{"TECHX", "50"}}));
  EXPECT_EQ(Column(w->SummaryList(), ND::kColTotalDelta), (std::map<std::string, std::string>{{"TECHX", "51"}}));

  // Decomposed, TECHX (price weighted, base shares 1) is 50 x 100 IBM and
  // 50 x 200 MSFT.
  surface->Click(ND::kDecompose);
  const std::map<std::string, std::string> decomposed{{"IBM", "5,500.00"}, {"MSFT", "10,000.00"}};
  EXPECT_TRUE(RunUntil([&] { return Column(w->PositionsList(), ND::kColPos) == decomposed; }, 5'000))
      << ::testing::PrintToString(Column(w->PositionsList(), ND::kColPos));
  surface->CloseBox();
}

// The export files the component list among the day's lists to be shown and
// worked from there: it asks nothing and sends nothing.
TEST_F(BasketWindowsPLIndex, NeutralizeFilesTheComponentListAmongTheDaysListsAndSendsNothing) {
  ND *w = ND::Open(m_context, "GROUP-DESK");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(ND::kIdd);
  ASSERT_NE(surface, nullptr);
  surface->Click(ND::kDecompose);
  ASSERT_TRUE(surface->IsEnabled(ND::kExport));
  qel::LiztCollection *lizts = Doc().Modules().Find<qel::ListBooks>()->Lizts();
  ASSERT_NE(lizts, nullptr);
  const size_t before = lizts->Lists().size();

  const size_t shown = m_fakes.prompt.shown().size();
  surface->Click(ND::kExport);
  EXPECT_EQ(m_fakes.prompt.shown().size(), shown);
  ASSERT_EQ(lizts->Lists().size(), before + 1);
  const qel::Lizt *filed = nullptr;
  for (const auto &[key, list] : lizts->Lists())
    if (list->m_Description == "Neutralize from deltas for customer(s) ACC1 ACC2")
      filed = list.get();
  ASSERT_NE(filed, nullptr);
  EXPECT_EQ(filed->m_Customer, "ACC1");
  std::map<std::string, std::pair<char, double>> items;
  for (const auto &[symbol, item] : filed->Items())
    items[symbol] = {item->m_side, item->m_targetQuantity};
  EXPECT_EQ(items, (std::map<std::string, std::pair<char, double>>{{"IBM", {'S', 5000}}, {"MSFT", {'S', 10000}}}));
  surface->CloseBox();
}

TEST_F(BasketWindowsPLIndex, RiskAnalysisCoversEveryAccountOfTheList) {
  ND *w = ND::Open(m_context, "GROUP-DESK");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(ND::kIdd);
  ASSERT_NE(surface, nullptr);
  surface->Click(ND::kRiskAnalysis);
  const qel::CPMAReport *report = m_index->LastRiskReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetNames(), (std::vector<std::string>{"ACC1", "ACC2"}));
  const auto &totals = report->Results().totals;
  ASSERT_EQ(totals.count("TECHX"), 1u);
  EXPECT_DOUBLE_EQ(totals.at("TECHX").currentQuantity, 50);
  // Both accounts' IBM: 300 of ACC1 and 700 of ACC2.
  EXPECT_DOUBLE_EQ(totals.at("IBM").currentQuantity, 1000);
  surface->CloseBox();
}

// The window port as the frame answers it for this kind.
class BasketWindowsIndexPort final : public qel::DocumentWindows {
public:
  explicit BasketWindowsIndexPort(qel::WindowContext &context) : m_context(context) {
    qel::RegisterBasketNetDeltasWindow(m_kinds);
  }
  bool FindByTitle(const std::string &) const override { return false; }
  bool DestroyByTitle(const std::string &) override { return false; }
  void OpenCall(const qel::WindowCall &call) override { m_kinds.Open(call, m_context); }
  bool HasKind(const std::string &kind) const override { return m_kinds.CanOpen(kind, m_context); }
  int CloseByKind(const std::string &) override { return 0; }

private:
  qel::WindowContext &m_context;
  qel::WindowKinds m_kinds;
};

TEST_F(BasketWindowsPLIndex, TheCommandOpensTheSavedListAtStartThenTheAccountLeftOrTheTradersChoice) {
  BasketWindowsIndexPort port(m_context);
  qel::AreaWindowsOverPort windows(port);
  // While the station starts up, the list of the last run opens.
  ASSERT_TRUE(qel::FindFrameDocumentRoles(Doc()).appliers.IsStartupMode());
  dov::WriteIniString("BasketDeltas", "CustomerList", " GROUP-DESK ");
  m_index->OnIndexPositionSummary(windows);
  ASSERT_EQ(m_index->OpenWindows().Windows().size(), 1u);
  EXPECT_EQ(m_index->OpenWindows().Windows().front()->CustomerList(), "ACC1 ACC2");

  // Then the account another window left (once), else the trader's
  // choice, which is kept; the same list raises its window.
  Doc().EndStartupMode();
  m_leftAccount = "ACC2";
  m_index->OnIndexPositionSummary(windows);
  ASSERT_EQ(m_index->OpenWindows().Windows().size(), 2u);
  EXPECT_EQ(m_index->OpenWindows().Windows().back()->CustomerList(), "ACC2");
  EXPECT_TRUE(m_leftAccount.empty());
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(qel::CUserInputDlg::kEdit, "group-desk");
    s.Click(plat::kIdOk);
  });
  m_index->OnIndexPositionSummary(windows);
  EXPECT_EQ(m_index->OpenWindows().Windows().size(), 2u);
  EXPECT_EQ(dov::GetIniString("BasketDeltas", "CustomerList", ""), "GROUP-DESK");

  // Cancelled: nothing opens.
  m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  m_index->OnIndexPositionSummary(windows);
  EXPECT_EQ(m_index->OpenWindows().Windows().size(), 2u);
}

} // namespace
} // namespace day
