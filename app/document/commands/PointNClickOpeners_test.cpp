// The stock point-and-click openers over a fake of the open windows: which
// window serves a request (the designated one, one on the symbol, a new one),
// the window limit and its message, the news link's key, and the order a
// new window embeds.
#include "app/document/commands/PointNClickOpeners.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/SymbolUtil.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/context/PointNClickWindows.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

using Link = StockPointNClickShow::Link;

class PointNClickOpenersWindows : public StockPointNClickWindows {
public:
  struct Window {
    PointNClickWindowId id = 0;
    std::string symbol;
    bool visible = true;
    std::string key;
  };
  PointNClickWindowId Designated() override { return designated; }
  std::vector<PointNClickWindowId> OpenWindows() const override {
    std::vector<PointNClickWindowId> ids;
    for (const Window &window : windows)
      ids.push_back(window.id);
    return ids;
  }
  // An id that is not in the list reads as an empty symbol and as hidden, so it cannot match a
  // request.
  std::string SymbolOf(PointNClickWindowId id) const override { return Find(id) ? Find(id)->symbol : ""; }
  bool IsVisible(PointNClickWindowId id) const override { return Find(id) && Find(id)->visible; }
  // The key follows from the number of open windows: with two open the next is "Window2". The
  // limit tests rely on this to tell a generated key from the caller's.
  std::string GetFreeWindowKey() override { return noFreeKey ? "" : "Window" + std::to_string(windows.size()); }
  // The attempt is recorded before failOpen is looked at, so made also holds attempts that
  // produced no window. Tests that expect no attempt check made, and tests that expect no window
  // shown check shows.
  PointNClickWindowId OpenWindow(const std::string &key, DotOrder *master) override {
    made.emplace_back(key, master);
    if (failOpen)
      return 0;
    // The count is taken before the window is added, so the first window made beside one existing
    // window is 101. The offset of 100 keeps such ids apart from the small ones that Have gives
    // out.
    const PointNClickWindowId id = 100 + windows.size();
    windows.push_back({id, "", true, key});
    return id;
  }
  void Show(PointNClickWindowId id, const StockPointNClickShow &show) override { shows.emplace_back(id, show); }
  PointNClickWindowId FindByKey(const std::string &) const override { return 0; }
  void FillTicketFromQuote(PointNClickWindowId, char, double) override {}

  // Windows 1, 2, ... on the symbols given.
  void Have(const std::vector<std::string> &symbols) {
    // Ids start at 1 because 0 stands for no window, while the keys start at "Window0". Two
    // symbols give window 1 under "Window0" and window 2 under "Window1".
    for (const std::string &symbol : symbols)
      windows.push_back({windows.size() + 1, symbol, true, "Window" + std::to_string(windows.size())});
  }

  std::vector<Window> windows;
  PointNClickWindowId designated = 0;
  bool noFreeKey = false;
  bool failOpen = false;
  std::vector<std::pair<std::string, DotOrder *>> made;
  std::vector<std::pair<PointNClickWindowId, StockPointNClickShow>> shows;

private:
  // The pointer leads into the vector, so it holds only until a window is added. The callers above
  // use it at once.
  const Window *Find(PointNClickWindowId id) const {
    for (const Window &window : windows)
      if (window.id == id)
        return &window;
    return nullptr;
  }
};

// The option counterpart, with the limit as a plain field, since the opener asks the view for it
// and not the settings. It also records the place each new window was given.
class PointNClickOpenersOptionWindows : public OptionPointNClickWindows {
public:
  struct Window {
    PointNClickWindowId id = 0;
    std::string underlying;
    bool visible = true;
    bool compact = false;
    // The default rectangle is one the opener accepts as a place. A case that expects no place has
    // to override it or hide the newest window.
    plat::Rect rect{10, 20, 410, 320};
  };
  PointNClickWindowId Designated() override { return designated; }
  std::vector<PointNClickWindowId> OpenWindows() const override {
    std::vector<PointNClickWindowId> ids;
    for (const Window &window : windows)
      ids.push_back(window.id);
    return ids;
  }
  std::string UnderlyingOf(PointNClickWindowId id) const override { return At(id).underlying; }
  bool IsVisible(PointNClickWindowId id) const override { return At(id).visible; }
  bool IsCompact(PointNClickWindowId id) const override { return At(id).compact; }
  int MaxWindows() const override { return max; }
  std::string GetFreeWindowKey() override { return "Window" + std::to_string(windows.size()); }
  plat::Rect PlacementOf(PointNClickWindowId id) const override { return At(id).rect; }
  PointNClickWindowId OpenWindow(const std::string &key, const std::optional<plat::Rect> &place) override {
    made.emplace_back(key, place);
    const PointNClickWindowId id = 100 + windows.size();
    // Members not named keep their defaults, so a new window is visible and full. Its underlying
    // stays empty because Show only records.
    windows.push_back({.id = id, .underlying = ""});
    return id;
  }
  void Show(PointNClickWindowId id, const OptionPointNClickShow &show) override { shows.emplace_back(id, show); }

