// The point-and-click windows' companions over fakes of the window side:
// the link maps (a newer companion replaces the older one, which stays open
// unlinked), the time-and-sales limit and keys, and the chart openers'
// results with integrated charting.
#include "app/document/commands/LinkedCompanions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/ui/context/ShownSymbols.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// Records the calls it gets instead of showing windows. Ids count up from 1 and are not reused, so
// in a fresh fixture the first window opened is 1 and the second 2, which the link tests name
// outright. Zero stays free to mean no window.
class LinkedCompanionsTimeAndSales : public TimeAndSalesCompanions {
public:
  std::vector<std::string> OpenKeys() const override {
    std::vector<std::string> keys;
    // Lists the keys of the windows the fake opened as well as those a test put into open by hand,
    // which is how the limit cases set up their starting point.
    for (const auto &[id, key] : open)
      keys.push_back(key);
    return keys;
  }
  CompanionWindowId OpenWindow(const std::string &key) override {
    // The id is raised before it is stored, so the entry and the returned value agree.
    open.emplace_back(++lastId, key);
    return lastId;
  }
  void ShowSymbol(CompanionWindowId window, const std::string &symbol) override { shown.emplace_back(window, symbol); }
  // Both show calls land in the same list. Joining the id and symbol with a colon tells them
  // apart: a linked window records "L1:IBM" where a plain ShowSymbol would record "IBM".
  void ShowSymbolEx(CompanionWindowId window, const std::string &linkedId, const std::string &symbol) override {
    shown.emplace_back(window, linkedId + ":" + symbol);
  }
  // Leaves open untouched, so a test can see that a window which lost its link was not closed.
  void ClearLink(CompanionWindowId window) override { unlinked.push_back(window); }
  // The call is recorded before the answer is given, so a refused symbol still shows up in
  // followed.
  bool FollowSymbol(CompanionWindowId window, const std::string &symbol) override {
    followed.emplace_back(window, symbol);
    return follows;
  }
  bool FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) override {
    followedLinks.emplace_back(linkId, symbol);
    return follows;
  }

  std::vector<std::pair<CompanionWindowId, std::string>> open; // id, key
  // Not reset when a test clears open, so ids go on rising through the cases of one test.
  CompanionWindowId lastId = 0;
  std::vector<std::pair<CompanionWindowId, std::string>> shown;
  std::vector<CompanionWindowId> unlinked;
  std::vector<std::pair<CompanionWindowId, std::string>> followed;
  std::vector<std::pair<std::string, std::string>> followedLinks; // link id, symbol
  // The answer of both follow calls; a test sets it to false to play a window that refuses the
  // symbol.
  bool follows = true;
};

class LinkedCompanionsOptions : public OptionPointNClickCompanions {
public:
  // Accepts any symbol, so a false answer from UpdateLinkedOptionPointNClick has to come from the
  // link lookup or the checks before it, not from the window.
  bool SetUnderlying(CompanionWindowId window, const std::string &symbol) override {
    underlyings.emplace_back(window, symbol);
    return true;
  }
  void ClearLinkedId(CompanionWindowId window) override { cleared.push_back(window); }
  std::vector<std::pair<CompanionWindowId, std::string>> underlyings;
  std::vector<CompanionWindowId> cleared;
};

class LinkedCompanionsCharts : public ChartCompanions {
public:
  // Adding a chart and switching a linked one go to separate lists, so a test can tell which of
  // the two calls was made. Neither returns a result, so the openers' answers cannot come from
  // here.
  void AddChart(const std::string &linkedId, const std::string &symbol) override {
    added.push_back(linkedId + ":" + symbol);
  }
  void SetLinkedSymbol(const std::string &linkedId, const std::string &symbol) override {
    switched.push_back(linkedId + ":" + symbol);
  }
  std::vector<std::string> added;
  std::vector<std::string> switched;
};

class LinkedCompanionsTickets : public ExtendedTicketCompanions {
public:
  // The id is recorded even when the creation is set to fail, so created counts attempts.
  CompanionWindowId CreateTicket(const std::string &linkedId) override {
    created.push_back(linkedId);
    // The id is taken after the push: the first ticket is 50 + 1 = 51, the second 52. Zero is the
    // failure answer.
    return failCreate ? 0 : 50 + created.size();
  }
  bool Prefill(CompanionWindowId ticket, const ExtendedTicketFill &fill) override {
    // Keeps the symbol alone; the other fields of the fill are not compared by these tests.
    prefills.emplace_back(ticket, fill.symbol);
    return true;
  }
  // Does not report back to the module, so a release and a destruction are counted apart.
  void DestroyTicket(CompanionWindowId ticket) override { destroyed.push_back(ticket); }
  void TicketReleased(const std::string &linkedId) override { released.push_back(linkedId); }

