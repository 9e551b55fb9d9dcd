// The settings sheet's window area on a document logged on to the test
// router, connected as the program connects it: each Tools command opens its
// page's kind, and one change of each page reaches where the frame's
// adapters took it: the document's settings and tables, the send path, the
// appliers, the main window's own view, and (by their notes) the open
// point-and-click windows, order bars and customer P/L windows.
#include "app/ui/windows/SettingsWindowArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/CustomerPage.h"
#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/HotKeyButtonsPage.h"
#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/OptionPncPage.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SettingsMainWindow.h"
#include "app/ui/windows/StockPncPage.h"
#include "app/ui/windows/SymbolsPage.h"
#include "app/ui/windows/UiWindowKinds.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/SettingsAreaOnDocument.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

// The main window as the pages change it: each call kept as a line.
class SettingsAreaMainWindow final : public SettingsMainWindow {
public:
  void SetBarBranch(const std::string &branch) override { calls.push_back("branch " + branch); }
  void RouteSwitchesChanged() override { calls.push_back("route switches"); }
  void SetBarSymbol(const std::string &symbol) override { calls.push_back("symbol " + symbol); }
  void SetBarAccount(const std::string &account) override { calls.push_back("account " + account); }
  void SetBarTabByDefault(bool on) override { calls.push_back(on ? "tab on" : "tab off"); }
  void ShowBarExtraCustomerField(bool shown) override { calls.push_back(shown ? "extra shown" : "extra hidden"); }
  void SetBarCompetingMarketMaker(bool on) override { calls.push_back(on ? "cmm on" : "cmm off"); }
  void ReloadOrderEntrySettings() override { calls.push_back("order entry settings"); }
  void ReloadOrderSounds() override { calls.push_back("sounds"); }
  void PlaySound(bool wave, const std::string &sound) override {
    calls.push_back(std::string(wave ? "wave " : "beep ") + sound);
  }
  bool HasBlotter() const override { return true; }
  void RefreshBlotterRows() override { calls.push_back("blotter rows"); }
  void SetBlotterHeaderButtons(bool on) override { calls.push_back(on ? "headers on" : "headers off"); }
  void RefreshBlotterAfterSettings() override { calls.push_back("blotter settings"); }

  std::vector<std::string> calls;
};

class SettingsWindowAreaOnRouter : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_area = std::make_unique<testkit::SettingsAreaOnDocument>(*m_doc, m_fakes.services);
    m_area->views.Offer<SettingsMainWindow>(&m_main);
    ASSERT_TRUE(m_area->Connect()) << m_area->Fault();
  }
  void TearDown() override {
    m_area.reset();
    DocumentOnRouter::TearDown();
  }
  bool Told(const std::string &kind, WindowNote note, const std::string &argument) const {
    const auto &notes = m_area->windows.notes;
    return std::find(notes.begin(), notes.end(), testkit::SettingsAreaNote{kind, note, argument}) != notes.end();
  }
  bool MainWindowGot(const std::string &call) const {
    return std::find(m_main.calls.begin(), m_main.calls.end(), call) != m_main.calls.end();
  }
  DocumentSettings &Settings() { return m_doc->Modules().Find<StationRole>()->Settings(); }

  plat::FakeWindowServices m_fakes;
  SettingsAreaMainWindow m_main;
  std::unique_ptr<testkit::SettingsAreaOnDocument> m_area;
};

