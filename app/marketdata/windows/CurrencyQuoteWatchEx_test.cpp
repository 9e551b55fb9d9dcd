/*
 * Drives the currency watch through its fake surface, with settings, securities and a manually
 * advanced loop standing in for the real surroundings. Each test stores a list, opens the window
 * through Open, acts by clicks, keys or typed labels, and then compares the rows with the stored
 * text. Prices are set before opening, because the first refresh happens while the dialog is
 * initialised; later changes need the loop to advance. The securities, station and surface come
 * from the base fixture.
 */
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "app/marketdata/windows/testing/QuoteWatchKindsFakes.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using CQW = CCurrencyQuoteWatchEx;

class CurrencyQuoteWatchExTest : public QuoteWatchKindsTest {
protected:
  // A null `stored` leaves the setting unwritten, so the window falls back to its default list.
  // The text must be written before OpenKind, since the list is read only while the dialog opens.
  CQW *Open(const char *stored = nullptr) {
    if (stored)
      dov::WriteIniString(CQW::kSection, "CurrencyList", stored);
    if (!OpenKind(CQW::kKind, CQW::kIdd))
      return nullptr;
    return open->currency;
  }
  std::vector<std::string> Row(CQW &w, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < CQW::kColumnCount; ++column)
      cells.push_back(w.List().GetItemText(row, column));
    return cells;
  }
  std::vector<std::string> Pairs(CQW &w) {
    std::vector<std::string> pairs;
    for (int row = 0; row < w.List().GetItemCount(); ++row)
      pairs.push_back(w.List().GetItemText(row, CQW::kColCurrency));
    return pairs;
  }
  // The user types into the row's label: its editor opens, then closes.
  bool TypeLabel(CQW &w, int row, const std::string &text) {
    // Without an edit field the label refuses typing, and false is returned before any text is
    // delivered. True means that the editor opened, not that the pair was accepted.
    if (w.List().CellEditorOf(row, 0).kind != plat::ListSource::CellEditor::Kind::kEdit)
      return false;
    w.List().OnCellEditEnd(row, 0, text, false);
    return true;
  }
  // The entry in `station.quoted` is what makes the prices count; a pair merely added to
  // `securities` is treated as unquoted.
  QuoteWatchKindsFakeSecurity &Quoted(const std::string &pair, double bid, double ask) {
    QuoteWatchKindsFakeSecurity &s = securities.Add(pair);
    s.bid = bid;
    s.ask = ask;
    station.quoted.insert(pair);
    return s;
  }
};

// Nothing is stored beforehand, so the last checks also prove that opening writes the default list
// back to the settings.
TEST_F(CurrencyQuoteWatchExTest, WithoutAStoredListTheDefaultPairsShowAndAreWritten) {
  CQW *w = Open();
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> pairs = Pairs(*w);
  ASSERT_EQ(pairs.size(), 41u);
  EXPECT_EQ(pairs.front(), "EUR/USD");
  EXPECT_EQ(pairs.back(), "USD/ZAR");
  EXPECT_EQ(dov::GetIniString(CQW::kSection, "CurrencyList", ""), kDefaultCurrencyList);
  EXPECT_EQ(surface->GetText(CQW::kHelpNote),
            "Go to Help | About Currency on the main window for more on currency and exchange rates.");
}

