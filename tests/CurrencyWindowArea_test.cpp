// The currency windows' area in the program: started as the station starts,
// it offers the currency order windows' station with the list of open ones
// and the foreign-currency stock ticket's station, after the option spreads'
// area whose views it is built on; each window opens by its kind and from its
// menu command, the document closes the currency order windows by their kind
// through the area, a send is confirmed through the trading dialogs the
// program offers, and the open windows close with the program.
#include "app/trading/windows/CurrencyWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/trading/windows/FxTrade.h"
#include "app/trading/windows/FxTradeViews.h"
#include "app/trading/windows/TradeInForeignCurrency.h"
#include "app/trading/windows/TradeInForeignCurrencyViews.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

class CurrencyWindowAreaTest : public ProgramWindowsTest {
protected:
  CurrencyWindowAreaTest() : ProgramWindowsTest({.trader = "jdoe"}) {}
  ~CurrencyWindowAreaTest() override { ExitProgram(); }
  // The router announces the branch's currency route: the currency windows'
  // commands are live.
  void AllowCurrencyTrading() {
    app->Document()->Session().SetBranch("BQZ");
    app->Document()->UpdateOutQueues("OUTQ_LCL_MSG BQZ FXTRADE FXTRADE");
  }

  plat::ScopedPromptService scopedPrompts{fakes.prompt};
};

TEST_F(CurrencyWindowAreaTest, TheProgramsAreaOffersTheCurrencyWindowsViewsAfterTheSpreads) {
  ASSERT_TRUE(Start());
  ASSERT_NE(app->Areas(), nullptr);
  const std::string graph = app->Areas()->Graph();
  const size_t currency = graph.find(". Currency\n");
  ASSERT_NE(currency, std::string::npos) << graph;
  const size_t spreads = graph.find(". Spreads\n");
  ASSERT_NE(spreads, std::string::npos) << graph;
  EXPECT_LT(spreads, currency) << graph;
  EXPECT_NE(Offered<FxTradeView>(), nullptr);
  EXPECT_NE(Offered<CFxTradeVector>(), nullptr);
  EXPECT_NE(Offered<ForeignCurrencyTicketView>(), nullptr);
}

// A currency order window opens by its kind on its pair and from command
// 21025; the document closes them by their kind (its teardown, the layout's
// restore) through the area's list; one left open closes with the program.
TEST_F(CurrencyWindowAreaTest, TheCurrencyOrderWindowsOpenByKindAndCloseByKindThroughTheArea) {
  ASSERT_TRUE(Start());
  auto *open = Offered<CFxTradeVector>();
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(windows->Open(kFxTradeWindowKind, std::string("EUR/USD")).opened);
  ASSERT_EQ(open->Windows().size(), 1u);
  EXPECT_EQ(open->Windows().front()->Pair(), "EUR/USD");
  EXPECT_NE(fakes.dialogs.OpenSurface(CFxTrade::kIdd), nullptr);
  AllowCurrencyTrading();
  ASSERT_TRUE(app->Frame()->IsCommandEnabled(kCmdFx));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdFx, 0), 0);
  ASSERT_EQ(open->Windows().size(), 2u) << "the command opens a window of its own";

  EXPECT_EQ(windows->CloseByKind(kFxTradeLayout.text), 2);
  EXPECT_TRUE(open->Windows().empty());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CFxTrade::kIdd), nullptr);

  ASSERT_TRUE(windows->Open(kFxTradeWindowKind, std::string("USD/JPY")).opened);
  ASSERT_NE(fakes.dialogs.OpenSurface(CFxTrade::kIdd), nullptr);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CFxTrade::kIdd), nullptr);
  app.reset();
}

// The foreign-currency stock ticket opens from command 21027 and by its kind
// over the area's station; the order bar is off while one is open, and the
// tickets close with the program.
TEST_F(CurrencyWindowAreaTest, TheForeignCurrencyTicketOpensOverTheAreasStationAndClosesWithTheProgram) {
  ASSERT_TRUE(Start());
  AllowCurrencyTrading();
  ASSERT_TRUE(app->Frame()->IsCommandEnabled(kCmdTradeInForeignCurrency));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdTradeInForeignCurrency, 0), 0);
  plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd);
  ASSERT_NE(ticket, nullptr);
  EXPECT_FALSE(app->Frame()->OrderBar().IsEnabled());
  const size_t before = fakes.dialogs.OpenCount();
  ASSERT_TRUE(windows->Open(kTradeInForeignCurrencyWindowKind, std::string()).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), before + 1);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CTradeInForeignCurrencyDisplay::kIdd), nullptr);
  app.reset();
}

// The currency order windows' send confirmation is the trading dialogs'
// transmit confirmation, found when the order goes: sent, it says OK;
// closed, it does not.
TEST_F(CurrencyWindowAreaTest, ACurrencyOrderIsConfirmedThroughTheTradingDialogs) {
  ASSERT_TRUE(Start());
  auto *view = Offered<FxTradeView>();
  ASSERT_NE(view, nullptr);
  NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(100000);
  request.SetSymbol("EUR/USD");
  request.SetPriceText("1.2345");
  request.SetCustomer("ACC1");
  struct Case {
    const char *name;
    bool send;
    bool ok;
  };
  for (const Case &c : {Case{"sent", true, true}, Case{"closed", false, false}}) {
    SCOPED_TRACE(c.name);
    const size_t runs = fakes.dialogs.runs().size();
    fakes.dialogs.QueueScript([&c](plat::FakeSurface &s, plat::CDialogModel &) {
      if (c.send)
        s.Click(CTransmitOrder::kSend);
    });
    EXPECT_EQ(view->ConfirmTransmit(request), c.ok);
    ASSERT_EQ(fakes.dialogs.runs().size(), runs + 1);
    EXPECT_EQ(fakes.dialogs.runs().back().template_id, CTransmitOrder::kIdd);
  }
}

} // namespace
} // namespace qel
