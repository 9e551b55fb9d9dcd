/*
 * Runs the diagnostics window against fake views, a recording network probe and fake window
 * services, so that no test of the window touches a network. The fixture fills one record of
 * servers; the views answer from it, and the window's steps advance only when a test moves the
 * manual loop's time. The checks then compare the report with the probe's call lists and with what
 * reached the file, clipboard, mail and prompts. Two further tests need no window: one reads items
 * of an identity text, the other runs the real probe on loopback ports.
 */
#include "app/ui/windows/Diagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/positions/CreditLinkView.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/session/RouterLinkView.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The station as the window's views show it: the trader, the router, quote
// and credit links, each answering from the one record the test fills.
class DiagnosticsViews : public LogonIdentity,
                         public dov::RouterLinksView,
                         public QuoteLinksView,
                         public CreditLinkView {
public:
  // LogonIdentity
  std::string GetStationId() const override { return {}; }
  std::string GetBranch() const override { return {}; }
  std::string GetTraderName() const override { return servers.trader; }
  std::string GetQueToView() const override { return {}; }
  std::string GetSharedText() const override { return {}; }
  // dov::RouterLinksView
  bool InStartupMode() const override { return false; }
  std::optional<dov::RouterMessageTime> ReplayedMessageTime() const override { return std::nullopt; }
  bool FirstMessageArrived() const override { return true; }
  // The link exists exactly when the record names a current router, so one field drives both the
  // flag and the host.
  dov::RouterLinkState OrderRouter() const override {
    dov::RouterLinkState link;
    link.exists = !servers.current_router.empty();
    link.current_host = servers.current_router;
    return link;
  }
  dov::RouterLinkState BookRouter() const override { return {}; }
  std::vector<std::string> RouterHosts() const override { return servers.router_hosts; }
  void ChangeServers(bool) override {}
  // QuoteLinksView
  bool AnyStockFeedShown() const override { return true; }
  bool HasEnabledStockFeed() const override { return true; }
  bool HasEnabledOptionFxIndexFeed() const override { return true; }
  bool AnyOptionFxIndexShown() const override { return true; }
  std::vector<std::string> QuoteMachines() const override { return servers.quote_machines; }
  std::string StockQuoteMachine() const override { return servers.current_stock_quote; }
  bool StockQuoteConnected() const override { return true; }
  void SwitchQuoteMachine(const std::string &) override {}
  bool HasActivGateway() const override { return false; }
  std::vector<std::string> GatewayMachines() const override { return {}; }
  std::string ActivServer() const override { return {}; }
  bool IsActivConnected() const override { return false; }
  int ActivStatus() const override { return 0; }
  void SwitchActivServer(const std::string &) override {}
  // As with the router, an empty machine name stands for a missing processor; HasTimeAndSales
  // works the same way.
  bool HasOptionProcessor() const override { return !servers.current_option_quote.empty(); }
  std::string OptionQuoteMachine() const override { return servers.current_option_quote; }
  bool OptionConnected() const override { return true; }
  void ReconnectOption() override {}
  bool HasTimeAndSales() const override { return !servers.current_time_and_sales.empty(); }
  std::string TimeAndSalesMachine() const override { return servers.current_time_and_sales; }
  bool TimeAndSalesConnected() const override { return true; }
  void RestartTimeAndSales() override {}
  // CreditLinkView
  bool HasCreditLimitProcessor() const override { return true; }
  bool HasCreditSession() const override { return true; }
  std::string CreditServerName() const override { return servers.credit_limit_machine; }
  bool CreditConnected() const override { return true; }
  // The second machine is there to be ignored: the expected lookups hold "cl1" but no "cl2", so
  // only the primary machine is probed.
  std::vector<std::string> CreditLimitMachines() const override { return {servers.credit_limit_machine, "cl2"}; }

  // Each Offer names its interface because this one object implements all four. The context is
  // given pointers to this object, which must therefore outlive any window opened with it.
  WindowContext Context(plat::WindowServices &services) {
    return WindowContext(services)
        .Offer<dov::RouterLinksView>(this)
        .Offer<QuoteLinksView>(this)
        .Offer<CreditLinkView>(this)
        .Offer<LogonIdentity>(this);
  }

  DiagnosticsServers servers;
};

// Records each call in order and answers from two tables: a host missing from `addresses` resolves
// to an empty text, and a port is open unless `closed` holds its "host:port" text.
class FakeProbe : public NetworkProbe {
public:
  std::string GetIPFromName(const std::string &host) override {
    lookups.push_back(host);
    const auto it = addresses.find(host);
    return it == addresses.end() ? "" : it->second;
  }
  bool CanConnect(const std::string &host, int port, std::string *error) override {
    connects.push_back(host + ":" + std::to_string(port));
    if (closed.count(host + ":" + std::to_string(port)) == 0)
      return true;
    *error = "connect error 10061";
    return false;
  }
  // The doubled carriage return is deliberate input: the report is expected to hold "1 hop\r\n2
  // q1\r\n", with plain line ends.
  std::string RunTraceRoute(const std::string &host) override {
    traces.push_back(host);
    return "1 hop\r\r\n2 " + host;
  }
  std::map<std::string, std::string> addresses;
  std::set<std::string> closed;
  std::vector<std::string> lookups, connects, traces;
};

