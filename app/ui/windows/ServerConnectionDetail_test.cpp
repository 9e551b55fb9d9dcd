/*
 * Drives the server connection window through fake window services and a hand-moved clock, with
 * one FakeLinks object playing the router, quote, credit limit and main window views. The fixture
 * opens the window in its constructor, so a test starts with the window up and its first tick
 * still to come. A test changes the fields of links, advances the loop by 1000 ms so that a tick
 * reads them, and then checks the list's cells. Picks go in through a row's drop-down and come out
 * as prompts and as values recorded in links. The answer to a question has to be queued before the
 * pick that raises it.
 */
#include "app/ui/windows/ServerConnectionDetail.h"

#include <gtest/gtest.h>

#include "app/marketdata/QuoteLinksView.h"
#include "app/positions/CreditLinkView.h"
#include "libdov/session/RouterLinkView.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using dov::RouterLinkState;

// The station's links as the views of their owners show them, and the main
// window's status panes.
class FakeLinks : public dov::RouterLinksView, public QuoteLinksView, public CreditLinkView, public MainWindowView {
public:
  // An order router that is fully up: client, socket and open session. OrderRouterStates goes back
  // to this state before each case; the book link keeps its defaults.
  FakeLinks() {
    orders.exists = true;
    orders.current_host = "rtr1";
    orders.queue = "NYC";
    orders.has_socket = true;
    orders.open = true;
  }
  bool InStartupMode() const override { return startup; }
  std::optional<dov::RouterMessageTime> ReplayedMessageTime() const override { return std::nullopt; }
  bool FirstMessageArrived() const override { return first_message; }
  RouterLinkState OrderRouter() const override { return orders; }
  RouterLinkState BookRouter() const override { return book; }
  std::vector<std::string> RouterHosts() const override { return {"rtr1", "rtr2", "rtr3"}; }
  // q1 stands here twice while the drop-down test expects it once, so the window has to drop
  // repeated machines.
  std::vector<std::string> QuoteMachines() const override { return {"q1", "q2", "q1"}; }
  std::vector<std::string> CreditLimitMachines() const override { return {"cl1", "cl2"}; }
  std::vector<std::string> GatewayMachines() const override { return {"g1"}; }
  // One call is one step along the host list, so a host two places ahead takes two calls. The call
  // is counted even when stuck holds the host in place, which lets a test see how often the window
  // tries. A link whose host is not in the list stays as it is.
  void ChangeServers(bool is_book) override {
    RouterLinkState &link = is_book ? book : orders;
    ++rotations;
    // The session moves to the next host of its list.
    const auto hosts = RouterHosts();
    for (size_t i = 0; i < hosts.size(); ++i)
      if (hosts[i] == link.current_host) {
        // The modulo wraps the last host to the first: for rtr3, i is 2 and (2 + 1) % 3 gives 0,
        // which is rtr1.
        link.current_host = stuck ? link.current_host : hosts[(i + 1) % hosts.size()];
        // Without the break the next pass would match the host just set and move the link a second
        // time.
        break;
      }
  }
  bool AnyStockFeedShown() const override { return stock_shown; }
  bool HasEnabledStockFeed() const override { return stock_enabled; }
  bool HasEnabledOptionFxIndexFeed() const override { return false; }
  bool AnyOptionFxIndexShown() const override { return false; }
  std::string StockQuoteMachine() const override { return stock_machine; }
  bool StockQuoteConnected() const override { return stock_connected; }
  void SwitchQuoteMachine(const std::string &machine) override { switched_quote = machine; }
  bool HasActivGateway() const override { return false; }
  std::string ActivServer() const override { return {}; }
  bool IsActivConnected() const override { return false; }
  int ActivStatus() const override { return 0; }
  void SwitchActivServer(const std::string &) override {}
  bool HasOptionProcessor() const override { return false; }
  std::string OptionQuoteMachine() const override { return {}; }
  bool OptionConnected() const override { return false; }
  void ReconnectOption() override {}
  bool HasTimeAndSales() const override { return true; }
  std::string TimeAndSalesMachine() const override { return "q1"; }
  bool TimeAndSalesConnected() const override { return true; }
  void RestartTimeAndSales() override {}
  bool HasCreditLimitProcessor() const override { return true; }
  // With no credit session the first tick blanks the Credit Limit server cell, although
  // CreditServerName still gives the cl1 seen at opening.
  bool HasCreditSession() const override { return false; }
  std::string CreditServerName() const override { return "cl1"; }
  bool CreditConnected() const override { return false; }
  void UpdateStatusPanes() override { ++status_updates; }

  bool startup = false;
  bool first_message = false;
  bool stuck = false;
  RouterLinkState orders, book;
  bool stock_shown = true, stock_enabled = true, stock_connected = false;
  std::string stock_machine = "q1";
  std::string switched_quote;
  int rotations = 0;
  int status_updates = 0;
};

