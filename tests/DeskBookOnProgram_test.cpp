// The desk book's windows in the running program: the first book message
// makes the book window hidden and "QELbook..." shows it, the book window
// makes the station a desk, a branch's request shows the request list that
// asks its reject reason through the station, and the book draws its rows
// as the desk sees them.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentWindows.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/windows/BookNotify.h"
#include "app/tools/windows/BookOrders.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

TEST_F(BarAppTest, TheFirstBookMessageMakesTheBookWindowHiddenAndQelBookShowsIt) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookOrders::kIdd), nullptr);
  DeskBookWindowSlots *desk = app->Document()->Modules().Find<DeskBookWindowSlots>();
  ASSERT_NE(desk, nullptr);

  // The station's own appliers, as the logged-on program has them.
  app->Document()->Side().InstallAppliers();
  dov::RouterMessageHeader header;
  header.type = 'X';
  header.queue_name = "BRANCHQ";
  header.number = 1;
  // An acknowledgement, not a customer request: a pending request would
  // bring the window up with the request list.
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-1\" 35=\"8\" 150=\"0\" 39=\"0\" 54=\"1\" 55=\"IBM\" 38=\"100\" />",
                              header);
  plat::FakeSurface *book = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
  ASSERT_NE(book, nullptr);
  EXPECT_FALSE(book->IsWindowVisible());
  ASSERT_NE(desk->Model(), nullptr);
  EXPECT_EQ(desk->Model()->Display(), dynamic_cast<CBookOrders *>(book->model()))
      << "the book shows what it applies in the window";

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  EXPECT_TRUE(book->IsWindowVisible());
  EXPECT_EQ(book->GetTitle(), "Book Orders");

  // Closing by kind (Restore Layout) only hides the window, and is asked once.
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_EQ(windows->CloseByKind("BookOrders"), 1);
  EXPECT_FALSE(book->IsWindowVisible());
  EXPECT_FALSE(book->destroyed());

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookOrders::kIdd), nullptr) << "the window goes with the station";
}

// The frame hands every station the desk book's window port; only the book
// router speaking to it or its book window made makes it a desk, whose
// appliers then acknowledge its principal crosses and refer orders to the
// book's.
TEST_F(BarAppTest, AStationIsADeskOnlyOnceItsBookWindowIsMade) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  CrossDesk *desk = app->Document()->Appliers().GetOrderGroupHooks().crosses;
  ASSERT_NE(desk, nullptr);
  EXPECT_FALSE(desk->HasDeskBook()) << "no book window, no book message";

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  ASSERT_NE(fakes.dialogs.OpenSurface(CBookOrders::kIdd), nullptr);
  EXPECT_TRUE(desk->HasDeskBook());

  app->ExitInstance();
  app.reset();
}

TEST_F(BarAppTest, ABookRequestShowsTheRequestListAndTheBookWindowPassesItsRequestsOn) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookNotify::kIdd), nullptr) << "no list before a request";
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_NE(windows->Find<BookRequestList>(), nullptr) << "the book window gets a request list";

  app->Document()->Side().InstallAppliers();
  dov::RouterMessageHeader header;
  header.type = 'X';
  header.queue_name = "BRANCHQ";
  header.number = 1;
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-1\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" />", header);

  plat::FakeSurface *list = fakes.dialogs.OpenSurface(CBookNotify::kIdd);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsWindowVisible()) << "a request shows the list";
  auto *notify = dynamic_cast<CBookNotify *>(list->model());
  ASSERT_NE(notify, nullptr);
  ASSERT_EQ(notify->GetItemCount(), 1);
  const std::string requestName = notify->Rows().GetItemText(0, kBookNotifyRequestName);
  EXPECT_TRUE(requestName.ends_with("-ABC-1")) << requestName;
  plat::FakeSurface *book = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
  ASSERT_NE(book, nullptr);
  auto *bookWindow = dynamic_cast<CBookOrders *>(book->model());
  ASSERT_NE(bookWindow, nullptr);
  EXPECT_TRUE(bookWindow->HasRequests()) << "the book window reads the list it passes requests to";

  // A second book message makes no second list.
  header.number = 2;
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-2\" 35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"50\" />", header);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookNotify::kIdd), list);
  EXPECT_EQ(notify->GetItemCount(), 2);

  // Closing hides the list with its rows; the book window's "show" shows it again.
  EXPECT_EQ(windows->CloseByKind("BookOrders"), 1);
  list->CloseBox();
  EXPECT_FALSE(list->IsWindowVisible());
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
  EXPECT_TRUE(list->IsWindowVisible()) << "the book window brings its pending requests up";

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CBookNotify::kIdd), nullptr) << "the list goes with the station";
}