class DiagnosticsTest : public ::testing::Test {
protected:
  DiagnosticsTest() {
    fakes.services.SetLoop(&loop);
    auto &s = views.servers;
    s.trader = "JOE";
    s.credit_limit_machine = "cl1";
    // "rtr1" appears twice to show that a repeated host is looked up once, while "rtr2" gets no
    // address below and so takes the unresolved path.
    s.router_hosts = {"rtr1", "rtr2", "rtr1"};
    s.current_router = "rtr1";
    s.quote_machines = {"q1"};
    s.current_stock_quote = "q1";
    s.current_time_and_sales = ""; // no processor
    s.current_option_quote = "q1";
    // None of the views returns this field; the window takes the upload host from the settings,
    // hence the value written below.
    s.ftp_host = "ftp";
    // The ports are the settings' defaults: 2360, 2090, 2456, 2460, 2756.
    dov::WriteIniString("Upload", "Host", "ftp");
    probe.addresses = {{"cl1", "10.0.0.1"}, {"rtr1", "10.0.0.2"}, {"q1", "10.0.0.3"}, {"ftp", "10.0.0.4"}};
    dov::WriteIniString("Deployment", "SupportMailbox", "support@example.invalid");
  }

  // Declaration order matters: the loop is built on the environment's clock, and members are
  // destroyed in reverse, so the window services go before the loop they were given.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  DiagnosticsViews views;
  FakeProbe probe;
  WindowContext Context() { return views.Context(fakes.services); }
};

TEST_F(DiagnosticsTest, RunsTheFourStepsAndHandsTheReportOn) {
  // Both hosts resolve but one port of each refuses, which is what earns a host a route trace.
  probe.closed = {"q1:2460", "rtr1:2090"};
  // The answer must be queued first, because the command asks its question before it returns.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  RunDiagnosticsCommand(Context(), probe);
  CDiagnostics *d = CDiagnostics::Current();
  ASSERT_NE(d, nullptr);
  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CDiagnostics::kIdd);
  ASSERT_TRUE(s->IsWindowVisible());
  // The first tick writes the configuration and announces the lookups; the remaining 300 ms carry
  // the run through its other steps.
  loop.AdvanceMs(100);
  EXPECT_NE(d->report().find("TraderID: "), std::string::npos);
  EXPECT_NE(d->report().find("List of RTR hosts: rtr1,rtr2,rtr1\r\n"), std::string::npos);
  EXPECT_NE(d->report().find("Resolving names to addresses. Please wait.\r\n"), std::string::npos);
  EXPECT_EQ(s->GetText(CDiagnostics::kReport), d->report());
  loop.AdvanceMs(300);
  // Each name resolved once; the empty current server is neither resolved
  // nor checked; rtr2 does not resolve and gets no port line.
  EXPECT_EQ(probe.lookups, (std::vector<std::string>{"cl1", "ftp", "q1", "rtr1", "rtr2"}));
  // A check is a host and port pair, so q1 is tried on 2456 and on 2460. No line has port 2756
  // because the record names no time-and-sales machine.
  EXPECT_EQ(probe.connects, (std::vector<std::string>{"cl1:2360", "ftp:21", "q1:2456", "q1:2460", "rtr1:2090"}));
  EXPECT_NE(d->report().find("rtr2 = \r\n"), std::string::npos);
  EXPECT_NE(d->report().find("q1:2460 = FAILED (connect error 10061)\r\n"), std::string::npos);
  EXPECT_NE(d->report().find("q1:2456 = OK\r\n"), std::string::npos);
  // The unresolved rtr2 is not traced; only hosts with a refused port are.
  EXPECT_EQ(probe.traces, (std::vector<std::string>{"q1", "rtr1"}));
  EXPECT_NE(d->report().find("Traceroute to q1\r\n1 hop\r\n2 q1\r\n"), std::string::npos);
  EXPECT_EQ(d->step(), 0);
  EXPECT_EQ(fakes.prompt.last().text, "Diagnostics complete.");

  // Binary mode keeps the "\r\n" line ends as stored, so the text can be compared byte for byte.
  std::ifstream file(dov::GetDiagnosticsFilePath(), std::ios::binary);
  std::stringstream stored;
  stored << file.rdbuf();
  EXPECT_EQ(stored.str(), d->report());
  std::string clip;
  ASSERT_TRUE(fakes.clipboard.GetText(clip));
  EXPECT_EQ(clip, d->report());
  ASSERT_EQ(fakes.shell.opened.size(), 1u);
  EXPECT_EQ(fakes.shell.opened[0], "mailto:support@example.invalid?subject=QEL%20Diagnostics&body="
                                   "Click%20here%20and%20select%20Edit\\Paste%20to%20insert%20results.");
  loop.AdvanceMs(1000); // one run per window
  EXPECT_EQ(probe.lookups.size(), 5u);
}