class ServerConnectionDetailTest : public ::testing::Test {
protected:
  ServerConnectionDetailTest() {
    // The window is opened with these services, so the loop goes in first; its timer then runs
    // only as a test advances the loop.
    fakes.services.SetLoop(&loop);
    // The ASSERT macros return from the function and cannot be used in a constructor, so a failed
    // open is recorded here and the next lines still run.
    EXPECT_TRUE(OpenServerConnectionDetail(context));
    surface = fakes.dialogs.OpenSurface(CServerConnectionDetail::kIdd);
    list = surface->control(CServerConnectionDetail::kList).list;
  }
  const CServerConnectionDetail &Dialog() const {
    return *dynamic_cast<const CServerConnectionDetail *>(surface->model());
  }
  // The user picks a text in a row's Server drop-down.
  void Pick(int row, const std::string &text) {
    // A failed ASSERT leaves Pick but not the test that called it, which goes on with its next
    // line.
    ASSERT_FALSE(list->DropDownItems(row, 1).empty());
    list->OnDropDownEnd(row, 1, text);
  }

  // Members are built in this order and destroyed in reverse: loop needs env.clock, and context is
  // made from fakes.services and the address of links, so it has to follow both.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeLinks links;
  const WindowContext context = WindowContext(fakes.services)
                                    .Offer<MainWindowView>(&links)
                                    .Offer<dov::RouterLinksView>(&links)
                                    .Offer<QuoteLinksView>(&links)
                                    .Offer<CreditLinkView>(&links);
  plat::FakeSurface *surface = nullptr;
  plat::ListSource *list = nullptr;
};

// Column 0 holds the row's name, column 1 its server and column 2 its state. Opening fills the
// first two, and the state waits for the timer. The Orders server joins host and queue, so rtr1
// and NYC read "rtr1 - NYC".
TEST_F(ServerConnectionDetailTest, RowsOpenEmptyAndTheFirstTickFillsThem) {
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Server Connection Detail");
  ASSERT_EQ(list->RowCount(), 4); // Orders, Stock Quotes, Time And Sales, Credit Limit
  EXPECT_EQ(list->CellText(0, 0), "Orders");
  EXPECT_EQ(list->CellText(0, 1), "rtr1 - NYC");
  EXPECT_EQ(list->CellText(0, 2), "");
  EXPECT_EQ(list->CellText(3, 1), "cl1");
  loop.AdvanceMs(1000);
  // Connected before the first router message: "No Data" with the UP image.
  EXPECT_EQ(list->CellText(0, 2), "No Data");
  EXPECT_EQ(list->CellLookOf(0, 2).image, 1);
  EXPECT_EQ(list->CellText(1, 2), "DOWN");
  EXPECT_EQ(list->CellLookOf(1, 2).image, 2);
  EXPECT_EQ(list->CellText(3, 1), ""); // no credit session yet
  links.first_message = true;
  loop.AdvanceMs(1000);
  EXPECT_EQ(list->CellText(0, 2), "UP");
}

// The same aborted link reads differently by whether a message has come: AUTH ERR with image 3
// before the first one, DOWN with image 2 after it. The duplicate logon and minimum version cases
// leave the link open, so those flags have to win over UP.
TEST_F(ServerConnectionDetailTest, OrderRouterStates) {
  struct Case {
    const char *name;
    std::function<void(RouterLinkState &)> set;
    bool first;
    std::string text;
    int image;
  };
  const Case cases[] = {
      {"aborted before any message", [](RouterLinkState &l) { l.open = false, l.aborted = true; }, false, "AUTH ERR",
       3},
      {"aborted after messages", [](RouterLinkState &l) { l.open = false, l.aborted = true; }, true, "DOWN", 2},
      {"logged elsewhere", [](RouterLinkState &l) { l.logged_elsewhere = true; }, true, "DUPE LOGON", 4},
      {"minimum version", [](RouterLinkState &l) { l.min_version = true; }, true, "MIN VER", 4},
      {"no socket", [](RouterLinkState &l) { l.has_socket = false, l.open = false; }, true, "DOWN", 2},
      {"no client", [](RouterLinkState &l) { l.exists = false; }, true, "N/A", 0},
  };
  for (const Case &c : cases) {
    // A fresh copy clears what the case before has set; a leftover aborted flag would otherwise
    // colour the next result.
    links.orders = FakeLinks().orders;
    c.set(links.orders);
    links.first_message = c.first;
    loop.AdvanceMs(1000);
    EXPECT_EQ(list->CellText(0, 2), c.text) << c.name;
    EXPECT_EQ(list->CellLookOf(0, 2).image, c.image) << c.name;
  }
}

