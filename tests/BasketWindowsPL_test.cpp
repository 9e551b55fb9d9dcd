// The basket P&L window over the station's day: a basket of TECH.BSK sent
// through the basket send path to the test router and filled there, the
// quotes from the local quote server, the window opened through the station
// the frame gives it. Its figures follow the router's fills; its fill-cost
// modifiers go into the basket's bench file and come back with it on the
// next start; a change of the base currency reaches the open window and
// the modifiers dialog after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BaseCurrencySwitch.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/PLModifiers.h"
#include "app/ui/context/WindowContext.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/BasketDay.h"
#include "tests/BasketWindowStations.h"
#include "tests/testkit/TempDir.h"

namespace day {
namespace {

using BPL = qel::CBasketPL;
using PLM = qel::CPLModifiers;

class BasketWindowsPL : public BasketDayTest {
protected:
  void SetUp() override {
    WriteTechTemplate();
    StartDay();
    if (!HasFatalFailure())
      OpenFrame();
  }
  void OpenFrame() {
    m_windows = MakeBasketWindowsStation(m_fakes.services, Doc());
    m_context = std::make_unique<qel::WindowContext>(m_fakes.services);
    m_context->Offer<qel::BasketPLView>(m_windows.get()).Offer<qel::BasketMoneyWindows>(&m_windows->OpenWindows());
  }
  // The windows close while the day's baskets are there.
  void TearDown() override {
    m_windows.reset();
    BasketDayTest::TearDown();
  }

