/*
 * Drives the index watch from outside, through a fake surface, fake securities and a manual loop,
 * and reads the outcome from the list's cells, the stored settings and the securities' listeners.
 * A test first prepares settings and securities and then opens the window, because rows and
 * colours are taken over on opening. Closing the box ends that window, so a test that goes on has
 * to open another and use the new pointer.
 */
#include "app/marketdata/windows/IndexQuoteWatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "app/marketdata/windows/testing/QuoteWatchKindsFakes.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using IQW = CIndexQuoteWatch;

class IndexQuoteWatchTest : public QuoteWatchKindsTest {
protected:
  // With null nothing is written, so the window meets whatever the settings already hold; an empty
  // string would store an empty list instead. The pointer comes from the shared open entry, which
  // turns null when the window closes.
  IQW *Open(const char *stored = nullptr) {
    if (stored)
      dov::WriteIniString("Input", "IndexQuoteWatchList", stored);
    if (!OpenKind(IQW::kKind, IQW::kIdd))
      return nullptr;
    return open->index;
  }
  std::vector<std::string> Column(IQW &w, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < w.List().GetItemCount(); ++row)
      cells.push_back(w.List().GetItemText(row, column));
    return cells;
  }
  // Looks the entry up by its text, since the boxes are sorted and its place depends on the other
  // entries. A missing text records a failure but doesn't stop the test.
  void Choose(int list, const std::string &description) {
    for (int i = 0; i < surface->GetCount(list); ++i)
      if (surface->GetItemText(list, i) == description) {
        surface->Choose(list, i);
        return;
      }
    ADD_FAILURE() << description << " is not offered";
  }
};

TEST_F(IndexQuoteWatchTest, WithoutAStoredListTheSixDefaultIndexesShow) {
  IQW *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Column(*w, IQW::kColSymbol), (std::vector<std::string>{"DOWJONES", "NCMP", "NDX", "RUT", "SPX", "TYX"}));
  const std::vector<std::string> desc = Column(*w, IQW::kColDesc);
  EXPECT_EQ(desc[1], ""); // NCMP is in no table
  EXPECT_EQ(desc[2], "NASDAQ-100 Index (NDX)");
  EXPECT_TRUE(Listens(*w, "SPX"));
  EXPECT_EQ(securities.clients.front(), IQW::kCaption);
  // The lists offer the NASDAQ and the CBOE tables; the third stays hidden.
  EXPECT_EQ(surface->GetCount(IQW::kNasdaqList), 14);
  EXPECT_EQ(surface->GetCount(IQW::kOtherList), 195);
  EXPECT_FALSE(surface->IsVisible(IQW::kAmexList));
  // Read with the last entry counting and empty ones skipped.
  surface->CloseBox();
  // The stored order is SPX, NDX but the rows come out as NDX, SPX, so loading orders them by
  // symbol; the empty middle entry makes no row.
  w = Open("SPX||NDX");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Column(*w, IQW::kColSymbol), (std::vector<std::string>{"NDX", "SPX"}));
}

TEST_F(IndexQuoteWatchTest, RowsShowTicksColoursAndPercents) {
  struct Case {
    int tick;
    double netChange;
    double prevClose;
    int basis;
    int image;
    plat::ColorRef color;
    const char *percent;
  };
  // The percent is net change over previous close: -1.236 on 100 gives (1.24), with brackets for a
  // loss. A tiny change still prints 0.00, while a change of exactly zero or a previous close of
  // zero prints an underscore. With basis 1 the colour follows the tick, with basis 0 the sign of
  // the net change: in the fifth case the tick is up but the colour is the falling one.
  const Case cases[] = {
      {0, -1.236, 100, 1, IQW::kIndexTickUp, 0xFF0000, "(1.24)"}, {1, 1, 100, 1, IQW::kIndexTickDown, 0x0000FF, "1.00"},
      {2, 0.004, 100, 1, IQW::kIndexTickLeft, 0, "0.00"},         {255, 1, 0, 1, IQW::kIndexTickBlank, 0, "_"},
      {0, -1, 100, 0, IQW::kIndexTickUp, 0x0000FF, "(1.00)"},     {1, 0, 100, 0, IQW::kIndexTickDown, 0, "_"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.percent);
    QuoteWatchKindsFakeSecurity &spx = securities.Add("SPX");
    spx.tick = c.tick;
    spx.netChange = c.netChange;
    spx.prevClose = c.prevClose;
    dov::WriteIniInt(IQW::kSection, "TextColorBasis", c.basis);
    IQW *w = Open("SPX|");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->List().GetStateImage(0), c.image);
    EXPECT_EQ(w->List().GetItemData(0), c.color);
    EXPECT_EQ(w->List().GetItemText(0, IQW::kColNetChangePercent), c.percent);
    surface->CloseBox();
  }
}