  bool failCreate = false;
  std::vector<std::string> created;
  std::vector<std::pair<CompanionWindowId, std::string>> prefills;
  std::vector<CompanionWindowId> destroyed;
  std::vector<std::string> released;
};

// Offers the four fake window kinds to a new document and reaches the module through its
// LinkedCompanions interface, as other callers would.
class LinkedCompanionsTest : public testkit::DocumentFixture {
protected:
  LinkedCompanionsTest() {
    // Has to come first, since the lookup at the end goes through m_doc. The companions pointer
    // belongs to the document made here; a test that makes another document has to go through
    // m_doc or look it up again.
    MakeDocument();
    m_ports.windows.views.Offer<TimeAndSalesCompanions>(&timeAndSales);
    m_ports.windows.views.Offer<OptionPointNClickCompanions>(&options);
    m_ports.windows.views.Offer<ChartCompanions>(&charts);
    m_ports.windows.views.Offer<ExtendedTicketCompanions>(&tickets);
    companions = m_doc->Modules().Find<LinkedCompanions>();
  }
  size_t Boxes() const { return m_ports.notifier.boxes.size(); }

  LinkedCompanionsTimeAndSales timeAndSales;
  LinkedCompanionsOptions options;
  LinkedCompanionsCharts charts;
  LinkedCompanionsTickets tickets;
  LinkedCompanions *companions = nullptr;
};

// Tests the map alone, without a document or windows.
TEST(LinkedCompanionsMap, ANewerWindowReplacesTheOlderAndRemovalTakesTheFirstEntryNamingIt) {
  CompanionLinkMap links;
  EXPECT_EQ(links.Link("L1", 7), std::nullopt);
  EXPECT_EQ(links.Link("L1", 7), std::nullopt) << "the same window again replaces nothing";
  EXPECT_EQ(links.Link("L1", 9), std::optional<CompanionWindowId>(7));
  EXPECT_EQ(links.Find("L1"), std::optional<CompanionWindowId>(9));
  EXPECT_EQ(links.Find("l1"), std::nullopt) << "ids compare exactly";
  // Window 7 lost its entry when 9 took over L1, so closing the older window cannot take away the
  // newer one's link.
  EXPECT_FALSE(links.RemoveWindow(7));
  // Window 9 now stands under L1 and L2. Each removal takes one entry, so the size goes from 2 to
  // 1 and then to 0.
  links.Link("L2", 9);
  EXPECT_TRUE(links.RemoveWindow(9));
  EXPECT_EQ(links.Size(), 1u);
  EXPECT_TRUE(links.RemoveWindow(9));
  EXPECT_EQ(links.Size(), 0u);
}

TEST_F(LinkedCompanionsTest, TwoTimeAndSalesUnderOneIdTheSecondTakesTheLink) {
  ASSERT_TRUE(companions->OpenTimeAndSales("L1", "IBM"));
  ASSERT_TRUE(companions->OpenTimeAndSales("L1", "MSFT"));
  EXPECT_EQ(timeAndSales.open.size(), 2u) << "the first stays open";
  // Window 1 is told to drop its link when window 2 takes over L1; without that call it would
  // still carry an id that the map gives to another window.
  EXPECT_EQ(timeAndSales.unlinked, std::vector<CompanionWindowId>{1});
  EXPECT_EQ(timeAndSales.shown,
            (std::vector<std::pair<CompanionWindowId, std::string>>{{1, "L1:IBM"}, {2, "L1:MSFT"}}));
  ASSERT_TRUE(companions->UpdateLinkedTimeAndSales("L1", "AAPL"));
  // The new symbol reaches window 2 alone, although window 1 was opened under the same id.
  EXPECT_EQ(timeAndSales.followed, (std::vector<std::pair<CompanionWindowId, std::string>>{{2, "AAPL"}}));

  // An id without a link, an empty id or symbol: nothing changes.
  EXPECT_FALSE(companions->UpdateLinkedTimeAndSales("L2", "AAPL"));
  EXPECT_FALSE(companions->UpdateLinkedTimeAndSales("", "AAPL"));
  EXPECT_FALSE(companions->UpdateLinkedTimeAndSales("L1", ""));
  EXPECT_FALSE(companions->OpenTimeAndSales("", "IBM"));
  EXPECT_FALSE(companions->OpenTimeAndSales("L3", ""));
  EXPECT_EQ(timeAndSales.followed.size(), 1u);
  EXPECT_EQ(timeAndSales.open.size(), 2u);
  // A window that refuses to follow answers false.
  timeAndSales.follows = false;
  EXPECT_FALSE(companions->UpdateLinkedTimeAndSales("L1", "AAPL"));
  // The window closed: its link goes with it.
  companions->RemoveTimeAndSalesWindow(2);
  EXPECT_FALSE(companions->UpdateLinkedTimeAndSales("L1", "AAPL"));
}

