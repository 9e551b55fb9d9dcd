// The stock point-and-click window on a fake surface: a symbol typed shows
// its book and writes the window's line, a bad symbol is refused and
// reaches no line, a restored line comes back with its choices, the reuse
// mark moves between windows, the count rule and a failed creation.
#include "app/trading/windows/StockPointNClick.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/trading/windows/PopUpOrder.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class StockPointNClickFakeView final : public StockPointNClickView {
public:
  bool ReadBook(const std::string &symbol, const std::string &account, StockPncBookInput &input) override {
    const auto found = books.find(symbol);
    if (found == books.end())
      return false;
    input = found->second;
    readFor = account;
    ++reads;
    return true;
  }
  bool IsNasdaqSymbol(const std::string &symbol) override { return symbol == "MSFT"; }
  std::string QuoteLine(const std::string &symbol) override { return symbol + " 20.00 x 20.10"; }
  void Subscribe(const std::string &symbol, const std::string &key, plat::WindowId) override {
    calls.push_back("sub " + symbol + " " + key);
  }
  void Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId, bool lastWindow) override {
    if (lastWindow)
      calls.push_back("unsub " + symbol + " " + key);
  }
  StockPncTnsService *TimeAndSales() override { return nullptr; }
  uint32_t NewYorkTimeOfDay() override { return 100000; }
  StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &symbol) override { return symbol.empty() ? "" : "ACCT1"; }
  bool HasFirstRouterMessage() override { return true; }

  std::map<std::string, StockPncBookInput> books;
  std::vector<std::string> calls;
  std::string readFor;
  int reads = 0;
};

class StockPointNClickTest : public ::testing::Test {
protected:
  StockPointNClickTest() {
    fakes.services.SetLoop(&loop);
    StockPncBookInput ibm;
    ibm.List(StockPncBookList::kRegionalMM) = {{.name = "GSCO",
                                                .bidPrice = 20.00,
                                                .askPrice = 20.10,
                                                .bidSize = 5,
                                                .askSize = 6,
                                                .bidState = 1,
                                                .askState = 1,
                                                .condition = ' '},
                                               {.name = "MSCO",
                                                .bidPrice = 19.99,
                                                .askPrice = 20.11,
                                                .bidSize = 7,
                                                .askSize = 8,
                                                .bidState = 1,
                                                .askState = 1,
                                                .condition = ' '}};
    view.books["IBM"] = ibm;
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    context.Offer<StockPointNClickView>(&view).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
  }
  ~StockPointNClickTest() override { set.CloseAll(); }

