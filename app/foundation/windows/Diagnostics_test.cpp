#include "app/foundation/windows/Diagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class FakeHost : public DiagnosticsHost {
public:
  DiagnosticsServers Servers() const override { return servers; }
  DiagnosticsServers servers;
};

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
    auto &s = host.servers;
    s.trader = "JOE";
    s.credit_limit_machine = "cl1";
    s.router_hosts = {"rtr1", "rtr2", "rtr1"};
    s.current_router = "rtr1";
    s.quote_machines = {"q1"};
    s.current_stock_quote = "q1";
    s.current_time_and_sales = ""; // no processor
    s.current_option_quote = "q1";
    s.ftp_host = "ftp";
    s.credit_limit_port = 2360;
    s.order_router_port = 2090;
    s.stock_quote_port = 2456;
    s.option_quote_port = 2460;
    s.time_and_sales_port = 2756;
    probe.addresses = {{"cl1", "10.0.0.1"}, {"rtr1", "10.0.0.2"}, {"q1", "10.0.0.3"}, {"ftp", "10.0.0.4"}};
    dov::WriteIniString("Deployment", "SupportMailbox", "support@example.invalid");
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeHost host;
  FakeProbe probe;
};

TEST_F(DiagnosticsTest, RunsTheFourStepsAndHandsTheReportOn) {
  probe.closed = {"q1:2460", "rtr1:2090"};
  fakes.prompt.QueueAnswer(plat::kIdYes);
  RunDiagnosticsCommand(fakes.services, host, probe);
  CDiagnostics *d = CDiagnostics::Current();
  ASSERT_NE(d, nullptr);
  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CDiagnostics::kIdd);
  ASSERT_TRUE(s->IsWindowVisible());
  loop.AdvanceMs(100);
  EXPECT_NE(d->report().find("TraderID: "), std::string::npos);
  EXPECT_NE(d->report().find("List of RTR hosts: rtr1,rtr2,rtr1\r\n"), std::string::npos);
  EXPECT_NE(d->report().find("Resolving names to addresses. Please wait.\r\n"), std::string::npos);
  EXPECT_EQ(s->GetText(CDiagnostics::kReport), d->report());
  loop.AdvanceMs(300);
  // Each name resolved once; the empty current server is neither resolved
  // nor checked; rtr2 does not resolve and gets no port line.
  EXPECT_EQ(probe.lookups, (std::vector<std::string>{"cl1", "ftp", "q1", "rtr1", "rtr2"}));
  EXPECT_EQ(probe.connects, (std::vector<std::string>{"cl1:2360", "ftp:21", "q1:2456", "q1:2460", "rtr1:2090"}));
  EXPECT_NE(d->report().find("rtr2 = \r\n"), std::string::npos);
  EXPECT_NE(d->report().find("q1:2460 = FAILED (connect error 10061)\r\n"), std::string::npos);
  EXPECT_NE(d->report().find("q1:2456 = OK\r\n"), std::string::npos);
  EXPECT_EQ(probe.traces, (std::vector<std::string>{"q1", "rtr1"}));
  EXPECT_NE(d->report().find("Traceroute to q1\r\n1 hop\r\n2 q1\r\n"), std::string::npos);
  EXPECT_EQ(d->step(), 0);
  EXPECT_EQ(fakes.prompt.last().text, "Diagnostics complete.");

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
  CDiagnostics *d = CDiagnostics::GetInstance(fakes.services, host, probe);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(CDiagnostics::GetInstance(fakes.services, host, probe), d);
  loop.AdvanceMs(400);
  EXPECT_TRUE(probe.traces.empty());
  const std::string tail = "= OK\r\n\r\nDoing traceroute. Please wait.\r\n";
  EXPECT_EQ(d->report().substr(d->report().size() - tail.size()), tail);

  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CDiagnostics::kIdd);
  fakes.clipboard.SetAvailable(false);
  s->Click(CDiagnostics::kCopy);
  EXPECT_EQ(fakes.prompt.last().text, "Copy to clipboard failed.  Please try manually selecting and copying the text.");
  fakes.shell.result = 2;
  s->Click(CDiagnostics::kEmail);
  EXPECT_EQ(fakes.prompt.last().text, "Could not launch email.");
  EXPECT_EQ(fakes.shell.opened.back(), "mailto:support@example.invalid?subject=QEL%20Diagnostics");

  s->Click(plat::kIdOk); // "Close Window"
  EXPECT_EQ(CDiagnostics::Current(), nullptr);
  EXPECT_NE(CDiagnostics::GetInstance(fakes.services, host, probe), nullptr); // a new run
}

TEST_F(DiagnosticsTest, DeclinedWarningOpensNothing) {
  fakes.prompt.QueueAnswer(plat::kIdNo);
  RunDiagnosticsCommand(fakes.services, host, probe);
  EXPECT_EQ(CDiagnostics::Current(), nullptr);
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbYesNo);
}

TEST(DiagnosticsText, IdentityItems) {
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
  std::string error = "x";
  EXPECT_TRUE(probe.CanConnect("127.0.0.1", listener.port(), &error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(probe.CanConnect("127.0.0.1", testkit::UnusedPort(), &error));
  EXPECT_EQ(error, "connect error 10061");
  EXPECT_EQ(probe.GetIPFromName("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(probe.RunTraceRoute("-n"), "Invalid host name for the route tracer.");
}

} // namespace
} // namespace qel
