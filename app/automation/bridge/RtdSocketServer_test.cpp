/*
 * Runs the server on real Unix sockets in a temporary folder, with fake feeds and a fake script
 * object behind it. Except where a test starts another process, clients and server share one
 * thread and one ManualLoop, so the server gets on only while a test or a client turns that loop:
 * PollSockets handles socket traffic and RunPending the posted messages, such as the reaping of
 * closed connections. Each feed made is recorded in m_feeds, and the record outlives the feed, so
 * a test can still ask what was called and whether the feed was released.
 */
#include "app/automation/bridge/RtdSocketServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/automation/bridge/RtdFrame.h"
#include "app/automation/bridge/testing/FakeRtdServer.h"
#include "app/automation/bridge/testing/FakeScriptApi.h"
#include "app/automation/bridge/testing/RtdSocketClient.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/InstanceChannel.h"

namespace qel {
namespace {

using Json = nlohmann::json;

// A script or spreadsheet on the other end; a short write fails the test.
class Client : public RtdSocketClient {
public:
  using RtdSocketClient::RtdSocketClient;
  // ASSERT_TRUE can only stand in a void function, hence these wrappers around calls that return a
  // bool. A failure ends the wrapper, not the test.
  void SendRaw(const std::string &bytes) { ASSERT_TRUE(RtdSocketClient::SendRaw(bytes)); }
  void Send(const Json &request) { ASSERT_TRUE(RtdSocketClient::Send(request)); }
};

// The fields are taken by value, so a test can send the same order object several times; req and
// op are written last and win over fields of the same name.
Json Request(int req, const char *op, Json fields = Json::object()) {
  fields["req"] = req;
  fields["op"] = op;
  return fields;
}

// Tests compare the whole reply with this, so a refusal with a key too many or too few fails as
// well.
Json Refusal(int req, const char *code, const std::string &message) {
  return {{"req", req}, {"ok", false}, {"code", code}, {"message", message}};
}

// Ops with nothing to return still answer with a value, which is null: Value(7, nullptr).
Json Value(int req, Json value) { return {{"req", req}, {"ok", true}, {"value", std::move(value)}}; }

class RtdSocketServerTest : public ::testing::Test {
protected:
  RtdSocketServerTest() {
    // mkdtemp writes the chosen name into this array, so it cannot be a string literal. The folder
    // it makes has mode 0700.
    char pattern[] = "/tmp/qel-rtd-XXXXXX";
    m_folder = mkdtemp(pattern);
    // The qel folder does not exist yet; the first Listen has to make it.
    m_path = m_folder + "/qel/rtd.sock";
    // Each server gets a copy of the services, but this function reads the flags through the
    // fixture, so a test can change them while a server runs.
    m_services.makeFeed = [this]() -> std::unique_ptr<RtdServer> {
      if (!m_feedsReady)
        return nullptr;
      m_feeds.push_back(std::make_shared<FakeFeedRecord>());
      m_feeds.back()->everyRefresh = m_everyRefresh;
      return std::make_unique<FakeRtdServer>(m_feeds.back());
    };
  }
  ~RtdSocketServerTest() override { std::filesystem::remove_all(m_folder); }

  std::unique_ptr<RtdSocketServer> Serve(RtdSocketSettings settings = {}) {
    auto server = std::make_unique<RtdSocketServer>(m_loop, m_services, settings);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed Listen is only
    // recorded and the test goes on.
    EXPECT_TRUE(server->Listen(m_path)) << server->LastError();
    return server;
  }
  std::unique_ptr<Client> Greeted() {
    auto client = std::make_unique<Client>(m_loop, m_path);
    // Each connection has to say hello before anything else is served.
    EXPECT_EQ(client->Call(Request(1, "hello", {{"version", 1}})), Value(1, {{"version", 1}}));
    return client;
  }

