// The street booking tickets' window area in the program: started as the
// station starts, after the order entry's and the spreads' areas, it offers
// the tickets' view; the stock and option tickets open from their commands
// and by their kinds through the document's window port, read their
// settings from the file and the station through the area's view, and close
// with the program while that view is still there.
#include "app/orders/windows/StreetWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/document/commands/StreetBookingCommands.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/SymbolAccounts.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/windows/OptionOrderOnTheStreet.h"
#include "app/orders/windows/OrderOnTheStreet.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/orders/windows/StreetBookingStation.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/testing/FakeStockOrderBar.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

class StreetWindowAreaTest : public ProgramWindowsTest {
protected:
  StreetWindowAreaTest()
      : ProgramWindowsTest({.branch = "NY1", .debug_file = "day.txt", .trader = "jdoe", .home_branch = "BQZ"}) {}
  StreetBookingView *Street() { return FindWindowView<StreetBookingView>(windows); }
  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < s.GetCount(id); ++i)
      out.push_back(s.GetItemText(id, i));
    return out;
  }
};

// The area connects after the areas whose views it reads and offers the
// tickets' view, which answers the trader as the spreads' views do.
TEST_F(StreetWindowAreaTest, TheProgramsAreaOffersTheTicketsViewAfterTheAreasItReads) {
  ASSERT_TRUE(Start());
  ASSERT_NE(app->Areas(), nullptr);
  const std::string graph = app->Areas()->Graph();
  const size_t street = graph.find(". Street bookings\n");
  ASSERT_NE(street, std::string::npos) << graph;
  EXPECT_LT(graph.find(". Order entry\n"), street) << graph;
  EXPECT_LT(graph.find(". Spreads\n"), street) << graph;
  StreetBookingView *view = Street();
  ASSERT_NE(view, nullptr);
  auto *spreads = FindWindowView<SpreadTicketStation>(windows);
  ASSERT_NE(spreads, nullptr);
  EXPECT_FALSE(view->TraderId().empty());
  EXPECT_EQ(view->TraderId(), spreads->GetTraderId());
  EXPECT_EQ(view->Sender().station, spreads->GetStationId());
  EXPECT_EQ(view->Branch(), app->Document()->GetBranch());
}

// Each ticket opens by its kind through the program's window port, over the
// area's view, and closes with the program.
TEST_F(StreetWindowAreaTest, EachTicketOpensByItsKindThroughTheProgramsArea) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  ASSERT_TRUE(Start());
  ASSERT_TRUE(windows->Open(kStockOrderOnTheStreetKind, "MSFT").opened);
  plat::FakeSurface *stock = fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->GetText(COrderOnTheStreet::kSymbol), "MSFT");
  EXPECT_EQ(stock->GetText(COrderOnTheStreet::kBranch), "BQZ");
  ASSERT_TRUE(
      windows
          ->Open(kOptionOrderOnTheStreetKind, OptionStreetBookingSeries{.series = "IBM 17JAN20 150", .putCall = "CALL"})
          .opened);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kUnderlying), "IBM");
  EXPECT_EQ(option->GetCheck(COptionOrderOnTheStreet::kCall), plat::kBstChecked);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd), nullptr);
  app.reset();
}

// Commands 20051 and 20122 open their street tickets over the document once
// it is up (the in-house desk passes the credit-server gate): each ticket
// shows the document's branch and broker. The tickets still open when the
// program ends close before the document goes.
TEST_F(StreetWindowAreaTest, TheStreetTicketsOpenFromTheirCommandsAndOutliveTheDocument) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  ASSERT_TRUE(Start());
  for (const auto &[command, template_id] :
       {std::pair<int, int>{kCmdStockOrderOnTheStreet, COrderOnTheStreet::kIdd},
        std::pair<int, int>{kCmdOptionOrderOnTheStreet, COptionOrderOnTheStreet::kIdd}}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(app->Frame()->IsCommandEnabled(command));
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
    plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(template_id);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->GetText(COrderOnTheStreet::kBranch), "BQZ");
    EXPECT_EQ(ticket->GetText(COrderOnTheStreet::kContra), "RUZA");
  }
  // The stock ticket listens to its security when the program ends.
  plat::FakeSurface *stock = fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd);
  stock->Type(COrderOnTheStreet::kSymbol, "IBM");
  stock->LeaveFocus(COrderOnTheStreet::kSymbol);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd), nullptr);
  app.reset();
}