TEST_F(IndexQuoteWatchTest, AddTakesTheSymbolOfThePickedDescriptionOnce) {
  IQW *w = Open("NDX|");
  ASSERT_NE(w, nullptr);
  Choose(IQW::kOtherList, "S&P 500 Index (SPX)");
  surface->Click(IQW::kOtherAdd);
  Choose(IQW::kNasdaqList, "NASDAQ-100 Index (NDX)");
  surface->Click(IQW::kNasdaqAdd); // listed already: only saved and redrawn
  Choose(IQW::kOtherList, "Dow Jones Transportation Index (DJT)");
  surface->Click(IQW::kOtherAdd);
  // Added rows go to the end and are not sorted in. The symbol is not cut out of the description:
  // the entry ending in (DJT) gives DOWDTX.
  EXPECT_EQ(Column(*w, IQW::kColSymbol), (std::vector<std::string>{"NDX", "SPX", "DOWDTX"}));
  EXPECT_EQ(w->List().GetItemText(1, IQW::kColDesc), "S&P 500 Index (SPX)");
  EXPECT_TRUE(Listens(*w, "DOWDTX"));
  EXPECT_TRUE(w->ContainsSymbol("SPX"));
  EXPECT_EQ(dov::GetIniString("Input", "IndexQuoteWatchList", ""), "NDX|SPX|DOWDTX|");
}

TEST_F(IndexQuoteWatchTest, DeleteMovesTheSelectionAndDeleteAllLetsGoOfEveryRow) {
  IQW *w = Open("NDX|RUT|SPX|");
  ASSERT_NE(w, nullptr);
  plat::PressRow(*surface, IQW::kList, 1);
  surface->Click(IQW::kDelete);
  EXPECT_EQ(Column(*w, IQW::kColSymbol), (std::vector<std::string>{"NDX", "SPX"}));
  EXPECT_EQ(w->List().GetSelectedRows(), std::vector<int>{1}); // the row now at that place
  EXPECT_FALSE(Listens(*w, "RUT"));
  EXPECT_EQ(dov::GetIniString("Input", "IndexQuoteWatchList", ""), "NDX|SPX|");

  surface->Click(IQW::kDeleteAll);
  EXPECT_EQ(w->List().GetItemCount(), 0);
  EXPECT_FALSE(Listens(*w, "NDX"));
  EXPECT_FALSE(Listens(*w, "SPX"));
  EXPECT_TRUE(w->ContainsSymbol("RUT")); // until the window closes
  // The default x would come back if the key were missing, so an empty answer proves that an empty
  // list was stored.
  EXPECT_EQ(dov::GetIniString("Input", "IndexQuoteWatchList", "x"), "");
}

TEST_F(IndexQuoteWatchTest, SetColourWritesTheFiveKeysAndCopyDoesNothing) {
  QuoteWatchKindsFakeSecurity &spx = securities.Add("SPX");
  spx.netChange = 2;
  IQW *w = Open("SPX|");
  ASSERT_NE(w, nullptr);
  QuoteWatchColors chosen;
  chosen.background = 0x112233;
  chosen.up = 0x00AA00;
  chosen.down = 0x0000AA;
  chosen.unchanged = 0x444444;
  chosen.basis = QuoteWatchColorBasis::kTick;
  dialogs.colors = chosen;
  // One pick is used up per right click: the first opens the colour dialog, the other two serve
  // the copy commands further down.
  fakes.menus.picks = {kIdQuoteWatchSetColor, kIdQuoteWatchCopySymbols, kIdQuoteWatchCopyAll};
  surface->RightClick(IQW::kList);
  ASSERT_EQ(dialogs.colorsShown.size(), 1u);
  EXPECT_EQ(dialogs.colorsShown[0].separator, 0x808080u);
  EXPECT_EQ(dov::GetIniInt(IQW::kSection, "BackColor", 0), 0x112233);
  EXPECT_EQ(dov::GetIniInt(IQW::kSection, "UpColor", 0), 0x00AA00);
  EXPECT_EQ(dov::GetIniInt(IQW::kSection, "DownColor", 0), 0x0000AA);
  EXPECT_EQ(dov::GetIniInt(IQW::kSection, "UnchangedColor", 0), 0x444444);
  EXPECT_EQ(dov::GetIniInt(IQW::kSection, "TextColorBasis", 0), 1);
  // The net change is 2, so by net change the row would have the up colour 0x00AA00; the unchanged
  // colour shows that the new basis took effect without reopening.
  EXPECT_EQ(w->List().GetItemData(0), 0x444444u); // by tick now: no tick yet
  EXPECT_EQ(w->List().GetBkColor(), 0x112233u);

  surface->RightClick(IQW::kList);
  surface->RightClick(IQW::kList);
  std::string copied;
  EXPECT_FALSE(fakes.clipboard.GetText(copied));
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

TEST_F(IndexQuoteWatchTest, ChangesFollowTheTwoSecondRuleAndClosingSavesAndLetsGo) {
  QuoteWatchKindsFakeSecurity &spx = securities.Add("SPX");
  IQW *w = Open("SPX|");
  ASSERT_NE(w, nullptr);
  spx.last = 10;
  spx.OnChange();
  loop.RunPending();
  EXPECT_EQ(w->List().GetItemText(0, IQW::kColLast), "10");
  spx.last = 11;
  loop.AdvanceMs(1000);
  spx.OnChange();
  loop.RunPending();
  EXPECT_EQ(w->List().GetItemText(0, IQW::kColLast), "10");
  // No further change is reported here: the value 11, held back 1000 ms after the first redraw,
  // appears by the passing of time alone.
  loop.AdvanceMs(2000);
  EXPECT_EQ(w->List().GetItemText(0, IQW::kColLast), "11");

  surface->CloseBox();
  EXPECT_EQ(open->index, nullptr);
  EXPECT_TRUE(spx.Listeners().empty());
  EXPECT_EQ(dov::GetIniString("Input", "IndexQuoteWatchList", ""), "SPX|");
}

} // namespace
} // namespace qel
