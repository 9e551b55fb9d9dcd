// The stock order bar window: its twenty keys and entries, opening, Clear
// and Prefill, the field rules (Cover, Located, route, booth, time in
// force, default account), refusals shown with their focus, and the close
// of a prefilled bar after a sent order only.
#include "app/trading/windows/StockOrderBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/StockOrderBarFill.h"
#include "app/trading/windows/testing/FakeStockOrderBar.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using StockOrderBarWin = CStockOrderBar;

// Opens real bars on fake surfaces and drives them as a trader would. WindowKinds makes a bar with
// what the context offers, the bar enters CStockOrderBarVector under its key, and the test sets
// texts on the surface and calls the bar's handlers. Results are read back from the surface, from
// the settings entries and from what the fake view recorded.
class StockOrderBarTest : public ::testing::Test {
protected:
  StockOrderBarTest() {
    fakes.services.SetLoop(&loop);
    // The context is given pointers to fixture members, so the view and the vector have to exist
    // for as long as a bar may ask for them.
    context.Offer<StockOrderBarView>(&view);
    context.Offer<CStockOrderBarVector>(&bars);
    // Has to run before the first Open, which looks the bar up by its kind.
    RegisterStockOrderBarWindow(kinds);
  }
  CStockOrderBar *Open(const StockOrderBarFill &fill = {}) {
    // Opening may make no bar, as with the 21st. Comparing the counts tells that apart from
    // success, where back() would otherwise hand out an older bar as the new one.
    const size_t before = bars.Bars().size();
    kinds.Open(kStockOrderBarKind, context, fill);
    return bars.Bars().size() > before ? bars.Bars().back() : nullptr;
  }
  // The layout's reopening of the bar of a key from its entry.
  CStockOrderBar *Reopen(const std::string &key, const OrderBarEntry &entry) {
    const size_t before = bars.Bars().size();
    // Goes through the layout kind, which carries the bar's former key; Open leaves the choice of
    // a key to the vector.
    kinds.Open(kStockOrderBarLayout, context, LayoutOpenEntry<OrderBarEntry>{.key = key, .entry = entry});
    return bars.Bars().size() > before ? bars.Bars().back() : nullptr;
  }
  // The cast holds because the context is built on FakeWindowServices, whose surfaces are of the
  // fake type.
  static plat::FakeSurface &SurfaceOf(CStockOrderBar &bar) { return static_cast<plat::FakeSurface &>(bar.Surface()); }
  // Matches the whole text and answers -1 when no entry has it, so tests use it both to pick a row
  // and to show that an entry is missing.
  static int IndexOf(const plat::FakeSurface &s, int id, const std::string &text) {
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      if (s.GetItemText(id, i) == text)
        return i;
    return -1;
  }
  // A missing entry and an empty one both read as an empty string, so an empty result stands for a
  // forgotten bar.
  static std::string Entry(const std::string &key) { return dov::GetIniString("StockOrderBar", key, ""); }
  // A complete order: buy 500 IBM at 10.5 for ACC1.
  void Fill(plat::FakeSurface &s) {
    s.SetText(StockOrderBarWin::kSide, "BUY");
    s.SetText(StockOrderBarWin::kQuantity, "500");
    s.SetText(StockOrderBarWin::kSymbol, "IBM");
    s.SetText(StockOrderBarWin::kPrice, "10.5");
    // Picked from the list by its row, while the fields above are set as text.
    s.Choose(StockOrderBarWin::kAccount, IndexOf(s, StockOrderBarWin::kAccount, "ACC1"));
  }

  testkit::StationEnv env;
  // Uses the clock of env, so env must stay declared before it; in the same way context below
  // needs fakes to come first. Members are built in the order they are declared.
  plat::ManualLoop loop{env.clock};
  FakeStockOrderBar view;
  CStockOrderBarVector bars;
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
};

