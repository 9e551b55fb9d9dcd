#include "platform/net/Sockets.h"

#include "platform/net/WsaStartupAnswer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace plat {

namespace {

// Sockets posting to a window carry their own relay window: events go to it
// first and on to the owner's window, so that closing the socket (which
// destroys the relay) drops whatever events were still queued.
constexpr uint32_t kRelayMessage = kWmUser + 1;

struct PendingEvent {
  WindowId window;
  uint32_t message;
  intptr_t word;
};

struct SocketRec {
  int fd = -1;
  bool non_blocking = false;
  bool listening = false;
  bool connecting = false;
  bool connected = false;
  bool shut_receive = false;
  int connect_error = 0; // kept for GetSocketError after Select saw it
  int close_error = 0;   // a reset the program met itself, for FD_CLOSE

  // Async select.
  MessageLoop *loop = nullptr;
  WindowId window = 0;
  uint32_t message = 0;
  uint32_t mask = 0;
  WindowId relay = 0;
  uint32_t watched = 0;     // readiness the loop watches for
  bool read_armed = false;  // wants readability: FD_READ, FD_CLOSE
  bool write_armed = false; // FD_WRITE due at the next writability
  bool accept_armed = false;
  bool close_reported = false;
  std::deque<PendingEvent> pending;
};

using RecPtr = std::shared_ptr<SocketRec>;

struct Table {
  std::mutex mutex;
  std::map<Socket, RecPtr> sockets;
  Socket next_id = 1;
  int startup_error = 0;
  uint16_t startup_max_sockets = kDefaultWsaMaxSockets;
};

Table &GetTable() {
  static Table *table = new Table; // never destroyed: sockets may close during exit
  return *table;
}

int Fail(int error) {
  WsaSetLastError(error);
  return kSocketError;
}

int FailErrno() { return Fail(WsaErrorFromErrno(errno)); }

RecPtr Find(Socket s) {
  Table &t = GetTable();
  std::lock_guard lock(t.mutex);
  auto it = t.sockets.find(s);
  return it == t.sockets.end() ? nullptr : it->second;
}

Socket Register(RecPtr rec) {
  Table &t = GetTable();
  std::lock_guard lock(t.mutex);
  // Ids are not reused soon, so a stale id in a caller's hands finds nothing.
  while (t.next_id == kInvalidSocket || t.next_id > INT32_MAX || t.sockets.count(t.next_id)) {
    t.next_id = t.next_id > INT32_MAX ? 1 : t.next_id + 1;
  }
  const Socket id = t.next_id++;
  t.sockets.emplace(id, std::move(rec));
  return id;
}

sockaddr_in ToSockaddr(const SockAddrIn &a) {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(a.address);
  sin.sin_port = htons(a.port);
  return sin;
}

SockAddrIn FromSockaddr(const sockaddr_in &sin) { return SockAddrIn{ntohl(sin.sin_addr.s_addr), ntohs(sin.sin_port)}; }

bool SetFdNonBlocking(int fd, bool on) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0)
    return false;
  return fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

int PendingSoError(int fd) {
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
    return errno;
  return err;
}

// ---- async select ---------------------------------------------------------

void OnSocketReady(Socket id, int fd, uint32_t ready);

// Readiness the loop must watch for, from the socket's armed events.
uint32_t WantedReadiness(const SocketRec &r) {
  if (!r.loop || r.mask == 0)
    return 0;
  if (r.connecting)
    return kSocketWritable;
  if (r.listening)
    return r.accept_armed ? static_cast<uint32_t>(kSocketReadable) : 0u;
  if (!r.connected || r.close_reported)
    return 0;
  uint32_t want = 0;
  if (r.read_armed)
    want |= static_cast<uint32_t>(kSocketReadable);
  if (r.write_armed && (r.mask & kFdWrite))
    want |= kSocketWritable;
  return want;
}

// Work to do on the loop after the table lock is released.
struct LoopWork {
  MessageLoop *loop = nullptr;
  int fd = -1;
  Socket id = kInvalidSocket;
  bool change_watch = false;
  uint32_t watch = 0;
  WindowId relay = 0;
  size_t posts = 0;
};

