#pragma once
// The whole program started as at the desk, its main frame on the test
// surface, against the local test router and stock quote server
// (ProgramPeers), the local option quote server (generation 4), the local
// time-and-sales server and the local credit-limit server: logged on, the
// trader's account, routes and quote grant (stock and option quotes)
// announced, start-up over and the stock and option feeds connected.
// The router's day is not empty at the logon: it holds an order of this
// station booked before the program started ("WDAY"). Once the replay has
// brought it the trader ends start-up from the Help menu, and the start
// records what the blotter showed of it before and right after.
// The credit server is up as at the desk: with none to reach, the credit
// link's worker retries its connect every second of the test clock, which
// moves the program's virtual time minutes ahead of its peers in a blink,
// and the quote logon times out before it is done.
// Header only: the executables that use it link the frame, the test router
// and the quote, option quote, time-and-sales and credit servers themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/HelpCommands.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/Security.h"
// The main window's headers before the blotter rows': its tab bar names its
// tabs as the rows name theirs.
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"

#include "app/blotter/windows/OrderListView.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentOptionFeed.h"
#include "tests/testkit/document/ProgramPeers.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/quote4/QuoteServer4.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace testkit {

// The option chain the option quote server serves: underlying XYZ at 50
// (49.95 to 50.05) with its January 2026 series, strikes 46 to 54 by 2, each
// quoted on CBOE, ISE and AMEX a cent apart. A call's bid is 51 less its
// strike, a put's its strike less 49 (0.05 at least), the ask 0.10 more, and the exchanges' sizes
// are 10, 11, 12 bid and 20, 21, 22 offered: the 50 call is offered at 1.10
// for 20 on CBOE, 1.11 for 21 on ISE and 1.12 for 22 on AMEX. `move` moves
// every bid and ask of the series by that much.
inline std::string ProgramOptionChain(double move = 0) {
  static constexpr const char *kExchanges[] = {"CBOE", "ISE", "AMEX"};
  std::string names;
  std::string lines;
  char buffer[128];
  for (int strike = 46; strike <= 54; strike += 2)
    for (const char *kind : {"CALL", "PUT"}) {
      const std::string name = std::string("XYZ_") + kind + "_16JAN26_" + std::to_string(strike);
      names += (names.empty() ? "" : ",") + name;
      const double bid = std::max(0.05, (kind[0] == 'C' ? 51.0 - strike : strike - 49.0) + move);
      std::snprintf(buffer, sizeof buffer, "|106=%.2f|104=%.2f|114=500", bid, bid + 0.10);
      lines += name + buffer;
      for (size_t i = 0; i < std::size(kExchanges); ++i) {
        std::snprintf(buffer, sizeof buffer, "|series=%s;4=%.2f;3=%.2f;8=%zu;7=%zu", kExchanges[i], bid - 0.01 * i,
                      bid + 0.10 + 0.01 * i, 10 + i, 20 + i);
        lines += buffer;
      }
      lines += "\n";
    }
  return "XYZ|111=50|106=49.95|104=50.05|200=" + names + "\n" + lines;
}

class ProgramOnPeers : public ::testing::Test {
public:
  // The queue of the desk book's router link.
  static constexpr const char *kBookQueue = "QBOOK";

protected:
  ProgramOnPeers() { plat::SetLoop(&m_loop); }
  ~ProgramOnPeers() override {
    if (m_app)
      m_app->ExitInstance();
    m_app.reset();
    m_peers.Stop();
    m_backupOptionQuotes.reset();
    m_optionQuotes.reset();
    m_backupTimeAndSales.reset();
    m_timeAndSales.reset();
    m_credit.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }

  // No earlier copy of the program runs; nothing asks this one to show.
  class OnlyCopy : public qel::SingleInstance {
  public:
    bool ActivatePreviousInstance() override { return false; }
    bool Listen(Handler) override { return true; }
    void Close() override {}
  };
  // The splash shows at once and goes without fading.
  class PlainSplash : public qel::SplashHost {
  public:
    bool Create(int, plat::Size &size) override {
      size = {10, 10};
      return true;
    }
    bool CanFade() const override { return false; }
    bool SetOpacity(int) override { return true; }
    void Destroy() override {}
  };