// Every page opens from its Tools command through the window port, by its
// own kind; every page's views are offered by the area.
TEST_F(SettingsWindowAreaOnRouter, EachToolsCommandOpensItsPageByKind) {
  const struct {
    int command;
    const PlainWindowKind &kind;
  } cases[] = {
      {kRoutesSettingsCommand, kRoutesPageKind},
      {kRouterQuotesSettingsCommand, kRouterQuotesPageKind},
      {kManualOrderSettingsCommand, kManualOrderPageKind},
      {kNotificationsSettingsCommand, kNotificationsPageKind},
      {kMiscSettingsCommand, kMiscPageKind},
      {kSymbolsSettingsCommand, kSymbolsPageKind},
      {kCustomerSettingsCommand, kCustomerPageKind},
      {kHotKeyButtonsSettingsCommand, kHotKeyButtonsPageKind},
      {kDisplaySettingsCommand, kDisplayPageKind},
      {kInputSettingsCommand, kInputPageKind},
      {kStockPncSettingsCommand, kStockPncPageKind},
      {kOptionPncSettingsCommand, kOptionPncPageKind},
  };
  for (const auto &entry : cases) {
    m_area->windows.opened.clear();
    ASSERT_TRUE(m_area->RunCommand(entry.command)) << entry.command;
    EXPECT_EQ(m_area->windows.opened, std::vector<std::string>{entry.kind.text}) << entry.command;
  }
  EXPECT_NE(m_area->Find<RoutesPageView>(), nullptr);
  EXPECT_NE(m_area->Find<RouterQuotesPageStation>(), nullptr);
  EXPECT_NE(m_area->Find<RouterQuotesPageLinks>(), nullptr);
  EXPECT_NE(m_area->Find<ManualOrderPageView>(), nullptr);
  EXPECT_NE(m_area->Find<NotificationsPageView>(), nullptr);
  EXPECT_NE(m_area->Find<MiscPageView>(), nullptr);
  EXPECT_NE(m_area->Find<SymbolsPageView>(), nullptr);
  EXPECT_NE(m_area->Find<CustomerPageView>(), nullptr);
  EXPECT_NE(m_area->Find<HotKeyButtonsPageView>(), nullptr);
  EXPECT_NE(m_area->Find<DisplayPageStation>(), nullptr);
  EXPECT_NE(m_area->Find<InputPageView>(), nullptr);
  EXPECT_NE(m_area->Find<StockPncPageView>(), nullptr);
  EXPECT_NE(m_area->Find<OptionPncPageView>(), nullptr);
  // Closed, the area takes its views and commands back.
  m_area->Close();
  EXPECT_EQ(m_area->Find<RoutesPageView>(), nullptr);
  EXPECT_EQ(m_area->Find<OptionPncPageView>(), nullptr);
  EXPECT_FALSE(m_area->RunCommand(kRoutesSettingsCommand));
}

// The Router/Quotes page's home branch reaches the settings and the order
// bar; the Manual Order page's booths reach the tables and the send path,
// its message-to-booth switch the send path and the bar.
TEST_F(SettingsWindowAreaOnRouter, TheServerPagesReachTheDocumentTheSendPathAndTheBar) {
  m_area->Find<RouterQuotesPageStation>()->SetHomeBranch("XYZ");
  EXPECT_EQ(Settings().branch, "XYZ");
  EXPECT_TRUE(MainWindowGot("branch " + m_doc->GetBranch()));

  ManualOrderPageView &manual = *m_area->Find<ManualOrderPageView>();
  manual.ReplaceBooths({{.name = "POST1", .id = "P1", .exchange = "N"}});
  EXPECT_EQ(m_doc->Tables().boothMap.count("POST1"), 1u);
  EXPECT_EQ(m_doc->Tables().boothIdMap.at("P1"), "POST1");
  EXPECT_EQ(m_doc->SendState().booths.at("POST1"), std::make_pair(std::string("P1"), std::string("N")));
  ASSERT_EQ(manual.Booths().size(), 1u);
  EXPECT_EQ(manual.Booths()[0].exchange, "N");

  manual.SetSwitches({.boothRouting = true, .messageToBooth = true, .defaultToBooth = true});
  EXPECT_TRUE(m_doc->Transmission().Settings().messageToBooth);
  EXPECT_TRUE(MainWindowGot("route switches"));
}

// The Notifications page's pop-up switch reaches the appliers' copy, its
// strategy-done notice the running notice types, its sounds the main window.
TEST_F(SettingsWindowAreaOnRouter, TheNotificationsPageReachesTheAppliersAndTheMainWindow) {
  NotificationsPageView &page = *m_area->Find<NotificationsPageView>();
  page.SetSwitch(NotificationBox::kShowRejPopUp, true);
  EXPECT_TRUE(m_doc->Appliers().Settings().showRejPopUp);
  EXPECT_EQ(Settings().showRejPopUp, 1);
  page.SetStrategyDoneNotice(true);
  EXPECT_TRUE(page.StrategyDoneNotice());
  EXPECT_EQ(m_doc->Tables().noticeTypes.count("STRATDONE"), 1u);
  page.SetStrategyDoneNotice(false);
  EXPECT_EQ(m_doc->Tables().noticeTypes.count("STRATDONE"), 0u);
  page.ReloadSounds();
  page.RefreshBlotter();
  EXPECT_TRUE(MainWindowGot("sounds"));
  EXPECT_TRUE(MainWindowGot("blotter rows"));
}