void Queue(SocketRec &r, uint32_t event, int error, LoopWork &work) {
  if (!(r.mask & event))
    return;
  r.pending.push_back(PendingEvent{r.window, r.message, MakeSelectReply(event, error)});
  ++work.posts;
}

// Under the table lock: notes what the loop must be told.
void PlanLoopWork(Socket id, SocketRec &r, LoopWork &work) {
  work.loop = r.loop;
  work.fd = r.fd;
  work.id = id;
  work.relay = r.relay;
  const uint32_t want = WantedReadiness(r);
  if (want != r.watched) {
    r.watched = want;
    work.change_watch = true;
    work.watch = want;
  }
}

void DoLoopWork(const LoopWork &work) {
  if (!work.loop || work.loop != GetLoop())
    return;
  if (work.change_watch) {
    if (work.watch == 0) {
      work.loop->UnwatchSocket(work.fd);
    } else {
      const Socket id = work.id;
      const int fd = work.fd;
      work.loop->WatchSocket(fd, work.watch, [id, fd](int, uint32_t ready) { OnSocketReady(id, fd, ready); });
    }
  }
  for (size_t i = 0; i < work.posts; ++i)
    work.loop->PostMessage(work.relay, kRelayMessage, work.id, 0);
}

// Re-plans the watch of an async-selected socket after the program acted on it.
void Rearm(Socket id, void (*change)(SocketRec &)) {
  LoopWork work;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.sockets.find(id);
    if (it == t.sockets.end())
      return;
    SocketRec &r = *it->second;
    change(r);
    if (!r.loop)
      return;
    PlanLoopWork(id, r, work);
  }
  DoLoopWork(work);
}

// Looks at an async-selected socket's readable side without consuming data.
void CheckReadable(SocketRec &r, LoopWork &work) {
  char probe = 0;
  const ssize_t n = recv(r.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) {
    if (r.shut_receive) {
      // Data after our own shutdown has nowhere to go; drain it so the
      // peer's close can still be seen.
      char sink[4096];
      while (recv(r.fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
      }
      return;
    }
    r.read_armed = false;
    Queue(r, kFdRead, 0, work);
    return;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
    return;
  r.close_reported = true;
  const int error = n == 0 ? r.close_error : WsaErrorFromErrno(errno);
  Queue(r, kFdClose, error, work);
}

void FinishConnect(SocketRec &r, LoopWork &work) {
  r.connecting = false;
  const int err = PendingSoError(r.fd);
  if (err != 0) {
    r.connect_error = WsaErrorFromErrno(err);
    Queue(r, kFdConnect, r.connect_error, work);
    return;
  }
  r.connected = true;
  r.read_armed = true;
  Queue(r, kFdConnect, 0, work);
  Queue(r, kFdWrite, 0, work);
}

void OnSocketReady(Socket id, int fd, uint32_t ready) {
  LoopWork work;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.sockets.find(id);
    if (it == t.sockets.end() || it->second->fd != fd)
      return;
    SocketRec &r = *it->second;
    if (r.connecting) {
      FinishConnect(r, work);
    } else if (r.listening) {
      if ((ready & kSocketReadable) && r.accept_armed) {
        r.accept_armed = false;
        Queue(r, kFdAccept, 0, work);
      }
    } else if (r.connected && !r.close_reported) {
      if ((ready & kSocketReadable) && r.read_armed)
        CheckReadable(r, work);
      if ((ready & kSocketWritable) && r.write_armed && !r.close_reported) {
        r.write_armed = false;
        Queue(r, kFdWrite, 0, work);
      }
    }
    PlanLoopWork(id, r, work);
  }
  DoLoopWork(work);
}

// The relay window: delivers the socket's oldest queued event.
LResult RelayProc(WindowId, uint32_t message, WParam wparam, LParam) {
  if (message != kRelayMessage)
    return 0;
  PendingEvent event{};
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.sockets.find(static_cast<Socket>(wparam));
    if (it == t.sockets.end() || it->second->pending.empty())
      return 0;
    event = it->second->pending.front();
    it->second->pending.pop_front();
  }
  MessageLoop *loop = GetLoop();
  if (loop)
    loop->SendMessage(event.window, event.message, wparam, event.word);
  return 0;
}