// The street tickets read their own settings from the file as each opens,
// through the area's view: the broker lists, the extra field's label, the
// locate codes, the currencies and the option ticket's defaults.
TEST_F(StreetWindowAreaTest, TheStreetTicketsShowTheirSettingsFromTheFile) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  for (const auto &[section, key, value] :
       {std::tuple{"OrderOnTheStreet", "ContraBrokerList", "GSCO|MLCO|"},
        std::tuple{"OrderOnTheStreet", "ClearingBrokerList", "PERS|"},
        std::tuple{"Input", "5LetterExtraCustDescription", "Memo"}, std::tuple{"Input", "PrintToACT", "1"},
        std::tuple{"PointNClick", "UserLocates", "LOC1|LOC2"},
        std::tuple{"ForeignExchangeTrade", "CurrencyList", "EUR|CAD"}, std::tuple{"Input", "OptionTif", "IOC"},
        std::tuple{"Rir", "DefaultOptionSymbol", "SPX"}})
    dov::WriteIniString(section, key, value);
  ASSERT_TRUE(Start());

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdStockOrderOnTheStreet, 0), 0);
  plat::FakeSurface *stock = fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(Items(*stock, COrderOnTheStreet::kContra), (std::vector<std::string>{"GSCO", "MLCO"}));
  EXPECT_EQ(Items(*stock, COrderOnTheStreet::kClearing), (std::vector<std::string>{"PERS"}));
  EXPECT_EQ(stock->GetText(COrderOnTheStreet::kExtraLabel), "Memo");
  EXPECT_TRUE(stock->IsVisible(COrderOnTheStreet::kLocateCode));
  EXPECT_EQ(Items(*stock, COrderOnTheStreet::kLocateCode), (std::vector<std::string>{"LOC1", "LOC2"}));
  EXPECT_EQ(Items(*stock, COrderOnTheStreet::kCurrency), (std::vector<std::string>{"", "EUR", "CAD", "USD", "GBX"}));

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrderOnTheStreet, 0), 0);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(Items(*option, COptionOrderOnTheStreet::kContra), (std::vector<std::string>{"GSCO", "MLCO"}));
  EXPECT_EQ(Items(*option, COptionOrderOnTheStreet::kClearing), (std::vector<std::string>{"PERS"}));
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kExtraLabel), "Memo");
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kTif), "IOC");
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kUnderlying), "SPX");
  app->ExitInstance();
  app.reset();
}

