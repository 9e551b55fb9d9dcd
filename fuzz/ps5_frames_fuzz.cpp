// A generation-5 distribution server's downstream session takes a
// length-prefixed stream from anyone who connects, before and after logon;
// a station's upstream session takes whatever its quote server sends.
// Neither may crash, serve anything before logon, or take the program down.
//
// Input: one byte of flags (bit 0: log on first; bit 1: feed the upstream
// session instead, one message per piece separated by 0x1F), then the bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Subscriber.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"

namespace {

struct World {
  World() {
    dov::SetBugOutTraceLevel(0);
    plat::SetLoop(&loop);
  }
  plat::ManualLoop loop;
};

World &GetWorld() {
  static World world;
  return world;
}

int ConnectRaw(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void FeedUpstream(std::string_view bytes) {
  dov::testing::RecordingMaster5 master;
  dov::ps5Manager manager;
  manager.PutApplicationMaster(&master);
  manager.SetFeedRoutingMode(!bytes.empty() && (bytes[0] & 1));
  dov::ps5Publisher *p = manager.CreatePublisher();
  // Topics the data may be for: a symbol and one of its queries.
  manager.Subscribe("IBM", 0xFFFFFFFFu);
  manager.Subscribe("IBM|id|1|2", 0x40);
  while (!bytes.empty()) {
    const size_t cut = bytes.find('\x1F');
    const std::string piece(bytes.substr(0, cut));
    if (!piece.empty())
      p->Receive(piece.c_str(), piece.size());
    if (cut == std::string_view::npos)
      break;
    bytes.remove_prefix(cut + 1);
  }
  p->Tick();
  manager.Shutdown();
}

void FeedDownstream(std::string_view bytes, bool logged_on) {
  World &w = GetWorld();
  dov::testing::RecordingMaster5 server_master;
  dov::testing::FakeExternalFeed5 own("own", 50);
  dov::ps5Manager server;
  server.PutApplicationMaster(&server_master);
  server.CreatePublisher(&own);
  server.SetUserPassword("jdoe", "pw");
  server.SetListenAddress(plat::kInaddrLoopback);
  if (server.Listen(0) != 0)
    return;
  const uint16_t port = static_cast<uint16_t>(server.GetListenPort());
  dov::testing::RecordingMaster5 client_master;
  auto client = std::make_unique<dov::ps5Manager>();
  client->PutApplicationMaster(&client_master);
  int raw = -1;
  const auto session = [&]() -> dov::ps5Subscriber * {
    return server.Subscribers().empty() ? nullptr : server.Subscribers().front().get();
  };
  if (logged_on) {
    client->OpenPublisher("127.0.0.1", port, "jdoe", "pw", 0);
    w.loop.RunUntil([&] { return session() && !session()->IsLogonPending(); }, 10000, 5);
  } else {
    raw = ConnectRaw(port);
    w.loop.RunUntil([&] { return session() != nullptr; }, 5000, 5);
  }
  if (dov::ps5Subscriber *s = session()) {
    const bool was_pending = s->IsLogonPending();
    // Cut the stream at a few places, as the network would. A closed
    // connection reads nothing more.
    for (size_t at = 0; at < bytes.size() && !s->IsClosed() && s->IsConnected();) {
      const size_t n = std::min<size_t>(bytes.size() - at, 1 + (static_cast<unsigned char>(bytes[at]) % 97));
      s->ProcessRecv(bytes.data() + at, n);
      at += n;
    }
    // A session that never logged on serves nothing.
    if (was_pending && !s->IsLogonPending())
      __builtin_trap();
    if (was_pending && s->GetActiveSubscriptionCount() != 0)
      __builtin_trap();
  }
  client.reset();
  if (raw >= 0)
    close(raw);
  server.Shutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  GetWorld();
  const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (data[0] & 2)
    FeedUpstream(bytes);
  else
    FeedDownstream(bytes, data[0] & 1);
  return 0;
}