// Errors that answer a connect attempt (rather than refuse the call).
bool IsConnectOutcome(int err) {
  return err == ECONNREFUSED || err == ENETUNREACH || err == EHOSTUNREACH || err == ETIMEDOUT;
}

int SockOptLevelName(SocketOption option, int &level, int &name) {
  switch (option) {
  case SocketOption::kRcvBuf:
    level = SOL_SOCKET;
    name = SO_RCVBUF;
    return 0;
  case SocketOption::kSndBuf:
    level = SOL_SOCKET;
    name = SO_SNDBUF;
    return 0;
  case SocketOption::kDontLinger:
    level = SOL_SOCKET;
    name = SO_LINGER;
    return 0;
  case SocketOption::kSndTimeo:
    level = SOL_SOCKET;
    name = SO_SNDTIMEO;
    return 0;
  case SocketOption::kTcpNoDelay:
    level = IPPROTO_TCP;
    name = TCP_NODELAY;
    return 0;
  case SocketOption::kReuseAddr:
    level = SOL_SOCKET;
    name = SO_REUSEADDR;
    return 0;
  }
  return kWsaENoProtoOpt;
}

} // namespace

std::string AddressToText(uint32_t address) {
  in_addr in{};
  in.s_addr = htonl(address);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &in, text, sizeof text);
  return text;
}

bool AddressFromText(const std::string &text, uint32_t &address) {
  in_addr in{};
  if (inet_pton(AF_INET, text.c_str(), &in) != 1)
    return false;
  address = ntohl(in.s_addr);
  return true;
}

int WsaStartup(uint16_t version, WsaData &data) {
  int error = 0;
  uint16_t max_sockets = 0;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    error = t.startup_error;
    max_sockets = t.startup_max_sockets;
  }
  if (error)
    return error;
  data.version = version;
  data.high_version = MakeWord(2, 2);
  data.description = "QEL sockets over POSIX";
  data.system_status = "Running";
  data.max_sockets = max_sockets;
  return 0;
}

int WsaCleanup() { return 0; }

void SetWsaStartupAnswer(int error, uint16_t max_sockets) {
  Table &t = GetTable();
  std::lock_guard lock(t.mutex);
  t.startup_error = error;
  t.startup_max_sockets = max_sockets;
}

Socket CreateTcpSocket() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    FailErrno();
    return kInvalidSocket;
  }
  auto rec = std::make_shared<SocketRec>();
  rec->fd = fd;
  return Register(std::move(rec));
}

int CloseSocket(Socket s) {
  RecPtr rec;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    auto it = t.sockets.find(s);
    if (it == t.sockets.end())
      return Fail(kWsaENotSock);
    rec = std::move(it->second);
    t.sockets.erase(it);
  }
  if (rec->loop && rec->loop == GetLoop()) {
    if (rec->watched)
      rec->loop->UnwatchSocket(rec->fd);
    if (rec->relay)
      rec->loop->DestroyWindow(rec->relay);
  }
  close(rec->fd);
  return 0;
}

int ShutdownSocket(Socket s, int how) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  if (how != kSdReceive && how != kSdSend && how != kSdBoth)
    return Fail(kWsaEInval);
  if (how != kSdReceive && shutdown(rec->fd, SHUT_WR) != 0)
    return FailErrno();
  if (how != kSdSend) {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    rec->shut_receive = true;
  }
  return 0;
}