TEST_F(StockOrderBarTest, OpensClearedWithRoutesWithoutPingOrSpray) {
  view.settings.defaultCustomer = "DEF1";
  CStockOrderBar *bar = Open(StockOrderBarFill{});
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_EQ(bar->Key(), "Window0");
  EXPECT_EQ(s.GetTitle(), "") << "no symbol, no caption";
  EXPECT_EQ(s.GetText(StockOrderBarWin::kSide), "");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), "500");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kRoute), "DEFAULT");
  // The two absent routes would also be absent from an empty list; finding ARCA shows that the
  // list was filled and those two left out.
  EXPECT_EQ(IndexOf(s, StockOrderBarWin::kRoute, "Ping-P1"), -1);
  EXPECT_EQ(IndexOf(s, StockOrderBarWin::kRoute, "Spray-S1"), -1);
  EXPECT_NE(IndexOf(s, StockOrderBarWin::kRoute, "ARCA"), -1);
  EXPECT_TRUE(s.IsVisible(StockOrderBarWin::kEntryValue)) << "the MaxShow number field";
  EXPECT_EQ(s.GetText(StockOrderBarWin::kEntryLabel), "MaxShow");
  EXPECT_FALSE(bar->CloseAfterSend());

  // A route the router announces joins every bar once.
  bars.AddRoute("EDGX");
  // The route now reaches the bar from two sides, the vector and this note, and must still be
  // listed a single time.
  kinds.Notify(kStockOrderBarKind.text, context, WindowNote::kRouteAdded, "EDGX");
  // Counts the rows, because IndexOf stops at the first match and would miss a duplicate.
  int edgx = 0;
  for (int i = 0; i < s.GetCount(StockOrderBarWin::kRoute); ++i)
    edgx += s.GetItemText(StockOrderBarWin::kRoute, i) == "EDGX";
  EXPECT_EQ(edgx, 1);
}

// The Misc settings page's note keeps every open bar on top or not; another
// kind's note leaves them.
TEST_F(StockOrderBarTest, TheSettingsPagesNoteKeepsTheOpenBarsOnTopOrNot) {
  CStockOrderBar *first = Open();
  CStockOrderBar *second = Open();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // One note to the kind reaches both bars; the text carries the setting, 1 for on top and 0 for
  // not.
  kinds.Notify(kStockOrderBarKind.text, context, WindowNote::kOrderBarsOnTop, "1");
  EXPECT_TRUE(SurfaceOf(*first).top_most());
  EXPECT_TRUE(SurfaceOf(*second).top_most());
  // Also carries 0, so a bar that looked at the text without looking at the note would drop from
  // the top here.
  kinds.Notify(kStockOrderBarKind.text, context, WindowNote::kPointNClickSettingsChanged, "0");
  EXPECT_TRUE(SurfaceOf(*first).top_most());
  kinds.Notify(kStockOrderBarKind.text, context, WindowNote::kOrderBarsOnTop, "0");
  EXPECT_FALSE(SurfaceOf(*first).top_most());
  EXPECT_FALSE(SurfaceOf(*second).top_most());
}

TEST_F(StockOrderBarTest, TwentyKeysAndTheLowestFreeKeyReturns) {
  // Takes the keys Window0 to Window19, after which the vector has no key to give and answers an
  // empty one.
  for (int n = 0; n < CStockOrderBarVector::kMaxBars; ++n)
    ASSERT_NE(Open(), nullptr) << n;
  EXPECT_EQ(bars.GetFreeWindowKey(), "");
  EXPECT_EQ(Open(), nullptr) << "a 21st bar is not made";
  // Two keys are freed so the next bar has a choice; it must take Window3, the lower one.
  bars.Find("Window3")->OnCancel();
  bars.Find("Window7")->OnCancel();
  // Cancelling takes a bar out of the vector at once: 20 less the two closed.
  EXPECT_EQ(bars.Bars().size(), 18u);
  CStockOrderBar *next = Open();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Key(), "Window3");
}

