// The quick panels of a stock point-and-click window on a fake surface: the
// panel mask and RSP mode show and hide them, the entry panels take their
// captions from the settings, the "1-Click" boxes follow "1Click", the book
// and the position panel make room for them, and a sweep's orders reported
// to the window set move its progress line.
#include "app/trading/windows/StockPncQuickPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/pnc/StockPncCrossPlan.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Q = StockPncQuickPanels;

class StockPncQuickPanelsClicks final : public StockPncOneClickView {
public:
  StockPncClickRouting ClickRouting(const std::string &) override { return {}; }
  std::optional<std::string> PerSymbolQuantity(const std::string &) override { return perSymbol; }
  bool IsOtcSymbol(const std::string &) override { return false; }
  char OrderSide(const std::string &) override { return ' '; }
  void OpenChangePrice(const std::string &) override {}
  StockPncOneClickSettings OneClickSettings() override { return {.useDisplayedQty = 0, .initialQuantity = 300}; }
  std::optional<std::string> perSymbol;
};

class StockPncQuickPanelsBook final : public StockPointNClickView {
public:
  bool ReadBook(const std::string &symbol, const std::string &, StockPncBookInput &input) override {
    if (symbol != "IBM")
      return false;
    input.List(StockPncBookList::kRegionalMM) = {{.name = "GSCO",
                                                  .bidPrice = 20.00,
                                                  .askPrice = 20.10,
                                                  .bidSize = 5,
                                                  .askSize = 6,
                                                  .bidState = 1,
                                                  .askState = 1,
                                                  .condition = ' '}};
    input.bid = 20.00;
    input.ask = 20.10;
    return true;
  }
  StockPncOneClickView *OneClick() override { return &clicks; }
  StockPncQuickPanelsClicks clicks;
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  std::string QuoteLine(const std::string &symbol) override { return symbol; }
  std::optional<StockPncQuoteFigures> QuoteFigures(const std::string &) override { return figures; }
  std::optional<StockPncQuoteFigures> figures;
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  StockPncTnsService *TimeAndSales() override { return nullptr; }
  uint32_t NewYorkTimeOfDay() override { return 100000; }
  StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &) override { return "ACCT1"; }
  bool HasFirstRouterMessage() override { return true; }
};

class StockPncQuickPanelsTest : public ::testing::Test {
protected:
  StockPncQuickPanelsTest() {
    fakes.services.SetLoop(&loop);
    context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
  }
  ~StockPncQuickPanelsTest() override { set.CloseAll(); }