TEST_F(BarAppTest, TheRequestListAsksThroughTheStationAndTellsTheTraderWhatWasNotSent) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  app->Document()->Side().InstallAppliers();
  dov::RouterMessageHeader header;
  header.type = 'X';
  header.queue_name = "BRANCHQ";
  header.number = 1;
  app->Document()->OnBookData("<DOVFIX 11=\"AB12-ABC-1\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" />", header);
  plat::FakeSurface *list = fakes.dialogs.OpenSurface(CBookNotify::kIdd);
  ASSERT_NE(list, nullptr);
  auto *notify = dynamic_cast<CBookNotify *>(list->model());
  ASSERT_NE(notify, nullptr);
  ASSERT_EQ(notify->GetItemCount(), 1);
  notify->Rows().Select(notify->Rows().IdAt(0), false);

  // The reject reason comes from the station's input box, with its text as
  // typed; the desk's reject answers the request, and with no router to take
  // it the trader is told the order was not rejected.
  dov::ScopedTraceLines trace;
  std::string prompt;
  std::string initial;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    prompt = s.GetText(CUserInputDlg::kPrompt);
    initial = s.GetText(CUserInputDlg::kEdit);
    s.SetText(CUserInputDlg::kEdit, "Symbol halted");
    s.Click(plat::kIdOk);
  });
  const size_t boxesBefore = fakes.prompt.shown().size();
  notify->OnMenuCommand(kBookReject);
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CUserInputDlg::kIdd);
  EXPECT_EQ(prompt, "Enter reject reason");
  EXPECT_EQ(initial, "Please call KTW for assistance");
  EXPECT_TRUE(trace.Has("Cannot send reject.  Order was NOT rejected.")) << "an unsent reject is never silent";
  EXPECT_EQ(notify->GetItemCount(), 1) << "the request stays to be answered";

  // An acceptance whose claim the router does not take is told as an
  // error, and the request stays.
  notify->OnMenuCommand(kBookAcceptAgency);
  EXPECT_GT(fakes.prompt.shown().size(), boxesBefore) << "an unsent claim is never silent";
  EXPECT_EQ(notify->GetItemCount(), 1);
}

// The book's rows as the program draws them: a stock its exchange reports
// halted on red, cancelled and rejected orders underlined (not struck
// through), the others on grey.
TEST_F(BarAppBookTest, TheBookDrawsHaltedRowsRedAndCancelledOrRejectedRowsUnderlined) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  StartDesk();
  BookOrder *halted = Accept(1, "54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\"");
  BookOrder *cancelled = Accept(2, "54=\"2\" 55=\"MSFT\" 38=\"300\" 40=\"2\" 44=\"40\"");
  BookOrder *rejected = Accept(3, "54=\"1\" 55=\"AAPL\" 38=\"100\" 40=\"2\" 44=\"150\"");
  ASSERT_TRUE(halted && cancelled && rejected);
  // IBM's quote record as the stock feed leaves it: "Trading Halt" from the
  // listing exchange. MSFT trades.
  Securities *securities = FindFrameDocumentRoles(*app->Document()).quotes.GetSecurities();
  ASSERT_NE(securities, nullptr);
  std::vector<dov::RecordRef<dov::Tarv3Security>> records;
  for (const auto &[symbol, text] : {std::pair<const char *, const char *>{"IBM", "{xpss={MDX1={Xsts=50|}}}"},
                                     {"MSFT", "{xpss={MDX1={Xsts=51|}}}"}}) {
    Security *security = securities->FindOrAdd(symbol, "QEL", 0, true);
    ASSERT_NE(security, nullptr) << symbol;
    records.emplace_back(new dov::Tarv3Security(symbol));
    dov::xxTextReader reader(text);
    records.back()->Decode(reader, 100);
    security->SetStockRecord(records.back().get());
  }
  cancelled->Order().SetCancelledQuantity(300);
  rejected->rejected = true;
  CBookOrders *window = OpenBook();
  ASSERT_NE(window, nullptr);
  window->RefreshAllRows();
  BookOrderRows &rows = window->Orders();
  struct Expected {
    BookOrder *order;
    const char *status;
    plat::ColorRef back;
    bool underline;
  };
  const plat::ColorRef grey = plat::Rgb(0xD3, 0xD3, 0xD3);
  const Expected expected[] = {{halted, "Open", plat::Rgb(0xFF, 0, 0), false},
                               {cancelled, "Canceled", grey, true},
                               {rejected, "Rejected", grey, true}};
  for (const Expected &e : expected) {
    SCOPED_TRACE(e.status);
    const int row = rows.FindName(e.order->Name());
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows.GetItemText(row, kBookColStatus), e.status);
    const plat::CellLook look = rows.CellLookOf(row, kBookColSymbol);
    EXPECT_EQ(look.back, e.back);
    EXPECT_EQ(look.underline, e.underline);
    EXPECT_FALSE(look.strike);
  }
  // The halt ends with the exchange's resume.
  dov::xxTextReader resume("{xpss={MDX1={Xsts=51|}}}");
  records[0]->Decode(resume, 100);
  EXPECT_EQ(rows.CellLookOf(rows.FindName(halted->Name()), 0).back, grey);
  for (const char *symbol : {"IBM", "MSFT"})
    securities->Find(symbol, 0)->SetStockRecord(nullptr);
  app->ExitInstance();
  app.reset();
}

} // namespace
} // namespace qel