TEST_F(StockOrderBarTest, EntriesFollowSymbolAndCloseKind) {
  CStockOrderBar *closed = Open();
  CStockOrderBar *kept = Open();
  CStockOrderBar *empty = Open();
  ASSERT_TRUE(closed && kept && empty);
  // The third bar gets no symbol, so that the station's end can be seen to leave it without an
  // entry.
  for (CStockOrderBar *bar : {closed, kept}) {
    SurfaceOf(*bar).SetText(StockOrderBarWin::kSymbol, "IBM");
    bar->OnSymbolChanged();
  }
  // The line is a list of fields parted by commas with the symbol as the fifth. A comma inside the
  // symbol would shift what follows it, and a line break would cut the line in two, which is why
  // the next loop expects the old entry to stay.
  EXPECT_EQ(Entry("Window0"), "0,0,0,0,IBM,");
  // A typed comma never reaches the settings line: the entry stays.
  for (const char *typed : {"IB,M", "IB\nM", "IB\tM"}) {
    SurfaceOf(*kept).SetText(StockOrderBarWin::kSymbol, typed);
    kept->OnSymbolChanged();
    EXPECT_EQ(Entry("Window1"), "0,0,0,0,IBM,") << typed;
  }
  SurfaceOf(*kept).SetText(StockOrderBarWin::kSymbol, "MSFT");
  kept->OnSymbolChanged();

  closed->OnCancel(); // the trader's close forgets the bar
  EXPECT_EQ(Entry("Window0"), "");
  // Unlike OnCancel, this closes the bars but leaves the entries of those with a symbol for the
  // next start.
  bars.CloseAll(); // the station's end keeps bars with a symbol
  EXPECT_EQ(Entry("Window1"), "0,0,0,0,MSFT,");
  EXPECT_EQ(Entry("Window2"), "");
  EXPECT_TRUE(bars.Bars().empty());

  // The next start reopens the kept bar under its key with its symbol.
  OrderBarEntry entry;
  entry.text = "MSFT";
  entry.valid = true;
  // No bar is open now, so Window0 is free as well; the bar must still come back as Window1, the
  // key its entry belongs to.
  CStockOrderBar *back = Reopen("Window1", entry);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Key(), "Window1");
  EXPECT_EQ(SurfaceOf(*back).GetText(StockOrderBarWin::kSymbol), "MSFT");
  // The key is in use by the bar just reopened, so a second one under it is not made.
  EXPECT_EQ(Reopen("Window1", entry), nullptr) << "once";
  EXPECT_EQ(Reopen("Window20", entry), nullptr) << "not a key of the bars";
}

TEST_F(StockOrderBarTest, FieldRules) {
  // The settings and the destination are put in place before the bar opens, so they hold for its
  // first state and for the choices that follow.
  view.settings.boothRouting = true;
  view.settings.defaultToBooth = true;
  view.settings.defaultToLocated = false;
  view.destinations["NYSE"] = "NYSE";
  CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);

  // Cover shows only for BUY.
  const auto side = [&](const char *word) {
    s.SetText(StockOrderBarWin::kSide, word);
    bar->OnSideChanged();
  };
  side("SL");
  EXPECT_FALSE(s.IsVisible(StockOrderBarWin::kCover));
  side("BUY");
  EXPECT_TRUE(s.IsVisible(StockOrderBarWin::kCover));
  EXPECT_EQ(s.GetCheck(StockOrderBarWin::kCover), 0);

  // An NYSE-floor route shows Booth checked; a good-till entry clears it.
  s.SetCheck(StockOrderBarWin::kNoRouteAway, 1);
  // Needs no handler call after it: choosing a row on the fake surface runs the bar's own rule, as
  // the Booth checks below show.
  s.Choose(StockOrderBarWin::kRoute, IndexOf(s, StockOrderBarWin::kRoute, "NYSE"));
  EXPECT_TRUE(s.IsVisible(StockOrderBarWin::kBooth));
  EXPECT_EQ(s.GetCheck(StockOrderBarWin::kBooth), 1);
  EXPECT_EQ(s.GetCheck(StockOrderBarWin::kNoRouteAway), 0);
  const int gtc = IndexOf(s, StockOrderBarWin::kTif, "GTN");
  // Stops the test if the entry is not listed, before -1 would be chosen as a row.
  ASSERT_GE(gtc, 0);
  s.Choose(StockOrderBarWin::kTif, gtc);
  EXPECT_EQ(s.GetCheck(StockOrderBarWin::kBooth), 0);

  // Located: a short sale for a self-locating account.
  side("SSHRT");
  s.Choose(StockOrderBarWin::kAccount, IndexOf(s, StockOrderBarWin::kAccount, "SELF1"));
  EXPECT_TRUE(s.IsVisible(StockOrderBarWin::kLocated));
  // Shown without a check because defaultToLocated is off in this test.
  EXPECT_EQ(s.GetCheck(StockOrderBarWin::kLocated), 0);
  // The account is still SELF1; the change of side alone hides the box.
  side("BUY");
  EXPECT_FALSE(s.IsVisible(StockOrderBarWin::kLocated));
}