TEST_F(DiagnosticsTest, EverythingReachableTracesNothingAndTheButtonsReport) {
  // Opening through GetInstance skips the warning, and a second call must return the same window.
  CDiagnostics *d = CDiagnostics::GetInstance(Context(), probe);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(CDiagnostics::GetInstance(Context(), probe), d);
  loop.AdvanceMs(400);
  EXPECT_TRUE(probe.traces.empty());
  // The report must end with the traceroute heading: all ports answered, so no trace follows it,
  // and the unresolved rtr2 does not cause one.
  const std::string tail = "= OK\r\n\r\nDoing traceroute. Please wait.\r\n";
  EXPECT_EQ(d->report().substr(d->report().size() - tail.size()), tail);

  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CDiagnostics::kIdd);
  // Set only after the run has finished, so the failure prompt checked next comes from the button.
  fakes.clipboard.SetAvailable(false);
  s->Click(CDiagnostics::kCopy);
  EXPECT_EQ(fakes.prompt.last().text, "Copy to clipboard failed.  Please try manually selecting and copying the text.");
  fakes.shell.result = 2;
  s->Click(CDiagnostics::kEmail);
  EXPECT_EQ(fakes.prompt.last().text, "Could not launch email.");
  EXPECT_EQ(fakes.shell.opened.back(), "mailto:support@example.invalid?subject=QEL%20Diagnostics");

  // Closing must clear the one-window pointer; otherwise the next GetInstance would hand back a
  // window that is gone.
  s->Click(plat::kIdOk); // "Close Window"
  EXPECT_EQ(CDiagnostics::Current(), nullptr);
  EXPECT_NE(CDiagnostics::GetInstance(Context(), probe), nullptr); // a new run
}

TEST_F(DiagnosticsTest, DeclinedWarningOpensNothing) {
  fakes.prompt.QueueAnswer(plat::kIdNo);
  RunDiagnosticsCommand(Context(), probe);
  EXPECT_EQ(CDiagnostics::Current(), nullptr);
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbYesNo);
}

TEST_F(DiagnosticsTest, AContextWithoutTheViewsAsksNothingAndOpensNothing) {
  WindowContext bare = Context();
  // Offering null takes the quote view out of this copy of the context while the other three stay,
  // so a single absent view is enough to refuse.
  bare.Offer<QuoteLinksView>(nullptr);
  EXPECT_FALSE(RunDiagnosticsCommand(bare, probe));
  EXPECT_EQ(CDiagnostics::GetInstance(bare, probe), nullptr);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(CDiagnostics::Current(), nullptr);
}

TEST(DiagnosticsText, IdentityItems) {
  // The wrapped form puts "{" before the first key and "|}" after the last value; lookups must
  // work on it as on the bare list. The key "p" must not match the end of "Vp".
  const std::string id = "qelID={Vp=10.7|Au=JOE|Br=NYC|}\r\n";
  EXPECT_EQ(GetIdTextItem("Vp=10.7|Au=JOE|Br=NYC", "Au"), "JOE");
  EXPECT_EQ(GetIdTextItem("Vp=10.7|Au=JOE|Br=NYC", "Br"), "NYC");
  EXPECT_EQ(GetIdTextItem(id, "Au"), "JOE");
  EXPECT_EQ(GetIdTextItem(id, "p"), ""); // whole keys only
  EXPECT_EQ(GetIdTextItem(id, "SID"), "");
}

TEST(PlatformNetworkProbe, OpenAndClosedLoopbackPorts) {
  testkit::StationEnv env;
  testkit::RawListener listener;
  PlatformNetworkProbe probe;
  // Preset to a non-empty text so that the check below proves a successful connect clears it.
  std::string error = "x";
  EXPECT_TRUE(probe.CanConnect("127.0.0.1", listener.port(), &error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(probe.CanConnect("127.0.0.1", testkit::UnusedPort(), &error));
  EXPECT_EQ(error, "connect error 10061");
  EXPECT_EQ(probe.GetIPFromName("127.0.0.1"), "127.0.0.1");
  // Handed on, "-n" would read as an option of the tracer program instead of a host, so a refusal
  // text is expected.
  EXPECT_EQ(probe.RunTraceRoute("-n"), "Invalid host name for the route tracer.");
}

} // namespace
} // namespace qel