int SetSocketOption(Socket s, SocketOption option, int value) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  int level = 0;
  int name = 0;
  if (int err = SockOptLevelName(option, level, name))
    return Fail(err);
  int rc = 0;
  if (option == SocketOption::kDontLinger) {
    linger l{};
    l.l_onoff = value ? 0 : 1;
    l.l_linger = 0;
    // "Don't linger" is the system's default; turning it off without a time
    // would make close reset the connection, so only the default is applied.
    if (!value)
      return 0;
    rc = setsockopt(rec->fd, level, name, &l, sizeof l);
  } else if (option == SocketOption::kSndTimeo) {
    timeval tv{};
    tv.tv_sec = value / 1000;
    tv.tv_usec = (value % 1000) * 1000;
    rc = setsockopt(rec->fd, level, name, &tv, sizeof tv);
  } else {
    rc = setsockopt(rec->fd, level, name, &value, sizeof value);
  }
  return rc == 0 ? 0 : FailErrno();
}

int GetSocketOption(Socket s, SocketOption option, int &value) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  int level = 0;
  int name = 0;
  if (int err = SockOptLevelName(option, level, name))
    return Fail(err);
  if (option == SocketOption::kDontLinger) {
    linger l{};
    socklen_t len = sizeof l;
    if (getsockopt(rec->fd, level, name, &l, &len) != 0)
      return FailErrno();
    value = l.l_onoff ? 0 : 1;
    return 0;
  }
  if (option == SocketOption::kSndTimeo) {
    timeval tv{};
    socklen_t len = sizeof tv;
    if (getsockopt(rec->fd, level, name, &tv, &len) != 0)
      return FailErrno();
    value = static_cast<int>(tv.tv_sec * 1000 + tv.tv_usec / 1000);
    return 0;
  }
  socklen_t len = sizeof value;
  return getsockopt(rec->fd, level, name, &value, &len) == 0 ? 0 : FailErrno();
}

int GetSocketError(Socket s, int &error) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  const int pending = PendingSoError(rec->fd);
  Table &t = GetTable();
  std::lock_guard lock(t.mutex);
  error = pending ? WsaErrorFromErrno(pending) : rec->connect_error;
  rec->connect_error = 0;
  return 0;
}

int SetNonBlocking(Socket s, bool non_blocking) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    if (!non_blocking && rec->mask)
      return Fail(kWsaEInval);
    rec->non_blocking = non_blocking;
  }
  return SetFdNonBlocking(rec->fd, non_blocking) ? 0 : FailErrno();
}

int Connect(Socket s, const SockAddrIn &to) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  const sockaddr_in sin = ToSockaddr(to);
  int rc = ::connect(rec->fd, reinterpret_cast<const sockaddr *>(&sin), sizeof sin);
  while (rc != 0 && errno == EINTR && !rec->non_blocking) {
    rc = ::connect(rec->fd, reinterpret_cast<const sockaddr *>(&sin), sizeof sin);
  }
  const int err = rc == 0 ? 0 : errno;
  LoopWork work;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    const bool async = rec->loop != nullptr && rec->mask != 0;
    if (rc != 0 && err != EINPROGRESS && !(async && IsConnectOutcome(err)))
      return FailErrno();
    if (rc == 0 && !async) {
      rec->connected = true;
      return 0;
    }
    // An async-selected connect always completes through FD_CONNECT, also
    // when the system knew the answer at once.
    rec->connect_error = 0;
    if (rc != 0 && err != EINPROGRESS) {
      rec->connect_error = WsaErrorFromErrno(err);
      Queue(*rec, kFdConnect, rec->connect_error, work);
    } else {
      rec->connecting = true;
    }
    if (async)
      PlanLoopWork(s, *rec, work);
  }
  DoLoopWork(work);
  return Fail(kWsaEWouldBlock);
}

int Bind(Socket s, const SockAddrIn &local) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  const sockaddr_in sin = ToSockaddr(local);
  if (::bind(rec->fd, reinterpret_cast<const sockaddr *>(&sin), sizeof sin) != 0)
    return FailErrno();
  return 0;
}

int Listen(Socket s, int backlog) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  if (::listen(rec->fd, backlog > SOMAXCONN || backlog <= 0 ? SOMAXCONN : backlog) != 0)
    return FailErrno();
  Rearm(s, [](SocketRec &r) {
    r.listening = true;
    r.accept_armed = true;
  });
  return 0;
}