TEST_F(StockOrderBarTest, SymbolGivesTheDefaultAccountUntilOneIsChosen) {
  view.settings.defaultCustomer = "DEF1";
  CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  s.SetText(StockOrderBarWin::kAccount, "DEF1");
  bar->OnAccountTyped();
  EXPECT_FALSE(bar->AccountChosen()) << "typing the default customer is no choice";
  s.SetText(StockOrderBarWin::kSymbol, "IBM");
  // With no account chosen, the symbol brings its default account into the field.
  bar->OnSymbolChanged();
  EXPECT_EQ(s.GetText(StockOrderBarWin::kAccount), "DEF1");
  s.SetText(StockOrderBarWin::kAccount, "ACC1");
  // ACC1 differs from the default customer, so typing it counts as a choice, and the next symbol
  // must leave it alone.
  bar->OnAccountTyped();
  s.SetText(StockOrderBarWin::kSymbol, "MSFT");
  bar->OnSymbolChanged();
  EXPECT_EQ(s.GetText(StockOrderBarWin::kAccount), "ACC1");
}

TEST_F(StockOrderBarTest, RefusalShowsItsTextAndFocusAndKeepsTheEntries) {
  CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  // Everything else on the bar is valid, so the symbol changed on the next line is what the
  // refusal must be about.
  Fill(s);
  s.SetText(StockOrderBarWin::kSymbol, "BRK/B");
  // Forgets earlier boxes, so last() can come from this send alone.
  fakes.prompt.Clear();
  EXPECT_FALSE(bar->OnSend());
  EXPECT_EQ(fakes.prompt.last().text,
            "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.");
  EXPECT_EQ(s.GetFocus(), StockOrderBarWin::kSymbol);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kPrice), "10.5");
  EXPECT_TRUE(view.sent.empty());
}

TEST_F(StockOrderBarTest, PrefilledBarClosesAfterASentOrderOnly) {
  CStockOrderBar *bar =
      Open(StockOrderBarFill{.side = "SELL", .symbol = "IBM", .quantity = 300, .account = "NEW1", .reference = "SPY"});
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_TRUE(bar->CloseAfterSend());
  EXPECT_EQ(s.GetText(StockOrderBarWin::kSide), "SL");
  // The fill names no price and the bar falls back to a market order.
  EXPECT_EQ(s.GetText(StockOrderBarWin::kPrice), "MKT");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), "300");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kAccount), "NEW1");
  EXPECT_NE(IndexOf(s, StockOrderBarWin::kAccount, "NEW1"), -1) << "a missing account joins the list";

  view.accept = false; // the send path refuses: the bar stays with its entries
  EXPECT_FALSE(bar->OnSend());
  ASSERT_EQ(bars.Bars().size(), 1u);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kSymbol), "IBM");

  view.accept = true;
  // The accepted order closes the bar. From here the test reads the vector and the view and leaves
  // the old bar and surface pointers alone.
  EXPECT_TRUE(bar->OnSend());
  EXPECT_TRUE(bars.Bars().empty());
  // Two entries, because the fake also keeps the order it refused; the accepted one is therefore
  // at index 1.
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_NE(view.sent[1].FormatCustomerExtra("S1").find("U-SPY"), std::string::npos);

  // A side beginning with any other letter leaves the side as it was.
  CStockOrderBar *other = Open(StockOrderBarFill{.side = "XX", .symbol = "IBM"});
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(SurfaceOf(*other).GetText(StockOrderBarWin::kSide), "");
}

