// The sent-basket list and the basket analysis window over the station's
// day: a basket of TECH.BSK sent through the basket send path to the test
// router and filled there, the quotes from the local quote server, the
// windows opened by kind through the station the frame gives them. Closing
// either window deletes no bench file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/ui/context/WindowContext.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/BasketDay.h"
#include "tests/BasketWindowStations.h"

namespace day {
namespace {

using PLS = qel::CBasket_PL_Select;
using BA = qel::CBasketAnalysis;

class SentBaskets : public BasketDayTest {
protected:
  void SetUp() override {
    WriteTechTemplate();
    StartDay();
    if (HasFatalFailure())
      return;
    m_windows = MakeBasketWindowsStation(m_fakes.services, Doc());
    m_context.Offer<qel::SentBasketsView>(m_windows.get())
        .Offer<qel::BasketAnalysisView>(m_windows.get())
        .Offer<qel::BasketMoneyWindows>(&m_windows->OpenWindows());
  }
  // The windows close while the day's baskets are there.
  void TearDown() override {
    m_windows.reset();
    BasketDayTest::TearDown();
  }

  size_t BenchFiles() {
    size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(Collection().GetFolder()))
      count += entry.path().extension() == ".Bch";
    return count;
  }
  // TECH.BSK's quotes: IBM 20.00 / 20.10, last 20.05; MSFT 10.00 / 10.02,
  // last 10.01.
  void QuoteTech() {
    ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
    Quote("IBM", 20.00, 20.10, 20.05, 20.06);
    Quote("MSFT", 10.00, 10.02, 10.01);
  }

  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::BasketWindowsStation> m_windows;
  qel::WindowContext m_context{m_fakes.services};
};

TEST_F(SentBaskets, TheListFollowsAFilledBasketAndClosingKeepsItsFile) {
  qel::Basket *basket = MakeBasket(2);
  ASSERT_NE(basket, nullptr);
  QuoteTech();
  Send(*basket);
  ASSERT_TRUE(Attached(*basket, 0, 0));
  qel::tools::TestRouter &router = *m_station.Router(false);
  const int32_t ibm = RouterOrder("IBM", '1');
  ASSERT_TRUE(router.Fill(ibm, 100, 20.08));
  ASSERT_TRUE(router.Fill(RouterOrder("MSFT", '1'), 400, 10.00));
  ASSERT_TRUE(Attached(*basket, 500, 0));
  const int32_t held = basket->GetRefCount();
  const size_t files = BenchFiles();
  ASSERT_GE(files, 1u);

  ASSERT_TRUE(PLS::Open(m_context));
  PLS *list = m_windows->OpenWindows().SentBaskets();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Rows().size(), 1u);
  EXPECT_EQ(basket->GetRefCount(), held + 1);
  EXPECT_EQ(list->GetCellText(0, PLS::kName).substr(1), "   ABC STA1 AA   20260105");
  // 2 units bought at the ask: projected 200 x 20.10 + 400 x 10.02 less
  // what the fills saved, 8018; executed 2008 + 4000.
  const std::pair<int, const char *> cells[] = {
      {PLS::kInstr, "BUY"},          {PLS::kQuan, "2"},
      {PLS::kAccount, "ACC1"},       {PLS::kFillCost, "8,018"},
      {PLS::kExecMoney, "6,008.00"}, {PLS::kPercentComplete, "74.93"},
      {PLS::kBidValue, "8,000.00"},  {PLS::kUnderlying, "TECHX"},
  };
  for (const auto &[column, text] : cells)
    EXPECT_EQ(list->GetCellText(0, column), text) << column;

  // The rest of IBM fills while the list is open: the basket's change
  // reaches the list, which shows it once its 2 seconds are over.
  ASSERT_TRUE(router.Fill(ibm, 100, 20.10));
  ASSERT_TRUE(Attached(*basket, 600, 0));
  EXPECT_TRUE(RunUntil([&] { return list->GetCellText(0, PLS::kExecMoney) == "8,018.00"; }, 10'000))
      << list->GetCellText(0, PLS::kExecMoney);

  // Every order update holds the basket too: closing gives back the list's
  // one reference.
  const int32_t open = basket->GetRefCount();
  m_fakes.dialogs.OpenSurface(PLS::kIdd)->CloseBox();
  EXPECT_EQ(m_windows->OpenWindows().SentBaskets(), nullptr);
  EXPECT_EQ(basket->GetRefCount(), open - 1);
  EXPECT_EQ(Collection().Find(basket->GetKey()), basket);
  EXPECT_EQ(BenchFiles(), files);
}

TEST_F(SentBaskets, TheAnalysisBenchmarksOutsideTheListAndHandsItsBasketToTheTicket) {
  QuoteTech();
  ASSERT_TRUE(BA::Open(m_context, "TECH.BSK"));
  ASSERT_EQ(m_windows->OpenWindows().Analyses().size(), 1u);
  BA *analysis = m_windows->OpenWindows().Analyses().front();
  plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(BA::kIdd);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(Collection().Count(), 0u) << "one unit of the template, outside the day";
  // Bid: 100 x 20 + 200 x 10 = 4000; price weighted over 2: 2000.
  EXPECT_EQ(surface->GetText(BA::kBidMoney), "4000");
  EXPECT_EQ(surface->GetText(BA::kBidIndex), "2000");
  EXPECT_EQ(surface->GetText(BA::kType), "Price Weighted");

  analysis->OnBenchChoice(BA::kFromLast);
  ASSERT_EQ(Collection().Count(), 1u);
  qel::Basket *benchmarked = Collection().Baskets().begin()->second.get();
  EXPECT_TRUE(benchmarked->IsAnalysisOnly());
  EXPECT_DOUBLE_EQ(benchmarked->FindItem("IBM")->GetBenchmarkPrice(), 20.05);
  EXPECT_EQ(BenchFiles(), 1u);

  // The list leaves a basket made only for its benchmarks out.
  ASSERT_TRUE(PLS::Open(m_context));
  EXPECT_TRUE(m_windows->OpenWindows().SentBaskets()->Rows().empty());
  m_fakes.dialogs.OpenSurface(PLS::kIdd)->CloseBox();

  // Send hands the benchmarked basket to the ticket (which the trader
  // cancels here) and the window shows the template's unit again.
  m_dialogs.ticket.result = 2;
  Doc().Baskets().SetPorts({&m_dialogs, &Module().Engine()->Book()});
  surface->Click(BA::kSend);
  EXPECT_EQ(analysis->BenchmarkedBasket(), nullptr);
  EXPECT_EQ(surface->GetText(BA::kBidMoney), "4000");

  surface->CloseBox();
  EXPECT_TRUE(m_windows->OpenWindows().Analyses().empty());
  EXPECT_EQ(Collection().Count(), 1u);
  EXPECT_EQ(BenchFiles(), 1u);
}

} // namespace
} // namespace day