  CStockPointNClick *Open(const std::string &symbol) {
    const size_t before = set.size();
    kinds.Open(kStockPointNClickKind, context, std::string(symbol));
    return set.size() > before ? set.Windows().back() : nullptr;
  }
  plat::FakeSurface &SurfaceOf(CStockPointNClick &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  static std::string Line(const std::string &key) { return dov::GetIniString("PointNClick", key, "?"); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPointNClickFakeView view;
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(StockPointNClickTest, ASymbolShowsItsBookAndIsSavedUnderTheSlotKey) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Key(), "Window0");
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  EXPECT_EQ(view.calls, (std::vector<std::string>{"sub IBM Window0"}));
  ASSERT_EQ(w->Book().bids.size(), 2u);
  EXPECT_EQ(w->Book().bids[0].name, "GSCO");
  EXPECT_EQ(view.readFor, "ACCT1");
  plat::FakeSurface &s = SurfaceOf(*w);
  EXPECT_EQ(s.GetText(CStockPointNClick::kQuotePanel), "IBM 20.00 x 20.10");
  const StockPointNClickEntry line = ParseStockPointNClickEntry(Line("Window0"), 1);
  EXPECT_TRUE(line.valid);
  EXPECT_EQ(line.symbol, "IBM");
  EXPECT_EQ(line.format, "1100");
  EXPECT_EQ(line.field[8], 1); // Regional Quotes on: available
  // A second symbol: the first is let go, the line follows.
  w->EnterSymbol("MSFT");
  EXPECT_EQ(view.calls.back(), "sub MSFT Window0");
  EXPECT_EQ(view.calls[1], "unsub IBM Window0");
  EXPECT_TRUE(w->Book().bids.empty()); // no record of MSFT yet
  EXPECT_EQ(ParseStockPointNClickEntry(Line("Window0"), 1).symbol, "MSFT");
  // MBP is saved at once.
  w->SetMbp(true);
  EXPECT_EQ(ParseStockPointNClickEntry(Line("Window0"), 1).field[29], 1);
  // Closed by the user: the line is emptied and the layout will not reopen
  // the window.
  w->SetMbp(false);
  w->Close();
  EXPECT_EQ(set.size(), 0u);
  EXPECT_EQ(Line("Window0"), "");
}

TEST_F(StockPointNClickTest, AnInvalidSymbolIsRefusedAndReachesNoLine) {
  CStockPointNClick *w = Open("");
  ASSERT_NE(w, nullptr);
  for (const char *bad : {"BRK.B", "AB,C", "IB$M", "AB_C"}) {
    fakes.prompt.Clear();
    EXPECT_FALSE(w->EnterSymbol(bad)) << bad;
    EXPECT_EQ(w->SubscribedSymbol(), "");
    EXPECT_NE(fakes.prompt.last().text.find("is not a valid stock symbol"), std::string::npos) << bad;
  }
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(ParseStockPointNClickEntry(Line("Window0"), 1).symbol, "");
  EXPECT_TRUE(w->EnterSymbol("BRK-B"));
  // The kind refuses a bad symbol handed by an opener.
  EXPECT_EQ(Open("BRK.B"), nullptr);
}

TEST_F(StockPointNClickTest, ARestoredLineComesBackWithItsChoices) {
  dov::WriteIniString("PointNClick", "ArcaBook", "1");
  StockPointNClickEntry entry;
  entry.pos = {10, 20, 610, 520};
  entry.format = "1111";
  entry.symbol = "IBM";
  entry.field[7] = 1;
  entry.field[8] = 1;
  entry.field[10] = entry.field[13] = 1; // Arca on, available
  entry.field[26] = 1;                   // Toronto on, not available
  entry.field[22] = 1;                   // the "Short" default, kept as it was
  entry.field[24] = 1;
  entry.field[29] = 1;
  entry.field[37] = 2;
  entry.valid = true;
  kinds.Open(kStockPointNClickLayout, context,
             LayoutOpenEntry<StockPointNClickEntry>{.key = "Window3", .entry = entry});
  ASSERT_EQ(set.size(), 1u);
  CStockPointNClick *w = set.Windows()[0];
  EXPECT_EQ(w->Key(), "Window3");
  EXPECT_EQ(w->SubscribedSymbol(), "IBM");
  const StockPointNClickEntry back = w->LayoutEntry();
  EXPECT_EQ(back.format, "1111"); // a restored window keeps its mask
  EXPECT_EQ(back.pos, entry.pos);
  EXPECT_EQ(back.field[10], 1);
  EXPECT_EQ(back.field[26], 0); // Toronto is not available
  EXPECT_EQ(back.field[22], 1);
  EXPECT_EQ(back.field[29], 1);
  EXPECT_EQ(back.field[37], 2);
  // The same key is not opened twice; the layout's questions are answered.
  EXPECT_FALSE(kinds
                   .Open(kStockPointNClickLayout, context,
                         LayoutOpenEntry<StockPointNClickEntry>{.key = "Window3", .entry = entry})
                   .opened);
  EXPECT_EQ(kinds.Open(kStockPointNClickLayout, context, LayoutOpenWindows{}).code, 1);
  dov::WriteIniString("PointNClick", "Expire", "15");
  EXPECT_EQ(kinds.Open(kStockPointNClickLayout, context, LayoutSlotCount{}).code, 15);
  // The trader's rights change: a book no longer available goes off, and
  // the line follows at the next save.
  dov::WriteIniString("PointNClick", "ArcaBook", "0");
  kinds.Notify(CStockPointNClick::kKind, context, WindowNote::kTradingSettingsChanged);
  EXPECT_EQ(w->LayoutEntry().field[10], 0);
  EXPECT_EQ(w->LayoutEntry().field[8], 1);
  // The document closes: a window with a symbol keeps its line.
  set.CloseAll();
  EXPECT_TRUE(ParseStockPointNClickEntry(Line("Window3"), 1).valid);
}

// The settings pages' note: the open windows stay on top as its argument
// says (empty: as they are) and read their settings again; new quote
// servers leave them where they are.
TEST_F(StockPointNClickTest, TheSettingsPagesNoteSetsTheWindowsOnTopAndRereadsTheirSettings) {
  CStockPointNClick *a = Open("IBM");
  CStockPointNClick *b = Open("");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const struct {
    WindowNote note;
    std::string argument;
    bool onTop;
  } cases[] = {
      {WindowNote::kPointNClickSettingsChanged, "1", true},
      {WindowNote::kPointNClickSettingsChanged, "", true},
      {WindowNote::kQuoteServersChanged, "", true},
      {WindowNote::kPointNClickSettingsChanged, "0", false},
      {WindowNote::kOrderBarsOnTop, "1", false},
  };
  for (const auto &entry : cases) {
    kinds.Notify(CStockPointNClick::kKind, context, entry.note, entry.argument);
    EXPECT_EQ(SurfaceOf(*a).top_most(), entry.onTop) << static_cast<int>(entry.note) << " " << entry.argument;
    EXPECT_EQ(SurfaceOf(*b).top_most(), entry.onTop) << static_cast<int>(entry.note) << " " << entry.argument;
  }
  // A book no longer available goes off at the note.
  dov::WriteIniString("PointNClick", "ArcaBook", "0");
  kinds.Notify(CStockPointNClick::kKind, context, WindowNote::kPointNClickSettingsChanged, "");
  EXPECT_EQ(a->LayoutEntry().field[10], 0);
}

TEST_F(StockPointNClickTest, TheReuseMarkMovesAndTheReusedWindowTakesTheSymbol) {
  CStockPointNClick *a = Open("IBM");
  CStockPointNClick *b = Open("");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->Key(), "Window1");
  a->SetReuseWindow(true);
  b->SetReuseWindow(true);
  EXPECT_FALSE(a->Reuse());
  EXPECT_EQ(set.GetActiveStockPointNClick(), b);
  Open("MSFT");
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(b->SubscribedSymbol(), "MSFT");
  // Two windows on one symbol: closing one keeps the subscription.
  b->EnterSymbol("IBM");
  view.calls.clear();
  b->Close();
  EXPECT_EQ(set.GetActiveStockPointNClick(), nullptr);
  EXPECT_TRUE(view.calls.empty());
  a->Close();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"unsub IBM Window0"}));
}