TEST_F(StockOrderBarTest, OrderOfTheDayFillsTheBarWhichStaysOpen) {
  CStockOrderBar *bar = Open(StockOrderBarFill{.side = "BUY",
                                               .symbol = "IBM",
                                               .quantity = 700,
                                               .account = "ACC1",
                                               .fromOrder = true,
                                               .priceText = "25.25",
                                               .branch = "XYZ",
                                               .cover = true});
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kSide), "BUY");
  EXPECT_EQ(s.GetCheck(StockOrderBarWin::kCover), 1);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kBranch), "XYZ");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kPrice), "25.25");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), "700");
  // The order brought side, symbol and price, so the trader starts at the quantity.
  EXPECT_EQ(s.GetFocus(), StockOrderBarWin::kQuantity);
  // The order's account counts as chosen, so a later symbol would not replace it with a default.
  EXPECT_TRUE(bar->AccountChosen());
  // A bar filled from an order stays after its send, whereas the prefilled one in the test above
  // closes.
  EXPECT_FALSE(bar->CloseAfterSend());
  EXPECT_TRUE(bar->OnSend());
  EXPECT_EQ(bars.Bars().size(), 1u);
  EXPECT_EQ(view.sent.at(0).FormatCustomerExtra("S1").find("3") != std::string::npos, true);
}

TEST_F(StockOrderBarTest, HotKeysFillTheBarAndSendForItsSymbol) {
  CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_EQ(s.control(StockOrderBarWin::kSide).tooltip,
            "B=BUY -or- M=BUY MINUS -or- C=BUY TO COVER -or- S=SL -or- T=SSHRT -or- X=SSHRT EXEMPT -or- P=SL PLUS");
  bar->SetHotKeySide(2);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kSide), "SSHRT");
  bar->SetHotKeyQuantity(400);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), "400");
  s.SetText(StockOrderBarWin::kExtra, "NOTE");
  // A value of -1 leaves that half as it is. This call writes MQ-200 over the typed NOTE; the next
  // one sets the MaxShow entry to 100 and must keep MQ-200.
  bar->SetHotKeyMaxShowMinQuantity(-1, 200);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kExtra), "MQ-200") << "the minimum quantity replaces the text";
  bar->SetHotKeyMaxShowMinQuantity(100, -1);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kEntryValue), "100");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kExtra), "MQ-200");
  bar->SetHotKeyOB(true);
  // A market price clears the or-better box set one line earlier, since the order check refuses
  // that pair.
  bar->SetHotKeyPrice("MKT");
  EXPECT_EQ(s.GetCheck(StockOrderBarWin::kOrBetter), 0);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kPrice), "MKT");
  // A route must match an entry in full, while the time in force further down accepts IO as the
  // beginning of IOC.
  bar->SetHotKeyRoute("ARC"); // not an entry: nothing changes
  EXPECT_EQ(s.GetText(StockOrderBarWin::kRoute), "DEFAULT");
  bar->SetHotKeyRoute("ARCA");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kRoute), "ARCA");
  bar->SetHotKeyTimeInForce("IO");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kTif), "IOC");
  // An account set by a hot key counts as the trader's own choice, as a typed one does.
  bar->SetHotKeyAccount("HK1");
  EXPECT_EQ(s.GetText(StockOrderBarWin::kAccount), "HK1");
  EXPECT_TRUE(bar->AccountChosen());
  s.SetText(StockOrderBarWin::kSymbol, " IBM ");
  // The order goes to the view under the name of the key and with the symbol trimmed: " IBM " is
  // recorded as "F5 IBM".
  EXPECT_TRUE(bar->SendHotKeyOrder("F5"));
  EXPECT_EQ(view.hotKeySends, (std::vector<std::string>{"F5 IBM"}));
}