Socket Accept(Socket s, SockAddrIn *peer) {
  RecPtr rec = Find(s);
  if (!rec) {
    Fail(kWsaENotSock);
    return kInvalidSocket;
  }
  sockaddr_in sin{};
  socklen_t len = sizeof sin;
  const int fd = accept4(rec->fd, reinterpret_cast<sockaddr *>(&sin), &len, SOCK_CLOEXEC);
  const int err = errno;
  // Windows re-enables FD_ACCEPT on every accept call, successful or not.
  Rearm(s, [](SocketRec &r) { r.accept_armed = true; });
  if (fd < 0) {
    Fail(WsaErrorFromErrno(err));
    return kInvalidSocket;
  }
  if (peer)
    *peer = FromSockaddr(sin);
  auto child = std::make_shared<SocketRec>();
  child->fd = fd;
  child->connected = true;
  uint32_t mask = 0;
  WindowId window = 0;
  uint32_t message = 0;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    child->non_blocking = rec->non_blocking;
    mask = rec->mask;
    window = rec->window;
    message = rec->message;
  }
  if (child->non_blocking)
    SetFdNonBlocking(fd, true);
  const Socket id = Register(child);
  // The accepted socket reports to the listener's window like its parent,
  // starting with FD_WRITE as Windows does.
  if (mask)
    AsyncSelect(id, window, message, mask);
  return id;
}

int Send(Socket s, const void *data, size_t size) {
  ConstBuffer buffer{data, size};
  return SendBuffers(s, &buffer, 1);
}

int SendBuffers(Socket s, const ConstBuffer *buffers, size_t count) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  std::vector<iovec> iov;
  iov.reserve(count);
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    if (buffers[i].size == 0)
      continue;
    iov.push_back(iovec{const_cast<void *>(buffers[i].data), buffers[i].size});
    total += buffers[i].size;
  }
  if (total > static_cast<size_t>(INT_MAX))
    return Fail(kWsaEMsgSize);
  if (total == 0)
    return 0;
  msghdr msg{};
  msg.msg_iov = iov.data();
  msg.msg_iovlen = iov.size();
  ssize_t n = sendmsg(rec->fd, &msg, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR)
    n = sendmsg(rec->fd, &msg, MSG_NOSIGNAL);
  if (n >= 0)
    return static_cast<int>(n);
  const int error = WsaErrorFromErrno(errno);
  if (error == kWsaEWouldBlock) {
    Rearm(s, [](SocketRec &r) { r.write_armed = true; });
  } else if (error == kWsaEConnReset || error == kWsaEConnAborted) {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    if (!rec->close_error)
      rec->close_error = error;
  }
  return Fail(error);
}

int Recv(Socket s, void *data, size_t size) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  bool shut = false;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    shut = rec->shut_receive;
  }
  if (shut)
    return Fail(kWsaEShutdown);
  if (size > static_cast<size_t>(INT_MAX))
    size = INT_MAX;
  ssize_t n = recv(rec->fd, data, size, 0);
  while (n < 0 && errno == EINTR)
    n = recv(rec->fd, data, size, 0);
  const int error = n < 0 ? WsaErrorFromErrno(errno) : 0;
  // Any receive call re-enables FD_READ (and with it the watch for FD_CLOSE).
  if (error == kWsaEConnReset || error == kWsaEConnAborted) {
    Rearm(s, [](SocketRec &r) {
      r.read_armed = true;
      if (!r.close_error)
        r.close_error = kWsaEConnReset;
    });
  } else {
    Rearm(s, [](SocketRec &r) { r.read_armed = true; });
  }
  if (n < 0)
    return Fail(error);
  return static_cast<int>(n);
}

int GetPeerName(Socket s, SockAddrIn &peer) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  sockaddr_in sin{};
  socklen_t len = sizeof sin;
  if (getpeername(rec->fd, reinterpret_cast<sockaddr *>(&sin), &len) != 0)
    return FailErrno();
  peer = FromSockaddr(sin);
  return 0;
}

