#include "platform/net/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/net/WinSock.h"

namespace plat {

namespace {

// Answers nobody took are forgotten, oldest first, beyond this many.
constexpr size_t kMaxUntakenAnswers = 256;

// One look-up. The worker fills it in and rings the event descriptor; the
// loop's watch of that descriptor posts the answer on the loop's thread, so
// no thread other than the loop's ever touches the loop beyond the watch.
struct Lookup {
  ~Lookup() {
    if (wake_fd >= 0)
      close(wake_fd);
  }
  int wake_fd = -1;
  WindowId window = 0;
  uint32_t message = 0;
  bool reverse = false;
  std::string name;
  uint32_t address = 0;
  std::mutex mutex; // guards the answer
  bool done = false;
  int error = 0;
  HostEntry answer;
};

struct Registry {
  std::mutex mutex;
  std::map<LookupHandle, std::shared_ptr<Lookup>> lookups;
  std::deque<LookupHandle> answered; // oldest first
  LookupHandle next = 1;
};

Registry &GetRegistry() {
  static Registry *registry = new Registry; // outlives workers still running at exit
  return *registry;
}

int ForwardLookup(const std::string &name, HostEntry &out) {
  // A dotted address is its own answer: asking the resolver for its canonical
  // name would send a reverse query that can hang on a machine with no
  // reachable name server.
  in_addr numeric{};
  if (inet_pton(AF_INET, name.c_str(), &numeric) == 1) {
    out = HostEntry{name, {ntohl(numeric.s_addr)}};
    return 0;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo *result = nullptr;
  const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &result);
  if (rc != 0)
    return WsaErrorFromAddrInfo(rc, errno);
  out = HostEntry{};
  out.name = result && result->ai_canonname ? result->ai_canonname : name;
  for (addrinfo *ai = result; ai; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET)
      continue;
    const auto *sin = reinterpret_cast<const sockaddr_in *>(ai->ai_addr);
    const uint32_t address = ntohl(sin->sin_addr.s_addr);
    bool seen = false;
    for (uint32_t a : out.addresses)
      seen = seen || a == address;
    if (!seen)
      out.addresses.push_back(address);
  }
  freeaddrinfo(result);
  return out.addresses.empty() ? kWsaNoData : 0;
}

int ReverseLookup(uint32_t address, HostEntry &out) {
  // Every address of 127/8 is this machine: its name needs no resolver, and
  // asking one about an address the hosts file does not list (a second local
  // server on 127.0.0.2) can wait on a name server for minutes.
  if ((address >> 24) == 127) {
    out = HostEntry{"localhost", {address}};
    return 0;
  }
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(address);
  char host[NI_MAXHOST] = {};
  const int rc =
      getnameinfo(reinterpret_cast<const sockaddr *>(&sin), sizeof sin, host, sizeof host, nullptr, 0, NI_NAMEREQD);
  if (rc != 0)
    return WsaErrorFromAddrInfo(rc, errno);
  out = HostEntry{host, {address}};
  return 0;
}

void RunLookup(std::shared_ptr<Lookup> lookup) {
  HostEntry answer;
  const int error = lookup->reverse ? ReverseLookup(lookup->address, answer) : ForwardLookup(lookup->name, answer);
  {
    std::lock_guard lock(lookup->mutex);
    lookup->error = error;
    lookup->answer = std::move(answer);
    lookup->done = true;
  }
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(lookup->wake_fd, &one, sizeof one);
}

void ForgetOldAnswers(Registry &r) {
  while (r.answered.size() > kMaxUntakenAnswers) {
    r.lookups.erase(r.answered.front());
    r.answered.pop_front();
  }
}

// On the loop's thread once the worker has rung.
void Deliver(MessageLoop *loop, LookupHandle handle, std::shared_ptr<Lookup> lookup) {
  uint64_t count = 0;
  [[maybe_unused]] ssize_t n = read(lookup->wake_fd, &count, sizeof count);
  int error = 0;
  {
    std::lock_guard lock(lookup->mutex);
    if (!lookup->done)
      return;
    error = lookup->error;
  }
  loop->UnwatchSocket(lookup->wake_fd);
  {
    Registry &r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.lookups.find(handle);
    if (it == r.lookups.end() || it->second != lookup)
      return; // cancelled
    if (error) {
      r.lookups.erase(it);
    } else {
      r.answered.push_back(handle);
      ForgetOldAnswers(r);
    }
  }
  loop->PostMessage(lookup->window, lookup->message, handle, (static_cast<intptr_t>(error & 0xFFFF) << 16));
}

LookupHandle Start(std::shared_ptr<Lookup> lookup) {
  MessageLoop *loop = GetLoop();
  if (!loop || !loop->IsWindow(lookup->window)) {
    WsaSetLastError(loop ? kWsaEInval : kWsaNotInitialised);
    return 0;
  }
  lookup->wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (lookup->wake_fd < 0) {
    WsaSetLastError(WsaErrorFromErrno(errno));
    return 0;
  }
  LookupHandle handle = 0;
  {
    Registry &r = GetRegistry();
    std::lock_guard lock(r.mutex);
    while (r.next == 0 || r.lookups.count(r.next))
      ++r.next;
    handle = r.next++;
    r.lookups.emplace(handle, lookup);
  }
  // The watch holds the look-up too: if the loop dies first, the watch goes
  // with it and the descriptor closes when the worker lets go.
  loop->WatchSocket(lookup->wake_fd, kSocketReadable | kSocketRealWork,
                    [loop, handle, lookup](int, uint32_t) { Deliver(loop, handle, lookup); });
  try {
    std::thread(RunLookup, lookup).detach();
  } catch (const std::system_error &) {
    loop->UnwatchSocket(lookup->wake_fd);
    Registry &r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.lookups.erase(handle);
    WsaSetLastError(kWsaENoBufs);
    return 0;
  }
  return handle;
}

} // namespace