  std::vector<Window> windows;
  PointNClickWindowId designated = 0;
  int max = 5;
  std::vector<std::pair<std::string, std::optional<plat::Rect>>> made;
  std::vector<std::pair<PointNClickWindowId, OptionPointNClickShow>> shows;

private:
  // An unknown id yields a shared entry that is marked as not visible. Returning it by reference
  // lets the getters read a field without testing for null.
  const Window &At(PointNClickWindowId id) const {
    static const Window kNone{.id = 0, .underlying = "", .visible = false};
    for (const Window &window : windows)
      if (window.id == id)
        return window;
    return kNone;
  }
};

// Records which windows are told to give up their linked id, which is how the link test sees a
// link pass from one window to the next.
class PointNClickOpenersCompanions : public OptionPointNClickCompanions {
public:
  bool SetUnderlying(CompanionWindowId, const std::string &) override { return true; }
  void ClearLinkedId(CompanionWindowId window) override { cleared.push_back(window); }
  std::vector<CompanionWindowId> cleared;
};

class PointNClickOpenersTest : public testkit::DocumentFixture {
protected:
  // The views are offered after the document exists, which works because the openers look a view
  // up on each request. The order data is filled in last; the order reads it through the pointer
  // it was built with.
  PointNClickOpenersTest() {
    MakeDocument();
    m_ports.windows.views.Offer<StockPointNClickWindows>(&windows);
    m_ports.windows.views.Offer<OptionPointNClickWindows>(&optionWindows);
    opening = m_doc->Modules().Find<PointNClickOpening>();
    m_data.symbol = "IBM";
    m_data.branch = "NY1";
  }
  DotOrder &Order() { return m_order; }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : m_ports.notifier.boxes)
      texts.push_back(box.text);
    return texts;
  }

  PointNClickOpenersWindows windows;
  PointNClickOpenersOptionWindows optionWindows;
  PointNClickOpening *opening = nullptr;
  // The data must be declared before the order, which takes its address on construction. Members
  // are destroyed in reverse, so the order also goes before its data.
  OrderData m_data;
  DotOrderImpl m_order{&m_data};
};

