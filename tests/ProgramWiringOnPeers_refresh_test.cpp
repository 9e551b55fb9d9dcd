// The started program's refreshes on its local peers: the document's timers
// redraw the blotter's rows and title the report window; the fills the
// router reports and its allocations reach the open customer P/L windows,
// and the positions read the prices the program's own feed brought; a
// sweep's order reaches its point-and-click window, a strategy's commentary
// opens, a desk book message makes the book's window, and a time-and-sales
// window asks the backup server for its history when the feed fails over.
// The table check over every port is ProgramWiringOnPeers_test.cpp's; the
// rows of an account the router gives the trader have a test of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

// The main window's headers before the blotter rows': its tab bar names its
// tabs as the rows name theirs.
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"

#include "app/blotter/document/BlotterAutoMoves.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/blotter/windows/ReporterStation.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentTimerIds.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "app/positions/SecurityFacts.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/BookOrders.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/dialect/Tags.h"
#include "tests/ProgramOnPeers.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace testkit {
namespace {

using namespace qel;
using T = ProgramWiringOnPeers;

template <class Source> Source *Module(T &t) { return t.m_doc->Modules().Find<Source>(); }

// The router's number of the order it booked last.
int32_t LastBookedNumber(T &t) {
  const auto &orders = t.m_peers.Router().Orders();
  return orders.empty() ? 0 : orders.rbegin()->first;
}

bool BlotterShows(T &t, const std::string &symbol) {
  return t.m_app->Frame()->Blotter().GetShownOrdersText().find(symbol) != std::string::npos;
}

// The customer P/L window of the account, opened as the P/L command opens
// it and rebuilt once; null when it did not open.
CCustomerPL2 *OpenCustomerPL(T &t, const std::string &account) {
  DocumentWindows *windows = t.m_doc->Ports().windows;
  auto *open = t.PortView<CCustomerPL2Vector>();
  if (!windows || !open)
    return nullptr;
  const std::variant<std::string, CustomerPLOpenRequest> request = CustomerPLOpenRequest{.accounts = account};
  if (!windows->Open(kCustomerPLKind, request).opened)
    return nullptr;
  CCustomerPL2 *window = open->Find(account);
  if (!window ||
      !t.RunUntil([&] { return !window->IsDirty() && !window->IsFullRequested() && !window->IsAllocationChanged(); }))
    return nullptr;
  return window;
}

void CloseCustomerPL(T &t) {
  if (DocumentWindows *windows = t.m_doc->Ports().windows)
    windows->CloseByKind(kCustomerPLKind.text);
}

bool ListsSymbol(CListCtrlEx2 &list, const std::string &symbol) {
  for (int row = 0; row < list.GetRowCount(); ++row)
    for (int column = 0; column < list.GetColumnCount(); ++column)
      if (list.GetCellText(row, column) == symbol)
        return true;
  return false;
}

// The document's timers as they reach the main window's lists.
PortProbes TimerProbes() {
  return {
      // A fill's row the trader clicks in the report window titles it with
      // the fill on the document's half-second tick.
      {"DocumentTimerClients.reporterTitle",
       [](T &t) {
         ReporterStation *reporter = t.m_app->Reporter();
         CReporterFrame *window = reporter ? reporter->Window() : nullptr;
         if (!window || !window->HasSurface())
           return Answer(false, "no report window");
         if (!Book(t, {.symbol = "WRTT", .extra = ""}))
           return Answer(false, "the order never came");
         if (!t.m_peers.Router().Fill(LastBookedNumber(t), 200, 10.25))
           return Answer(false, "the router did not fill it");
         CReporterListView &list = window->List();
         int row = -1;
         t.RunUntil([&] {
           for (int at = 0; at < list.RowCount() && row < 0; ++at) {
             list.SelectRow(at, false);
             if (list.FrameTitle().find(" 200 WRTT @ ") != std::string::npos)
               row = at;
           }
           return row >= 0;
         });
         if (row < 0)
           return Answer(false, "no report of the fill");
         list.DeselectAll();
         list.ClearSelectionChanged();
         window->Surface().SetTitle("Reporter");
         list.OnRowPress(row, true, 0);
         std::string title;
         const bool titled = t.RunUntil([&] {
           title = window->Surface().GetTitle();
           return title.find(" 200 WRTT @ 10.25") != std::string::npos;
         });
         return Answer(titled, "titled '" + title + "'");
       }},
      // A filled order leaves the open tab when the trader turns on the move
      // to done: the rows are laid out again on the document's tick.
      {"DocumentTimerClients.blotterStep",
       [](T &t) {
         auto *moves = Module<BlotterAutoMoves>(t);
         DotOrder *order = moves ? Book(t, {.symbol = "WSTP", .extra = ""}) : nullptr;
         if (!order)
           return Answer(false, "no auto moves or no order");
         const DocumentSettings &settings = t.m_doc->Settings();
         const bool toCancel = settings.autoMoveToCancel != 0;
         moves->SetAutoMoves(false, toCancel);
         if (!t.m_peers.Router().Fill(LastBookedNumber(t), 500, 10.25))
           return Answer(false, "the router did not fill it");
         if (!t.RunUntil([&] { return order->GetLeavesQuantity() == 0 && BlotterShows(t, "WSTP"); }))
           return Answer(false, "the filled order is not on the open tab");
         moves->SetAutoMoves(true, toCancel);
         const bool moved = t.RunUntil([&] { return !BlotterShows(t, "WSTP"); }, 5'000);
         moves->SetAutoMoves(settings.autoMoveToDone != 0, toCancel);
         return Answer(moved, "still shown: " + t.m_app->Frame()->Blotter().GetShownOrdersText());
       }},
      // A row on the page that missed its page update listens to its
      // security again at the next tick of the credit customers' timer.
      {"DocumentTimerClients.refreshVisibleRows",
       [](T &t) {
         COrderListView &blotter = t.m_app->Frame()->Blotter();
         DotOrder *order = Book(t, {.symbol = "WVIS", .extra = ""});
         if (!order || !t.RunUntil([&] { return BlotterShows(t, "WVIS"); }, 5'000))
           return Answer(false, "the order's row never showed");
         // The main window gives the blotter room for every row of the day.
         blotter.OnSize(blotter.GetListItemCount() + 10);
         olvItem *row = order->GetBlotterItem();
         Securities *securities = t.m_doc->Quotes().GetSecurities();
         Security *security = securities ? securities->Find(order->GetQuoteSymbol(), 0) : nullptr;
         const Security::Listener listener{blotter.GetSafeHwnd(), static_cast<int64_t>(row ? row->GetSerial() : 0)};
         const auto listens = [&] {
           const std::vector<Security::Listener> &all = security->Listeners();
           return std::find(all.begin(), all.end(), listener) != all.end();
         };
         if (!row || !security || !listens())
           return Answer(false, "no row on the page listens to WVIS");
         security->Unadvise(listener.first, listener.second);
         t.m_doc->OnTimer(DocumentTimerIds::kCreditCustomerTimer);
         return Answer(listens(), "the row does not listen again");
       }},
  };
}

// The windows that show accounts, as fills and allocations reach them.
PortProbes AccountWindowProbes() {
  return {
      // A fill of an account's order redraws its open P/L window with the
      // position, and the account joins the account-symbol index.
      {"DocumentSide::SetPositionWindows",
       [](T &t) {
         // The router gives the trader the account first.
         t.m_peers.Router().Publish(t.m_peers.Router().MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG BQZ TR1 ACC4"));
         if (!t.RunUntil([&] { return t.m_doc->Appliers().CustomerSet().contains("ACC4"); }))
           return Answer(false, "ACC4 never given");
         CCustomerPL2 *window = OpenCustomerPL(t, "ACC4");
         auto *index = Module<AccountSymbolIndex>(t);
         if (!window || !index)
           return Answer(false, "no P/L window or no account index");
         const bool before = ListsSymbol(window->DetailList(), "WPLW") || index->HasAccount("ACC4");
         const bool filled =
             Book(t, {.symbol = "WPLW", .extra = "", .fields = {{dov::tag::kOnBehalfOfCompID, "ACC4"}}}) &&
             t.m_peers.Router().Fill(LastBookedNumber(t), 200, 10.25);
         const bool shown = filled && t.RunUntil([&] { return ListsSymbol(window->DetailList(), "WPLW"); });
         const bool indexed = index->HasAccount("ACC4");
         CloseCustomerPL(t);
         if (before || !filled)
           return Answer(false, before ? "shown before the fill" : "not filled");
         return Answer(shown && indexed, shown ? "the account is not indexed" : "the window never showed WPLW");
       }},
      // An allocation the router sends rebuilds every open P/L window from
      // scratch.
      {"CustomerPLRefreshSlot::SetPLRefresh",
       [](T &t) {
         CCustomerPL2 *window = OpenCustomerPL(t, "ACC1");
         if (!window)
           return Answer(false, "no P/L window");
         const plat::FileTime rebuilt = window->LastRebuild();
         t.m_peers.Router().Publish(t.m_peers.Router().MakeMessage(
             "ORDERS", "RTR", 'X',
             R"(<Allocation AllocID="BQZ-ST1-90" Symbol="IBM" Br="BQZ" Tr="TR1" AllocType="S"/>)"));
         const bool again = t.RunUntil([&] { return window->LastRebuild() != rebuilt && !window->IsFullRequested(); });
         CloseCustomerPL(t);
         return Answer(again, "not rebuilt");
       }},
      // The positions price with the quotes the program's own feed brought.
      {"DocumentSide::SetSecurityFacts",
       [](T &t) {
         auto *positions = Module<CustomerPositionCollection>(t);
         SecurityFactsSource *facts = positions ? positions->Host().GetSecurityFacts() : nullptr;
         if (!facts || !QuotedIbm(t))
           return Answer(false, "no facts or no quote");
         const std::optional<SecurityFacts> ibm = facts->Find("IBM");
         return Answer(ibm && ibm->bid == 25.40 && ibm->ask == 25.50,
                       ibm ? std::to_string(ibm->bid) + " to " + std::to_string(ibm->ask) : "IBM unknown");
       }},
  };
}

// The point-and-click windows as the orders of their sweeps reach them.
PortProbes SweepWindowProbes() {
  return {
      // A stock point-and-click window that sent one order of its sweep
      // shows the order's progress once the router booked it.
      {"StockHitBidFollowerSlot::SetStockHitBidFollower",
       [](T &t) {
         DocumentWindows *windows = t.m_doc->Ports().windows;
         auto *open = t.PortView<CStockPointNClickVector>();
         auto *ids = Module<HitBidIdSource>(t);
         if (!windows || !open || !ids || !windows->Open(kStockPointNClickKind, std::string("WSWP")).opened)
           return Answer(false, "no window or no sweep ids");
         CStockPointNClick *window = nullptr;
         t.RunUntil([&] {
           for (CStockPointNClick *each : open->Windows())
             if (each->SubscribedSymbol() == "WSWP" && each->HasSurface())
               window = each;
           return window != nullptr;
         });
         if (!window) {
           windows->CloseByKind(kStockPointNClickKind.text);
           return Answer(false, "the window never took WSWP");
         }
         // The window's sweep is as its hit-bid press left it: one order
         // out of 500 shares, with the maximum updated when it completes.
         const std::string sweep = ids->MakeHitBidTakeOfferID();
         window->QuickPanels().SetSweepId(sweep);
         window->QuickPanels().Sweep().StartRound(1, 500);
         window->Surface().SetCheck(CStockPointNClick::kUpdateMaxShares, plat::kBstChecked);
         window->Surface().SetText(CStockPointNClick::kSweepProgress, "");
         std::string shown;
         const bool followed = Book(t, {.symbol = "WSWP", .extra = "G-" + sweep}) && t.RunUntil([&] {
           shown = window->Surface().GetText(CStockPointNClick::kSweepProgress);
           return !shown.empty();
         });
         windows->CloseByKind(kStockPointNClickKind.text);
         return Answer(followed && shown.find("Targ:500") != std::string::npos &&
                           shown.find("Open:500") != std::string::npos,
                       "the sweep shows '" + shown + "'");
       }},
      // The commentary of a strategy the trader attached to a parent order
      // opens from the blotter's action.
      {"StrategyWindowsSlot::SetWindowOpener",
       [](T &t) {
         auto *strategies = Module<StrategiesModule>(t);
         StrategyTemplateManager *templates = strategies ? strategies->Templates() : nullptr;
         auto *logic = Module<BlotterLogicHost>(t);
         if (!templates || !logic)
           return Answer(false, "no templates or no blotter logic");
         auto made = std::make_unique<StrategyTemplate_MaxShow>(templates);
         if (!made->SetName("WCOM"))
           return Answer(false, "the name was refused");
         made->SetAuthoredBy("TR1");
         templates->AddTemplate(std::move(made));
         StrategyTemplate *chosen = templates->FindTemplate("WCOM");
         DotOrder *parent = chosen ? Book(t, {.symbol = "WCOM", .extra = "", .route = "MASTER"}) : nullptr;
         if (!parent || !logic->AttachStrategy(*parent, *chosen, {}))
           return Answer(false, "no parent order or no strategy on it");
         const Shown shown = DialogsOf(t, [&] { logic->ShowStrategyCommentary(*parent); });
         return Answer(shown.opened == 1, "opened " + std::to_string(shown.opened));
       }},
  };
}

// How many history queries of the symbol the time-and-sales server was
// asked.
size_t TimeAndSalesQueries(qel::tools::QuoteServer5 &server, const std::string &symbol) {
  const std::vector<std::string> lines = server.SessionSubscriptions();
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string &line) {
    return line.find(": query ") != std::string::npos && line.find(symbol) != std::string::npos;
  }));
}

// The market windows as the feeds renew.
PortProbes FeedWindowProbes() {
  return {
      // When the quote machine goes, the feed moves on to the backup
      // machine, and an open time-and-sales window asks it for its history
      // again.
      {"TimeAndSalesWindowsRequerySlot::SetTimeAndSalesWindowsRequery",
       [](T &t) {
         DocumentWindows *windows = t.m_doc->Ports().windows;
         CTimeAndSalesProcessor *feed = t.m_doc->Quotes().TimeAndSales();
         if (!windows || !feed || !t.RunUntil([&] { return testkit::ReadyForIbm(*feed); }))
           return Answer(false, "the time-and-sales feed never connected");
         const std::variant<std::string, TimeAndSalesOpen> ibm = TimeAndSalesOpen{.symbol = "IBM"};
         qel::tools::QuoteServer5 &primary = *t.m_timeAndSales;
         if (!windows->Open(kTimeAndSalesKind, ibm).opened ||
             !t.RunUntil([&] { return TimeAndSalesQueries(primary, "IBM") > 0 && primary.GetAnsweredCount() > 0; })) {
           windows->CloseByKind(kTimeAndSalesKind.text);
           return Answer(false, "the window never asked for IBM");
         }
         const ::testing::AssertionResult backup =
             T::StartTimeAndSales(t.m_backupTimeAndSales, t.m_env, 0x7F000002, primary.GetPort());
         if (!backup) {
           windows->CloseByKind(kTimeAndSalesKind.text);
           return backup;
         }
         primary.Kill();
         const bool asked =
             t.RunUntil([&] { return TimeAndSalesQueries(*t.m_backupTimeAndSales, "IBM") > 0; }, 120'000);
         windows->CloseByKind(kTimeAndSalesKind.text);
         return Answer(asked, "the window never asked the backup: " +
                                  ::testing::PrintToString(t.m_backupTimeAndSales->SessionSubscriptions()));
       }},
      // With the desk book's hidden window gone, the next message of the
      // book's router link makes it again.
      {"DeskBookWindowSlots::SetWindows",
       [](T &t) {
         auto *book = t.PortView<BookOrdersWindows>();
         if (!book || !t.RunUntil([&] { return t.m_peers.Router().SessionCount() >= 2; }))
           return Answer(false, "no book windows or no book link");
         book->Close();
         tools::TestRouter &router = t.m_peers.Router();
         router.PublishToQueue(T::kBookQueue,
                               router.MakeMessage(T::kBookQueue, "RTR", 'X', R"(<QelBook MTy="N" Sta="ST1"/>)"));
         return Answer(t.RunUntil([&] { return book->Window() != nullptr; }), "no book window");
       }},
  };
}

} // namespace

const PortProbes &RefreshProbes() {
  static const PortProbes probes = [] {
    PortProbes all = TimerProbes();
    for (PortProbes more : {AccountWindowProbes(), SweepWindowProbes(), FeedWindowProbes()})
      all.merge(more);
    return all;
  }();
  return probes;
}

} // namespace testkit

namespace program_account_rows_test {

using testkit::ProgramWiringOnPeers;

bool Shows(ProgramWiringOnPeers &t, const std::string &symbol) {
  return t.m_app->Frame()->Blotter().GetShownOrdersText().find(symbol) != std::string::npos;
}

// An order of an account the trader is not given yet has a hidden row; the
// row shows once the router names the account among the trader's, and every
// hidden row shows once it names them all.
TEST_F(ProgramWiringOnPeers, TheRowsOfAnAccountTheRouterGivesTheTraderShow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const char *account : {"ACC8", "ACC9"})
    ASSERT_NE(testkit::Book(*this, {.symbol = std::string("W") + account,
                                    .extra = "",
                                    .fields = {{dov::tag::kOnBehalfOfCompID, account}}}),
              nullptr)
        << account;
  // Given time to show, neither does.
  RunUntil([&] { return Shows(*this, "WACC8") || Shows(*this, "WACC9"); }, 5'000);
  ASSERT_FALSE(Shows(*this, "WACC8") || Shows(*this, "WACC9")) << "shown before the accounts were the trader's";
  const auto give = [&](const std::string &account) {
    m_peers.Router().Publish(m_peers.Router().MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG BQZ TR1 " + account));
  };
  give("ACC8");
  EXPECT_TRUE(RunUntil([&] { return Shows(*this, "WACC8"); }, 5'000));
  EXPECT_FALSE(Shows(*this, "WACC9"));
  give("ALL");
  EXPECT_TRUE(RunUntil([&] { return Shows(*this, "WACC9"); }, 5'000));
}

} // namespace program_account_rows_test