// Each case sets the configured limit and the keys already in use, then asks for one more window.
// Both matter: the number of open windows decides whether there is room, and the keys decide the
// name of the new one. With "Window0" and "Window2" open under the default of 5 there is room, and
// the gap "Window1" is taken.
TEST_F(LinkedCompanionsTest, TheTimeAndSalesLimitAndKeys) {
  struct Case {
    const char *what;
    // Nothing in the loop takes a written value back, so cases that rely on the default have to
    // stay ahead of the first one that writes a value.
    const char *expire; // null: the default 5
    std::vector<std::string> open;
    bool opened;
    // Compared just for cases that open a window; left empty for refusals.
    std::string key;
  };
  // The limit is held between 0 and 10: "11" with five open still gives "Window5", while "11" with
  // ten open is refused, and "-3" refuses the very first window. In the last case one window is
  // open under a limit of 2, so there is room, and the lowest unused key is "Window0" although
  // "Window5" lies beyond the limit.
  const Case cases[] = {
      {"five open", nullptr, {"Window0", "Window1", "Window2", "Window3", "Window4"}, false, ""},
      {"a gap is taken first", nullptr, {"Window0", "Window2"}, true, "Window1"},
      {"ten allowed", "10", {"Window0", "Window1", "Window2", "Window3", "Window4"}, true, "Window5"},
      {"above ten counts as ten", "11", {"Window0", "Window1", "Window2", "Window3", "Window4"}, true, "Window5"},
      {"ten open at eleven",
       "11",
       {"Window0", "Window1", "Window2", "Window3", "Window4", "Window5", "Window6", "Window7", "Window8", "Window9"},
       false,
       ""},
      {"below zero opens none", "-3", {}, false, ""},
      // A key at the limit or above is not handed out again.
      {"keys past the limit", "2", {"Window5"}, true, "Window0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    timeAndSales.open.clear();
    m_ports.notifier.boxes.clear();
    for (const std::string &key : c.open)
      timeAndSales.open.emplace_back(100, key);
    if (c.expire)
      dov::WriteIniString("TimeAndSalesDlg", "Expire", c.expire);
    // Goes through the unlinked opener; the linked one shares the limit and keys.
    EXPECT_EQ(companions->OpenTimeAndSalesWindow("IBM"), c.opened);
    if (c.opened) {
      // The fake appends what it opens, so the last entry is the new window.
      EXPECT_EQ(timeAndSales.open.back().second, c.key);
      EXPECT_EQ(Boxes(), 0u);
    } else {
      EXPECT_EQ(timeAndSales.open.size(), c.open.size());
      // Asserted, not just expected, because the next line reads the first box.
      ASSERT_EQ(Boxes(), 1u);
      EXPECT_EQ(m_ports.notifier.boxes[0].text, "Maximum number of Time And Sales Windows are currently displayed.");
    }
  }
}

TEST_F(LinkedCompanionsTest, TheMenuOpensAnUnlinkedWindowWhileQuotesAreShown) {
  EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(kCmdTimeAndSales)) << "no quotes shown";
  // Written before the second document is made, so that the new document starts with quotes shown.
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  MakeDocument();
  // The view is offered again for the new document; the fixture's offer was made for the first
  // one.
  m_ports.windows.views.Offer<TimeAndSalesCompanions>(&timeAndSales);
  EXPECT_EQ(m_doc->Modules().IsCommandEnabled(kCmdTimeAndSales), true);
  // Sent through m_doc, because companions was looked up in the document before this one.
  ASSERT_TRUE(m_doc->Modules().OnCommand(kCmdTimeAndSales));
  ASSERT_EQ(timeAndSales.open.size(), 1u);
  EXPECT_TRUE(timeAndSales.shown.empty()) << "no symbol to show";
}