  // What the blotter showed of the order of the day booked before the
  // logon: once the replay brought it while start-up went on, and right
  // after the trader ended start-up from the Help menu.
  struct StartupBlotter {
    bool replayedInStartup = false;
    bool shownInStartup = false;
    // Help's "End Startup Mode" offered before it was chosen, and after.
    bool endOffered = false;
    bool endOfferedAfter = false;
    bool shownAtEnd = false;
  };

  void Start() {
    ASSERT_TRUE(m_peers.Start(m_env));
    // An order of this station's day, booked before the program starts: a
    // day limit order to buy 300 WDAY at 12.5 for ACC1.
    {
      dov::CDovFix fields;
      // The router gives the order its own id.
      fields.SetField(dov::tag::kClOrdID, TodayInNewYork().letters + "-BQZ-!SEQ!");
      fields.SetField(dov::tag::kMsgType, "D");
      fields.SetField(dov::tag::kSide, "1");
      fields.SetField(dov::tag::kSymbol, "WDAY");
      fields.SetField(dov::tag::kOrderQty, "300");
      fields.SetField(dov::tag::kOrdType, "2");
      fields.SetField(dov::tag::kPrice, "12.5");
      fields.SetField(dov::tag::kTimeInForce, "0");
      fields.SetField(dov::tag::kOnBehalfOfCompID, "ACC1");
      fields.SetField(dov::tag::kOnBehalfOfSubID, "TR1");
      fields.SetField(dov::tag::kTargetLocationID, "INET");
      fields.SetField(dov::tag::kCustomerExtra, "S-ST1");
      std::string order;
      ASSERT_GT(fields.Format(order, false), 0);
      const int32_t number = m_peers.Router().BookOrder("ORDERS", order);
      ASSERT_NE(number, 0);
      m_dayOrderId = m_peers.Router().Orders().at(number).id;
    }
    // The desk book's queue is served on its own: the station's book link
    // takes none of the router's day.
    const std::string bookDay = m_env.File("book-day.txt");
    std::ofstream(bookDay) << "# the desk book's day\n";
    ASSERT_EQ(m_peers.Router().LoadQueueDayFile(kBookQueue, bookDay), 0);
    dov::WriteIniInt("Rir", "UseBookQueue", 1);
    dov::WriteIniString("Rir", "BookQueue", kBookQueue);
    // Its clock ticks, so the station takes it as live, and it keeps the
    // limits of the trader's account.
    ASSERT_TRUE(StartProgramCreditServer(m_credit, "clock 0.05\n"
                                                   "account ACC1 integer 106 1000000000\n"
                                                   "account ACC1 integer 107 5000\n"
                                                   "account ACC1 integer 108 1000000000\n"));
    // The program's time-and-sales feed goes to the quote machine; the
    // backup machine is another loopback address, where nothing listens
    // until a test starts a server there.
    ASSERT_TRUE(StartTimeAndSales(m_timeAndSales, m_env, 0x7F000001, 0));
    dov::WriteIniInt("Router", "TimeAndSalesPortNumber", m_timeAndSales->GetPort());
    dov::WriteIniString("Router", "QUOTE_MACHINE_BACKUP", "127.0.0.2");
    // The option feed goes to the quote machine too, on its own port, and
    // the trader shows option quotes.
    ASSERT_TRUE(StartQuoteServer4(m_env, ProgramOptionChain(), m_optionQuotes));
    dov::WriteIniInt("Router", "OptionQuotePortNumber", m_optionQuotes->GetPort());
    dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
    qel::UseFakeFramePlatform(m_platform, m_fakes, m_loop, m_surface);
    m_platform.splash = &m_splash;
    m_platform.instance = &m_instance;
    m_platform.logon_password_from_environment = [] { return std::string("pw"); };
    m_app = std::make_unique<qel::CBarApp>(m_platform);
    ASSERT_TRUE(m_app->InitInstance({}));
    m_doc = m_app->Document();
    ASSERT_NE(m_doc, nullptr);
    m_peers.Announce("0SO");
    // The replay brings the day's order while start-up goes on.
    const auto blotterShowsDayOrder = [&] {
      return m_app->Frame()->Blotter().GetShownOrdersText().find("WDAY") != std::string::npos;
    };
    RunUntil([&] {
      qel::DotOrder *order = m_doc->Desk().MainOrders().FindOrder(m_dayOrderId.c_str());
      return (order && order->IsFromReport()) || !m_doc->Router().IsStartupMode();
    });
    m_startupBlotter.replayedInStartup = m_doc->Router().IsStartupMode();
    m_startupBlotter.shownInStartup = blotterShowsDayOrder();
    // The trader does not wait for the replay to be over: Help's "End
    // Startup Mode" ends start-up there and then, between two beats of the
    // program's timers.
    m_startupBlotter.endOffered = m_app->Frame()->IsCommandEnabled(qel::kCmdEndStartupMode);
    m_app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(qel::kCmdEndStartupMode, 0), 0);
    ASSERT_FALSE(m_doc->Router().IsStartupMode()) << "End Startup Mode left start-up on";
    m_startupBlotter.shownAtEnd = blotterShowsDayOrder();
    m_startupBlotter.endOfferedAfter = m_app->Frame()->IsCommandEnabled(qel::kCmdEndStartupMode);
    ASSERT_TRUE(RunUntil([&] {
      return m_doc->ResolveDestination("ARCA", "IBM", false, false, false, false, false) == "ARCA";
    })) << m_peers.Router().SessionCount()
        << " router sessions";
    auto *quotes = qel::FindWindowView<qel::QuoteLinksView>(m_doc->Ports().windows);
    ASSERT_NE(quotes, nullptr);
    ASSERT_TRUE(RunUntil([&] { return quotes->StockQuoteConnected(); })) << "the stock feed never connected";
    ASSERT_TRUE(RunUntil([&] {
      qel::COptionFutureQuoteProcessor *option = m_doc->Quotes().Option();
      return option && option->IsConnected();
    })) << "the option feed never connected";
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t ms = 30'000) { return m_loop.RunUntil(done, ms, 10); }
  // A time-and-sales server that knows the station's quote user, listening
  // at the address (host order) on the port (0: any).
  static ::testing::AssertionResult StartTimeAndSales(std::unique_ptr<qel::tools::QuoteServer5> &server,
                                                      const StationEnv &env, uint32_t address, uint16_t port) {
    server = std::make_unique<qel::tools::QuoteServer5>(qel::tools::QuoteServer5Options{.address = address});
    AdmitStationToServer5(*server, env);
    if (server->Start(port) != 0)
      return ::testing::AssertionFailure() << "the time-and-sales server did not start";
    return ::testing::AssertionSuccess();
  }
  // Whether the quote server holds a subscription of the symbol for a
  // session.
  bool ServerHolds(const std::string &symbol) const { return m_peers.QuotesHold(symbol); }

  StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  ProgramPeers m_peers;
  std::unique_ptr<qel::tools::CreditServer> m_credit;
  std::unique_ptr<qel::tools::QuoteServer4> m_optionQuotes;
  std::unique_ptr<qel::tools::QuoteServer4> m_backupOptionQuotes;
  std::unique_ptr<qel::tools::QuoteServer5> m_timeAndSales;
  std::unique_ptr<qel::tools::QuoteServer5> m_backupTimeAndSales;
  plat::FakeWindowServices m_fakes;
  OnlyCopy m_instance;
  PlainSplash m_splash;
  qel::AppPlatform m_platform;
  std::unique_ptr<plat::FakeSurface> m_surface;
  std::unique_ptr<qel::CBarApp> m_app;
  qel::CBarDoc *m_doc = nullptr;
  std::string m_dayOrderId;
  StartupBlotter m_startupBlotter;
};

// The started program as the probes of its ports read it: one probe calls
// one operation of a port on the running station and checks what it
// answers.
class ProgramWiringOnPeers : public ProgramOnPeers {
public:
  using ProgramOnPeers::m_app;
  using ProgramOnPeers::m_backupOptionQuotes;
  using ProgramOnPeers::m_backupTimeAndSales;
  using ProgramOnPeers::m_doc;
  using ProgramOnPeers::m_env;
  using ProgramOnPeers::m_fakes;
  using ProgramOnPeers::m_optionQuotes;
  using ProgramOnPeers::m_peers;
  using ProgramOnPeers::m_startupBlotter;
  using ProgramOnPeers::m_timeAndSales;
  using ProgramOnPeers::RunUntil;
  using ProgramOnPeers::ServerHolds;
  using ProgramOnPeers::StartTimeAndSales;
  using ProgramOnPeers::StartupBlotter;
  template <class View> View *PortView() { return qel::FindWindowView<View>(m_doc->Ports().windows); }
};

