/*
 * Runs the option quote watch against fake securities, dialogs, menus and a hand-driven loop. The
 * tests store a symbol list in the settings, open the window from it, act through the fake surface
 * or a notice, and then check list cells, listeners, the clipboard and the stored list. The list
 * has to be stored before the window opens, because the rows are read from it at that moment. Time
 * moves by calls on the loop, so the refresh timing is exact.
 */
#include "app/marketdata/windows/OptionQuoteWatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "app/marketdata/windows/testing/QuoteWatchKindsFakes.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using OQW = COptionQuoteWatch;

class OptionQuoteWatchTest : public QuoteWatchKindsTest {
protected:
  // Gives null when the kind does not open, so callers assert on the result before using it. The
  // pointer is good only until the window closes; after that open->option is null.
  OQW *Open(const std::string &stored) {
    dov::WriteIniString("Input", "OptionQuoteWatchList", stored);
    if (!OpenKind(OQW::kKind, OQW::kIdd))
      return nullptr;
    return open->option;
  }
  std::string Clipboard() {
    std::string text;
    fakes.clipboard.GetText(text);
    return text;
  }
  // Reads the rows in the order the list shows them, so comparing the result checks the sorting as
  // well as the content.
  std::vector<std::string> Symbols(OQW &w) {
    std::vector<std::string> rows;
    for (int row = 0; row < w.List().GetItemCount(); ++row)
      rows.push_back(w.List().GetItemText(row, OQW::kColSymbol));
    return rows;
  }
  // The reference stays useful after the window opens: a test changes the figures through it and
  // calls OnChange to announce them.
  QuoteWatchKindsFakeSecurity &Series(const std::string &symbol, double last) {
    QuoteWatchKindsFakeSecurity &s = securities.Add(symbol);
    s.last = last;
    return s;
  }
};