TEST_F(PointNClickOpenersTest, TheRequestPicksTheDesignatedAWindowOnTheSymbolOrANewOne) {
  struct Case {
    const char *what;
    std::vector<std::string> open; // windows 1.. on these symbols
    PointNClickWindowId designated;
    int reuseForMaster;
    StockPointNClickRequest request;
    bool withMaster;
    PointNClickWindowId served; // 0: a new window
    std::string subscribed;     // what the serving window subscribes
  };
  // The two ReuseForMaster 0 rows differ only in effect on a master: with one, window 1 is passed
  // over and a new window made, and without one it still serves. In the key row the visible match
  // is skipped just because a key was given, and no news provider is needed for that.
  const Case cases[] = {
      {"designated, other symbol", {"MSFT", "IBM"}, 1, 1, {.symbol = "IBM"}, false, 1, "IBM"},
      {"designated, same symbol", {"IBM"}, 1, 1, {.symbol = "IBM"}, false, 1, ""},
      {"designated with a master order", {"IBM"}, 1, 1, {.symbol = "IBM"}, true, 1, "IBM"},
      {"master order, ReuseForMaster 0", {"IBM"}, 1, 0, {.symbol = "IBM"}, true, 0, "IBM"},
      {"no master, ReuseForMaster 0", {"MSFT"}, 1, 0, {.symbol = "IBM"}, false, 1, "IBM"},
      {"a visible window on the symbol", {"MSFT", "IBM"}, 0, 1, {.symbol = "IBM"}, false, 2, ""},
      {"the symbol's window, but a master", {"IBM"}, 0, 1, {.symbol = "IBM"}, true, 0, "IBM"},
      {"the symbol's window, but a key", {"IBM"}, 0, 1, {.symbol = "IBM", .windowKey = "Window7"}, false, 0, "IBM"},
      {"no symbol: always new", {"IBM"}, 1, 1, {}, false, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning a fresh value resets the fake in place. Its address stays the same, so the view
    // offered in the constructor keeps working for the next case.
    windows = {};
    windows.Have(c.open);
    windows.designated = c.designated;
    // The setting outlives a case, so every row writes its own value instead of counting on the
    // default.
    dov::WriteIniInt("PointNClick", "ReuseForMaster", c.reuseForMaster);
    StockPointNClickRequest request = c.request;
    if (c.withMaster)
      request.master = &Order();
    ASSERT_TRUE(opening->OpenStockPointNClick(request));
    // Exactly one call shows that the stages exclude each other: once the designated window has
    // served, no later stage runs.
    ASSERT_EQ(windows.shows.size(), 1u);
    const auto &[served, show] = windows.shows[0];
    EXPECT_EQ(show.subscribe, c.subscribed);
    EXPECT_EQ(show.master, request.master);
    if (c.served != 0) {
      EXPECT_EQ(served, c.served);
      EXPECT_TRUE(windows.made.empty());
      EXPECT_EQ(show.link, c.withMaster ? Link::kSet : Link::kClear);
      EXPECT_TRUE(show.bringToTop);
      // An unset value is different from false. A reused window must get no instruction about the
      // position panel, while a new one below gets the setting's default, off.
      EXPECT_FALSE(show.showPosition.has_value());
    } else {
      ASSERT_EQ(windows.made.size(), 1u);
      EXPECT_EQ(windows.made[0].second, request.master) << "a new window is made linked";
      EXPECT_EQ(show.link, Link::kKeep);
      EXPECT_EQ(show.showPosition, std::optional<bool>(false));
    }
  }
  // The setting read stands in the file.
  EXPECT_EQ(dov::GetIniString("PointNClick", "ReuseForMaster", "?"), "1");
}

TEST_F(PointNClickOpenersTest, TheLimitAndTheWindowKey) {
  struct Case {
    const char *what;
    const char *expire; // "PointNClick" "Expire", null: none
    size_t open;
    const char *provider;
    std::string key; // the caller's
    bool opened;
    std::string madeUnder;
  };
  const Case cases[] = {
      {"ten open by default", nullptr, 10, "Yahoo", "", false, ""},
      {"nine open", nullptr, 9, "Yahoo", "", true, "Window9"},
      {"fifteen allowed", "15", 14, "Yahoo", "", true, "Window14"},
      // Above fifteen counts as fifteen; 0 or below opens none.
      {"twenty counts as fifteen", "20", 14, "Yahoo", "", true, "Window14"},
      {"twenty at fifteen open", "20", 15, "Yahoo", "", false, ""},
      {"a news link's key", nullptr, 2, "NewsEdge", "Window7", true, "Window7"},
      {"a key without NewsEdge", nullptr, 2, "Yahoo", "Window7", true, "Window2"},
      {"below zero opens none", "-1", 0, "Yahoo", "", false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    windows = {};
    m_ports.notifier.boxes.clear();
    windows.Have(std::vector<std::string>(c.open, "AAA"));
    // A row without a value writes nothing and so inherits the one before. The two default rows
    // must therefore stay first, and the two key rows run with the 20 written above them, which
    // leaves ample room for two windows.
    if (c.expire)
      dov::WriteIniString("PointNClick", "Expire", c.expire);
    dov::WriteIniString("News", "Provider", c.provider);
    // The open windows are all on "AAA" and none is designated, so a request for IBM has to ask
    // for a new window and meets the limit.
    EXPECT_EQ(opening->OpenStockPointNClick({.symbol = "IBM", .windowKey = c.key}), c.opened);
    if (c.opened) {
      ASSERT_EQ(windows.made.size(), 1u);
      EXPECT_EQ(windows.made[0].first, c.madeUnder);
      EXPECT_TRUE(Boxes().empty());
    } else {
      // The limit is tested before a window is asked for, so a refusal leaves no attempt behind.
      // With ten open and a limit of ten, 10 < 10 fails and the box appears once.
      EXPECT_TRUE(windows.made.empty());
      EXPECT_EQ(Boxes(), std::vector<std::string>{PointNClickOpeners::kMaximumText});
      EXPECT_EQ(m_ports.notifier.boxes[0].kind, plat::kMbOk);
    }
  }
}

// First the key is empty, so OpenWindow is not reached; then a key is there but OpenWindow returns
// 0. Both come back as false, and neither is a limit problem, so no box may appear.
TEST_F(PointNClickOpenersTest, NoFreeKeyOrAFailedWindowOpensNothingWithoutABox) {
  windows.noFreeKey = true;
  EXPECT_FALSE(opening->OpenStockPointNClick({.symbol = "IBM"}));
  windows.noFreeKey = false;
  windows.failOpen = true;
  EXPECT_FALSE(opening->OpenStockPointNClick({.symbol = "IBM"}));
  EXPECT_TRUE(windows.shows.empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PointNClickOpenersTest, TheMenuCommandOpensANewEmptyWindowAndIsGreyedWhereItCannot) {
  // The window is open and designated on purpose. It would take any request with a symbol, so a
  // new window proves that the menu's request carries none.
  windows.Have({"IBM"});
  windows.designated = 1;
  ASSERT_TRUE(m_doc->Modules().IsCommandEnabled(kCmdStockPointNClick));
  ASSERT_TRUE(m_doc->Modules().OnCommand(kCmdStockPointNClick));
  ASSERT_EQ(windows.made.size(), 1u);
  ASSERT_EQ(windows.shows.size(), 1u);
  EXPECT_EQ(windows.shows[0].second.subscribe, "");

  // Offering null withdraws the view. The command is then greyed until the kind is registered with
  // the port, which is the second way to open a window.
  m_ports.windows.views.Offer<StockPointNClickWindows>(nullptr);
  EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(kCmdStockPointNClick)) << "no window of the kind";
  m_ports.windows.kinds.insert(PointNClickOpeners::kStockKind);
  EXPECT_TRUE(m_doc->Modules().IsCommandEnabled(kCmdStockPointNClick));
  // Without the open windows' view a request opens the kind by its symbol.
  EXPECT_TRUE(opening->OpenStockPointNClick({.symbol = "MSFT"}));
  EXPECT_EQ(m_ports.windows.opened, (std::vector<std::pair<std::string, std::string>>{{"PointNClick", "MSFT"}}));
}

TEST_F(PointNClickOpenersTest, AnOrderIsEmbeddedInANewWindowOnlyWhenEmbeddingIsOn) {
  windows.Have({"IBM"});
  windows.designated = 1;
  opening->OpenStockPointNClickWithOrder(&Order(), true);
  ASSERT_EQ(windows.made.size(), 1u) << "a new window even with one on the symbol";
  ASSERT_EQ(windows.shows.size(), 1u);
  const StockPointNClickShow &show = windows.shows[0].second;
  // One window is open when the order arrives, so the fake numbers the new one 100 + 1.
  EXPECT_EQ(windows.shows[0].first, 101u);
  EXPECT_EQ(show.subscribe, "IBM");
  EXPECT_EQ(show.order, &Order());
  EXPECT_TRUE(show.embedOrder);
  EXPECT_TRUE(show.prefill);
  EXPECT_FALSE(show.sendToNews);

  dov::WriteIniInt("PointNClick", "EmbedNewOrder", 0);
  opening->OpenStockPointNClickWithOrder(&Order(), false);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"You must enable embedded orders to use this feature"});
  EXPECT_EQ(windows.made.size(), 1u);
  // Embedding is switched on again so that the null order gets past the setting and reaches its
  // own check. The count of windows made stays at one.
  dov::WriteIniInt("PointNClick", "EmbedNewOrder", 1);
  opening->OpenStockPointNClickWithOrder(nullptr, false);
  EXPECT_EQ(windows.made.size(), 1u);
}

