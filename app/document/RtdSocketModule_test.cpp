#include "app/document/RtdSocketModule.h"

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
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/RtdModule.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using RtdJson = nlohmann::json;

// A client of the socket on the test's thread: it lets the station's loop
// run while it waits for a frame.
class RtdSocketTestClient {
public:
  RtdSocketTestClient(plat::ManualLoop &loop, const std::string &path) : m_loop(loop) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    m_connected = connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  }
  ~RtdSocketTestClient() { close(m_fd); }
  bool Connected() const { return m_connected; }

  // The next frame; null at the end of the stream or when none comes.
  RtdJson Next() {
    for (int round = 0; round < 400; ++round) {
      if (m_reader.Take(m_payload) == RtdFrameReader::Next::kFrame)
        return RtdJson::parse(m_payload);
      char buffer[65536];
      const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n == 0)
        return nullptr;
      if (n > 0) {
        m_reader.Append(buffer, static_cast<size_t>(n));
        continue;
      }
      m_loop.PollSockets(5);
      m_loop.RunPending();
    }
    return nullptr;
  }
  RtdJson Call(RtdJson request) {
    request["req"] = ++m_req;
    std::string frame;
    AppendRtdFrame(frame, request.dump());
    EXPECT_EQ(send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    return Next();
  }

private:
  plat::ManualLoop &m_loop;
  int m_fd = -1;
  bool m_connected = false;
  int m_req = 0;
  RtdFrameReader m_reader{kRtdMaxReplyBytes};
  std::string m_payload;
};

RtdJson SocketRefusal(const RtdJson &reply) { return {reply.value("code", ""), reply.value("message", "")}; }

class RtdSocketModuleTest : public ::testing::Test {
protected:
  RtdSocketModuleTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_doc = std::make_unique<CBarDoc>();
    m_doc->Side().SetPorts(m_ports.Ports());
  }
  ~RtdSocketModuleTest() override {
    m_doc.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }
  RtdSocketModule &Socket() { return *m_doc->Modules().Find<RtdSocketModule>(); }
  std::unique_ptr<RtdSocketTestClient> Greeted() {
    auto client = std::make_unique<RtdSocketTestClient>(m_loop, m_path);
    EXPECT_TRUE(client->Connected());
    EXPECT_EQ(client->Call({{"op", "hello"}, {"version", 1}})["ok"], true);
    return client;
  }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  FakeDocumentPorts m_ports; // outlives the document
  std::unique_ptr<CBarDoc> m_doc;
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

  m_doc->Modules().RunStep("RtdManager.Init");
  auto client = Greeted();
  EXPECT_EQ(client->Call({{"op", "start"}})["value"], 1);
  const RtdJson clock = client->Call({{"op", "connect"}, {"id", 7}, {"topics", {"Clock"}}, {"getNew", true}});
  EXPECT_EQ(clock["value"]["t"], "date") << clock.dump();
  EXPECT_EQ(m_doc->Modules().Find<RtdModule>()->ConnectionCount(), 1);
  // The script object answers; its switch is off unless set.
  EXPECT_EQ(SocketRefusal(client->Call(order)), RtdJson({"E_ACCESSDENIED", "Script API is disabled."}));
  EXPECT_EQ(SocketRefusal(client->Call({{"op", "savePositions"}})),
            RtdJson({"E_ACCESSDENIED", "Script API is disabled."}));

  m_doc->Modules().RunStep("RtdManager.Close");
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