  dov::ScopedTraceLines m_trace;
  // Servers and clients are locals of the tests or temporaries, so they are destroyed before this
  // loop, which they use to the end.
  plat::ManualLoop m_loop;
  std::string m_folder, m_path;
  RtdBridgeServices m_services;
  bool m_feedsReady = true;
  // Copied into a feed's record when the feed is made; a later change reaches only later feeds. To
  // change a living feed, set its own record.
  std::vector<std::pair<int32_t, RtdValue>> m_everyRefresh; // of the feeds made from now on
  std::vector<std::shared_ptr<FakeFeedRecord>> m_feeds;
};

TEST_F(RtdSocketServerTest, ASpreadsheetSessionRoundTrips) {
  auto server = Serve();
  auto client = Greeted();
  EXPECT_EQ(client->Call(Request(2, "start")), Value(2, 1));
  // The feed is made by start, not by connecting or by hello.
  ASSERT_EQ(m_feeds.size(), 1u);

  Json connected =
      client->Call(Request(3, "connect", {{"id", 7}, {"topics", {"Symbol", "IBM", "Last"}}, {"getNew", true}}));
  EXPECT_EQ(connected, (Json{{"req", 3}, {"ok", true}, {"value", {{"t", "d"}, {"v", 150.25}}}, {"getNew", true}}));
  connected = client->Call(Request(4, "connect", {{"id", 8}, {"topics", {"Clock"}}}));
  EXPECT_EQ(connected["value"], (Json{{"t", "empty"}}));

  // The feed says new values wait; the client pulls them.
  ASSERT_NE(m_feeds[0]->sink, nullptr);
  EXPECT_EQ(m_feeds[0]->sink->UpdateNotify(), RtdCode::Ok);
  EXPECT_EQ(client->Next(), (Json{{"event", "updateNotify"}}));
  m_feeds[0]->changed = {{7, RtdValue::Double(151)}, {8, RtdValue::Date(45000.25)}, {9, RtdValue::Text("x")}};
  EXPECT_EQ(client->Call(Request(5, "refresh")),
            Value(5, Json::parse(R"([[7,{"t":"d","v":151.0}],[8,{"t":"date","v":45000.25}],[9,{"t":"s","v":"x"}]])")));
  // The first refresh took the changes with it, so the second answers an empty list, not null.
  EXPECT_EQ(client->Call(Request(6, "refresh")), Value(6, Json::array()));
  EXPECT_EQ(client->Call(Request(7, "disconnect", {{"id", 7}})), Value(7, nullptr));
  EXPECT_EQ(client->Call(Request(8, "heartbeat")), Value(8, 1));
  // A second start is the feed's refusal, with a text when the feed gave none.
  EXPECT_EQ(client->Call(Request(9, "start")), Refusal(9, "E_FAIL", "start failed: E_FAIL"));
  m_feeds[0]->connectResult = {RtdCode::Fail, ""};
  EXPECT_EQ(client->Call(Request(10, "connect", {{"id", 1}, {"topics", {"Order", "0", "Symbol"}}})),
            Refusal(10, "E_FAIL", "connect failed: E_FAIL"));
  EXPECT_EQ(client->Call(Request(11, "terminate")), Value(11, nullptr));

  // The ending "get" records getNew, sent for topic 7 and left out for 8. The second start is in
  // the list too: it was the feed that refused it, not the connection.
  EXPECT_EQ(m_feeds[0]->calls,
            (std::vector<std::string>{"start", "connect 7 Symbol|IBM|Last get", "connect 8 Clock", "refresh", "refresh",
                                      "disconnect 7", "heartbeat", "start", "connect 1 Order|0|Symbol", "terminate"}));
  EXPECT_EQ(m_feeds.size(), 1u); // one connection, one feed

  // The client goes: the connection and its feed are released.
  client.reset();
  // The server notices the end while polling and destroys the connection in a posted message, so
  // both calls are needed. The bound of 20 rounds turns a connection that is never released into a
  // failure instead of a hang.
  for (int i = 0; i < 20 && server->ConnectionCount() > 0; ++i) {
    m_loop.PollSockets(5);
    m_loop.RunPending();
  }
  EXPECT_EQ(server->ConnectionCount(), 0u);
  EXPECT_TRUE(m_feeds[0]->released);
}

TEST_F(RtdSocketServerTest, RefusedRequestsAreAnsweredAndTheConnectionGoesOn) {
  auto server = Serve();
  Client client(m_loop, m_path);
  EXPECT_EQ(client.Call(Request(1, "start")), Refusal(1, "E_FAIL", "Send hello first"));
  // A version the station does not speak is refused without closing, so the client can try another
  // on the same connection.
  EXPECT_EQ(client.Call(Request(2, "hello", {{"version", 2}})),
            Refusal(2, "E_INVALIDARG", "Unsupported protocol version 2; this station speaks version 1"));
  EXPECT_EQ(client.Call(Request(3, "hello", {{"version", 1}})), Value(3, {{"version", 1}}));

  // 4294967296 is two to the power of 32. Cut to 32 bits it would become 0, a valid id, so the
  // range has to be checked before the number is narrowed.
  Json reply = client.Call(Request(4, "connect", {{"id", 4294967296LL}, {"topics", {"Clock"}}}));
  EXPECT_EQ(reply["req"], 4);
  EXPECT_EQ(reply["code"], "E_INVALIDARG");
  EXPECT_NE(reply["message"].get<std::string>().find("out of range"), std::string::npos) << reply;
  reply = client.Call(Json{{"op", "start"}});
  // There is no id to echo, so the client cannot tell which request was meant; the log names the
  // missing field.
  EXPECT_EQ(reply["req"], nullptr);
  EXPECT_EQ(reply["code"], "E_INVALIDARG");
  EXPECT_TRUE(m_trace.Has("request refused: Missing field 'req'"));

  // Nothing reached a feed; the next good request is served.
  EXPECT_TRUE(m_feeds.empty());
  // The heartbeat is answered although the only start on this connection was refused.
  EXPECT_EQ(client.Call(Request(5, "heartbeat")), Value(5, 1));
}

TEST_F(RtdSocketServerTest, AStationThatCannotServeYetAnswersFailAndIsAskedAgain) {
  m_feedsReady = false;
  auto server = Serve();
  auto client = Greeted();
  EXPECT_EQ(client->Call(Request(2, "start")),
            Refusal(2, "E_FAIL", "The station is not ready to serve spreadsheets yet"));
  // The running server sees the change at the next start. The refused start left no feed behind,
  // so one feed is made in all.
  m_feedsReady = true;
  EXPECT_EQ(client->Call(Request(3, "start")), Value(3, 1));
  EXPECT_EQ(m_feeds.size(), 1u);
}

TEST_F(RtdSocketServerTest, ScriptRequestsReachTheScriptObjectAndItsAnswersComeBack) {
  auto server = Serve();
  auto client = Greeted();
  const Json order = {{"side", "B"},       {"quantity", 300},    {"symbol", "IBM PUT JAN18 150"}, {"price", "1.25"},
                      {"account", "ACC1"}, {"route", "DEFAULT"}, {"special", "OPEN CX=T1"}};
  EXPECT_EQ(client->Call(Request(2, "sendNewOrder", order)), Refusal(2, "E_ACCESSDENIED", "Script API is disabled."));
  EXPECT_EQ(client->Call(Request(3, "savePositions")), Refusal(3, "E_ACCESSDENIED", "Script API is disabled."));

  FakeScriptApi api;
  // Set while the client is already connected: its next request must reach the new object, so a
  // connection may not keep the null it began with.
  server->SetScriptApi(&api);
  EXPECT_EQ(client->Call(Request(4, "sendNewOrder", order)), Value(4, nullptr));
  api.orderResult = {RtdCode::InvalidArg, "Invalid Parameter: Quantity=0   must be positive"};
  Json zero = order;
  zero["quantity"] = 0;
  // The script object's own text comes back unaltered, down to the run of blanks.
  EXPECT_EQ(client->Call(Request(5, "sendNewOrder", zero)),
            Refusal(5, "E_INVALIDARG", "Invalid Parameter: Quantity=0   must be positive"));
  // Two orders, from requests 4 and 5. The one refused while there was no script object was not
  // kept for later.
  ASSERT_EQ(api.orders.size(), 2u);
  EXPECT_EQ(api.orders[0], (ScriptOrderArgs{"B", 300, "IBM PUT JAN18 150", "1.25", "ACC1", "DEFAULT", "OPEN CX=T1"}));
  EXPECT_EQ(api.orders[1].quantity, 0);

  EXPECT_EQ(client->Call(Request(6, "savePositions", {{"file", "/tmp/p.csv"}})), Value(6, nullptr));
  api.saveResult = {RtdCode::Fail, "No such file or directory"};
  EXPECT_EQ(client->Call(Request(7, "savePositions")), Refusal(7, "E_FAIL", "No such file or directory"));
  // The second save named no file and reaches the script object as an empty name.
  EXPECT_EQ(api.files, (std::vector<std::string>{"/tmp/p.csv", ""}));
  EXPECT_TRUE(m_feeds.empty()); // scripts make no feed
}

TEST_F(RtdSocketServerTest, AMalformedOrOversizeFrameClosesTheConnection) {
  auto server = Serve();
  struct Case {
    const char *name;
    std::string bytes;
  };
  std::string notJson, array, oversize;
  AppendRtdFrame(notJson, "{\"req\":1,");
  AppendRtdFrame(array, "[1,2]");
  // The first length that is refused: 1048576 + 1 = 1048577, sent lowest byte first as 01 00 10
  // 00. No payload follows, so the header alone must end the connection.
  const uint32_t over = kRtdMaxRequestBytes + 1;
  oversize = std::string{static_cast<char>(over & 0xFF), static_cast<char>(over >> 8 & 0xFF),
                         static_cast<char>(over >> 16 & 0xFF), static_cast<char>(over >> 24)};
  const Case cases[] = {{"not JSON", notJson}, {"not an object", array}, {"over the limit", oversize}};
  for (const Case &c : cases) {
    auto client = Greeted();
    // Each client starts a feed first, so that its release can be checked once the bad frame has
    // closed the connection.
    EXPECT_EQ(client->Call(Request(2, "start")), Value(2, 1)) << c.name;
    client->SendRaw(c.bytes);
    EXPECT_TRUE(client->Ended()) << c.name;
    EXPECT_TRUE(m_feeds.back()->released) << c.name;
  }
  EXPECT_TRUE(m_trace.Has("is over the limit of 1048576"));
  EXPECT_EQ(server->ConnectionCount(), 0u);
  // The server still serves.
  auto client = Greeted();
}

TEST_F(RtdSocketServerTest, APeerOfAnotherUserIsRefused) {
  // The test cannot connect as somebody else, so it moves the expectation instead: the server
  // admits only the next user number and has to refuse our own.
  auto server = Serve(RtdSocketSettings{getuid() + 1});
  Client client(m_loop, m_path);
  // The connect itself succeeds, because the kernel completes it from the listener's queue. The
  // refusal shows only when the server has accepted and closed.
  ASSERT_TRUE(client.Connected());
  EXPECT_TRUE(client.Ended());
  EXPECT_EQ(server->ConnectionCount(), 0u);
  EXPECT_TRUE(m_trace.Has("refused a peer of user " + std::to_string(getuid())));
  EXPECT_TRUE(m_feeds.empty());
}

TEST_F(RtdSocketServerTest, TheStationLetsItsClientsGo) {
  auto server = Serve();
  auto first = Greeted();
  auto second = Greeted();
  EXPECT_EQ(first->Call(Request(2, "start")), Value(2, 1));
  EXPECT_EQ(second->Call(Request(2, "start")), Value(2, 1));

  // A feed lets its client go (the station's manager at close) ...
  m_feeds[0]->sink->Disconnect();
  // Once the feed has let its client go, further notices fail, and the client reads the disconnect
  // event with no updateNotify before it.
  EXPECT_EQ(m_feeds[0]->sink->UpdateNotify(), RtdCode::Fail);
  EXPECT_EQ(first->Next(), (Json{{"event", "disconnect"}}));
  EXPECT_TRUE(first->Ended());

  // ... and closing the server releases the rest, which are told so too.
  server->Close();
  // The event is still readable after the close, so it has to be written out before the
  // connection's descriptor goes.
  EXPECT_EQ(second->Next(), (Json{{"event", "disconnect"}}));
  EXPECT_TRUE(second->Ended());
  EXPECT_TRUE(m_feeds[0]->released);
  EXPECT_TRUE(m_feeds[1]->released);
  EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(RtdSocketServerTest, AClientThatDoesNotReadIsHeldBackAndGetsEveryReplyInOrder) {
  // Two answers of 40 KB already exceed this mark of 64 KB, so the requests behind them have to
  // wait.
  auto server = Serve(RtdSocketSettings{.outgoingHighWater = 64 * 1024});
  auto client = Greeted();
  EXPECT_EQ(client->Call(Request(2, "start")), Value(2, 1));
  // Each refresh answers 40 KB; the client sends them all before it
  // reads any answer.
  m_feeds[0]->everyRefresh = {{1, RtdValue::Text(std::string(40 * 1024, 'q'))}};
  constexpr int kCount = 24;
  for (int i = 0; i < kCount; ++i)
    client->Send(Request(100 + i, "refresh"));
  for (int i = 0; i < 20; ++i) {
    m_loop.PollSockets(1);
    m_loop.RunPending();
  }
  // Counts the requests that have reached the feed, whether or not their answers were read.
  const auto refreshes = [&] { return std::count(m_feeds[0]->calls.begin(), m_feeds[0]->calls.end(), "refresh"); };
  // How many get through depends on what the socket's own buffer takes as well, so only a bound is
  // tested: fewer than 12 of the 24.
  EXPECT_LT(refreshes(), kCount / 2); // the rest wait until the client reads
  for (int i = 0; i < kCount; ++i) {
    const Json reply = client->Next();
    // Asserted, since one lost or misplaced answer would put every later comparison out of step.
    ASSERT_EQ(reply["req"], 100 + i);
    EXPECT_EQ(reply["value"][0][1]["v"].get<std::string>().size(), 40u * 1024);
  }
  EXPECT_EQ(refreshes(), kCount);
  EXPECT_EQ(client->Call(Request(3, "heartbeat")), Value(3, 1));
}

TEST_F(RtdSocketServerTest, AClientThatHasSentAllStillGetsItsReplies) {
  auto server = Serve();
  // The refresh is too large for the socket's buffer: it is still being
  // written when the end of the requests is read.
  m_everyRefresh = {{1, RtdValue::Text(std::string(512 * 1024, 'z'))}};
  Client client(m_loop, m_path);
  client.Send(Request(1, "hello", {{"version", 1}}));
  client.Send(Request(2, "start"));
  client.Send(Request(3, "refresh"));
  // Only the sending half is closed: the server reads an end of stream while the client can still
  // receive. It must not take that end for a client that has gone.
  client.ShutdownWrite();
  // These turns let the server meet the end of the requests before the client has read anything.
  for (int i = 0; i < 5; ++i) {
    m_loop.PollSockets(1);
    m_loop.RunPending();
  }
  EXPECT_EQ(client.Next()["req"], 1);
  EXPECT_EQ(client.Next()["req"], 2);
  const Json refresh = client.Next();
  EXPECT_EQ(refresh["req"], 3);
  EXPECT_EQ(refresh["value"][0][1]["v"].get<std::string>().size(), 512u * 1024);
  // The connection does close by itself, but only after the last answer has gone out whole.
  EXPECT_TRUE(client.Ended());
  EXPECT_TRUE(m_feeds[0]->released);
}

// A script object whose save raises a box: while it is up, the box's own
// loop runs (here, `box`).
class BoxScriptApi : public FakeScriptApi {
public:
  RtdResult SavePositionsToFile(const std::string &file) override {
    // The call is recorded and its result taken before the box runs, so the box cannot alter the
    // answer of the request it interrupts.
    const RtdResult result = FakeScriptApi::SavePositionsToFile(file);
    if (box)
      box();
    return result;
  }
  std::function<void()> box;
};

TEST_F(RtdSocketServerTest, AClientThatLeavesWhileItsBoxIsUpIsReleasedOnlyAfterTheBox) {
  auto server = Serve();
  BoxScriptApi api;
  api.saveResult = {RtdCode::Fail, "No file name"};
  server->SetScriptApi(&api);
  auto client = Greeted();
  EXPECT_EQ(client->Call(Request(2, "start")), Value(2, 1));
  bool closedInTheBox = false;
  // This runs inside SavePositionsToFile, so everything in it is nested in the server's handling
  // of request 3.
  api.box = [&] {
    client.reset();
    // The station lets the client go while the box is up: the write fails
    // and the connection closes inside the box's loop.
    m_feeds[0]->sink->Disconnect();
    // A reaping handled in these turns has to pass the connection over. Its request is still on
    // the call stack, and destroying it here would let that request go on with a freed object.
    for (int i = 0; i < 10; ++i) {
      m_loop.PollSockets(1);
      m_loop.RunPending();
    }
    // Exactly one connection: the client has gone, but the server still holds on to its object.
    closedInTheBox = server->ConnectionCount() == 1;
  };
  // Sent without waiting for an answer, because the client is destroyed while its own request is
  // being handled.
  client->Send(Request(3, "savePositions"));
  for (int i = 0; i < 40 && server->ConnectionCount() > 0; ++i) {
    m_loop.PollSockets(5);
    m_loop.RunPending();
  }
  EXPECT_TRUE(closedInTheBox);
  EXPECT_EQ(api.files, std::vector<std::string>{""});
  EXPECT_EQ(server->ConnectionCount(), 0u);
  EXPECT_TRUE(m_feeds[0]->released);

  // Without this the next save would run the box again, on a feed that has been released.
  api.box = nullptr;
  auto next = Greeted();
  EXPECT_EQ(next->Call(Request(2, "savePositions")), Refusal(2, "E_FAIL", "No file name"));
}

TEST_F(RtdSocketServerTest, RequestsSentWhileABoxIsUpWaitForItAndAreAnsweredInOrder) {
  auto server = Serve();
  BoxScriptApi api;
  api.saveResult = {RtdCode::Fail, "No file name"};
  server->SetScriptApi(&api);
  int depth = 0;
  int deepest = 0;
  api.box = [&] {
    // depth is the number of boxes open at this moment; deepest keeps the highest seen.
    deepest = std::max(deepest, ++depth);
    // The nested loop turns while further requests are waiting. A server that answered them from
    // in here would open box within box, up to 200 deep.
    for (int i = 0; i < 3; ++i) {
      m_loop.PollSockets(0);
      m_loop.RunPending();
    }
    --depth;
  };
  auto client = Greeted();
  constexpr int kCount = 200;
  std::string frames;
  for (int i = 0; i < kCount; ++i)
    AppendRtdFrame(frames, Request(10 + i, "savePositions").dump());
  // All the frames go out in one write, so the server can hold many whole requests when the first
  // box comes up. It has to go on with those by itself after each answer, as no new bytes will
  // arrive to wake it.
  client->SendRaw(frames);
  for (int i = 0; i < kCount; ++i)
    ASSERT_EQ(client->Next(), Refusal(10 + i, "E_FAIL", "No file name"));
  EXPECT_EQ(api.files.size(), static_cast<size_t>(kCount));
  // One box at a time: no request was begun while another was being answered.
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(client->Call(Request(3, "hello", {{"version", 1}})), Value(3, {{"version", 1}}));
}

TEST_F(RtdSocketServerTest, OneClientOverTheMostIsClosedAndTheOthersAreStillServed) {
  auto server = Serve();
  std::vector<std::unique_ptr<Client>> clients;
  for (size_t i = 0; i < kRtdMaxConnections; ++i)
    clients.push_back(Greeted());
  for (int i = 0; i < 2; ++i) {
    Client extra(m_loop, m_path);
    EXPECT_TRUE(extra.Ended()) << i;
  }
  const std::vector<std::string> lines = m_trace.Lines();
  // Two clients were turned away in a row, and the log still has one line for them.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string &line) { return line.find("the most served") != std::string::npos; }),
            1);
  EXPECT_EQ(server->ConnectionCount(), kRtdMaxConnections);
  // The refusals must not have cost a client already connected its place.
  for (auto &client : clients)
    EXPECT_EQ(client->Call(Request(2, "hello", {{"version", 1}})), Value(2, {{"version", 1}}));

  // One leaves: the next is served again.
  clients.pop_back();
  // The place is free only once the departed connection is reaped; a client connecting earlier
  // would be closed as one too many.
  for (int i = 0; i < 20 && server->ConnectionCount() == kRtdMaxConnections; ++i) {
    m_loop.PollSockets(5);
    m_loop.RunPending();
  }
  auto again = Greeted();
  EXPECT_EQ(again->Call(Request(2, "hello", {{"version", 1}})), Value(2, {{"version", 1}}));
}

// Lowers the process's descriptor limit so that only `spare` more can open;
// puts it back when done.
class ScopedDescriptorLimit {
public:
  explicit ScopedDescriptorLimit(int spare) {
    getrlimit(RLIMIT_NOFILE, &m_saved);
    // dup returns the lowest free number. If that is 20 and spare is 2, the limit becomes 22 and
    // at most 20 and 21 can still be opened; descriptors already open stay usable.
    const int lowest = dup(0);
    close(lowest);
    rlimit lowered = m_saved;
    // Only the soft limit is lowered, so the destructor can raise it again without special rights.
    lowered.rlim_cur = static_cast<rlim_t>(lowest + spare);
    m_set = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  ~ScopedDescriptorLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }
  bool IsSet() const { return m_set; }

private:
  rlimit m_saved{};
  bool m_set = false;
};

TEST_F(RtdSocketServerTest, WithoutDescriptorsTheListenerRestsAndTheFirstClientsAreServed) {
  auto server = Serve();
  auto first = Greeted();
  auto second = Greeted();
  // 78 clients from another process, so that they need none of ours.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  const pid_t clients = fork();
  ASSERT_GE(clients, 0);
  if (clients == 0) {
    // The child gives up its copy of the write end. Otherwise its read below could not see the
    // pipe end when the parent closes the other copy.
    close(gate[1]);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size());
    for (int i = 0; i < 78; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      // These connects block while the listener's queue is full, so the child may still be waiting
      // here when the parent is done.
      if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        break;
    }
    char byte;
    // Keeps the connections open until the pipe ends; a read broken off by a signal is simply
    // repeated.
    while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
    }
    // _exit runs no destructors or exit handlers. The fixture's destructor would remove the folder
    // the parent is still using.
    _exit(0);
  }
  close(gate[0]);
  {
    // Lowered after the fork, so the child keeps the normal limit. The server can take at most two
    // more clients before accept fails.
    ScopedDescriptorLimit limit(2);
    ASSERT_TRUE(limit.IsSet());
    // In each round the accepting is tried, the two old clients must still be answered, and the
    // manual clock then passes the rest, so the listener tries again.
    for (int round = 0; round < 6; ++round) {
      for (int i = 0; i < 50; ++i) {
        m_loop.PollSockets(2);
        m_loop.RunPending();
      }
      EXPECT_EQ(first->Call(Request(10 + round, "hello", {{"version", 1}})), Value(10 + round, {{"version", 1}}));
      EXPECT_EQ(second->Call(Request(10 + round, "hello", {{"version", 1}})), Value(10 + round, {{"version", 1}}));
      m_loop.AdvanceMs(kRtdAcceptRestMs);
    }
  }
  const std::vector<std::string> lines = m_trace.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string &line) { return line.find("accept failed") != std::string::npos; }),
            1);
  // Only the first two are certain; how many of the child's clients got in is left open.
  EXPECT_GE(server->ConnectionCount(), 2u);
  // The child may be stuck in a connect and not reading the pipe, so it is killed rather than
  // asked to leave.
  kill(clients, SIGKILL);
  close(gate[1]);
  int status = 0;
  waitpid(clients, &status, 0);
}

