#pragma once
// What the publish/subscribe frame targets share: a virtual-time loop for the
// whole run, the upstream input cut into messages, and the drive of a
// listening server's downstream session, reached by a client that logs on or
// by a raw connection that never does, fed a stream in the cuts the network
// would make. A session that was still logging on must stay so and hold no
// subscription, whatever it was sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "libdov/log/BugOut.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"

namespace fuzz {

struct LoopWorld {
  LoopWorld() {
    dov::SetBugOutTraceLevel(0);
    plat::SetLoop(&loop);
  }
  plat::ManualLoop loop;
};

inline LoopWorld &GetLoopWorld() {
  static LoopWorld world;
  return world;
}

// A plain connection to a loopback port; -1 when refused.
inline int ConnectRaw(uint16_t port) {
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

// Hands take every non-empty piece of bytes between 0x1F separators, one
// message each.
template <class Take> void ForEachPiece(std::string_view bytes, Take take) {
  while (!bytes.empty()) {
    const size_t cut = bytes.find('\x1F');
    const std::string piece(bytes.substr(0, cut));
    if (!piece.empty())
      take(piece);
    if (cut == std::string_view::npos)
      break;
    bytes.remove_prefix(cut + 1);
  }
}

// A client manager with its owner, which outlives it.
template <class Master, class Manager> struct ClientOf {
  ClientOf() { manager.PutApplicationMaster(&master); }
  Master master;
  Manager manager;
};

// How a generation's downstream session is asked what the drive checks.
template <class Session> struct SessionProbe {
  bool (*logon_pending)(Session &);
  bool (*closed)(Session &);
  size_t (*held)(Session &);
};

// The server listens on loopback; the client (made whether or not it logs
// on, as a station would be) opens its upstream session to it through open
// when logged_on, otherwise a raw connection stands in. The first downstream
// session then takes the bytes in cuts of 1 to 97 bytes (each cut's first
// byte sets its length) until it closes.
template <class Client, class Server, class Open, class Session>
void DriveDownstream(Server &server, std::string_view bytes, bool logged_on, Open open,
                     const SessionProbe<Session> &probe) {
  LoopWorld &w = GetLoopWorld();
  server.SetListenAddress(plat::kInaddrLoopback);
  if (server.Listen(0) != 0)
    return;
  const uint16_t port = static_cast<uint16_t>(server.GetListenPort());
  auto client = std::make_unique<Client>();
  int raw = -1;
  const auto session = [&]() -> Session * {
    return server.Subscribers().empty() ? nullptr : server.Subscribers().front().get();
  };
  if (logged_on) {
    open(client->manager, port);
    w.loop.RunUntil([&] { return session() && !probe.logon_pending(*session()); }, 10000, 5);
  } else {
    raw = ConnectRaw(port);
    w.loop.RunUntil([&] { return session() != nullptr; }, 5000, 5);
  }
  if (Session *s = session()) {
    const bool was_pending = probe.logon_pending(*s);
    // A closed connection reads nothing more.
    for (size_t at = 0; at < bytes.size() && !probe.closed(*s) && s->IsConnected();) {
      const size_t n = std::min<size_t>(bytes.size() - at, 1 + (static_cast<unsigned char>(bytes[at]) % 97));
      s->ProcessRecv(bytes.data() + at, n);
      at += n;
    }
    // A session that never logged on serves nothing.
    if (was_pending && !probe.logon_pending(*s))
      __builtin_trap();
    if (was_pending && probe.held(*s) != 0)
      __builtin_trap();
  }
  client.reset();
  if (raw >= 0)
    close(raw);
  server.Shutdown();
}

// One byte of flags (bit 0: log on first; bit 1: feed the upstream session
// instead), then the bytes.
template <class Upstream, class Downstream>
int RunFramesInput(const uint8_t *data, size_t size, Upstream upstream, Downstream downstream) {
  if (size == 0)
    return 0;
  GetLoopWorld();
  const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (data[0] & 2)
    upstream(bytes);
  else
    downstream(bytes, (data[0] & 1) != 0);
  return 0;
}

} // namespace fuzz