TEST_F(StockOrderBarTest, CaptionShowsTheTickMarkAndQuoteLine) {
  CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  struct Case {
    int tick;
    const char *caption;
  };
  // Tick 0 puts a plus before the quote line and 1 a minus; 2 puts spaces of the same width, so
  // the line does not shift, and 255 puts nothing.
  const Case cases[] = {{0, "+  IBM 25.40"}, {1, "-  IBM 25.40"}, {2, "   IBM 25.40"}, {255, "IBM 25.40"}};
  s.SetText(StockOrderBarWin::kSymbol, "IBM");
  for (const Case &c : cases) {
    view.quotes["IBM"] = {.line = "IBM 25.40", .tick = c.tick};
    bar->UpdateCaption();
    EXPECT_EQ(s.GetTitle(), c.caption);
  }
  // A symbol without a quote leaves the caption; no symbol empties it.
  s.SetText(StockOrderBarWin::kSymbol, "ZZZ");
  bar->UpdateCaption();
  // Still the caption of the last case, 255, which has no mark before the line.
  EXPECT_EQ(s.GetTitle(), "IBM 25.40");
  s.SetText(StockOrderBarWin::kSymbol, " ");
  bar->UpdateCaption();
  EXPECT_EQ(s.GetTitle(), "");
}

} // namespace
} // namespace qel

namespace qel {
namespace {

// A parent order with room left that records the children it is sent.
class StockOrderBarTestParent final : public StockOrderBarParent {
public:
  // The list belongs to the test because the parent object is handed over in a unique_ptr; through
  // this reference the test can read the children without holding the parent.
  explicit StockOrderBarTestParent(std::vector<SlaveOrderParams> &children) : m_children(children) {}
  int64_t AvailableQuantity() override { return room; }
  std::string PriceText() override { return price; }
  // No price counts as outside, so a send here is not held up by that question.
  bool IsPriceOutside(const std::string &) override { return false; }
  bool SendChild(SlaveOrderParams &params) override {
    m_children.push_back(params);
    return true;
  }
  int64_t room = 300;
  std::string price = "10.5";

private:
  std::vector<SlaveOrderParams> &m_children;
};

TEST_F(StockOrderBarTest, ABarOpenedForAParentOrderSendsItsManualChildren) {
  std::vector<SlaveOrderParams> children;
  view.settings.confirmOrderTransmit = false;
  // Called with the key from the fill: it writes the facts the bar shows and hands over the parent
  // object the bar sends through.
  view.linkParent = [&children](const std::string &key, StockOrderBarParentFacts &facts) {
    facts = {.key = key, .side = "BUY", .symbol = "IBM", .account = "ACC1", .priceText = "10.5"};
    return std::make_unique<StockOrderBarTestParent>(children);
  };
  view.routes.push_back("ALGOMASTER");
  CStockOrderBar *bar = Open(StockOrderBarFill{.fromOrder = true, .parentKey = "P7"});
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsLinked());
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), "300") << "the smaller of the parent's room and 500";
  // An upward step from 300 would pass the room, so the text has to stay as it is.
  s.Spin(StockOrderBarWin::kQuantitySpin, true);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), "300") << "the spin stops at the parent's room";
  EXPECT_EQ(s.GetText(StockOrderBarWin::kSide), "BUY");
  // The symbol and the account come from the parent, and a child must not differ from it in
  // either, so both fields are locked.
  EXPECT_FALSE(s.IsEnabled(StockOrderBarWin::kSymbol));
  EXPECT_FALSE(s.IsEnabled(StockOrderBarWin::kAccount));
  EXPECT_EQ(IndexOf(s, StockOrderBarWin::kRoute, "ALGOMASTER"), -1) << "no parent-order route for a child";
  EXPECT_NE(IndexOf(s, StockOrderBarWin::kRoute, "DEFAULT"), -1) << "DEFAULT resolves to NYSE here";

  // One share above the room of 300 stops the send before the parent is given a child.
  s.SetText(StockOrderBarWin::kQuantity, "301");
  EXPECT_FALSE(bar->OnSend());
  EXPECT_TRUE(children.empty());
  s.SetText(StockOrderBarWin::kQuantity, "200");
  EXPECT_TRUE(bar->OnSend());
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].quantity, 200);
  EXPECT_TRUE(view.sent.empty()) << "a child goes through its parent, not the send path";

  // Without this callback the key GONE leads to no parent, and the bar must still open, free.
  view.linkParent = nullptr;
  CStockOrderBar *free = Open(StockOrderBarFill{.symbol = "IBM", .fromOrder = true, .parentKey = "GONE"});
  ASSERT_NE(free, nullptr);
  EXPECT_FALSE(free->IsLinked()) << "a parent that is gone opens a free bar";
}