TEST_F(LinkedCompanionsTest, OptionLinksReplaceAndFollow) {
  companions->LinkOptionPointNClick("L1", 5);
  companions->LinkOptionPointNClick("L1", 6);
  // Window 6 took over L1, so window 5 is told to clear its id, just as with time and sales.
  EXPECT_EQ(options.cleared, std::vector<CompanionWindowId>{5});
  EXPECT_TRUE(companions->UpdateLinkedOptionPointNClick("L1", "IBM"));
  EXPECT_EQ(options.underlyings, (std::vector<std::pair<CompanionWindowId, std::string>>{{6, "IBM"}}));
  companions->RemoveOptionPointNClick(6);
  EXPECT_FALSE(companions->UpdateLinkedOptionPointNClick("L1", "IBM"));
  // An empty id is not registered. The fake accepts any underlying, so the false answer below
  // shows that window 7 was not asked.
  companions->LinkOptionPointNClick("", 7);
  EXPECT_FALSE(companions->UpdateLinkedOptionPointNClick("", "IBM"));
}

TEST_F(LinkedCompanionsTest, TheExtendedTicketIsMadeOnceThenPrefilledAndGoesWithItsWindow) {
  using Prefills = std::vector<std::pair<CompanionWindowId, std::string>>;
  // The answer is true although no ticket is made, so callers cannot take true as proof that one
  // exists.
  EXPECT_TRUE(companions->ShowStockOrderExtended("", {.symbol = "IBM"}));
  EXPECT_TRUE(tickets.created.empty()) << "nothing for an empty id";
  // A refill does not create a ticket; only the show call does.
  EXPECT_FALSE(companions->RefillStockOrderExtended("L1", {.symbol = "IBM"})) << "none registered";

  EXPECT_TRUE(companions->ShowStockOrderExtended("L1", {.symbol = "IBM"}));
  EXPECT_TRUE(companions->ShowStockOrderExtended("L1", {.symbol = "MSFT"}));
  // The second show finds the ticket under L1 and fills it again, so there is one creation and
  // three prefills, all for ticket 51.
  EXPECT_EQ(tickets.created, std::vector<std::string>{"L1"});
  EXPECT_TRUE(companions->RefillStockOrderExtended("L1", {.symbol = "AAPL"}));
  EXPECT_EQ(tickets.prefills, (Prefills{{51, "IBM"}, {51, "MSFT"}, {51, "AAPL"}}));

  // Closing the stock window destroys its ticket; the ticket closing itself
  // only lets go of the link.
  companions->ReleaseLinkedTicket("L1", true);
  EXPECT_EQ(tickets.released, std::vector<std::string>{"L1"});
  EXPECT_EQ(tickets.destroyed, std::vector<CompanionWindowId>{51});
  EXPECT_FALSE(companions->RefillStockOrderExtended("L1", {.symbol = "IBM"}));
  companions->ShowStockOrderExtended("L2", {.symbol = "IBM"});
  // With destroy false the link is dropped and the release reported, but the ticket is left alone:
  // released grows to two while destroyed stays at one.
  companions->ReleaseLinkedTicket("L2", false);
  EXPECT_EQ(tickets.released, (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(tickets.destroyed.size(), 1u);
  // The link of L2 is already gone, so even a call that asks for destruction has nothing to report
  // or destroy.
  companions->ReleaseLinkedTicket("L2", true);
  EXPECT_EQ(tickets.released.size(), 2u) << "released once";

  // A failed creation registers nothing and still answers true.
  tickets.failCreate = true;
  EXPECT_TRUE(companions->ShowStockOrderExtended("L3", {.symbol = "IBM"}));
  // The refill tells what the show call's answer did not: no link was kept for the failed ticket,
  // whose id was 0.
  EXPECT_FALSE(companions->RefillStockOrderExtended("L3", {.symbol = "IBM"}));
}

TEST_F(LinkedCompanionsTest, ChartOpenersAnswerFalseWithIntegratedChartingEvenWhenAChartOpened) {
  // Changes the running station's settings in place; the openers are expected to read them at the
  // time of the call.
  m_doc->Modules().Find<StationRole>()->Settings().useIntegratedCharting = true;
  EXPECT_FALSE(companions->OpenLinkedChart("L1", "IBM"));
  EXPECT_FALSE(companions->UpdateLinkedChart("L1", "MSFT"));
  // The recorded calls show that the chart was added and switched despite the false answers above,
  // so false does not mean that nothing happened.
  EXPECT_EQ(charts.added, std::vector<std::string>{"L1:IBM"});
  EXPECT_EQ(charts.switched, std::vector<std::string>{"L1:MSFT"});
  // Without the chart program's link nothing opens.
  m_doc->Modules().Find<StationRole>()->Settings().useIntegratedCharting = false;
  EXPECT_FALSE(companions->OpenLinkedChart("L1", "IBM"));
  EXPECT_EQ(charts.added.size(), 1u);
}

// Whether a symbol is still shown: the option windows of another kind than
// the asker's; for an option symbol the current security, the option watch,
// the P/L windows and the pair templates; for any other symbol the index and
// integrated watches and the multilegs' legs. The asker's own kind and the
// kinds of the other branch do not count.
TEST_F(LinkedCompanionsTest, ASymbolIsShownElsewhereByTheKindsItsBranchAsks) {
  // The same module answers through a second interface.
  auto *shown = m_doc->Modules().Find<ShownSymbols>();
  ASSERT_NE(shown, nullptr);
  const std::string option = "IBM_CALL_JAN18_150";
  // The templates are fetched after this start-up step has run, and a symbol is then added to them
  // for the pair case.
  m_doc->Modules().RunStep(StartupStep::kArbTemplates);
  ASSERT_NE(m_doc->GetArbTemplates(), nullptr);
  m_doc->GetArbTemplates()->AddSymbol("MSFT_PUT_JAN18_30");
  Securities *securities = m_doc->Modules().Find<QuoteSources>()->GetSecurities();
  ASSERT_NE(securities, nullptr);
  // Built over the document's own securities, so that the module can come across the multileg and
  // its DELL leg. It has to live until the cases have run.
  MultilegBook multilegs(*securities, ::testing::TempDir());
  Security *leg = securities->FindOrAdd("DELL", nullptr, kKindStock, false);
  ASSERT_NE(leg, nullptr);
  ASSERT_NE(multilegs.AddMultileg("^M4", "pair", {{'1', 1, leg}}), nullptr);

  struct Case {
    const char *what;
    const char *kind; // the kind showing the symbol; null: none
    std::string symbol;
    // An empty asker means that no window is asking. The option window kinds then do not count,
    // while the watches and P/L windows still do.
    const char *asker;
    bool shown;
  } const cases[] = {
      {"an option chain shows it to a ladder", "OptionPointNClick", option, "OptionPointNClickLite", true},
      {"a chain does not count for a chain", "OptionPointNClick", option, "OptionPointNClick", false},
      {"nor without an asking window", "OptionPointNClick", option, "", false},
      {"a ladder shows a stock to a chain", "OptionPointNClickLite", "IBM", "OptionPointNClick", true},
      {"an analytics window to a chain", "OptionPositionAnalyticsDlg", "IBM", "OptionPointNClick", true},
      {"an analytics window not to itself", "OptionPositionAnalyticsDlg", "IBM", "OptionPositionAnalyticsDlg", false},
      {"the option watch lists the option", "OptionQuoteWatch", option, "", true},
      {"a P/L window holds the option", "PLWindow", option, "OptionPointNClick", true},
      {"the flexible P/L holds the option", "FlexPL", option, "", true},
      {"the index watch does not count for an option", "IndexQuoteWatch", option, "", false},
      {"the index watch lists the stock", "IndexQuoteWatch", "SPX", "", true},
      {"an integrated watch lists the stock", "IntegratedQuoteWatch", "IBM", "OptionPointNClick", true},
      {"the option watch does not count for a stock", "OptionQuoteWatch", "IBM", "", false},
      {"a P/L window does not count for a stock", "PLWindow", "IBM", "", false},
      {"a pair template holds the option", nullptr, "MSFT_PUT_JAN18_30", "", true},
      {"a multileg's leg", nullptr, "DELL", "", true},
      {"nothing shows it", nullptr, "AAPL", "OptionPointNClick", false},
      {"no symbol", "IndexQuoteWatch", "", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves one kind showing one symbol per case. The pair template and the multileg stand
    // throughout, which is why the case where nothing shows the symbol uses AAPL, found in
    // neither.
    m_ports.windows.shownByKind.clear();
    if (c.kind)
      m_ports.windows.shownByKind[c.kind].insert(c.symbol);
    EXPECT_EQ(shown->IsSymbolShownElsewhere(c.symbol, c.asker), c.shown);
  }
  m_ports.windows.shownByKind.clear();
  // Asked with the same symbol and asker before and after SetCurrentSecurity, so the changed
  // answer can come from the current security alone.
  EXPECT_FALSE(shown->IsSymbolShownElsewhere(option, "OptionPointNClick"));
  m_doc->SetCurrentSecurity(option);
  EXPECT_TRUE(shown->IsSymbolShownElsewhere(option, "OptionPointNClick")) << "the current security";
}

} // namespace
} // namespace qel