using PortProbe = std::function<::testing::AssertionResult(ProgramWiringOnPeers &)>;
using PortProbes = std::map<std::string, PortProbe>;

inline ::testing::AssertionResult Answer(bool ok, const std::string &what) {
  return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what;
}

// An order the router books as if this station had sent it: a day limit
// order of 500 at 10.25 for ACC1 of trader TR1, with this station's item
// "S-ST1" after the given extra text.
struct Booking {
  std::string symbol;
  std::string extra;
  std::vector<std::pair<int32_t, std::string>> fields = {};
  std::string route = "INET";
  std::string side = "1"; // "H": the buy side of a cross
};
// The station's copy of the booked order, once the router's copy and
// acknowledgement came; null when they never did.
qel::DotOrder *Book(ProgramWiringOnPeers &t, const Booking &booking);

// IBM quoted by the local quote server at 25.40 to 25.50; null when the
// quote never came.
qel::Security *QuotedIbm(ProgramWiringOnPeers &t);

// The dialogs a call ran, by title (a dialog no script plays ends as the
// user who closes it ends it), and how many more modeless windows are open
// after it.
struct Shown {
  std::vector<std::string> titles;
  long opened = 0;
};
inline Shown DialogsOf(ProgramWiringOnPeers &t, const std::function<void()> &call) {
  const size_t runs = t.m_fakes.dialogs.runs().size();
  const long open = static_cast<long>(t.m_fakes.dialogs.OpenCount());
  call();
  Shown shown;
  for (size_t i = runs; i < t.m_fakes.dialogs.runs().size(); ++i)
    shown.titles.push_back(t.m_fakes.dialogs.runs()[i].title);
  shown.opened = static_cast<long>(t.m_fakes.dialogs.OpenCount()) - open;
  return shown;
}
// The call ran the dialog of this title once.
inline ::testing::AssertionResult Ran(const Shown &shown, const std::string &title) {
  return Answer(shown.titles == std::vector<std::string>{title}, "ran " + ::testing::PrintToString(shown.titles));
}

inline ::testing::AssertionResult Both(const ::testing::AssertionResult &first,
                                       const ::testing::AssertionResult &second) {
  return first ? second : first;
}

// The probes of the order followers, the group accounts, the order
// commands' ports and the dialogs the document's areas run
// (ProgramWiringOnPeers_slots_test.cpp).
const PortProbes &OrderFollowerProbes();
// The probes of the windows the document asks its window port for
// (ProgramWiringOnPeers_windows_test.cpp).
const PortProbes &WindowPortProbes();
// The probes of the document's timers, the windows that show accounts, the
// sweeps' and the strategies' windows, the desk book's window and the
// time-and-sales windows (ProgramWiringOnPeers_refresh_test.cpp).
const PortProbes &RefreshProbes();
// The probes of the option chain windows on the program's option feed
// (ProgramWiringOnPeers_options_test.cpp).
const PortProbes &OptionProbes();

} // namespace testkit