// Clear on a bar linked to a parent goes back to the parent: its price and
// room as they stand now, the side, symbol and account kept; the typed
// extras, or-better and routing boxes go. The account stays the parent's
// through the next send.
TEST_F(StockOrderBarTest, AClearOfALinkedBarGoesBackToTheParent) {
  std::vector<SlaveOrderParams> children;
  view.settings.confirmOrderTransmit = false;
  // Watches the object after it has been handed over, so that the room and price can change while
  // the bar is open. It is good for as long as the bar keeps its parent.
  StockOrderBarTestParent *linked = nullptr;
  view.linkParent = [&](const std::string &key, StockOrderBarParentFacts &facts) {
    facts = {.key = key, .side = "BUY", .symbol = "IBM", .account = "ACC1", .priceText = "10.5"};
    auto parent = std::make_unique<StockOrderBarTestParent>(children);
    linked = parent.get();
    return parent;
  };
  CStockOrderBar *bar = Open(StockOrderBarFill{.fromOrder = true, .parentKey = "P7"});
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(linked, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  // The quantity after Clear is the smaller of the room and 500, and not below zero: 300 gives
  // 300, 2000 gives 500, and -5 gives 0. The spin's bound follows the room itself, which is why
  // the second case can be spun up to 2,000.
  struct Case {
    const char *what;
    int64_t room;
    const char *price;
    const char *quantity;
    const char *spunUp; // as the quantity edit shows the spin's bound
  } const cases[] = {
      {"room below the initial quantity", 300, "10.5", "300", "300"},
      {"the parent's price changed", 2000, "10.75", "500", "2,000"},
      {"a parent overfilled", -5, "MKT", "0", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    linked->room = c.room;
    linked->price = c.price;
    // The fields are first set to values that differ from what Clear must leave, so a field Clear
    // forgets shows up in each round.
    s.SetText(StockOrderBarWin::kQuantity, "7");
    s.SetText(StockOrderBarWin::kPrice, "9");
    s.SetText(StockOrderBarWin::kBranch, "XYZ");
    s.SetText(StockOrderBarWin::kExtra, "NOTE");
    s.SetText(StockOrderBarWin::kEntryValue, "100");
    s.SetCheck(StockOrderBarWin::kOrBetter, plat::kBstChecked);
    s.Click(StockOrderBarWin::kClear);
    EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), c.quantity);
    EXPECT_EQ(s.GetText(StockOrderBarWin::kPrice), c.price);
    EXPECT_EQ(s.GetText(StockOrderBarWin::kBranch), "ABC");
    EXPECT_EQ(s.GetFocus(), StockOrderBarWin::kQuantity);
    for (int id : {StockOrderBarWin::kExtra, StockOrderBarWin::kEntryValue})
      EXPECT_EQ(s.GetText(id), "") << id;
    EXPECT_NE(s.GetCheck(StockOrderBarWin::kOrBetter), plat::kBstChecked);
    EXPECT_EQ(s.GetText(StockOrderBarWin::kSide), "BUY");
    EXPECT_EQ(s.GetText(StockOrderBarWin::kSymbol), "IBM");
    EXPECT_EQ(s.GetText(StockOrderBarWin::kAccount), "ACC1");
    EXPECT_EQ(s.GetText(StockOrderBarWin::kRoute), "DEFAULT");
    // Above every room in the table, so a single step up lands on the bound.
    s.SetText(StockOrderBarWin::kQuantity, "999999");
    s.Spin(StockOrderBarWin::kQuantitySpin, true);
    EXPECT_EQ(s.GetText(StockOrderBarWin::kQuantity), c.spunUp) << "the spin stops at the parent's room";
  }
  // The last case left the room at -5, which no quantity fits. Clear then reads the new room and
  // puts 300 into the quantity, the amount the child must have.
  linked->room = 300;
  s.Click(StockOrderBarWin::kClear);
  s.SetText(StockOrderBarWin::kPrice, "10.5");
  ASSERT_TRUE(bar->OnSend());
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0].quantity, 300);
  EXPECT_EQ(s.GetText(StockOrderBarWin::kAccount), "ACC1") << "not the symbol's default account";
}