// A booking's account starts as the document's would: the symbol's override
// first; else a stock takes the default customer and an option the option
// default as set (left empty, it stays empty), while the option customer
// shown beside falls back to the default customer.
TEST_F(StreetWindowAreaTest, TheDefaultAccountsAreTheDocumentsOwn) {
  ASSERT_TRUE(Start());
  StreetBookingView *view = Street();
  ASSERT_NE(view, nullptr);
  StationRole *station = app->Document()->Modules().Find<StationRole>();
  ASSERT_NE(station, nullptr);
  app->Document()->Tables().customerOverrides["IBM"] = "OVR1";
  const struct {
    const char *optionDefault;
    const char *symbol;
    bool option;
    const char *account;
  } cases[] = {
      {"OPT1", "IBM", false, "OVR1"}, {"OPT1", "IBM", true, "OVR1"}, {"OPT1", "GE", false, "CUST1"},
      {"OPT1", "GE", true, "OPT1"},   {"", "GE", true, ""},          {"", "IBM", true, "OVR1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + (c.option ? " option, default " : " stock, default ") + c.optionDefault);
    station->Settings().defaultCustomer = "CUST1";
    station->Settings().defaultOptionCustomer = c.optionDefault;
    EXPECT_EQ(view->DefaultAccountFor(c.symbol, c.option), c.account);
    EXPECT_EQ(view->DefaultCustomer(), "CUST1");
    EXPECT_EQ(view->DefaultOptionCustomer(), *c.optionDefault ? c.optionDefault : "CUST1");
  }
}

// The booth instruction is asked through the trading dialogs the program
// offers; a cancel gives none.
TEST_F(StreetWindowAreaTest, TheBoothInstructionIsAskedThroughTheTradingDialogs) {
  ASSERT_TRUE(Start());
  StreetBookingView *view = Street();
  ASSERT_NE(view, nullptr);
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(1094); // AON
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(view->AskBoothMessage(), std::optional<std::string>("//AON "));
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_EQ(view->AskBoothMessage(), std::nullopt);
}

// A view dropped as its area closes answers "none" to a ticket that stayed
// open and sends nothing; before, it sends through the order bar's view and
// answers from the document.
TEST_F(StreetWindowAreaTest, ADroppedViewAnswersNoneAndSendsNothing) {
  ASSERT_TRUE(Start());
  DocumentModules &modules = app->Document()->Modules();
  ASSERT_NE(modules.Find<StationRole>(), nullptr);
  ASSERT_NE(modules.Find<ApplierRole>(), nullptr);
  ASSERT_NE(modules.Find<QuoteSources>(), nullptr);
  FakeStockOrderBar bar;
  StreetBookingStation station(
      StreetBookingStation::Roles{.station = *modules.Find<StationRole>(),
                                  .lists = *modules.Find<StationRole>(),
                                  .appliers = *modules.Find<ApplierRole>(),
                                  .quotes = *modules.Find<QuoteSources>(),
                                  .choices = modules.Find<CustomerChoices>(),
                                  .tables = modules.Find<SettingsPageTables>(),
                                  .symbolAccounts = modules.Find<SymbolAccounts>()},
      StreetBookingStation::Links{.entry = RolesOf(bar),
                                  .spreads = FindWindowView<SpreadTicketStation>(windows),
                                  .engine = FindWindowView<SpreadTicketCreditEngine>(windows),
                                  .dialogs = [this] { return FindWindowView<OrderEntryDialogs>(windows); }});
  NewOrderRequest request;
  request.SetSymbol("IBM");
  EXPECT_EQ(station.Branch(), "BQZ");
  EXPECT_FALSE(station.TraderId().empty());
  EXPECT_TRUE(station.SendNewOrder(request, NewOrderArgs{.route = "MAN"}));
  ASSERT_EQ(bar.sent.size(), 1u);
  EXPECT_TRUE(station.AdviseSecurity("IBM", 7));
  station.UnadviseSecurity("IBM", 7);

  station.Drop();
  const size_t boxes = fakes.dialogs.OpenCount();
  EXPECT_EQ(station.Branch(), "");
  EXPECT_EQ(station.TraderId(), "");
  EXPECT_EQ(station.Sender().traderId, "");
  EXPECT_FALSE(station.CanTradeAccounts());
  EXPECT_FALSE(station.MayTradeOptions());
  EXPECT_EQ(station.DefaultCustomer(), "");
  EXPECT_EQ(station.DefaultOptionCustomer(), "");
  EXPECT_EQ(station.DefaultAccountFor("IBM", false), "");
  EXPECT_EQ(station.DefaultAccountFor("IBM", true), "");
  EXPECT_TRUE(station.RecentSymbols().empty());
  EXPECT_TRUE(station.CustomerChoices().empty());
  EXPECT_EQ(station.FindOrAddCustomer("ACC1"), std::nullopt);
  EXPECT_EQ(station.Rule80ALetter("ACC1"), 0);
  EXPECT_EQ(station.FindOrAddSecurity("IBM", "QEL", false), std::nullopt);
  EXPECT_FALSE(station.AdviseSecurity("IBM", 7));
  EXPECT_EQ(station.ShortSaleRoom("IBM"), std::nullopt);
  EXPECT_EQ(station.OpenCloseFor("ACC1", "BUY", 100, "IBM"), 0);
  EXPECT_EQ(station.CheckRealtimePrice("MKT", "BUY", "IBM"), "");
  EXPECT_EQ(station.AskBoothMessage(), std::nullopt);
  EXPECT_FALSE(station.ConfirmTransmit(request));
  EXPECT_FALSE(station.SendNewOrder(request, NewOrderArgs{.route = "MAN"}));
  EXPECT_EQ(bar.sent.size(), 1u) << "nothing more was sent";
  EXPECT_EQ(fakes.dialogs.OpenCount(), boxes) << "nothing was asked";
}

} // namespace
} // namespace qel
