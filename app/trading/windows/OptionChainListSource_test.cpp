// The chain list over the model: columns and their shares of the width, the
// cells of rows in view, the colour groups' shades and the page told back.
#include "app/trading/windows/OptionChainListSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// Gives each test its own chain of four rows, two months by two strikes, with a call and a put in
// each. The list keeps a reference to the model, so the model is declared before it and destroyed
// after it; the fake clock is in place before either is made.
class OptionChainListSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_feed.underlyings["IBM"] = {.last = 100, .bid = 99.9, .ask = 100.1};
    for (int month : {2, 3})
      for (double strike : {95.0, 100.0}) {
        const std::string text = FormatChainStrikeText(strike);
        for (bool call : {true, false}) {
          OptionChainQuote &q = m_feed.AddSeries("IBM", "IBM", call, 20, month, 26, strike, text.c_str());
          // Calls quote 2.50 to 2.60 and puts 1.25 to 1.35, so a cell that mixes up the sides or
          // the bid and ask shows a wrong number.
          q.bid = call ? 2.5 : 1.25;
          q.ask = q.bid + 0.1;
        }
      }
    m_model.SetUnderlying("IBM");
    // A fatal failure in SetUp keeps the test body from running on a chain that was not built.
    ASSERT_TRUE(m_model.Rebuild(true));
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  ExpiryClassification m_classes;
  FakeOptionChainFeed m_feed;
  OptionChainModel m_model{m_feed, m_classes};
  OptionChainListSource m_list{m_model};
};

// Rows run by month and then by strike: row 1 is February 100 and row 2 is March 95.
TEST_F(OptionChainListSourceTest, CellsAndShadesOfTheRows) {
  ASSERT_EQ(m_list.RowCount(), 4);
  ASSERT_EQ(m_list.ColumnCount(), 26);
  EXPECT_EQ(m_list.Columns()[3].title, "Call Bid");
  EXPECT_EQ(m_list.Columns()[22].title, "Put Size");
  EXPECT_EQ(m_list.CellText(0, 3), "2.50");
  EXPECT_EQ(m_list.CellText(0, 17), "1.35");
  EXPECT_EQ(m_list.CellText(1, 14), "IBM FEB 20 2026 100");
  EXPECT_EQ(m_list.CellText(4, 3), ""); // at the row count: no row
  EXPECT_EQ(m_list.CellText(-1, 3), "");

  // Each colour carries its own index, so a mismatch tells which entry the row took: 0x102 is
  // entry 2.
  std::array<plat::ColorRef, 12> colours{};
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = static_cast<plat::ColorRef>(0x100 + i);
  m_list.SetRowColours(colours);
  // By month: February's two strikes in group 0, March's in group 1.
  const std::vector<plat::ColorRef> backs = {0x100, 0x101, 0x102, 0x103};
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(m_list.CellLookOf(row, 3).back, backs[static_cast<size_t>(row)]) << row;
  EXPECT_TRUE(m_list.CellLookOf(0, 14).bold);
  EXPECT_FALSE(m_list.CellLookOf(0, 3).bold);
}

TEST_F(OptionChainListSourceTest, WidthsFollowTheShownGroups) {
  const struct {
    const char *what;
    OptionChainColumnSet set;
    std::vector<std::pair<int, int>> widths; // column, width
  } cases[] = {
      // 2 x (35 + 35 + 40 + 40 + 55) + 100 = 510 weight over 510 pixels.
      {"calls and puts", {}, {{3, 35}, {7, 40}, {9, 55}, {14, 100}, {15, 0}, {16, 35}, {0, 0}, {10, 0}}},
      // 35 + 35 + 40 + 40 + 55 + 70 = 275 over 510.
      {"calls only, abbreviated",
       {.puts = false, .abbreviatedSeries = true},
       {{3, 64}, {14, 0}, {15, 129}, {16, 0}, {22, 0}}},
      {"nothing but the series", {.calls = false, .puts = false}, {{14, 510}, {0, 0}, {3, 0}}},
  };
  // The cases share one list, so each Layout must also replace the widths left by the case before.
  for (const auto &c : cases) {
    m_list.Layout(c.set, 510);
    for (const auto &[column, width] : c.widths)
      EXPECT_EQ(m_list.Columns()[static_cast<size_t>(column)].width, width) << c.what << " column " << column;
  }
}

TEST_F(OptionChainListSourceTest, ThePageInViewIsToldBack) {
  std::vector<std::pair<int, int>> told;
  m_list.SetPageListener([&](int top, int perPage) { told.emplace_back(top, perPage); });
  // The page is larger than the four rows on purpose of the check: the numbers are passed on as
  // given, not held to the row count.
  m_list.OnPageShown(2, 40);
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{2, 40}}));
  EXPECT_EQ(m_list.PageTop(), 2);
  EXPECT_EQ(m_list.RowsPerPage(), 40);
}

} // namespace
} // namespace qel