int GetSockName(Socket s, SockAddrIn &local) {
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  sockaddr_in sin{};
  socklen_t len = sizeof sin;
  if (getsockname(rec->fd, reinterpret_cast<sockaddr *>(&sin), &len) != 0)
    return FailErrno();
  local = FromSockaddr(sin);
  return 0;
}

int AsyncSelect(Socket s, WindowId window, uint32_t message, uint32_t events) {
  MessageLoop *loop = GetLoop();
  if (!loop)
    return Fail(kWsaNotInitialised);
  RecPtr rec = Find(s);
  if (!rec)
    return Fail(kWsaENotSock);
  if (events != 0 && !loop->IsWindow(window))
    return Fail(kWsaEInval);
  if (!SetFdNonBlocking(rec->fd, true))
    return FailErrno();
  WindowId relay = 0;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    relay = rec->loop == loop ? rec->relay : 0;
  }
  if (events != 0 && relay == 0)
    relay = loop->CreateWindow(RelayProc, "plat.net.relay");
  LoopWork work;
  {
    Table &t = GetTable();
    std::lock_guard lock(t.mutex);
    rec->non_blocking = true;
    if (rec->loop && rec->loop != loop)
      rec->watched = 0; // that loop's watches are not ours to touch
    rec->loop = loop;
    rec->relay = relay;
    rec->window = window;
    rec->message = message;
    rec->mask = events & kFdAllEvents;
    // A new registration reports what is already true, as Windows does:
    // waiting data, room to write on a connected socket, a waiting connection.
    rec->read_armed = true;
    rec->accept_armed = rec->listening;
    rec->write_armed = rec->connected;
    PlanLoopWork(s, *rec, work);
  }
  DoLoopWork(work);
  return 0;
}

int Select(std::vector<SelectItem> &items, int timeout_ms) {
  if (items.empty())
    return Fail(kWsaEInval);
  std::vector<pollfd> fds;
  std::vector<RecPtr> recs;
  fds.reserve(items.size());
  for (SelectItem &item : items) {
    item.readable = item.writable = item.except = false;
    RecPtr rec = Find(item.socket);
    if (!rec)
      return Fail(kWsaENotSock);
    short events = 0;
    if (item.want_read)
      events |= POLLIN;
    if (item.want_write || (item.want_except && rec->connecting))
      events |= POLLOUT;
    fds.push_back(pollfd{rec->fd, events, 0});
    recs.push_back(std::move(rec));
  }
  int rc = ::poll(fds.data(), fds.size(), timeout_ms < 0 ? -1 : timeout_ms);
  if (rc < 0)
    return errno == EINTR ? 0 : FailErrno();
  if (rc == 0)
    return 0;
  int ready = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    SelectItem &item = items[i];
    SocketRec &r = *recs[i];
    const short re = fds[i].revents;
    if (re & POLLNVAL)
      return Fail(kWsaENotSock);
    if (r.connecting && (re & (POLLOUT | POLLERR | POLLHUP))) {
      const int err = PendingSoError(r.fd);
      Table &t = GetTable();
      std::lock_guard lock(t.mutex);
      r.connecting = false;
      if (err == 0) {
        r.connected = true;
        item.writable = item.want_write;
      } else {
        r.connect_error = WsaErrorFromErrno(err);
        item.except = item.want_except;
      }
    } else if (!r.connecting) {
      item.readable = item.want_read && (re & (POLLIN | POLLHUP | POLLERR));
      item.writable = item.want_write && (re & (POLLOUT | POLLERR));
    }
    if (item.readable || item.writable || item.except)
      ++ready;
  }
  return ready;
}

int GetHostName(std::string &name) {
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0)
    return FailErrno();
  name = buffer;
  return 0;
}

size_t OpenSocketCount() {
  Table &t = GetTable();
  std::lock_guard lock(t.mutex);
  return t.sockets.size();
}

} // namespace plat