int GetHostByName(const std::string &name, HostEntry &out) {
  if (name.empty())
    return kWsaHostNotFound;
  return ForwardLookup(name, out);
}

LookupHandle AsyncGetHostByName(WindowId window, uint32_t message, const std::string &name) {
  auto lookup = std::make_shared<Lookup>();
  lookup->window = window;
  lookup->message = message;
  lookup->name = name;
  return Start(std::move(lookup));
}

LookupHandle AsyncGetHostByAddr(WindowId window, uint32_t message, uint32_t address) {
  auto lookup = std::make_shared<Lookup>();
  lookup->window = window;
  lookup->message = message;
  lookup->reverse = true;
  lookup->address = address;
  return Start(std::move(lookup));
}

bool TakeHostLookupResult(LookupHandle handle, HostEntry &out) {
  std::shared_ptr<Lookup> lookup;
  {
    Registry &r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.lookups.find(handle);
    if (it == r.lookups.end())
      return false;
    lookup = it->second;
    std::lock_guard answer_lock(lookup->mutex);
    if (!lookup->done || lookup->error)
      return false;
    r.lookups.erase(it);
    std::erase(r.answered, handle);
  }
  std::lock_guard lock(lookup->mutex);
  out = std::move(lookup->answer);
  return true;
}

int CancelAsyncRequest(LookupHandle handle) {
  std::shared_ptr<Lookup> lookup;
  {
    Registry &r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.lookups.find(handle);
    if (it == r.lookups.end()) {
      WsaSetLastError(kWsaEInval);
      return kSocketError;
    }
    lookup = std::move(it->second);
    r.lookups.erase(it);
    std::erase(r.answered, handle);
  }
  // The loop's watch stays until the worker rings; Deliver then finds the
  // handle gone and posts nothing.
  return 0;
}

} // namespace plat