TEST_F(PointNClickOpenersTest, TheOptionRequestPicksTheDesignatedAMatchingWindowOrANewOne) {
  using W = PointNClickOpenersOptionWindows::Window;
  const std::string series = "IBM CALL JAN18 150";
  // If the series were not recognised, the opener would drop it together with the account, and the
  // rows below would fail for a reason that has nothing to do with window choice.
  ASSERT_TRUE(IsOptionSymbol(series.c_str())) << "the test's series is an option symbol";
  struct Case {
    const char *what;
    std::vector<W> open;
    PointNClickWindowId designated;
    int reuse; // "OptionPointNClick" "Reuse"
    OptionPointNClickRequest request;
    bool withMaster;
    PointNClickWindowId served; // 0: a new window
    OptionPointNClickShow show; // as expected (master set by the case)
  };
  // In the master row window 1 is both designated and on IBM, so its id alone does not tell which
  // stage chose it. The empty subscription does: the designated stage would have subscribed IBM
  // again for a master. In the forced row windows 1 and 2 are hidden and compact, so 3 serves
  // although it is on AAPL.
  const Case cases[] = {
      {"designated, other underlying",
       {{.id = 1, .underlying = "MSFT"}},
       1,
       1,
       {.underlying = "IBM", .optionSymbol = series, .account = "ACC1"},
       false,
       1,
       // The option symbol is not applied on this path.
       {.link = Link::kClear, .subscribe = "IBM", .account = "ACC1"}},
      {"master, Reuse 0: a window on the underlying",
       {{.id = 1, .underlying = "IBM"}, {.id = 2, .underlying = "IBM"}},
       1,
       0,
       {.underlying = "IBM"},
       true,
       1,
       {.link = Link::kSet}},
      {"matching window: the account only with a series",
       {{.id = 1, .underlying = "MSFT"}, {.id = 2, .underlying = "IBM"}},
       0,
       1,
       {.underlying = "IBM", .account = "ACC1"},
       false,
       2,
       {.link = Link::kClear}},
      {"matching window with a series",
       {{.id = 2, .underlying = "IBM"}},
       0,
       1,
       {.underlying = "IBM", .optionSymbol = series, .account = "ACC1"},
       false,
       2,
       {.link = Link::kClear, .optionSymbol = series, .account = "ACC1"}},
      {"a multileg symbol fills the spread ticket",
       {{.id = 2, .underlying = "IBM"}},
       0,
       1,
       {.underlying = "IBM", .optionSymbol = "^M123", .account = "ACC1"},
       false,
       2,
       {.link = Link::kClear, .multileg = "^M123", .account = "ACC1"}},
      {"forced: the first visible full window",
       {{.id = 1, .underlying = "MSFT", .visible = false},
        {.id = 2, .underlying = "MSFT", .compact = true},
        {.id = 3, .underlying = "AAPL"}},
       0,
       0,
       {.underlying = "IBM", .forceReuse = true},
       false,
       3,
       {.link = Link::kClear, .subscribe = "IBM"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    optionWindows = {};
    optionWindows.windows = c.open;
    optionWindows.designated = c.designated;
    // The opener writes this setting back on each request. The forced row starts from 0 and stands
    // last, so the 1 read after the loop can only come from forcing.
    dov::WriteIniInt("OptionPointNClick", "Reuse", c.reuse);
    OptionPointNClickRequest request = c.request;
    OptionPointNClickShow expected = c.show;
    if (c.withMaster)
      request.master = expected.master = &Order();
    ASSERT_TRUE(opening->OpenOptionPointNClick(request));
    ASSERT_EQ(optionWindows.shows.size(), 1u);
    EXPECT_EQ(optionWindows.shows[0].first, c.served);
    // The whole structure is compared, so a field that the opener sets without being asked fails
    // the case as surely as a wrong one.
    EXPECT_EQ(optionWindows.shows[0].second, expected);
    EXPECT_TRUE(optionWindows.made.empty());
  }
  // A forced request leaves "Reuse" on.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "Reuse", "?"), "1");
}

TEST_F(PointNClickOpenersTest, ANewOptionWindowTakesTheNewestPlaceTheLimitAndTheLink) {
  using W = PointNClickOpenersOptionWindows::Window;
  struct Case {
    const char *what;
    std::vector<W> open;
    std::optional<plat::Rect> place;
  };
  // Only the newest window is considered. With the newest one hidden the older visible window is
  // not used in its stead, and the result is the default place. In the second row {0, 0, 5, 5}
  // would be usable too, but the later {30, 40, 300, 400} is taken.
  const Case cases[] = {
      {"no window: default place", {}, std::nullopt},
      {"the newest visible window's rectangle",
       {{.id = 1, .rect = {0, 0, 5, 5}}, {.id = 2, .rect = {30, 40, 300, 400}}},
       plat::Rect{30, 40, 300, 400}},
      {"newest hidden", {{.id = 1}, {.id = 2, .visible = false}}, std::nullopt},
      {"off to the left", {{.id = 1, .rect = {-5, 40, 300, 400}}}, std::nullopt},
      {"off the top", {{.id = 1, .rect = {5, -1, 300, 400}}}, std::nullopt},
      {"no width", {{.id = 1, .rect = {5, 5, 5, 400}}}, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // No window is designated after the reset, and the linked id in the request skips the search
    // for a matching one. Each case therefore reaches the code that makes a window.
    optionWindows = {};
    optionWindows.windows = c.open;
    // A linked id never reuses a window.
    ASSERT_TRUE(opening->OpenOptionPointNClick({.underlying = "IBM", .linkedId = "L1"}));
    ASSERT_EQ(optionWindows.made.size(), 1u);
    EXPECT_EQ(optionWindows.made[0].second, c.place);
    const OptionPointNClickShow &show = optionWindows.shows.at(0).second;
    EXPECT_EQ(show.subscribe, "IBM");
    EXPECT_EQ(show.linkedId, "L1");
  }
  // Each new window under "L1" took the link from the one before.
  PointNClickOpenersCompanions companions;
  // The companions are offered only now, so nothing from the loop is recorded. A new id, "L2",
  // keeps the windows linked there under "L1" out of the check.
  m_ports.windows.views.Offer<OptionPointNClickCompanions>(&companions);
  optionWindows = {};
  ASSERT_TRUE(opening->OpenOptionPointNClick({.underlying = "IBM", .linkedId = "L2"}));
  ASSERT_TRUE(opening->OpenOptionPointNClick({.underlying = "IBM", .linkedId = "L2"}));
  // The first request makes window 100 and links it. The second makes 101, takes over the link,
  // and 100 is the one told to clear its id.
  EXPECT_EQ(companions.cleared, std::vector<CompanionWindowId>{100});

  optionWindows = {};
  // Both windows are on another underlying, so neither serves, and 2 < 2 fails. The single box
  // also shows that the requests before this stayed within the default limit of five.
  optionWindows.max = 2;
  optionWindows.windows = {W{.id = 1, .underlying = "MSFT"}, W{.id = 2, .underlying = "MSFT"}};
  EXPECT_FALSE(opening->OpenOptionPointNClick({.underlying = "IBM"}));
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text, "Maximum number of Option Point-n-Clicks are currently displayed.");
  EXPECT_EQ(m_ports.notifier.boxes[0].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  EXPECT_TRUE(optionWindows.made.empty());
}

// An order goes to the window its instrument suits, prefilled from it; an
// option order to a window on its underlying.
TEST_F(PointNClickOpenersTest, AnOrderOpensTheWindowItsInstrumentSuits) {
  using SW = PointNClickOpenersWindows::Window;
  using OW = PointNClickOpenersOptionWindows::Window;
  struct Case {
    const char *what;
    char instrument;
    std::vector<SW> stock;
    PointNClickWindowId stockDesignated;
    std::vector<OW> option;
    PointNClickWindowId optionDesignated;
    PointNClickWindowId served; // 0: a new window (or none, see made)
    bool made;
    std::string subscribed;
  };
  // Several rows put a window where it must not be used: a stock window on IBM beside an option
  // order, and for '$' a designated window of each kind. An opener that looked at the symbol and
  // not the instrument would fail them.
  const Case cases[] = {
      {"stock: designated, other symbol",
       'S',
       {{1, "MSFT", true, ""}, {2, "IBM", true, ""}},
       1,
       {},
       0,
       1,
       false,
       "IBM"},
      {"stock: designated, same symbol", 'S', {{1, "IBM", true, ""}}, 1, {}, 0, 1, false, ""},
      {"stock: a visible window on the symbol",
       'S',
       {{1, "MSFT", true, ""}, {2, "IBM", true, ""}},
       0,
       {},
       0,
       2,
       false,
       ""},
      {"stock: a hidden one does not serve", 'S', {{1, "IBM", false, ""}}, 0, {}, 0, 0, true, "IBM"},
      {"option: designated, other underlying", 'C', {}, 0, {{.id = 1, .underlying = "MSFT"}}, 1, 1, false, "IBM"},
      {"option: a full window on the underlying",
       'P',
       {},
       0,
       {{.id = 1, .underlying = "MSFT"}, {.id = 2, .underlying = "IBM"}},
       0,
       2,
       false,
       ""},
      {"option: compact or hidden windows do not serve",
       'C',
       {},
       0,
       {{.id = 1, .underlying = "IBM", .compact = true}, {.id = 2, .underlying = "IBM", .visible = false}},
       0,
       0,
       true,
       "IBM"},
      // A stock window on the order's symbol does not take an option order.
      {"option: a new window", 'C', {{1, "IBM", true, ""}}, 1, {}, 0, 0, true, "IBM"},
      {"currency: nothing", '$', {{1, "IBM", true, ""}}, 1, {{.id = 1, .underlying = "IBM"}}, 1, 0, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    windows = {};
    windows.windows = c.stock;
    windows.designated = c.stockDesignated;
    optionWindows = {};
    optionWindows.windows = c.option;
    optionWindows.designated = c.optionDesignated;
    // The order reads its instrument from this data, so one order object serves all the rows.
    m_data.instrument = c.instrument;
    opening->OpenPointNClickForSymbol(&Order(), "", false);
    const bool option = c.instrument == 'C' || c.instrument == 'P';
    // An instrument without a window kind is only logged. Nothing may be shown in either kind, and
    // the checks further down do not apply.
    if (!option && c.instrument != 'S') {
      EXPECT_TRUE(windows.shows.empty());
      EXPECT_TRUE(optionWindows.shows.empty());
      continue;
    }
    EXPECT_TRUE(option ? windows.shows.empty() : optionWindows.shows.empty()) << "the other kind is left alone";
    if (option) {
      ASSERT_EQ(optionWindows.shows.size(), 1u);
      const auto &[served, show] = optionWindows.shows[0];
      EXPECT_EQ(show.order, &Order());
      EXPECT_EQ(show.subscribe, c.subscribed);
      // The id is compared only for a window that was open before. For a new one the number of
      // windows made is the evidence, and served is 0 in the table.
      EXPECT_EQ(optionWindows.made.size(), c.made ? 1u : 0u);
      if (c.made)
        EXPECT_EQ(optionWindows.made[0].second, std::nullopt) << "a new window at its default place";
      else
        EXPECT_EQ(served, c.served);
    } else {
      ASSERT_EQ(windows.shows.size(), 1u);
      const auto &[served, show] = windows.shows[0];
      EXPECT_EQ(show.order, &Order());
      EXPECT_TRUE(show.prefill);
      EXPECT_FALSE(show.embedOrder);
      EXPECT_FALSE(show.sendToNews);
      EXPECT_EQ(show.subscribe, c.subscribed);
      EXPECT_EQ(windows.made.size(), c.made ? 1u : 0u);
      if (c.made) {
        EXPECT_EQ(windows.made[0].second, nullptr) << "no master link";
        EXPECT_EQ(show.showPosition, std::optional<bool>(false));
      } else {
        EXPECT_EQ(served, c.served);
        // A reused window has its master link dropped. A new one has none to drop, which the null
        // master above confirms.
        EXPECT_EQ(show.link, Link::kClear);
      }
    }
  }
  EXPECT_TRUE(Boxes().empty());
  // A null order has to return before its instrument is read; the call is here to show that it
  // comes back.
  opening->OpenPointNClickForSymbol(nullptr, "", false);
}

TEST_F(PointNClickOpenersTest, AnOrderBeyondTheWindowLimitOpensNothingWithTheKindsBox) {
  // Ten windows meet the default limit of ten, and none is on the order's symbol, so neither kind
  // can reuse one. The option fake is brought to the same state by a limit of one.
  windows.Have(std::vector<std::string>(10, "AAA"));
  m_data.instrument = 'S';
  opening->OpenPointNClickForSymbol(&Order(), "", false);
  optionWindows.max = 1;
  optionWindows.windows = {{.id = 1, .underlying = "MSFT"}};
  m_data.instrument = 'P';
  opening->OpenPointNClickForSymbol(&Order(), "ROUTE1", true);
  EXPECT_TRUE(windows.made.empty());
  EXPECT_TRUE(optionWindows.made.empty());
  // Each kind reports its own text, and the order of the two follows the order of the calls.
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{PointNClickOpeners::kMaximumText, PointNClickOpeners::kOptionMaximumText}));
  // The route and the work flag reach the window that serves.
  optionWindows.max = 2;
  opening->OpenPointNClickForSymbol(&Order(), "ROUTE1", true);
  // The refused attempt before this showed nothing, so the only entry belongs to the window made
  // after the limit was raised to two.
  ASSERT_EQ(optionWindows.shows.size(), 1u);
  EXPECT_EQ(optionWindows.shows[0].second.route, "ROUTE1");
  EXPECT_TRUE(optionWindows.shows[0].second.work);
}

// The blotter's copy to point-and-click reaches the opener through the
// document's blotter logic.
TEST_F(PointNClickOpenersTest, TheBlottersCopyShowsTheOrderInItsWindow) {
  auto *host = m_doc->Modules().Find<BlotterLogicHost>();
  ASSERT_NE(host, nullptr);
  windows.Have({"IBM"});
  m_data.instrument = 'S';
  // No window is designated, so the order lands in window 1 through the search for a visible
  // window on IBM. The clear embed flag below tells this path from the fill action's.
  host->OpenPointNClickForSymbol(Order(), "", false);
  ASSERT_EQ(windows.shows.size(), 1u);
  EXPECT_EQ(windows.shows[0].first, 1u);
  EXPECT_EQ(windows.shows[0].second.order, &Order());
  EXPECT_FALSE(windows.shows[0].second.embedOrder);
}

// The blotter's fill action (commands 21052 and 21057) reaches the opener
// through the document's blotter logic.
TEST_F(PointNClickOpenersTest, TheBlottersFillActionEmbedsTheOrderInANewWindow) {
  auto *host = m_doc->Modules().Find<BlotterLogicHost>();
  ASSERT_NE(host, nullptr);
  // The flag arrives as a byte and comes out as the prefill wish. Embedding does not depend on it
  // and is on in both passes, under the setting's default of 1.
  for (const uint8_t flag : {uint8_t{1}, uint8_t{0}}) {
    windows = {};
    host->OpenPointNClickForOrder(Order(), flag);
    ASSERT_EQ(windows.shows.size(), 1u);
    EXPECT_TRUE(windows.shows[0].second.embedOrder);
    EXPECT_EQ(windows.shows[0].second.prefill, flag != 0);
  }
}

// Orders combined into a spread go to every visible full option window on
// their underlying, else to a new window on it within the limit; a stock leg
// of a spread goes to the option window on its stock.
TEST_F(PointNClickOpenersTest, ASpreadGoesToTheOptionWindowsOnItsUnderlying) {
  using OW = PointNClickOpenersOptionWindows::Window;
  // The hidden and compact row expects window 102, as two windows are open when the new one is
  // numbered. In the last row a limit of one leaves no room, so only the box remains.
  const struct {
    const char *what;
    std::vector<OW> open;
    int max;
    std::vector<PointNClickWindowId> served;
    bool made;
    const char *box;
  } cases[] = {
      {"two windows on it",
       {{.id = 1, .underlying = "IBM"}, {.id = 2, .underlying = "MSFT"}, {.id = 3, .underlying = "IBM"}},
       5,
       {1, 3},
       false,
       nullptr},
      {"hidden or compact ones do not take it",
       {{.id = 1, .underlying = "IBM", .visible = false}, {.id = 2, .underlying = "IBM", .compact = true}},
       5,
       {100 + 2},
       true,
       nullptr},
      {"none on it, no room", {{.id = 1, .underlying = "MSFT"}}, 1, {}, false, PointNClickOpeners::kOptionMaximumText},
  };
  // The copy is made after the fixture filled in the symbol, so both legs are on IBM. The
  // instrument is changed on the copy alone, and the stock order keeps its own data.
  OrderData legData = m_data;
  legData.instrument = 'C';
  DotOrderImpl leg{&legData};
  m_data.instrument = 'S';
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    optionWindows = {};
    optionWindows.windows = c.open;
    optionWindows.max = c.max;
    m_ports.notifier.boxes.clear();
    // True is expected in every row, including the one where no window could be opened, since the
    // opener returns false only without the option view.
    EXPECT_TRUE(opening->OpenOptionPointNClickForSpread({&Order(), &leg}));
    std::vector<PointNClickWindowId> served;
    for (const auto &[window, show] : optionWindows.shows) {
      served.push_back(window);
      // Each window gets both legs in the order they were passed. Only a new window subscribes,
      // because an existing one was chosen for being on IBM already.
      EXPECT_EQ(show.spreadLegs, (std::vector<DotOrder *>{&Order(), &leg}));
      EXPECT_EQ(show.subscribe, c.made ? "IBM" : "");
    }
    EXPECT_EQ(served, c.served);
    EXPECT_EQ(optionWindows.made.size(), c.made ? 1u : 0u);
    EXPECT_EQ(Boxes(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
  }
  optionWindows = {};
  // A list holding only null has no order to take a symbol from. The opener reports it as handled
  // and leaves every window alone.
  EXPECT_TRUE(opening->OpenOptionPointNClickForSpread({nullptr}));
  EXPECT_TRUE(optionWindows.shows.empty());

  // The stock leg of a spread is shown in the option window on its stock.
  m_data.itemG = "BAAC";
  // The instrument is still 'S', so the group's leading 'B' is the only thing that sends this
  // order to the option window. No stock window may be shown, which the last line checks.
  optionWindows.windows = {{.id = 1, .underlying = "IBM"}};
  opening->OpenPointNClickForSymbol(&Order(), "", false);
  ASSERT_EQ(optionWindows.shows.size(), 1u);
  EXPECT_EQ(optionWindows.shows[0].second.order, &Order());
  EXPECT_TRUE(windows.shows.empty());
}

} // namespace
} // namespace qel