TEST_F(CurrencyQuoteWatchExTest, StoredListsReadAsTrimmedPiecesAndResetBringsTheOpeningSetBack) {
  struct Case {
    const char *stored;
    std::vector<std::string> rows;
    std::vector<std::string> afterReset;
  };
  // The first case drops an empty piece and needs no closing bar. The second trims spaces and
  // shows that Reset sorts, with EUR/USD ahead of USD/JPY. The third keeps a duplicate on opening
  // but loses it on Reset.
  const Case cases[] = {
      {"EUR/USD||GBP/USD", {"EUR/USD", "GBP/USD"}, {"EUR/USD", "GBP/USD"}},
      {"USD/JPY | EUR/USD |", {"USD/JPY", "EUR/USD"}, {"EUR/USD", "USD/JPY"}},
      {"EUR/USD|EUR/USD|", {"EUR/USD", "EUR/USD"}, {"EUR/USD"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    CQW *w = Open(c.stored);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Pairs(*w), c.rows);
    surface->Click(CQW::kReset);
    EXPECT_EQ(Pairs(*w), c.afterReset);
    // Closing inside the loop lets the next case open a new window that reads its own stored list.
    surface->CloseBox();
    // Neither Reset nor closing stores the list.
    EXPECT_EQ(dov::GetIniString(CQW::kSection, "CurrencyList", ""), c.stored);
  }
}

TEST_F(CurrencyQuoteWatchExTest, AnUnquotedPairShowsTheReciprocalsOfItsInverse) {
  // The inverse gives bid 1/0.8 = 1.25 and ask 1/0.5 = 2. The midpoint is the reciprocal of the
  // inverse's midpoint, 1/0.65 = 1.538462, and not the mean of 1.25 and 2, which would be 1.625.
  QuoteWatchKindsFakeSecurity &usdEur = Quoted("USD/EUR", 0.8, 0.5);
  usdEur.high = 0.25;
  usdEur.low = 0; // no reciprocal: "0"
  // Quoted directly, so nothing is inverted: the midpoint is (1.25 + 1.5) / 2 = 1.375, and the low
  // that was never set shows as "0".
  Quoted("GBP/USD", 1.25, 1.5).high = 2;
  securities.Add("EUR/USD");
  // Neither this pair nor its inverse is quoted, so every price cell shows "0".
  securities.Add("AUD/NZD");
  CQW *w = Open("EUR/USD|GBP/USD|AUD/NZD|");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Row(*w, 0), (std::vector<std::string>{"EUR/USD", "1.538462", "1.25", "2", "4", "0"}));
  EXPECT_EQ(Row(*w, 1), (std::vector<std::string>{"GBP/USD", "1.375", "1.25", "1.50", "2", "0"}));
  EXPECT_EQ(Row(*w, 2), (std::vector<std::string>{"AUD/NZD", "0", "0", "0", "0", "0"}));
}

TEST_F(CurrencyQuoteWatchExTest, ChangesWaitForTheTimer) {
  QuoteWatchKindsFakeSecurity &pair = Quoted("EUR/USD", 1.25, 1.5);
  CQW *w = Open("EUR/USD|");
  ASSERT_NE(w, nullptr);
  pair.bid = 1.5;
  pair.OnChange();
  // Runs the pending work without advancing the time: the change has reached the window, but the
  // cell still shows the old bid.
  loop.RunPending();
  EXPECT_EQ(w->List().GetItemText(0, CQW::kColBid), "1.25");
  EXPECT_TRUE(w->RefreshPending());
  // One full refresh period, after which the timer draws the marked rows.
  loop.AdvanceMs(3000);
  EXPECT_EQ(w->List().GetItemText(0, CQW::kColBid), "1.50");
}