TEST_F(RtdSocketServerTest, TheSocketFolderAndFileAreOursAlone) {
  // A missing folder is made 0700; the socket is 0600.
  {
    auto server = Serve();
    struct stat st;
    ASSERT_EQ(lstat((m_folder + "/qel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(lstat(m_path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second station on the same path is refused while the first serves.
    RtdSocketServer other(m_loop, m_services);
    EXPECT_FALSE(other.Listen(m_path));
    EXPECT_NE(other.LastError().find("another station serves"), std::string::npos);
    // The refused station must not have touched the file of the one that serves.
    EXPECT_TRUE(Client(m_loop, m_path).Connected());
  }
  // The first server was destroyed at the end of the block and has removed its file.
  EXPECT_FALSE(std::filesystem::exists(m_path));

  // A socket file left by a station that died is replaced.
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size());
    // bind makes the file and nothing removes it when the descriptor is closed. With no listener
    // behind it a connect is refused, as after a station that died.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(fd);
    auto server = Serve();
    Greeted();
  }

  // What is in the way and is not our socket stays, and nothing is served.
  const std::string target = m_folder + "/target";
  std::ofstream(target) << "keep";
  ASSERT_EQ(symlink(target.c_str(), m_path.c_str()), 0);
  // One server is used for all the refusals that follow: a failed Listen leaves it able to try
  // again, and LastError speaks of the latest try.
  RtdSocketServer server(m_loop, m_services);
  EXPECT_FALSE(server.Listen(m_path));
  EXPECT_TRUE(std::filesystem::is_symlink(m_path));
  std::filesystem::remove(m_path);
  // Now an ordinary file of our own user: having the right owner is not enough, it has to be a
  // socket.
  std::filesystem::copy_file(target, m_path);
  EXPECT_FALSE(server.Listen(m_path));
  EXPECT_TRUE(std::filesystem::is_regular_file(m_path));
  std::ifstream kept(target);
  std::string text;
  kept >> text;
  // The text is intact, so the link at the socket's path was not followed to its target.
  EXPECT_EQ(text, "keep");
  std::filesystem::remove(m_path);

  // A folder others may enter, or a link in place of the folder, is refused.
  chmod((m_folder + "/qel").c_str(), 0755);
  EXPECT_FALSE(server.Listen(m_path));
  EXPECT_NE(server.LastError().find("mode 0755"), std::string::npos) << server.LastError();
  std::filesystem::remove_all(m_folder + "/qel");
  std::filesystem::create_directory(m_folder + "/real");
  chmod((m_folder + "/real").c_str(), 0700);
  // The folder behind the link would pass each check by itself; only looking at the link instead
  // of its target tells them apart.
  std::filesystem::create_directory_symlink(m_folder + "/real", m_folder + "/qel");
  EXPECT_FALSE(server.Listen(m_path));
  EXPECT_NE(server.LastError().find("not a folder"), std::string::npos) << server.LastError();
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/real/rtd.sock"));
}

TEST_F(RtdSocketServerTest, TheDefaultPathIsInTheRuntimeFolderElseBesideTheSingleInstanceSocket) {
  const char *old = std::getenv("XDG_RUNTIME_DIR");
  // Copied, because setenv may give up the memory old points to; afterwards old is only compared
  // with null.
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
  chmod(m_folder.c_str(), 0700);
  EXPECT_EQ(DefaultRtdSocketPath(), m_folder + "/qel/rtd.sock");
  // The folder is still ours but now open to others, so it counts as unusable and the other path
  // is chosen.
  chmod(m_folder.c_str(), 0777);
  EXPECT_EQ(DefaultRtdSocketPath(), plat::InstanceChannel::SocketPath("rtd.sock"));
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(DefaultRtdSocketPath(), plat::InstanceChannel::SocketPath("rtd.sock"));
  // The fallback folder's name carries the user's number, so the stations of two users do not meet
  // in it.
  EXPECT_NE(DefaultRtdSocketPath().find("/qel-" + std::to_string(getuid()) + "/rtd.sock"), std::string::npos);
  chmod(m_folder.c_str(), 0700);
  // If the variable was not set at the start, the unsetenv above has already restored that.
  if (old != nullptr)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

// The client scripts use, against the socket: both halves read the protocol
// the same way.
TEST_F(RtdSocketServerTest, ThePythonClientSpeaksTheSameProtocol) {
  auto server = Serve();
  FakeScriptApi api;
  api.orderResult = {RtdCode::InvalidArg, "Invalid Parameter: Quantity=0   must be positive"};
  server->SetScriptApi(&api);
  // The exit status tells what went wrong: 3 or 4 when a call that must be refused went through, 1
  // when an assert failed.
  const std::string script = R"(
import sys, qelrtd
with qelrtd.Feed(sys.argv[1]) as feed:
    assert feed.connect(7, ["Symbol", "IBM", "Last"]) == 150.25
    assert feed.wait_for_update(20)
    changed = feed.refresh()
    assert changed == [(7, 151.0), (9, "caf\ufffd")], changed
    try:
        feed.connect(8, ["Order", "0", "Symbol"])
        sys.exit(3)
    except qelrtd.QelRtdError as e:
        assert (e.code, e.message) == ("E_FAIL", "no such order"), e
with qelrtd.ScriptApi(sys.argv[1]) as api:
    try:
        api.send_new_order("B", 0, "IBM", 150.5, special="OPEN")
        sys.exit(4)
    except qelrtd.QelRtdError as e:
        assert (e.code, e.message) == ("E_INVALIDARG", "Invalid Parameter: Quantity=0   must be positive"), e
    api.save_positions_to_file()
)";
  const std::string pythonPath = std::string("PYTHONPATH=") + QEL_PYTHON_CLIENT_DIR;
  std::vector<std::string> args = {QEL_PYTHON3, "-c", script, m_path};
  // These pointers lead into the strings of args, which must stay alive and unchanged until the
  // process is started.
  std::vector<char *> argv;
  for (std::string &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The child gets these two variables alone, not the environment of the test.
  std::vector<char *> envp = {const_cast<char *>(pythonPath.c_str()), const_cast<char *>("PYTHONDONTWRITEBYTECODE=1"),
                              nullptr};
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, QEL_PYTHON3, nullptr, nullptr, argv.data(), envp.data()), 0);

  int status = -1;
  bool notified = false;
  // Measured on the real clock, as the client is a real process and the manual loop's time stands
  // still unless moved.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The server lives in this process, so a blocking wait would leave the client without answers;
  // the loop is turned between checks.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the client did not finish";
    }
    m_loop.PollSockets(5);
    m_loop.RunPending();
    // Once the first topic is connected, the feed has news.
    if (!notified && !m_feeds.empty() && m_feeds[0]->calls.size() == 2) {
      // Two calls are start and the first connect. The values are in place before the notice, as
      // the client refreshes on receiving it, and the refusal is set only now, so topic 7 still
      // gets its value and topic 8 does not.
      m_feeds[0]->changed = {{7, RtdValue::Double(151)}, {9, RtdValue::Text("caf\xe9")}};
      m_feeds[0]->connectResult = {RtdCode::Fail, "no such order"};
      EXPECT_EQ(m_feeds[0]->sink->UpdateNotify(), RtdCode::Ok);
      notified = true;
    }
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_EQ(m_feeds.size(), 1u);
  // The client asks for new values unless told otherwise, hence "get" on both connects. Leaving
  // the with block adds no call to the feed.
  EXPECT_EQ(m_feeds[0]->calls, (std::vector<std::string>{"start", "connect 7 Symbol|IBM|Last get", "refresh",
                                                         "connect 8 Order|0|Symbol get"}));
  ASSERT_EQ(api.orders.size(), 1u);
  // The price was given as the number 150.5 and arrives as text; account and route, not passed,
  // are empty.
  EXPECT_EQ(api.orders[0], (ScriptOrderArgs{"B", 0, "IBM", "150.5", "", "", "OPEN"}));
  EXPECT_EQ(api.files, (std::vector<std::string>{""}));
}

} // namespace
} // namespace qel