TEST_F(StockPointNClickTest, TheCountRuleAndAFailedCreationLeaveTheSetAsItWas) {
  dov::WriteIniString("PointNClick", "Expire", "1");
  ASSERT_NE(Open("IBM"), nullptr);
  EXPECT_EQ(Open("MSFT"), nullptr);
  EXPECT_EQ(fakes.prompt.last().text, "Maximum number of Point-n-Clicks are currently displayed.");
  dov::WriteIniString("PointNClick", "Expire", "0");
  set.CloseAll();
  EXPECT_EQ(Open("IBM"), nullptr);
  dov::WriteIniString("PointNClick", "Expire", "10");
  fakes.dialogs.FailNextCreate();
  EXPECT_EQ(Open("IBM"), nullptr);
  EXPECT_EQ(set.size(), 0u);
  EXPECT_EQ(fakes.prompt.last().text, "Cannot open Stock PNC window.  Out of memory.");
}

TEST_F(StockPointNClickTest, ChangeNoticesRefreshAtMostTwiceASecondAcrossTheWindows) {
  CStockPointNClick *a = Open("IBM");
  CStockPointNClick *b = Open("IBM");
  ASSERT_TRUE(a && b);
  env.clock.Sleep(1000);
  const int before = view.reads;
  a->OnSecurityChangePNC();
  EXPECT_EQ(view.reads, before + 1);
  // Within 500 ms of that refresh the other window waits for its tick.
  env.clock.Sleep(200);
  b->OnSecurityChangePNC();
  EXPECT_EQ(view.reads, before + 1);
  EXPECT_TRUE(b->RefreshPending());
  loop.AdvanceMs(600);
  EXPECT_FALSE(b->RefreshPending());
  EXPECT_EQ(view.reads, before + 2);
  // Past the 500 ms a notice refreshes at once again.
  b->OnSecurityChangePNC();
  EXPECT_EQ(view.reads, before + 3);
}

TEST_F(StockPointNClickTest, TheMarketMakerFiltersApplyToTheBookOnOk) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(1371, "GSCO");
    s.Click(plat::kIdOk);
    s.Click(plat::kIdOk);
  });
  w->OnHide();
  ASSERT_EQ(w->Book().bids.size(), 1u);
  EXPECT_EQ(w->Book().bids[0].name, "MSCO");
  // A show list of ARCA leaves nothing of these market makers.
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(1371, "ARCA");
    s.Click(plat::kIdOk);
    s.Click(plat::kIdOk);
  });
  w->OnShow();
  EXPECT_TRUE(w->Book().bids.empty());
  EXPECT_EQ(w->ShowList(), (std::set<std::string>{"ARCA"}));
}

// The window is put together from its own controls, the ticket's, the cross
// pane's and the quick panels': a control id given twice would leave one of
// the two unreachable (the surface finds the first).
TEST(StockPointNClickTemplateTest, EveryControlIdStandsOnce) {
  for (const plat::DialogTemplate *tmpl : {&CStockPointNClick::Template(), &CPopUpOrder::Template()}) {
    std::map<int, int> seen;
    for (const plat::ControlTemplate &control : tmpl->controls)
      if (control.id > 0)
        ++seen[control.id];
    for (const auto &[id, count] : seen)
      EXPECT_EQ(count, 1) << "template " << tmpl->id << ", control " << id;
  }
}

} // namespace
} // namespace qel