TEST_F(ServerConnectionDetailTest, PickingABackupRouterRotatesTheSessionAfterTheQuestion) {
  // The current host is offered with its queue, just as its cell shows it, and the other hosts by
  // bare name.
  EXPECT_EQ(list->DropDownItems(0, 1), (std::vector<std::string>{"rtr1 - NYC", "rtr2", "rtr3"}));
  EXPECT_TRUE(list->DropDownItems(0, 2).empty());
  EXPECT_EQ(list->DropDownItems(1, 1), (std::vector<std::string>{"q1", "q2"}));

  Pick(0, "rtr1 - NYC"); // the current entry: nothing
  EXPECT_TRUE(fakes.prompt.shown().empty());

  fakes.prompt.QueueAnswer(plat::kIdYes);
  Pick(0, "rtr3");
  ASSERT_EQ(fakes.prompt.shown().size(), 2u);
  EXPECT_EQ(fakes.prompt.shown()[0].text, "Switch to Alternate Orders Servers?");
  EXPECT_EQ(fakes.prompt.shown()[0].kind, plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2);
  EXPECT_EQ(fakes.prompt.shown()[1].text, "Please wait. Switching servers.");
  // The first rotation goes from rtr1 to rtr2 and the second reaches rtr3, where the rotating
  // stops.
  EXPECT_EQ(links.rotations, 2);
  EXPECT_EQ(links.orders.current_host, "rtr3");
  // The panes are refreshed once for the whole switch, not once per rotation.
  EXPECT_EQ(links.status_updates, 1);

  links.stuck = true; // at most four rotations
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Pick(0, "rtr2");
  // The host stays at rtr3 and rtr2 is never reached, so the 2 earlier rotations and the 4 allowed
  // ones make 6.
  EXPECT_EQ(links.rotations, 6);
}

// Start-up mode refuses before it asks, so that pick needs no queued answer. After it, a No leaves
// the quote machine alone and a Yes hands the picked name to SwitchQuoteMachine.
TEST_F(ServerConnectionDetailTest, StartUpModeCreditLimitAndQuoteSwitches) {
  links.startup = true;
  Pick(1, "q2");
  EXPECT_EQ(fakes.prompt.last().text, "Please wait for Qel to finish loading before switching servers.");
  EXPECT_EQ(links.switched_quote, "");
  links.startup = false;
  loop.AdvanceMs(1000); // the tick puts the current server back into the cell

  fakes.prompt.QueueAnswer(plat::kIdNo);
  Pick(1, "q2");
  EXPECT_EQ(links.switched_quote, "");
  loop.AdvanceMs(1000);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Pick(1, "q2");
  EXPECT_EQ(links.switched_quote, "q2");

  EXPECT_EQ(list->DropDownItems(3, 1), (std::vector<std::string>{"cl1", "cl2"}));
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Pick(3, "cl2");
  EXPECT_EQ(fakes.prompt.last().text, "User directed change of CL servers is not supported.");
}

TEST_F(ServerConnectionDetailTest, TheCommandBringsTheOpenWindowForwardAndOkCloses) {
  surface->ShowWindow(plat::kSwShowNormal);
  EXPECT_TRUE(OpenServerConnectionDetail(context));
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  loop.AdvanceMs(2000); // the timer died with the window
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
}

TEST_F(ServerConnectionDetailTest, DoesNotOpenWithoutTheLinksItShows) {
  // The fixture's own window has to go first, or OpenCount could not be 0 below.
  surface->Click(plat::kIdOk);
  for (const WindowContext &partial :
       {WindowContext(fakes.services).Offer<QuoteLinksView>(&links).Offer<CreditLinkView>(&links),
        WindowContext(fakes.services).Offer<dov::RouterLinksView>(&links).Offer<CreditLinkView>(&links),
        WindowContext(fakes.services).Offer<dov::RouterLinksView>(&links).Offer<QuoteLinksView>(&links)}) {
    EXPECT_FALSE(OpenServerConnectionDetail(partial));
    EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
  }
}

// The main window view is optional, unlike the three link views: the switch goes through and only
// the status pane refresh is left out.
TEST_F(ServerConnectionDetailTest, WithoutAMainWindowASwitchStillHappens) {
  surface->Click(plat::kIdOk);
  const WindowContext no_frame = WindowContext(fakes.services)
                                     .Offer<dov::RouterLinksView>(&links)
                                     .Offer<QuoteLinksView>(&links)
                                     .Offer<CreditLinkView>(&links);
  ASSERT_TRUE(OpenServerConnectionDetail(no_frame));
  // The fixture's list belonged to the closed window, so Pick needs the list of the new one.
  list = fakes.dialogs.OpenSurface(CServerConnectionDetail::kIdd)->control(CServerConnectionDetail::kList).list;
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Pick(1, "q2");
  EXPECT_EQ(links.switched_quote, "q2");
  EXPECT_EQ(links.status_updates, 0);
}

} // namespace
} // namespace qel