// The bar's keyboard: a key of the shared table runs its hot key; the
// keystroke of a stock hot key ends there, any other goes on to the
// dialog's own keys (its mnemonics and navigation).
TEST_F(StockOrderBarTest, TheKeyboardFilterConsumesOnlyStockHotKeys) {
  // Kind 1 stands for a stock hot key and 2 for an option one. CTRLE is left out on purpose, for
  // the case of a key without a hot key.
  view.hotKeyKinds = {{"CTRLA", 1}, {"ALTB", 1}, {"CTRLD", 2}};
  CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  s.SetText(StockOrderBarWin::kSymbol, "IBM");
  bar->OnSymbolChanged();
  s.SetFocus(StockOrderBarWin::kQuantity);
  // What runs and what is consumed are checked apart: Ctrl+D and Ctrl+E both reach the view yet go
  // on to the dialog, while Ctrl+A is run and ends there.
  struct Case {
    const char *what;
    int vk;
    int modifiers;
    bool consumed;
    std::vector<std::string> sends;
  } const cases[] = {
      {"a stock hot key runs and is consumed", 'A', plat::kModCtrl, true, {"CTRLA IBM"}},
      {"Alt keys arrive as system keys", 'B', plat::kModAlt, true, {"ALTB IBM"}},
      {"an option hot key runs and goes on to the dialog", 'D', plat::kModCtrl, false, {"CTRLD IBM"}},
      {"a key of the table the document holds no hot key for goes on", 'E', plat::kModCtrl, false, {"CTRLE IBM"}},
      {"a key outside the table runs nothing", 116, plat::kModCtrl, false, {}},
      {"Shift makes another keystroke", 'A', int{plat::kModCtrl} | plat::kModShift, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied in each round, so a keystroke that runs nothing is seen as an empty list.
    view.hotKeySends.clear();
    EXPECT_EQ(s.PressKey(c.vk, c.modifiers), c.consumed);
    EXPECT_EQ(view.hotKeySends, c.sends);
  }
}

// A double click on the caption opens the symbol's point-and-click window;
// a bar without a symbol opens none, and a click elsewhere on the frame
// does nothing.
TEST_F(StockOrderBarTest, ACaptionDoubleClickOpensTheSymbolsPointAndClick) {
  CStockOrderBar *bar = Open();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  bar->Dispatch(plat::kWmNcLButtonDblClk, plat::kHtCaption, 0);
  EXPECT_TRUE(view.pointNClicks.empty()) << "no symbol";
  s.SetText(StockOrderBarWin::kSymbol, " IBM ");
  // The symbol is now set and the hit code is not the caption's, so the place of the click is what
  // stops it.
  bar->Dispatch(plat::kWmNcLButtonDblClk, 0, 0);
  EXPECT_TRUE(view.pointNClicks.empty()) << "not the caption";
  bar->Dispatch(plat::kWmNcLButtonDblClk, plat::kHtCaption, 0);
  // One entry after three double clicks, with the spaces around the symbol gone.
  EXPECT_EQ(view.pointNClicks, std::vector<std::string>{"IBM"});
}

} // namespace
} // namespace qel