TEST_F(OptionQuoteWatchTest, StoredListGivesRowsOnlyForEntriesFollowedByABar) {
  struct Case {
    const char *stored;
    std::vector<std::string> rows;
  };
  // An entry counts once its bar is there, so the tail of "IBM_A|MSFT_B" is dropped. Repeats are
  // dropped regardless of case: three spellings of IBM_A leave one row.
  const Case cases[] = {
      {"", {}},
      {"IBM_A|", {"IBM_A"}},
      {"IBM_A|MSFT_B", {"IBM_A"}},
      {"MSFT_B|IBM_A|", {"IBM_A", "MSFT_B"}}, // sorted by symbol at opening
      {"IBM_A", {}},
      {"IBM_A|ibm_a|IBM_A|", {"IBM_A"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    OQW *w = Open(c.stored);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Symbols(*w), c.rows);
    for (const std::string &row : c.rows)
      EXPECT_TRUE(Listens(*w, row));
    // The window must be gone before the next case, since opening the kind while one is open
    // raises that one instead of making a new window from the new list.
    surface->CloseBox();
    EXPECT_EQ(open->option, nullptr);
  }
  // Every security is found under the window's caption.
  ASSERT_FALSE(securities.clients.empty());
  EXPECT_EQ(securities.clients.front(), OQW::kCaption);
}

TEST_F(OptionQuoteWatchTest, RowsShowTheSeriesFigures) {
  QuoteWatchKindsFakeSecurity &s = Series("IBM_JAN_100_CALL", 2.5);
  s.netChange = -0.25;
  s.volume = 1234567;
  s.bid = 2.45;
  s.ask = 2.55;
  s.bidSize = 10;
  s.askSize = 20;
  s.bidCenter = "C";
  s.askCenter = "X";
  s.prevClose = 2.75;
  s.prevCloseCenter = "B";
  OQW *w = Open("IBM_JAN_100_CALL|");
  ASSERT_NE(w, nullptr);
  std::vector<std::string> cells;
  // Walks all columns of row 0, so a column added or moved shows up as a mismatch. The two sizes
  // share one cell, "10x20", while each center has a cell of its own.
  for (int column = 0; column < OQW::kColumnCount; ++column)
    cells.push_back(w->List().GetItemText(0, column));
  EXPECT_EQ(cells, (std::vector<std::string>{"IBM_JAN_100_CALL", "2.50", "-0.25", "1,234,567", "2.45", "C", "2.55", "X",
                                             "10x20", "_", "2.75", "B"}));
}

TEST_F(OptionQuoteWatchTest, ChangesRefreshAtMostEveryTwoSecondsAndTheTimerDrawsTheRest) {
  QuoteWatchKindsFakeSecurity &s = Series("IBM_A", 1);
  OQW *w = Open("IBM_A|");
  ASSERT_NE(w, nullptr);
  loop.AdvanceMs(3000); // the first tick draws the pending flag set at construction
  EXPECT_FALSE(w->RefreshPending());

  s.last = 2;
  s.OnChange();
  loop.RunPending();
  EXPECT_EQ(w->List().GetItemText(0, OQW::kColLast), "2"); // at once: no refresh yet
  // The cell was drawn 1.5 s ago, inside the two-second gap, so the next change only sets the
  // pending flag. The later 1.5 s bring the total to 3 s and let the timer draw the 3.
  loop.AdvanceMs(1500);
  s.last = 3;
  s.OnChange();
  loop.RunPending();
  EXPECT_EQ(w->List().GetItemText(0, OQW::kColLast), "2"); // 1.5 s later: only marked
  EXPECT_TRUE(w->RefreshPending());
  loop.AdvanceMs(1500); // the timer's tick
  EXPECT_EQ(w->List().GetItemText(0, OQW::kColLast), "3");
  EXPECT_FALSE(w->RefreshPending());
}

TEST_F(OptionQuoteWatchTest, AddKeepsTheTypedSeriesAndDeleteLetsGoOfIt) {
  Series("IBM_JAN_100_CALL", 1);
  OQW *w = Open("");
  ASSERT_NE(w, nullptr);
  // The series is typed with blanks but its security is named with underscores. The row and the
  // stored list keep the typed form, while the listener sits on IBM_JAN_100_CALL.
  dialogs.optionSymbol = "IBM JAN 100 CALL";
  // Adding the same series twice gives two rows; repeats are dropped only when a stored list is
  // read.
  surface->Click(OQW::kAdd);
  surface->Click(OQW::kAdd);
  EXPECT_EQ(Symbols(*w), (std::vector<std::string>{"IBM JAN 100 CALL", "IBM JAN 100 CALL"}));
  EXPECT_TRUE(Listens(*w, "IBM_JAN_100_CALL"));
  EXPECT_EQ(dov::GetIniString("Input", "OptionQuoteWatchList", ""), "IBM JAN 100 CALL|IBM JAN 100 CALL|");

  // Pressing row 1 selects it, which Delete needs. One of the two equal rows goes and one entry
  // stays in the stored list.
  plat::PressRow(*surface, OQW::kList, 1);
  surface->Click(OQW::kDelete);
  EXPECT_EQ(w->List().GetItemCount(), 1);
  EXPECT_FALSE(Listens(*w, "IBM_JAN_100_CALL")); // the pair (window, 0) is gone for both rows
  EXPECT_EQ(dov::GetIniString("Input", "OptionQuoteWatchList", ""), "IBM JAN 100 CALL|");
  // Deleted rows' symbols are still the window's until it closes.
  plat::PressRow(*surface, OQW::kList, 0);
  surface->PressKey(plat::kVkDelete); // the Delete key on the list deletes as the button does
  EXPECT_TRUE(w->ContainsSymbol("IBM_JAN_100_CALL"));
  // The fallback "x" tells a list stored as empty from a key that is absent, which would read back
  // as "x".
  EXPECT_EQ(dov::GetIniString("Input", "OptionQuoteWatchList", "x"), "");

  // Nothing selected: Delete does nothing; a series that cannot be stored
  // is refused with a box and adds nothing.
  surface->Click(OQW::kDelete);
  // The bar separates entries in the stored list, so a symbol holding one would come back as
  // something else.
  dialogs.optionSymbol = "IBM|X";
  surface->Click(OQW::kAdd);
  EXPECT_EQ(w->List().GetItemCount(), 0);
  EXPECT_NE(fakes.prompt.last().text.find("\"|\""), std::string::npos);
  dialogs.optionSymbol.reset(); // cancelled
  surface->Click(OQW::kAdd);
  EXPECT_EQ(w->List().GetItemCount(), 0);
}

TEST_F(OptionQuoteWatchTest, DoubleClickOpensTheUnderlyingsOptionWindow) {
  Series("IBM_A", 1).underlying = "IBM";
  OQW *w = Open("IBM_A|");
  ASSERT_NE(w, nullptr);
  // The double click does two things: the series becomes the station's current symbol, and the
  // option window is asked for with the underlying and the series, recorded as "IBM/IBM_A".
  plat::DoubleClickCell(*surface, OQW::kList, 0, OQW::kColBid);
  EXPECT_EQ(station.current, std::vector<std::string>{"IBM_A"});
  EXPECT_EQ(station.optionWindows, std::vector<std::string>{"IBM/IBM_A"});
}

TEST_F(OptionQuoteWatchTest, ReopeningRaisesTheOpenWindowAndClosingLetsGo) {
  Series("IBM_A", 1);
  OQW *w = Open("IBM_A|");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(kinds.Open(kOptionQuoteWatchKind, context, NoWindowRecord{}).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  // The code 1 agrees with the one dialog counted above: neither request made a second window.
  const auto asked = kinds.Open(kOptionQuoteWatchLayout, context, LayoutOpenWindows{});
  EXPECT_TRUE(asked.opened);
  EXPECT_EQ(asked.code, 1);

  // Taken before the window closes, so that its listeners can still be looked at afterwards.
  // Closing drops the listener but leaves the stored list for the next opening.
  Security *security = securities.Find("IBM_A", 0);
  surface->PressKey(plat::kVkEscape);
  EXPECT_EQ(open->option, nullptr);
  EXPECT_TRUE(security->Listeners().empty());
  EXPECT_EQ(dov::GetIniString("Input", "OptionQuoteWatchList", ""), "IBM_A|");
}

TEST_F(OptionQuoteWatchTest, ToolsMenuCopiesAndRecolours) {
  Series("IBM_A", 1);
  Series("MSFT_B", 2);
  OQW *w = Open("IBM_A|MSFT_B|");
  ASSERT_NE(w, nullptr);
  fakes.menus.picks = {kIdQuoteWatchCopySymbols};
  surface->RightClick(OQW::kList);
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  EXPECT_EQ(fakes.menus.shown[0], QuoteWatchToolsMenu());
  EXPECT_EQ(Clipboard(), "Symbol\nIBM_A\nMSFT_B\n");

  // Copy All: the shown columns in the header's order; hidden ones left out.
  plat::ListHeader &header = w->List().GetHeaderCtrl();
  // A width of 0 hides a column. Symbol and Last stay shown, and the order below puts Last first,
  // so the copied text starts with "Last" and ends each line with a tab.
  for (int column = OQW::kColNetChange; column < OQW::kColumnCount; ++column)
    header.GetItem(column)->width = 0;
  header.SetOrderArray({1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  fakes.menus.picks = {kIdQuoteWatchCopyAll};
  surface->RightClick(OQW::kList);
  EXPECT_EQ(Clipboard(), "Last\tSymbol\t\n1\tIBM_A\t\n2\tMSFT_B\t\n");

  // With its column hidden, Copy Symbols finds nothing to copy and shows a box instead.
  header.GetItem(OQW::kColSymbol)->width = 0;
  fakes.menus.picks = {kIdQuoteWatchCopySymbols};
  surface->RightClick(OQW::kList);
  EXPECT_EQ(fakes.prompt.last().text, "There are no symbols to copy");

  // A right click on a row as the host's list reports it.
  fakes.menus.picks = {kIdQuoteWatchShowAllColumns};
  w->List().OnRowPress(1, false, 0);
  w->List().OnRowRelease(1, false, 0, false, 5, 5);
  for (int column = 0; column < OQW::kColumnCount; ++column)
    EXPECT_EQ(header.GetItem(column)->width, 70);

  // The chosen colour has to reach both the list at once and the settings.
  dialogs.background = 0x00123456;
  fakes.menus.picks = {kIdQuoteWatchSetColor};
  surface->RightClick(OQW::kList);
  ASSERT_EQ(dialogs.backgroundAsked.size(), 1u);
  EXPECT_EQ(dialogs.backgroundAsked[0], std::make_pair(plat::ColorRef{0xE1FFFF}, plat::ColorRef{0xE1FFFF}));
  EXPECT_EQ(w->List().GetBkColor(), 0x00123456u);
  EXPECT_EQ(dov::GetIniInt(OQW::kSection, "BackColor", 0), 0x00123456);
}

TEST_F(OptionQuoteWatchTest, RenewedOptionQuotesListenAgainAndRedraw) {
  QuoteWatchKindsFakeSecurity &s = Series("IBM_A", 1);
  OQW *w = Open("IBM_A|");
  ASSERT_NE(w, nullptr);
  // Taking the listener away by hand and changing the price without OnChange leaves the notice as
  // the one cause for the listening and the redraw checked below.
  s.Unadvise(w->GetSafeHwnd(), 0);
  s.last = 4;
  kinds.Notify(OQW::kKind, context, WindowNote::kOptionQuotesRenewed);
  EXPECT_TRUE(Listens(*w, "IBM_A"));
  EXPECT_EQ(w->List().GetItemText(0, OQW::kColLast), "4");
}

} // namespace
} // namespace qel