  // A window restored from a line with the mask (and the position panel).
  CStockPointNClick &Open(const std::string &symbol, const std::string &mask, bool position = false) {
    StockPointNClickEntry entry = ParseStockPointNClickEntry("10,10,1000,1000," + mask + "," + symbol + ",1", 1);
    entry.field[34] = position ? 1 : 0;
    kinds.Open(kStockPointNClickLayout, context,
               LayoutOpenEntry<StockPointNClickEntry>{.key = set.GetFreeWindowKey(), .entry = entry});
    return *set.Windows().back();
  }
  static plat::FakeSurface &S(CStockPointNClick &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  static bool Shown(CStockPointNClick &w, int id) { return S(w).IsVisible(id); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncQuickPanelsBook book;
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(StockPncQuickPanelsTest, TheMaskAndTheSettingsChooseWhatThePanelsShow) {
  struct Case {
    const char *what;
    const char *mask;
    const char *customQuantity; // null: the default
    const char *quickDest;
    const char *oneClick;
    bool custom, quick, join, hitTake;
    std::vector<std::string> captions; // the custom-quantity entry frames shown
    int destinations;                  // quick-destination entry frames shown
    bool oneClickShown;
  };
  const std::vector<Case> cases = {
      {"the default mask", "1100", nullptr, nullptr, "1", true, true, false, false, {"500", "1000", "2500"}, 4, true},
      {"every panel", "1111", nullptr, nullptr, "1", true, true, true, true, {"500", "1000", "2500"}, 4, true},
      {"the sweep panels only", "0011", nullptr, nullptr, "1", false, false, true, true, {}, 0, false},
      {"one quantity, six destinations",
       "1100",
       "700|",
       "A|B|C|D|E|F",
       "1",
       true,
       true,
       false,
       false,
       {"700"},
       5,
       true},
      {"an empty list hides its panel", "1100", "", nullptr, "1", false, true, false, false, {}, 4, false},
      {"without one-click trading",
       "1100",
       nullptr,
       nullptr,
       "0",
       true,
       true,
       false,
       false,
       {"500", "1000", "2500"},
       4,
       false},
  };
  for (const Case &c : cases) {
    if (c.customQuantity)
      dov::WriteIniString("PointNClick", "CustomQuantity", c.customQuantity);
    if (c.quickDest)
      dov::WriteIniString("PointNClick", "QuickDestList", c.quickDest);
    dov::WriteIniString("PointNClick", "1Click", c.oneClick);
    CStockPointNClick &w = Open("IBM", c.mask);
    EXPECT_EQ(Shown(w, Q::kCustomFrame), c.custom) << c.what;
    EXPECT_EQ(Shown(w, Q::kQuickFrame), c.quick) << c.what;
    EXPECT_EQ(Shown(w, Q::kJoinFrame), c.join) << c.what;
    EXPECT_EQ(Shown(w, Q::kPennyOffer), c.join) << c.what;
    EXPECT_EQ(Shown(w, Q::kHitTakeFrame), c.hitTake) << c.what;
    EXPECT_EQ(Shown(w, Q::kMaxQty), c.hitTake) << c.what;
    // "Reset" waits for "Update Max Shares when Sweep Complete".
    EXPECT_FALSE(Shown(w, Q::kReset)) << c.what;
    std::vector<std::string> captions;
    for (size_t n = 0; n < Q::kCustomEntryFrames.size(); ++n)
      if (Shown(w, Q::kCustomEntryFrames[n])) {
        captions.push_back(S(w).GetText(Q::kCustomEntryFrames[n]));
        EXPECT_TRUE(Shown(w, Q::kCustomBuys[n]) && Shown(w, Q::kCustomSells[n])) << c.what;
      }
    EXPECT_EQ(captions, c.captions) << c.what;
    int destinations = 0;
    for (int frame : Q::kQuickEntryFrames)
      destinations += Shown(w, frame) ? 1 : 0;
    EXPECT_EQ(destinations, c.destinations) << c.what;
    EXPECT_EQ(Shown(w, Q::kCustomOneClick), c.oneClickShown) << c.what;
    w.Close();
    dov::WriteIniString("PointNClick", "CustomQuantity", "500|1000|2500|");
    dov::WriteIniString("PointNClick", "QuickDestList", "ARCA|BATS|INET|RUZA|");
  }
}

TEST_F(StockPncQuickPanelsTest, TheOneClickBoxesStartFromTheSettings) {
  struct Case {
    const char *oneClick, *byDefault;
    int checked;
  };
  for (const Case &c : std::vector<Case>{{"1", "1", 1}, {"1", "0", 0}, {"0", "1", 0}}) {
    dov::WriteIniString("PointNClick", "1Click", c.oneClick);
    dov::WriteIniString("PointNClick", "1ClickDefault", c.byDefault);
    CStockPointNClick &w = Open("IBM", "1100");
    EXPECT_EQ(S(w).GetCheck(Q::kCustomOneClick), c.checked) << c.oneClick << c.byDefault;
    EXPECT_EQ(S(w).GetCheck(Q::kQuickOneClick), c.checked) << c.oneClick << c.byDefault;
    EXPECT_EQ(w.QuickPanels().OneClickAllowed(), c.oneClick[0] == '1');
    w.Close();
  }
}

TEST_F(StockPncQuickPanelsTest, TheBookAndThePositionPanelMakeRoomForThePanels) {
  struct Case {
    const char *what;
    const char *mask;
    bool position;
    bool beside;
    int panels; // panel heights under the lists besides the hit/take one
    bool hitTake;
  };
  const std::vector<Case> cases = {
      {"no panel, no position", "0000", false, false, 0, false},
      {"the entry panels leave room beside them", "1100", false, true, 2, false},
      {"every panel with the position beside them", "1111", true, true, 3, true},
      {"three panels leave room beside them", "1110", true, true, 3, false},
      {"the sweep panels put the position under them", "0011", true, false, 1 + 2, true},
  };
  for (const Case &c : cases) {
    CStockPointNClick &w = Open("IBM", c.mask, c.position);
    plat::FakeSurface &s = S(w);
    const plat::Size client = s.GetClientSize();
    const int y = w.QuickPanels().HitTakeHeight();
    const int z = w.QuickPanels().PanelHeight();
    ASSERT_GT(z, 0) << c.what;
    EXPECT_EQ(y - z, 47) << c.what;
    const int status =
        s.IsVisible(CStockPointNClick::kStatusBar) ? s.GetControlRect(CStockPointNClick::kStatusBar).Height() : 0;
    // The row under the lists is as high as the quote panel; the embedded
    // ticket, K high, takes the window's width above the status bar.
    const int t = s.GetControlRect(CStockPointNClick::kQuotePanel).Height();
    const plat::Rect ticket = s.GetControlRect(StockPncTicketPane::kTicketFrame);
    const int k = ticket.Height();
    ASSERT_GT(k, 0) << c.what;
    EXPECT_EQ(ticket.left, 0) << c.what;
    EXPECT_EQ(ticket.Width(), client.cx) << c.what;
    EXPECT_EQ(ticket.bottom, client.cy - status) << c.what;
    const plat::Rect bids = s.GetControlRect(CStockPointNClick::kBidList);
    EXPECT_EQ(bids.bottom, client.cy - status - k - t - c.panels * z - (c.hitTake ? y : 0)) << c.what;
    EXPECT_EQ(s.GetControlRect(StockPncTicketPane::kAccount).top, bids.bottom) << c.what;
    EXPECT_EQ(s.GetControlRect(StockPncTicketPane::kAccount).left, bids.right) << c.what;
    // The time and sales reaches down to the ticket.
    EXPECT_EQ(s.GetControlRect(CStockPointNClick::kTnsList).bottom, ticket.top) << c.what;
    EXPECT_EQ(w.CanPlacePositionBeside(), c.beside) << c.what;
    const int f = s.GetControlRect(CStockPointNClick::kTnsList).Width();
    if (c.position) {
      const plat::Rect position = s.GetControlRect(CStockPointNClick::kPositionFrame);
      if (c.beside) {
        // Beside the panels, at the right of them, from the first panel's
        // top to the last one's bottom, the ticket under them.
        EXPECT_EQ(position.right, client.cx - f - 3) << c.what;
        EXPECT_EQ(position.top, bids.bottom + t) << c.what;
        EXPECT_EQ(position.bottom, ticket.top) << c.what;
        const int quickWidth = s.GetControlRect(Q::kCustomFrame).Width();
        EXPECT_EQ(quickWidth, position.left) << c.what;
      } else {
        // Under them, the ticket under it.
        EXPECT_EQ(position.left, 0) << c.what;
        EXPECT_EQ(position.Width(), client.cx - f) << c.what;
        EXPECT_EQ(position.Height(), 2 * z) << c.what;
        EXPECT_EQ(position.bottom, ticket.top) << c.what;
      }
    }
    w.Close();
  }
}

// The embedded ticket's controls stand in columns from the frame's left
// edge, each keeping its size, one row pitch apart, the order-type row
// along the bottom; a hidden control keeps its place.
TEST_F(StockPncQuickPanelsTest, TheTicketsControlsStandInTheirColumns) {
  using P = StockPncTicketPane;
  CStockPointNClick &w = Open("IBM", "1100");
  plat::FakeSurface &s = S(w);
  const auto rect = [&s](int id) { return s.GetControlRect(id); };
  const plat::Rect frame = rect(P::kTicketFrame);
  const int pitch = rect(P::kQuantity).Height() + 3;
  // Top to bottom within a column, left to right within a row.
  struct Column {
    const char *what;
    std::vector<int> down;
  };
  const std::vector<Column> columns = {
      {"the sides", {P::kBuy, P::kSell, P::kCross}},
      {"the side options", {P::kCover, P::kShort, P::kCrossShort, P::kExempt, P::kLocated, P::kLocateLabel}},
      {"the order",
       {P::kQuantity, P::kPrice, P::kRoute, P::kNoRouteAway, P::kTemplates, P::kTimeInForce, P::kBooth, P::kExtraLabel,
        P::kSend}},
      {"the cross",
       {P::kNasdaqCrossLabel, P::kNasdaqRouteLabel, P::kNasdaqImbalanceOnly, P::kSystemHours, P::kPrincipalTrade,
        P::kAnonymous, kCrossTypeNbbo, kCrossTypeMidpoint, kCrossTypeSweep, kCrossTypeQualifiedContingent,
        P::kRegNmsExempt, P::kActConfig}},
      {"the algorithm",
       {P::kAlgorithmLabel, P::kStartTime, P::kEndTime, P::kNextDay, P::kMinVolumeLabel, P::kMaxVolumeLabel,
        P::kAggressivenessLabel, P::kTriggerLabel, P::kPostOnly, P::kMpl}},
  };
  int previousRight = frame.left;
  int lowestTop = 0;
  for (const Column &c : columns) {
    const plat::Rect first = rect(c.down.front());
    EXPECT_GT(first.left, previousRight) << c.what;
    EXPECT_GT(first.top, frame.top) << c.what;
    int right = first.right;
    for (size_t n = 0; n < c.down.size(); ++n) {
      const plat::Rect r = rect(c.down[n]);
      EXPECT_EQ(r.left, first.left) << c.what << " " << n;
      EXPECT_EQ(r.top, first.top + static_cast<int>(n) * pitch) << c.what << " " << n;
      right = std::max(right, r.right);
      lowestTop = std::max(lowestTop, r.top);
    }
    previousRight = right;
  }
  // A row's controls side by side, 3 to 6 pixels apart.
  const std::vector<std::vector<int>> rows = {
      {P::kLocateLabel, P::kLocateCode},
      {P::kExtraLabel, P::kExtra},
      {P::kSend, P::kClear},
      {P::kNasdaqCrossLabel, P::kNasdaqCross},
      {P::kOrBetter, P::kMarket, P::kClose, P::kPegDiscretion, P::kQuickPegDiscretion, P::kMinLabel, P::kMinQuantity,
       P::kMinSpin, P::kMaxLabel, P::kMaxShow, P::kMaxSpin, P::kHidden},
  };
  for (const std::vector<int> &row : rows)
    for (size_t n = 1; n < row.size(); ++n) {
      const int gap = rect(row[n]).left - rect(row[n - 1]).right;
      EXPECT_TRUE(gap >= 3 && gap <= 6) << row[n] << " gap " << gap;
      EXPECT_EQ(rect(row[n]).top, rect(row[0]).top) << row[n];
    }
  // "Driver" takes "QuickPD"'s place; the lowest row is under every column.
  EXPECT_EQ(rect(P::kDriver).left, rect(P::kQuickPegDiscretion).left);
  EXPECT_EQ(rect(P::kOrBetter).top, lowestTop + pitch);
  EXPECT_EQ(rect(P::kOrBetter).left, rect(P::kBuy).left);
  EXPECT_LE(rect(P::kOrBetter).bottom, frame.bottom);
  // The blank static covers the frame from 6 pixels under its top.
  EXPECT_EQ(rect(P::kTicketStatic).top, frame.top + 6);
  EXPECT_EQ(rect(P::kTicketStatic).Width(), frame.Width());
}

TEST_F(StockPncQuickPanelsTest, TheMenuTogglesAPanelAndRspModeHidesThemAll) {
  CStockPointNClick &w = Open("VOD-L", "1100");
  const auto checked = [&w](int command) {
    for (const plat::PopupMenuItem &item : w.SettingsMenu())
      if (item.id == command)
        return item.checked;
    return false;
  };
  w.RunViewCommand(CStockPointNClick::kCmdShowJoinPenny);
  EXPECT_EQ(w.PanelMask(), "1110");
  EXPECT_TRUE(Shown(w, Q::kJoinBid));
  EXPECT_TRUE(checked(CStockPointNClick::kCmdShowJoinPenny));
  // RSP is for a London listing: its box is open, and the mode hides every
  // panel and holds the ticket's price and route.
  ASSERT_TRUE(S(w).IsEnabled(StockPncTicketPane::kRsp));
  S(w).Click(StockPncTicketPane::kRsp);
  EXPECT_TRUE(w.RspMode());
  for (int frame : {int(Q::kCustomFrame), int(Q::kQuickFrame), int(Q::kJoinFrame)})
    EXPECT_FALSE(Shown(w, frame)) << frame;
  EXPECT_FALSE(checked(CStockPointNClick::kCmdShowCustomQuantity));
  EXPECT_FALSE(S(w).IsEnabled(StockPncTicketPane::kPrice));
  EXPECT_EQ(S(w).GetCount(StockPncTicketPane::kRoute), 0);
  // Its item unchecked, a panel's command turns it on in the mask.
  w.RunViewCommand(CStockPointNClick::kCmdShowCustomQuantity);
  EXPECT_EQ(w.PanelMask(), "1110");
  EXPECT_FALSE(Shown(w, Q::kCustomFrame));
  // Another symbol ends the mode: the panels and the ticket come back.
  w.EnterSymbol("IBM");
  EXPECT_FALSE(w.RspMode());
  EXPECT_FALSE(S(w).IsEnabled(StockPncTicketPane::kRsp));
  EXPECT_TRUE(Shown(w, Q::kCustomFrame));
  EXPECT_TRUE(S(w).IsEnabled(StockPncTicketPane::kPrice));
}

TEST_F(StockPncQuickPanelsTest, ASweepsOrdersMoveItsWindowsProgressLine) {
  dov::WriteIniString("PointNClick", "HidBidTakeOfferMaxQty", "3000");
  Open("MSFT", "1111");
  CStockPointNClick &w = Open("IBM", "1111");
  plat::FakeSurface &s = S(w);
  EXPECT_EQ(s.GetText(Q::kMaxQty), "3000");
  s.Click(Q::kUpdateMaxShares);
  w.QuickPanels().SetSweepId("DAAB");
  w.QuickPanels().Sweep().StartRound(2, 1000);
  const auto report = [](const char *id, const char *symbol, const char *order, int64_t leaves, int64_t executed) {
    return StockPncSweepReport{.sweepId = id, .symbol = symbol, .order = {order, leaves, executed}};
  };
  // Not a sweep id, another symbol's window, another sweep: nobody takes it.
  EXPECT_FALSE(set.NotifyOrderUpdate(report("KAAB", "IBM", "k1", 100, 0)));
  EXPECT_FALSE(set.NotifyOrderUpdate(report("DAAB", "AAPL", "a1", 100, 0)));
  EXPECT_FALSE(set.NotifyOrderUpdate(report("DAAC", "IBM", "c1", 100, 0)));
  // The first order of two: no line until both are known.
  EXPECT_TRUE(set.NotifyOrderUpdate(report("DAAB", "IBM", "o1", 300, 200)));
  EXPECT_EQ(s.GetText(Q::kSweepStatus), "");
  EXPECT_TRUE(set.NotifyOrderUpdate(report("DAAB", "IBM", "o2", 500, 0)));
  EXPECT_EQ(s.GetText(Q::kSweepStatus), "Targ:1,000  Comm:1,000  Exec:200  Open:800");
  // Both done: the rest of the target goes into Max Qty.
  set.NotifyOrderUpdate(report("DAAB", "IBM", "o1", 0, 500));
  EXPECT_TRUE(set.NotifyOrderUpdate(report("DAAB", "IBM", "o2", 0, 100)));
  EXPECT_EQ(s.GetText(Q::kSweepStatus), "Targ:1,000  Comm:600  Exec:600  Open:0");
  EXPECT_EQ(s.GetText(Q::kMaxQty), "400");
  EXPECT_TRUE(s.IsEnabled(Q::kHitBid));
  // Reloading the settings puts the panel back to its start.
  w.LoadSettings();
  EXPECT_EQ(s.GetText(Q::kMaxQty), "3000");
  EXPECT_EQ(w.QuickPanels().SweepId(), "");
  EXPECT_EQ(s.GetText(Q::kSweepStatus), "");
}

TEST_F(StockPncQuickPanelsTest, TheEntryButtonsFillTheTicketFromTheirRow) {
  dov::WriteIniString("PointNClick", "QuickDestList", "ARCA|DEFAULT|");
  struct Case {
    const char *what;
    int button;
    const char *perSymbol; // null: none
    char side;
    const char *quantity, *price;
  };
  const std::vector<Case> cases = {
      {"a custom buy takes its row's quantity at the ask", Q::kCustomBuys[1], nullptr, '1', "1000", "20.10"},
      {"a custom sell at the bid", Q::kCustomSells[2], nullptr, '2', "2500", "20"},
      {"a quick sell takes the initial quantity", Q::kQuickSells[1], nullptr, '2', "300", "20"},
      {"a quick buy takes the symbol's own quantity", Q::kQuickBuys[0], "700", '1', "700", "20.10"},
      {"a per-symbol quantity that is no number is not taken", Q::kQuickBuys[0], "7x", '1', "300", "20.10"},
  };
  CStockPointNClick &w = Open("IBM", "1100");
  for (const Case &c : cases) {
    book.clicks.perSymbol = c.perSymbol ? std::optional<std::string>(c.perSymbol) : std::nullopt;
    S(w).Click(c.button);
    EXPECT_EQ(w.Ticket().SideCode(), c.side) << c.what;
    EXPECT_EQ(S(w).GetText(StockPncTicketPane::kQuantity), c.quantity) << c.what;
    EXPECT_EQ(S(w).GetText(StockPncTicketPane::kPrice), c.price) << c.what;
  }
}

// The quote panel shows the symbol's figures in the window's quote-line
// form; the settings reload takes a new abbreviated choice, and a station
// without figures gives its own line.
TEST_F(StockPncQuickPanelsTest, TheQuotePanelFollowsTheQuoteLineChoice) {
  book.figures = StockPncQuoteFigures{.symbol = "IBM", .last = 20.05, .bid = 20.0, .ask = 20.1, .bidSize = 5};
  dov::WriteIniString("PointNClick", "QuoteLineVersion", "2");
  CStockPointNClick &w = Open("IBM", "1100");
  const auto panel = [&w] { return S(w).GetText(CStockPointNClick::kQuotePanel); };
  EXPECT_EQ(panel(), "IBM  Last 20.05  Chg 0  Bid 20  Ask 20.10\nBid Size 5  Ask Size 0  Vol 0  Hi 0  Lo 0");
  dov::WriteIniString("PointNClick", "AbbrevQuoteLine", "1");
  w.LoadSettings();
  EXPECT_EQ(panel(), "IBM  Last 20.05  Bid 20  Ask 20.10");
  book.figures.reset();
  w.UpdateQuoteDisplay();
  EXPECT_EQ(panel(), "IBM");
}

TEST_F(StockPncQuickPanelsTest, TheConstructorKeysAreWrittenBack) {
  struct Case {
    const char *abbrev, *version;
    bool abbreviated;
    int32_t versionRead;
    const char *abbrevWritten, *versionWritten;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, false, 1, "0", "1"}, // missing: the defaults
      {"7", "3", true, 3, "1", "3"},
      // A version that is no number is refused: the file keeps it.
      {"0", "two", false, 1, "0", "two"},
  };
  for (const Case &c : cases) {
    if (c.abbrev)
      dov::WriteIniString("PointNClick", "AbbrevQuoteLine", c.abbrev);
    if (c.version)
      dov::WriteIniString("PointNClick", "QuoteLineVersion", c.version);
    CStockPointNClick &w = Open("IBM", "1100");
    EXPECT_EQ(w.QuoteLineChoice().abbreviated, c.abbreviated);
    EXPECT_EQ(w.QuoteLineChoice().version, c.versionRead);
    EXPECT_EQ(dov::GetIniString("PointNClick", "AbbrevQuoteLine", "?"), c.abbrevWritten);
    EXPECT_EQ(dov::GetIniString("PointNClick", "QuoteLineVersion", "?"), c.versionWritten);
    w.Close();
  }
}

} // namespace
} // namespace qel
