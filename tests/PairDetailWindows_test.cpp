// The pair detail window over the station's day: a legged pair worked on the
// test router, its window opened through the station the frame gives the
// windows, its rows following the router's fills of both legs, and its
// registrations gone when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/document/DocumentModules.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/windows/ArbitrageDetail.h"
#include "app/tools/windows/PairDetailStation.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/PairStation.h"

namespace {

using AD = qel::CArbitrageDetail;

// The suite's fixture is the pair station itself: other files of the suite
// share it (one fixture class per suite).
using PairWindows = testkit::PairStationTest;

std::vector<std::string> PairDetailCells(AD &w, const std::string &key) {
  std::vector<std::string> cells;
  const int row = w.FindRow(key);
  for (int column = AD::kColSymbol; row >= 0 && column < AD::kColumnCount; ++column)
    cells.push_back(w.List().GetItemText(row, column));
  return cells;
}

TEST_F(PairWindows, TheDetailRowsFollowTheRoutersFills) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30.10, 30.15)); // out of the money
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  Settle();

  plat::FakeWindowServices fakes;
  qel::PairDetailStation windows(fakes.services, m_station.Document()->Modules().Find<qel::PairEngineSource>());
  ASSERT_TRUE(windows.OpenPairDetail(pair->m_key));
  ASSERT_EQ(windows.OpenDetails().size(), 1u);
  AD &w = *windows.OpenDetails().front();
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(AD::kIdd);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Pairs Detail - IBM v MSFT");
  EXPECT_EQ(PairDetailCells(w, "IBM_BUY"),
            (std::vector<std::string>{"IBM", "BUY", "0", "USD", "_", "_", "_", "25.0000", "_"}));
  EXPECT_EQ(surface->GetText(AD::kPairPL), "N/A");
  EXPECT_EQ(surface->GetText(AD::kRemaining), "1000 of IBM");
  // Opened again (the blotter, the manager): the open window is raised.
  EXPECT_TRUE(windows.OpenPairDetail(pair->m_key));
  EXPECT_EQ(windows.OpenDetails().size(), 1u);

  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // in the money
  const int32_t driving = WaitBooked("IBM", 0);
  EXPECT_TRUE(m_station.RunUntil([&] { return surface->GetText(AD::kRemaining) == "500 of IBM"; }, 30'000))
      << surface->GetText(AD::kRemaining);
  Fill(driving, 300, 25);
  Fill(WaitBooked("MSFT", 0), 300, 30.15);
  // Fills come faster than the window's pace: the catch-up shows them.
  ASSERT_TRUE(m_station.RunUntil(
      [&] {
        const std::vector<std::string> cells = PairDetailCells(w, "MSFT_SL");
        return cells.size() > 2 && cells[2] == "(300)";
      },
      30'000))
      << ::testing::PrintToString(PairDetailCells(w, "MSFT_SL"));
  EXPECT_EQ(PairDetailCells(w, "IBM_BUY"), (std::vector<std::string>{"IBM", "BUY", "300", "USD", "25.0000",
                                                                     "(7,500.00)", "(7,500.00)", "25.0000", "_"}));
  EXPECT_EQ(PairDetailCells(w, "MSFT_SL")[4], "30.1500");
  EXPECT_EQ(PairDetailCells(w, "MSFT_SL")[5], "9,045.00");
  EXPECT_EQ(surface->GetText(AD::kPairPL), pair->FormatPairPL());
  EXPECT_EQ(surface->GetText(AD::kRealized), pair->FormatExecutedSpread());
  EXPECT_EQ(w.List().GetItemData(w.FindRow("IBM_BUY")), 0xFF0000u) << "a long position in blue";

  const plat::WindowId id = w.GetSafeHwnd();
  surface->CloseBox();
  EXPECT_TRUE(windows.OpenDetails().empty());
  for (const qel::ArbRegistration &registration : pair->m_registrations)
    EXPECT_NE(registration.window, id);
}

// The blotter's pair detail command opens the window by its kind, for the
// pair's key; pause, resume and stop stay the pair's own.
TEST_F(PairWindows, TheBlottersDetailCommandOpensTheWindowByKind) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30.10, 30.15));
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  auto *logic = m_station.Document()->Modules().Find<qel::BlotterLogicHost>();
  ASSERT_NE(logic, nullptr);
  auto &opened = m_station.Ports().windows.opened;
  opened.clear();
  logic->PairCommand(
      {.kind = 0, .branch = pair->m_branch, .dateKey = 0, .station = pair->m_stationID, .id = pair->m_arbID}, 3);
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{{"ArbDetail", pair->m_key}}));
  logic->PairCommand({.kind = 0, .branch = pair->m_branch, .dateKey = 0, .station = pair->m_stationID, .id = "ZZZZ"},
                     3);
  EXPECT_EQ(opened.size(), 1u) << "no pair, no window";
}

} // namespace
