/*
 * Drives the strategy windows station with recording functions in place of real window kinds, so
 * that calls become lines of text that can be compared in order. One test checks which kind is
 * opened or told by each operation and what follows when an open is refused. The other checks the
 * look-up of strategies through a manager pointer that can turn null. The recorder is captured by
 * reference and must outlive the station.
 */
#include "app/tools/windows/StrategyWindowsStation.h"

#include <gtest/gtest.h>

#include <variant>

#include "app/tools/testing/VwapStrategyTest.h"

namespace qel {
namespace {

// What the opener asked of the kinds, one line per call.
struct StrategyKindCalls {
  std::vector<std::string> lines;
  std::string lastTitle;
  std::vector<int32_t> lastIds;
  bool opens = true;
};

// The kind decides how a request is stored, so the open function tries the commentary record, then
// plain text, then the adjust variant, and keeps the first that fits.
StrategyWindowsStation::Kinds RecordingKinds(StrategyKindCalls &calls) {
  return {.open =
              [&calls](const WindowCall &call) {
                std::string argument;
                if (const StrategyCommentaryRequest *commentary = call.RequestOf(kStrategyCommentaryKind)) {
                  argument = commentary->strategyId;
                  calls.lastTitle = commentary->title;
                } else if (const std::string *text = call.Text()) {
                  argument = *text;
                } else if (const auto *adjust = call.RequestOf(kVwapAdjustKind)) {
                  // An adjust request holds either a list of ids or a string. A list goes to
                  // lastIds and leaves the argument empty, so adjusting {8, 9} records "open
                  // VwapAdjust " with a trailing space.
                  if (const auto *ids = std::get_if<std::vector<int32_t>>(adjust))
                    calls.lastIds = *ids;
                  else
                    argument = std::get<std::string>(*adjust);
                }
                calls.lines.push_back("open " + std::string(call.Kind()) + " " + argument);
                // Mark gives the station its answer; with opens false the call is still recorded
                // but counts as not opened.
                call.Mark(calls.opens);
              },
          .notify =
              [&calls](const std::string &kind, WindowNote note, const std::string &argument) {
                calls.lines.push_back("notify " + kind + " " + std::to_string(static_cast<int>(note)) + " " + argument);
              },
          .notifyAll =
              [&calls](WindowNote note, const std::string &argument) {
                calls.lines.push_back("all " + std::to_string(static_cast<int>(note)) + " " + argument);
              }};
}

class StrategyWindowsStationTest : public testing_strategy::VwapStrategyTest {};

TEST_F(StrategyWindowsStationTest, EachOperationOpensOrTellsItsKindByStrategyId) {
  StrategyKindCalls calls;
  StrategyWindowsStation windows(RecordingKinds(calls), [this] { return &m_manager; });
  windows.ShowCommentary(7, "S1Q-BR-1 [BUY 5,000 IBM] Commentary from DAY VWAP");
  EXPECT_EQ(calls.lastTitle, "S1Q-BR-1 [BUY 5,000 IBM] Commentary from DAY VWAP");
  windows.RefreshCommentary(7);
  windows.ShowVwapStatus(8);
  windows.DoAdjustStrategy2({8, 9});
  EXPECT_EQ(calls.lastIds, (std::vector<int32_t>{8, 9}));
  windows.OnStrategyGone(9);
  const int changed = static_cast<int>(WindowNote::kStrategyChanged);
  const int gone = static_cast<int>(WindowNote::kStrategyGone);
  EXPECT_EQ(calls.lines, (std::vector<std::string>{
                             "open StrategyCommentary 7", "notify StrategyCommentary " + std::to_string(changed) + " 7",
                             "open VwapStatus 8", "open VwapAdjust ", "all " + std::to_string(gone) + " 9"}));
  // A kind the station lacks is logged, not thrown into the engine.
  calls.opens = false;
  windows.ShowVwapStatus(8);
  EXPECT_TRUE(m_trace.Has("no status window for strategy 8"));
}

TEST_F(StrategyWindowsStationTest, WindowsFindStrategiesOnlyWhileTheManagerHasThem) {
  Strategy_VWAP &strategy = Make({});
  StrategyManager *manager = &m_manager;
  StrategyKindCalls calls;
  // The pointer is captured by reference, so setting it to null below changes what the next
  // look-up gets. This holds only while the station asks for the manager at each look-up and keeps
  // no copy.
  StrategyWindowsStation windows(RecordingKinds(calls), [&manager] { return manager; });
  EXPECT_EQ(windows.FindStrategy(strategy.GetKey()), &strategy);
  EXPECT_EQ(windows.FindStrategy(strategy.GetKey() + 1000), nullptr);
  manager = nullptr; // the document's teardown
  EXPECT_EQ(windows.FindStrategy(strategy.GetKey()), nullptr);
}

} // namespace
} // namespace qel