// What the Misc, Stock PNC, Option PNC and Input pages tell other areas'
// windows goes by the windows' notes to their kinds.
TEST_F(SettingsWindowAreaOnRouter, TheOtherAreasWindowsAreToldByTheirNotes) {
  m_area->Find<MiscPageView>()->StackOrderBars(true, true);
  m_area->Find<MiscPageView>()->StackOrderBars(false, false);
  m_area->Find<MiscPageView>()->SetAvgPriceDecimals(0, 3);
  m_area->Find<StockPncPageView>()->ReloadStockPointNClicks(true);
  m_area->Find<OptionPncPageView>()->ReloadOptionPointNClicks(false);
  m_area->Find<InputPageView>()->ReloadOptionPointNClicks();
  m_area->Find<RouterQuotesPageLinks>()->ReloadStockPointNClicks();
  EXPECT_TRUE(Told("BasketOrderBar", WindowNote::kOrderBarsOnTop, "1"));
  EXPECT_TRUE(Told("StockOrderBar", WindowNote::kOrderBarsOnTop, "0"));
  EXPECT_TRUE(Told("PLWindow", WindowNote::kAveragePriceDecimals, "3"));
  EXPECT_TRUE(Told("PointNClick", WindowNote::kPointNClickSettingsChanged, "1"));
  EXPECT_TRUE(Told("OptionPointNClick", WindowNote::kPointNClickSettingsChanged, "0"));
  EXPECT_TRUE(Told("OptionPointNClick", WindowNote::kPointNClickSettingsChanged, ""));
  EXPECT_TRUE(Told("PointNClick", WindowNote::kQuoteServersChanged, ""));
}

// The Symbols and Customer pages reach the tables, the send path's copies
// and the order bar.
TEST_F(SettingsWindowAreaOnRouter, TheSymbolsAndCustomerPagesReachTheTablesTheSendPathAndTheBar) {
  SymbolsPageView &symbols = *m_area->Find<SymbolsPageView>();
  symbols.ReplaceRouteOverrides({{"IBM", "NYSE"}, {"IBM", "ARCA"}});
  // A symbol given twice keeps its last route, in the table and the text.
  EXPECT_EQ(m_doc->Tables().routeOverrides.at("IBM"), "ARCA");
  EXPECT_EQ(m_doc->Transmission().Settings().defaultRouteOverrides, "IBM,NYSE|IBM,ARCA|");
  symbols.ShowDefaultSymbol("MSFT");
  symbols.ShowDefaultSymbol("");
  EXPECT_EQ(m_main.calls, std::vector<std::string>{"symbol MSFT"});

  CustomerPageView &customer = *m_area->Find<CustomerPageView>();
  customer.SetDefaultCustomer(CustomerDefault::kStock, "ACC1");
  EXPECT_EQ(Settings().defaultCustomer, "ACC1");
  EXPECT_EQ(m_doc->Transmission().Settings().defaultCustomer, "ACC1");
  EXPECT_TRUE(MainWindowGot("account ACC1"));
  customer.ReplacePropAccounts({"PROP1"}, {"PROP1"});
  EXPECT_EQ(customer.PropAccounts(), std::vector<std::string>{"PROP1"});
  customer.ReplaceCustomerChoices({"ACC2"});
  const std::vector<std::string> choices = customer.CustomerChoices();
  EXPECT_NE(std::find(choices.begin(), choices.end(), "ACC2"), choices.end());
  EXPECT_EQ(std::find(choices.begin(), choices.end(), "PROP1"), choices.end());
}

// The Display page's header switch reaches the settings and the blotter;
// the Input page's extra field the bar and the stock windows; the Stock
// PNC page's improvement route the send path; the Option PNC page's
// linkage entries the tables; the hot-key page reaches the frame's reload.
TEST_F(SettingsWindowAreaOnRouter, TheDisplayInputAndPointNClickPagesReachWhereTheyDid) {
  m_area->Find<DisplayPageStation>()->SetHeaderClickDisabled(true);
  EXPECT_TRUE(Settings().disableViewHeaderLClick);
  EXPECT_TRUE(MainWindowGot("headers off"));

  m_area->Find<InputPageView>()->SetExtraCustomerField(true);
  EXPECT_TRUE(MainWindowGot("extra shown"));
  EXPECT_TRUE(Told("PointNClick", WindowNote::kPointNClickSettingsChanged, ""));

  m_area->Find<StockPncPageView>()->SetOtcImprovementRoute("INET");
  EXPECT_EQ(m_doc->Transmission().Settings().otcImprovementQueue, "INET");

  m_area->Find<OptionPncPageView>()->SetLinkageEntries({{"CBOE", "C"}});
  EXPECT_EQ(m_doc->Tables().linkageEntries.at("CBOE"), "C");

  // The document reaches the frame's reload through its ports.
  m_doc->Side().SetPorts(m_ports.Ports());
  m_area->Find<HotKeyButtonsPageView>()->ReloadHotKeyButtons();
  const std::vector<std::string> &steps = m_ports.frame.steps;
  EXPECT_NE(std::find(steps.begin(), steps.end(), "ReloadHotKeyButtons"), steps.end());
}

} // namespace
} // namespace qel
