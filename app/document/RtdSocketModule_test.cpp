#include "app/automation/bridge/RtdSocketModule.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/automation/bridge/RtdFrame.h"
#include "app/automation/bridge/testing/RtdSocketClient.h"
#include "app/automation/rtd/RtdModule.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

using RtdJson = nlohmann::json;

// A client of the socket on the test's thread, numbering its requests.
class RtdSocketTestClient : public RtdSocketClient {
public:
  using RtdSocketClient::RtdSocketClient;
  RtdJson Call(RtdJson request) { return CallNumbered(std::move(request)); }
};

RtdJson SocketRefusal(const RtdJson &reply) { return {reply.value("code", ""), reply.value("message", "")}; }

class RtdSocketModuleTest : public testkit::DocumentFixture {
protected:
  RtdSocketModuleTest() { MakeDocument(); }
  RtdSocketModule &Socket() { return *m_doc->Modules().Find<RtdSocketModule>(); }
  std::unique_ptr<RtdSocketTestClient> Greeted() {
    auto client = std::make_unique<RtdSocketTestClient>(m_loop, m_path);
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(client->Call({{"op", "hello"}, {"version", 1}})["ok"], true);
    return client;
  }

  std::string m_path = m_env.File("rtd/rtd.sock");
};

// A client that comes before the document's Init is refused, spreadsheet
// and script calls alike; after it the feed serves; at the close every
// client is told to go before the socket goes.
TEST_F(RtdSocketModuleTest, ServesTheDocumentsFeedsOnceReadyAndLetsClientsGoAtTheClose) {
  ASSERT_TRUE(Socket().Listen(m_path));
  EXPECT_EQ(Socket().Path(), m_path);
  struct stat st {};
  ASSERT_EQ(lstat(m_path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));

  auto early = Greeted();
  EXPECT_EQ(SocketRefusal(early->Call({{"op", "connect"}, {"id", 1}, {"topics", {"Clock"}}, {"getNew", true}})),
            RtdJson({"E_FAIL", "The station is not ready."}));
  const RtdJson order = {{"op", "sendNewOrder"}, {"side", "B"},       {"quantity", 100}, {"symbol", "IBM"},
                         {"price", "10.5"},      {"account", "ACC1"}, {"route", "NYSE"}, {"special", ""}};
  EXPECT_EQ(SocketRefusal(early->Call(order)), RtdJson({"E_FAIL", "The station is not ready."}));

  m_doc->Modules().RunStep(StartupStep::kRtdManagerInit);
  auto client = Greeted();
  EXPECT_EQ(client->Call({{"op", "start"}})["value"], 1);
  const RtdJson clock = client->Call({{"op", "connect"}, {"id", 7}, {"topics", {"Clock"}}, {"getNew", true}});
  EXPECT_EQ(clock["value"]["t"], "date") << clock.dump();
  EXPECT_EQ(m_doc->Modules().Find<RtdModule>()->ConnectionCount(), 1);
  // The script object answers; its switch is off unless set.
  EXPECT_EQ(SocketRefusal(client->Call(order)), RtdJson({"E_ACCESSDENIED", "Script API is disabled."}));
  EXPECT_EQ(SocketRefusal(client->Call({{"op", "savePositions"}})),
            RtdJson({"E_ACCESSDENIED", "Script API is disabled."}));

  m_doc->Modules().Close(ClosingPart::kRtdManager);
  EXPECT_EQ(client->Next(), RtdJson({{"event", "disconnect"}}));
  EXPECT_TRUE(client->Next().is_null()) << "the station closed the connection";
  EXPECT_FALSE(Socket().IsListening());
  EXPECT_NE(lstat(m_path.c_str(), &st), 0) << "the socket file is removed";
  EXPECT_EQ(Socket().ConnectionCount(), 0u);
}

// A socket that cannot be served is logged with its reason at level 1 and
// the station goes on without it; a later Listen on a good path serves.
TEST_F(RtdSocketModuleTest, ASocketThatCannotBeServedIsLoggedAndTheStationGoesOn) {
  dov::ScopedTraceLines trace;
  const std::string open = m_env.File("open");
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  EXPECT_FALSE(Socket().Listen(open + "/rtd.sock"));
  EXPECT_FALSE(Socket().IsListening());
  bool logged = false;
  for (const std::string &line : trace.Lines())
    logged |= line.find("Error*!*") != std::string::npos &&
              line.find("spreadsheets and scripts are not served") != std::string::npos &&
              line.find("it must be ours with mode 0700") != std::string::npos;
  EXPECT_TRUE(logged) << "the reason is in the trace at level 1";
  ASSERT_TRUE(Socket().Listen(m_path));
  EXPECT_TRUE(Greeted() != nullptr);
}

} // namespace
} // namespace qel