TEST_F(CurrencyQuoteWatchExTest, TypedPairsFollowTheLabelRules) {
  // Makes the lookup of this pair fail, which is the one way a well-formed label is turned down.
  securities.refused.insert("XXX/YYY");
  CQW *w = Open("EUR/USD|GBP/USD|");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(TypeLabel(*w, 0, "USD/JPY")); // a pair cannot be changed in place

  surface->Click(CQW::kAdd);
  ASSERT_EQ(Pairs(*w), (std::vector<std::string>{"", "EUR/USD", "GBP/USD"}));
  ASSERT_TRUE(TypeLabel(*w, 0, " usd/jpy "));
  EXPECT_EQ(Pairs(*w), (std::vector<std::string>{"USD/JPY", "EUR/USD", "GBP/USD"}));
  EXPECT_EQ(dov::GetIniString(CQW::kSection, "CurrencyList", ""), "USD/JPY|EUR/USD|GBP/USD|");

  // A pair another row holds: the older row goes, the new one stays.
  surface->Click(CQW::kAdd);
  // The new row is 0 and the older GBP/USD row is 3. Deleting a row below leaves the index at 0,
  // so the pair ends up on top.
  ASSERT_TRUE(TypeLabel(*w, 0, "gbp/usd"));
  EXPECT_EQ(Pairs(*w), (std::vector<std::string>{"GBP/USD", "USD/JPY", "EUR/USD"}));

  // No security: refused, the row stays empty; a stored separator: refused
  // with a box; nothing typed: the row goes.
  surface->Click(CQW::kAdd);
  // The editor does open on the empty row, hence true; the refusal shows in the label that stays
  // empty. The same row can therefore be used for the next two attempts.
  ASSERT_TRUE(TypeLabel(*w, 0, "XXX/YYY"));
  EXPECT_EQ(w->List().GetItemText(0, CQW::kColCurrency), "");
  ASSERT_TRUE(TypeLabel(*w, 0, "EUR|USD"));
  EXPECT_EQ(w->List().GetItemText(0, CQW::kColCurrency), "");
  EXPECT_EQ(fakes.prompt.last().text, "A currency pair cannot hold \",\" or \"|\".");
  ASSERT_TRUE(TypeLabel(*w, 0, ""));
  EXPECT_EQ(Pairs(*w), (std::vector<std::string>{"GBP/USD", "USD/JPY", "EUR/USD"}));
  // Deleting the blank row stores the list again, and neither refused text has found its way into
  // it.
  EXPECT_EQ(dov::GetIniString(CQW::kSection, "CurrencyList", ""), "GBP/USD|USD/JPY|EUR/USD|");
}

TEST_F(CurrencyQuoteWatchExTest, RemoveTakesEverySelectedRowAndLetsGoOfIt) {
  CQW *w = Open("EUR/USD|GBP/USD|USD/JPY|");
  ASSERT_NE(w, nullptr);
  // Looks for this window's handle among the pair's listeners, so other listeners would not affect
  // the answer.
  const auto listens = [&](const std::string &pair) {
    for (const auto &listener : securities.Add(pair).Listeners())
      if (listener.first == w->GetSafeHwnd())
        return true;
    return false;
  };
  EXPECT_TRUE(listens("GBP/USD"));
  plat::PressRow(*surface, CQW::kList, 0);
  // The control key adds row 2 to the selection, leaving row 1 unselected between the two. This
  // catches a removal loop that keeps using indexes from before the first deletion.
  plat::PressRow(*surface, CQW::kList, 2, plat::kMkControl);
  surface->Click(CQW::kRemove);
  EXPECT_EQ(Pairs(*w), std::vector<std::string>{"GBP/USD"});
  EXPECT_FALSE(listens("EUR/USD"));
  EXPECT_FALSE(listens("USD/JPY"));
  EXPECT_EQ(dov::GetIniString(CQW::kSection, "CurrencyList", ""), "GBP/USD|");
}

TEST_F(CurrencyQuoteWatchExTest, EnterKeepsTheWindowAndThePinStaysOnTop) {
  dov::WriteIniInt(CQW::kSection, "AlwaysOnTop", 1);
  CQW *w = Open("EUR/USD|");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(surface->top_most());
  EXPECT_EQ(surface->GetCheck(CQW::kAlwaysOnTop), plat::kBstChecked);
  // The click clears the box set from the stored 1, so the window leaves the top and 0 is stored.
  surface->Click(CQW::kAlwaysOnTop);
  EXPECT_FALSE(surface->top_most());
  EXPECT_EQ(dov::GetIniInt(CQW::kSection, "AlwaysOnTop", -1), 0);

  surface->PressKey(plat::kVkReturn);
  EXPECT_EQ(open->currency, w);
  // Code 1 is the answer while the window is still open; after Escape the same request opens a new
  // one and answers 0.
  EXPECT_EQ(kinds.Open(kCurrencyQuoteWatchLayout, context, LayoutOpenWindows{}).code, 1);
  surface->PressKey(plat::kVkEscape);
  EXPECT_EQ(open->currency, nullptr);
  const auto asked = kinds.Open(kCurrencyQuoteWatchLayout, context, LayoutOpenWindows{});
  EXPECT_TRUE(asked.opened);
  EXPECT_EQ(asked.code, 0);
}

} // namespace
} // namespace qel