  // TECH.BSK, 2 units bought at the ask: 200 IBM and 400 MSFT on the test
  // router, benchmarked at the last prices (IBM 20.05, MSFT 10.01).
  qel::Basket *SendTech() {
    qel::Basket *basket = MakeBasket(2);
    EXPECT_NE(basket, nullptr);
    if (!basket)
      return nullptr;
    EXPECT_TRUE(Subscribed({"IBM", "MSFT"}));
    Quote("IBM", 20.00, 20.10, 20.05, 20.06);
    Quote("MSFT", 10.00, 10.02, 10.01);
    Send(*basket);
    EXPECT_TRUE(Attached(*basket, 0, 0));
    return basket;
  }
  BPL *OpenPL(qel::Basket &basket) {
    EXPECT_TRUE(BPL::Open(*m_context, basket));
    m_surface = m_fakes.dialogs.OpenSurface(BPL::kIdd);
    const auto &open = m_windows->OpenWindows().BasketPLs();
    return open.empty() ? nullptr : open.back();
  }
  // Runs the loop until the field shows the text; the text shown last.
  std::string Shown(int field, const std::string &text) {
    RunUntil([&] { return m_surface->GetText(field) == text; }, 10'000);
    return m_surface->GetText(field);
  }

  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::BasketWindowsStation> m_windows;
  std::unique_ptr<qel::WindowContext> m_context;
  plat::FakeSurface *m_surface = nullptr;
};

TEST_F(BasketWindowsPL, FiguresFollowTheRoutersFills) {
  qel::Basket *basket = SendTech();
  ASSERT_NE(basket, nullptr);
  BPL *w = OpenPL(*basket);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(m_surface, nullptr);
  EXPECT_EQ(m_surface->GetTitle(), "Basket P&L - AA STA1@ABC");
  EXPECT_EQ(m_surface->GetText(BPL::kSideText), "Buy Basket");
  EXPECT_EQ(m_surface->GetText(BPL::kType), "Price Weighted");
  // Sent whole, nothing filled: 200 x 20.10 + 400 x 10.02 at the ask.
  EXPECT_EQ(m_surface->GetText(BPL::kFillCost), "8,028");
  EXPECT_EQ(m_surface->GetText(BPL::kExecutedShares), "_");

  qel::tools::TestRouter &router = *m_station.Router(false);
  ASSERT_TRUE(router.Fill(RouterOrder("IBM", '1'), 100, 20.08));
  ASSERT_TRUE(router.Fill(RouterOrder("MSFT", '1'), 400, 10.00));
  ASSERT_TRUE(Attached(*basket, 500, 0));
  // IBM: 2008 paid for 100, 100 open at the ask (2010); MSFT: 4000 for 400.
  ASSERT_EQ(Shown(BPL::kExecutedShares, "500"), "500");
  const std::pair<int, const char *> fields[] = {
      {BPL::kFillCost, "8,018"},
      {BPL::kBenchmarkValue, "8,014"},
      {BPL::kGain, "-4"},
      {BPL::kProjectedPL, "-4"},
      {BPL::kExecutedPL, "1"},
      {BPL::kExecValue, "6,009"},
      {BPL::kVersusVwap, "-6"},
      {BPL::kLastValue, "8,014.00"},
      {BPL::kBidValue, "8,000.00"},
      {BPL::kAskValue, "8,028.00"},
      {BPL::kTargetedMoney, "8,018"},
      {BPL::kTargetedShares, "600"},
      {BPL::kTargetedDoneMoney, "74.93"},
      {BPL::kTargetedDoneShares, "83.33"},
      {BPL::kCommittedShares, "600"},
      {BPL::kExecutedMoney, "6,008"},
      {BPL::kUnexecutedMoney, "2,010"},
      {BPL::kUnexecutedShares, "100"},
  };
  for (const auto &[field, text] : fields)
    EXPECT_EQ(m_surface->GetText(field), text) << field;
  EXPECT_EQ(m_surface->GetText(BPL::kStatusLine), "Total Issues = 2   Total Shares = 600   Executed Shares = 500  "
                                                  "Canceled Shares = 0   Open Shares = 100");
  ASSERT_EQ(w->Lines().size(), 2u);
  const std::pair<int, std::vector<std::string>> cells[] = {
      {BPL::kColSymbol, {"IBM", "MSFT"}},          {BPL::kColCommitted, {"200", "400"}},
      {BPL::kColExecuted, {"100", "400"}},         {BPL::kColPending, {"100", "0"}},
      {BPL::kColAvgPrice, {"20.0800", "10.0000"}}, {BPL::kColExecPL, {"-3", "4"}},
      {BPL::kColCurrency, {"USD", "USD"}},
  };
  for (const auto &[column, texts] : cells)
    for (int row = 0; row < 2; ++row)
      EXPECT_EQ(w->GetCellText(row, column), texts[static_cast<size_t>(row)]) << column << " " << row;

  // The rest of IBM fills: everything is executed and nothing is open.
  ASSERT_TRUE(router.Fill(RouterOrder("IBM", '1'), 100, 20.10));
  ASSERT_TRUE(Attached(*basket, 600, 0));
  EXPECT_EQ(Shown(BPL::kExecutedMoney, "8,018"), "8,018");
  EXPECT_EQ(m_surface->GetText(BPL::kUnexecutedShares), "_");
  EXPECT_EQ(m_surface->GetText(BPL::kTargetedDoneShares), "100.00");
  m_surface->CloseBox();
  EXPECT_TRUE(m_windows->OpenWindows().BasketPLs().empty());
}

TEST_F(BasketWindowsPL, ModifiersGoToTheBenchFileAndComeBackOnTheNextStart) {
  qel::Basket *basket = SendTech();
  ASSERT_NE(basket, nullptr);
  const std::string key = basket->GetKey();
  ASSERT_NE(OpenPL(*basket), nullptr);
  ASSERT_EQ(m_surface->GetText(BPL::kAdjFillCost), "8,028");

  // A fee of 100 US dollars per unit, then doubled; the base currency moves
  // to euros while the dialog is open and comes back.
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(PLM::kFillCost), "8,028");
    s.Choose(PLM::kRows[0].operation, PLM::kAdd);
    s.Type(PLM::kRows[0].amount, "100");
    for (int i = 0; i < s.GetCount(PLM::kRows[0].currency); ++i)
      if (s.GetItemText(PLM::kRows[0].currency, i) == "USD")
        s.Choose(PLM::kRows[0].currency, i);
    s.Choose(PLM::kRows[1].operation, PLM::kMult);
    s.Type(PLM::kRows[1].amount, "2");
    EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), "16,456");
    EXPECT_TRUE(Doc().BaseCurrency().Set("EUR"));
    EXPECT_NE(s.GetText(PLM::kNote).find("totals in EUR,"), std::string::npos);
    EXPECT_EQ(m_surface->GetText(BPL::kCurrencyNote).substr(0, 56),
              "Positions expressed in currency of trade, totals in EUR,");
    EXPECT_TRUE(Doc().BaseCurrency().Set("USD"));
    EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), "16,456");
    s.Click(plat::kIdOk);
  });
  m_surface->Click(BPL::kAdjFillCostButton);
  ASSERT_EQ(m_fakes.dialogs.runs().size(), 1u);
  EXPECT_EQ(m_fakes.dialogs.runs()[0].title, "Basket P&L Modifiers");
  // ((8028 / 2 units) + 100) x 2, for each of the 2 units: the dialog
  // showed what the window shows.
  EXPECT_EQ(m_surface->GetText(BPL::kAdjFillCost), "16,456");
  const std::string bench = testkit::ReadAll(BasketFile(key + ".Bch"));
  EXPECT_NE(bench.find("FillAdjustment=100;A;;USD\r\n"), std::string::npos) << bench;
  EXPECT_NE(bench.find("FillAdjustment=2;M;;\r\n"), std::string::npos) << bench;

  // The next start reads the basket back from its bench file, modifiers and
  // all.
  m_surface->CloseBox();
  m_windows.reset();
  StampFile(key + ".Bch", 0);
  EndStation();
  StartStation();
  if (HasFatalFailure())
    return;
  qel::Basket *again = Collection().Find(key);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->GetFillAdjustments().size(), 2u);
  EXPECT_EQ(again->GetFillAdjustments()[0].operation, 'A');
  EXPECT_DOUBLE_EQ(again->GetFillAdjustments()[0].amount, 100);
  EXPECT_EQ(again->GetFillAdjustments()[1].operation, 'M');
  EXPECT_DOUBLE_EQ(again->GetFillAdjustments()[1].amount, 2);
}

} // namespace
} // namespace day
