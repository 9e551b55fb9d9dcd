#include "libdov/net/Sockit2me.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "libdov/log/BugOut.h"
#include "libdov/net/WsaErrors.h"
#include "platform/core/Clock.h"
#include "platform/net/WinSock.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\Sockit2me";
constexpr size_t kReadChunk = 4096;
constexpr int kBytesPerBufferFactor = 1540;
constexpr int kSendTimeoutMs = 15000;
constexpr int kDefaultPassesPerCall = 100;
// The code a C++ exception carries on the platform this was written for.
constexpr uintptr_t kCppExceptionCode = 0xE06D7363;

// Event bits beyond the classic six that the service may report.
constexpr uint32_t kFdQos = 64;
constexpr uint32_t kFdGroupQos = 128;
constexpr uint32_t kFdRoutingInterfaceChange = 256;
constexpr uint32_t kFdAddressListChange = 512;

// Every send error ends the connection except those that may pass.
bool IsFatalSendError(int error) {
  switch (error) {
  case 0:
  case 10035:
  case 10036:
  case 10037:
  case 10040:
  case 10055:
  case 10060:
  case 10061:
  case 10064:
  case 10065:
  case 10071:
  case 10091:
  case 10101:
  case 10102:
  case 10103:
  case 10110:
  case 10111:
  case 10112:
    return false;
  default:
    return true;
  }
}

void PutLength(char *out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::unique_ptr<char[]> CopyWithZero(const char *bytes, size_t size) {
  auto copy = std::make_unique<char[]>(size + 1);
  if (size)
    std::memcpy(copy.get(), bytes, size);
  copy[size] = '\0';
  return copy;
}

} // namespace

bool StartWinsock() {
  plat::WsaData data;
  const int rc = plat::WsaStartup(plat::MakeWord(2, 2), data);
  if (rc != 0) {
    BugOutLog(1, kSource, __LINE__, "WSAStartup failed, rc=%ld (%s)\n", static_cast<long>(rc), GetWsaErrorName(rc));
    return false;
  }
  BugOutLog(4, kSource, __LINE__, "WSAStartup OK   %s;  %s\n", data.description.c_str(), data.system_status.c_str());
  return true;
}

const char *GetSystemErrorText(int code) {
  static char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%s (%d)", Sockit2me_Base::GetErrorName(code), code);
  return buffer;
}

// ---- construction -------------------------------------------------------------

Sockit2me_Base::Sockit2me_Base() : last_state_time_(Now()) {}

Sockit2me_Base::~Sockit2me_Base() {
  if (window_target_)
    window_target_->store(nullptr);
  CancelLookup();
  CloseHandleOnly();
  if (loop_ && loop_ == plat::GetLoop() && window_)
    loop_->DestroyWindow(window_);
  if (winsock_started_)
    plat::WsaCleanup();
}

int64_t Sockit2me_Base::Now() const { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

const char *Sockit2me_Base::Name() const { return session_name_.empty() ? "?" : session_name_.c_str(); }

const char *Sockit2me_Base::GetErrorName(int error) { return GetWsaConstantName(error); }

std::string Sockit2me_Base::GetStateName(int state) const {
  switch (state) {
  case Uninitialized:
    return "Uninitialized";
  case Initialized:
    return "Initialized";
  case Listening:
    return "Listening";
  case Connecting:
    return "Connecting";
  case Connected:
    return "Connected";
  case ConnectRetryWait:
    return "Connect Retry Wait";
  case Closing:
    return "Closing";
  case Closed:
    return "Closed";
  case Failed:
    return std::string("Failed - ") + GetErrorName(last_error_);
  default:
    return "Unknown";
  }
}

size_t Sockit2me_Base::SendRingCount() const {
  plat::CriticalSectionLock lock(send_lock_);
  return send_ring_.size();
}

size_t Sockit2me_Base::ReceiveRingCount() const {
  plat::CriticalSectionLock lock(receive_lock_);
  return receive_ring_.size();
}

bool Sockit2me_Base::Initialize() {
  if (state_ != Uninitialized) {
    if (!winsock_started_)
      winsock_started_ = StartWinsock();
    return window_ != 0 && winsock_started_;
  }
  if (!window_ && CreateMyWindow() != 0) {
    SetState(Failed);
    return false;
  }
  if (!winsock_started_)
    winsock_started_ = StartWinsock();
  if (winsock_started_) {
    SetState(Initialized);
    BugOutLog(4, kSource, __LINE__, "Sockit2me[%s]::Initialize() OK\n", Name());
    return true;
  }
  last_error_ = plat::kWsaSysNotReady;
  SetState(Failed);
  BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::Initialize() failed, WSAStartup was not successful\n", Name());
  return false;
}

int Sockit2me_Base::CreateMyWindow() {
  loop_ = plat::GetLoop();
  if (!loop_) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me::CreateMyWindow() CreateWindow error='%s'", "no message loop");
    return -1;
  }
  char name[64];
  std::snprintf(name, sizeof name, "Sockit2me_WindowName-%p", static_cast<void *>(this));
  window_target_ = std::make_shared<std::atomic<Sockit2me_Base *>>(this);
  window_ = loop_->CreateWindow(
      [target = window_target_](plat::WindowId, uint32_t message, plat::WParam wparam,
                                plat::LParam lparam) -> plat::LResult {
        Sockit2me_Base *self = target->load();
        return self ? self->WndProc(message, wparam, lparam) : 0;
      },
      name);
  if (!window_) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me::CreateMyWindow() CreateWindow error='%s'", "refused");
    return -1;
  }
  StartTimer();
  return 0;
}

void Sockit2me_Base::StartTimer() {
  if (!loop_ || !window_)
    return;
  if (!loop_->SetTimer(window_, kTimerId, 1000)) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me::StartTimer() rc=%d,  error='%s'", 0, "SetTimer refused");
    return;
  }
  timer_ = kTimerId;
}

plat::LResult Sockit2me_Base::WndProc(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  switch (message) {
  case kSocketEventMessage:
    OnSelect(static_cast<plat::Socket>(wparam), plat::SelectEvent(lparam), plat::SelectError(lparam));
    return 0;
  case plat::kWmTimer:
    OnTimer();
    return 0;
  case kReverseLookupMessage: {
    if (static_cast<plat::LookupHandle>(wparam) != lookup_request_)
      return 0;
    lookup_request_ = 0;
    plat::HostEntry entry;
    if (plat::TakeHostLookupResult(static_cast<plat::LookupHandle>(wparam), entry) && !entry.name.empty()) {
      resolved_remote_host_ = entry.name;
    }
    return 0;
  }
  case kUserMessage:
    OnUserMessage(wparam, lparam);
    return 0;
  case kSendMoreMessage:
    SendQueuedBuffers(false);
    return 0;
  default:
    return 0;
  }
}

// ---- socket --------------------------------------------------------------------

int Sockit2me_Base::CreateSocket() {
  if (socket_ != plat::kInvalidSocket) {
    BugOutLog(4, kSource, __LINE__, "Sockit2me[%s]::CreateSocket() closing previous socket %d\n", Name(),
              static_cast<int>(socket_));
    CloseHandleOnly();
  }
  socket_ = plat::CreateTcpSocket();
  if (socket_ == plat::kInvalidSocket) {
    last_error_ = plat::WsaGetLastError();
    SetState(Failed);
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::CreateSocket()  WSASocket() call failed [%s]\n", Name(),
              GetErrorName(last_error_));
    return last_error_;
  }
  // The options are a tuning: one refused is logged and the socket used as it is.
  const auto set_option = [this](plat::SocketOption option, int value, const char *what) {
    if (plat::SetSocketOption(socket_, option, value) == 0)
      return;
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::CreateSocket() setsockopt %s rc=%d  (%s)\n", Name(), what, rc,
              GetErrorName(rc));
  };
  const int buffer_bytes = buffer_factor_ * kBytesPerBufferFactor;
  set_option(plat::SocketOption::kRcvBuf, buffer_bytes, "SO_RCVBUF error");
  set_option(plat::SocketOption::kSndBuf, buffer_bytes, "SO_SNDBUF error");
  set_option(plat::SocketOption::kSndTimeo, kSendTimeoutMs, "SO_SNDTIMEO Error");
  return DoSelect();
}

int Sockit2me_Base::DoSelect() {
  const uint32_t events = plat::kFdRead | plat::kFdWrite | plat::kFdAccept | plat::kFdConnect | plat::kFdClose;
  if (plat::AsyncSelect(socket_, window_, kSocketEventMessage, events) == 0)
    return 0;
  const int rc = plat::WsaGetLastError();
  BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::DoSelect(%d, %p, %d, %X) Error rc=%d  [%s]\n", Name(),
            static_cast<int>(socket_), reinterpret_cast<void *>(window_), kSocketEventMessage, events, rc,
            GetErrorName(rc));
  if (!loop_ || !loop_->IsWindow(window_)) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::DoSelect() my_hWnd is NOT a window!", Name());
  }
  return rc;
}

void Sockit2me_Base::CloseHandleOnly() {
  if (socket_ == plat::kInvalidSocket)
    return;
  plat::CloseSocket(socket_);
  socket_ = plat::kInvalidSocket;
}

void Sockit2me_Base::CancelLookup() {
  if (!lookup_request_)
    return;
  plat::CancelAsyncRequest(lookup_request_);
  lookup_request_ = 0;
}

// ---- set-up --------------------------------------------------------------------

int Sockit2me_Base::GetHostByName(const std::string &host) {
  BugOutLog(4, kSource, __LINE__, "Sockit2me[%s]::GetHostByName('%s')", Name(), host.c_str());
  plat::HostEntry entry;
  const int rc = plat::GetHostByName(host, entry);
  if (rc != 0) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::GetHostByName(const char *HostName ='%s') failed rc=%d,(%s)\n",
              Name(), host.c_str(), rc, GetErrorName(rc));
    return rc;
  }
  address_.address = entry.addresses[0];
  address_resolved_ = true;
  BugOutLog(4, kSource, __LINE__, "Sockit2me::GetHostByName('%s'), found %s", host.c_str(),
            plat::AddressToText(address_.address).c_str());
  return 0;
}

void Sockit2me_Base::MakeNames() {
  if (host_.empty() && address_resolved_)
    host_ = plat::AddressToText(address_.address);
  if (port_ == 0)
    port_ = address_.port;
  char name[320];
  std::snprintf(name, sizeof name, "%s:%d", host_.c_str(), port_);
  remote_name_ = name;
  session_name_ = name;
  if (address_resolved_ && window_ && !lookup_request_) {
    lookup_request_ = plat::AsyncGetHostByAddr(window_, kReverseLookupMessage, address_.address);
  }
}

int Sockit2me_Base::OpenSession(const char *host, uint16_t port) {
  if (!Initialize())
    return state_ == Failed ? last_error_ : -1;
  if (host) {
    address_resolved_ = false;
    CancelLookup();
    host_ = host;
    port_ = port;
    MakeNames();
    BugOutLog(4, kSource, __LINE__, "Sockit2me[%s]::OpenSession('%s', %d)\n", Name(), host_.c_str(), port_);
  }
  if (!address_resolved_) {
    const int rc = GetHostByName(host_);
    if (rc != 0) {
      BugOutLog(1, kSource, __LINE__, "Sockit2me::OpenSession() to '%s' can't resolve IP address\n", host_.c_str());
      SetState(ConnectRetryWait);
      OnSocketStateChange();
      return rc;
    }
    address_.port = port_;
    MakeNames();
  }
  if (socket_ == plat::kInvalidSocket && CreateSocket() != 0 && socket_ == plat::kInvalidSocket) {
    OnSocketStateChange();
    return last_error_;
  }
  StartTimer();
  if (plat::Connect(socket_, address_) == 0) {
    SetState(Connected);
    plat::SockAddrIn local;
    if (plat::GetSockName(socket_, local) == 0)
      session_name_ = plat::AddressToText(local.address);
  } else {
    const int rc = plat::WsaGetLastError();
    last_state_time_ = Now();
    if (rc != plat::kWsaEWouldBlock) {
      SetState(ConnectRetryWait);
      BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::OpenSession error=%d  (%s)\n", Name(), rc, GetErrorName(rc));
      OnSocketStateChange();
      return 2;
    }
    SetState(Connecting);
  }
  OnSocketStateChange();
  DoSelect();
  return 0;
}

int Sockit2me_Base::DoListen(uint16_t port) {
  if (port) {
    char name[32];
    std::snprintf(name, sizeof name, "Listener(%d)", port);
    session_name_ = name;
    listen_port_ = port;
    BugOutLog(3, kSource, __LINE__, "Sockit2me[%s]::DoListen() on Port %d\n", Name(), port);
  }
  if (!Initialize())
    return kE_FAIL;
  listening_ = true;
  retry_delay_ = 15;
  CloseHandleOnly();
  if (CreateSocket() != 0 && socket_ == plat::kInvalidSocket)
    return kE_FAIL;
  StartTimer();
  plat::SetSocketOption(socket_, plat::SocketOption::kReuseAddr, 1);
  if (plat::Bind(socket_, plat::SockAddrIn{listen_address_, listen_port_}) != 0) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::DoListen Bind Error, rc=%d  (%s)\n", Name(), rc, GetErrorName(rc));
    OnSocketStateChange();
    if (notices_)
      notices_->ShowWarning("Please restart application.", "Bind error on listener.");
    return kE_FAIL;
  }
  plat::SockAddrIn bound;
  if (plat::GetSockName(socket_, bound) == 0)
    listen_port_ = bound.port; // an ephemeral port becomes the stored one
  if (plat::Listen(socket_, plat::kSoMaxConn) != 0) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::DoListen Error, rc=%d  (%s)\n", Name(), rc, GetErrorName(rc));
    return kE_FAIL;
  }
  BugOutLog(3, kSource, __LINE__, "Sockit2me[%s]::DoListen is listening on port %d\n", Name(), listen_port_);
  SetState(Listening);
  OnSocketStateChange();
  DoSelect();
  return 0;
}

int Sockit2me_Base::DoAccept(plat::Socket listening) {
  plat::SockAddrIn peer;
  const plat::Socket s = plat::Accept(listening, &peer);
  return AcceptInto(s, peer, false);
}

int Sockit2me_Base::DoAcceptWithNewSocket(plat::Socket accepted, const plat::SockAddrIn &peer) {
  return AcceptInto(accepted, peer, true);
}

int Sockit2me_Base::AcceptInto(plat::Socket s, const plat::SockAddrIn &peer, bool with_new_socket) {
  if (s == plat::kInvalidSocket) {
    const int rc = plat::WsaGetLastError();
    if (with_new_socket) {
      BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::DoAccept(%d)  accept error=%d (%s)", Name(), static_cast<int>(s),
                rc, GetErrorName(rc));
    } else {
      BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::DoAccept(%d)  accept error=%d  (%s)\n", Name(),
                static_cast<int>(s), rc, GetErrorName(rc));
    }
    return rc ? rc : plat::kWsaENotSock;
  }
  if (!Initialize()) {
    plat::CloseSocket(s);
    return last_error_;
  }
  CloseHandleOnly();
  socket_ = s;
  SetState(Connected);
  retry_delay_ = 0;
  address_ = peer;
  address_resolved_ = true;
  MakeNames();
  if (with_new_socket) {
    BugOutLog(3, kSource, __LINE__, "Sockit2me[%s]::DoAcceptWithNewSocket(%d) accepted session with %s on socket=%d",
              Name(), static_cast<int>(s), remote_name_.c_str(), static_cast<int>(s));
  } else {
    BugOutLog(3, kSource, __LINE__, "Sockit2me[%s]::DoAccept() accepted session with %s on socket=%d\n", Name(),
              remote_name_.c_str(), static_cast<int>(s));
  }
  OnSocketStateChange();
  DoSelect();
  return 0;
}

int Sockit2me_Base::DoClose() {
  CancelLookup();
  retry_delay_ = 0;
  if (state_ == Connected)
    SetState(Closing);
  BugOutLog(3, kSource, __LINE__, "Sockit2me[%s]::DoClose()", Name());
  if (socket_ == plat::kInvalidSocket) {
    SetState(Closed);
    OnSocketStateChange();
    return 0;
  }
  return CloseSocket();
}

int Sockit2me_Base::CloseSocket() {
  if (graceful_close_ && socket_ != plat::kInvalidSocket) {
    const int rc = plat::ShutdownSocket(socket_, plat::kSdBoth) == 0 ? 0 : plat::WsaGetLastError();
    SetState(Closing);
    if (retry_delay_ != 0)
      OnSocketStateChange();
    return rc;
  }
  AbortConnection(Closed);
  return 0;
}

// A connection that is over (closed by either side, a send that failed, a
// ring overflowed): the socket goes at once, with a retry when the session
// wants one, else the connection stays in end_state.
void Sockit2me_Base::AbortConnection(int end_state) {
  CloseHandleOnly();
  if (retry_delay_ > 0) {
    last_state_time_ = Now();
    SetState(ConnectRetryWait);
  } else {
    SetState(end_state);
  }
  OnSocketStateChange();
}

// ---- state -------------------------------------------------------------------------

void Sockit2me_Base::SetState(int state) { state_ = state; }

void Sockit2me_Base::ForgetInFlight() {
  in_flight_ = Entry{};
  have_in_flight_ = false;
  in_flight_sent_ = 0;
}

void Sockit2me_Base::OnSocketStateChange() {
  BugOutLog(3, kSource, __LINE__, "Sockit2me[%s]::OnSocketStateChange() new state is %s", Name(),
            GetStateName(state_).c_str());
  if (state_event_armed_ && state_event_) {
    state_event_armed_ = false;
    state_event_->Set();
  }
  if (state_ != Connected) {
    {
      plat::CriticalSectionLock lock(send_lock_);
      send_ring_.clear();
      // A message cut off mid-way is never sent again on a new connection.
      if (have_in_flight_) {
        release_ring_.push_back(std::move(in_flight_));
        ForgetInFlight();
      }
    }
    plat::CriticalSectionLock lock(receive_lock_);
    receive_ring_.clear();
    partial_.clear();
    partial_.shrink_to_fit();
    expected_ = 0;
  }
  OnStateChange(state_);
}

// ---- events ------------------------------------------------------------------------

void Sockit2me_Base::OnSelect(plat::Socket s, uint32_t event, int error) {
  // Events the service may report besides the five acted on are only logged.
  const auto log_event = [&](int level, const char *handler) {
    BugOutLog(level, kSource, __LINE__, "Sockit2me[%s]::%s(long rc=%ld, SOCKET s=%d)\n", Name(), handler,
              static_cast<long>(error), static_cast<int>(s));
  };
  // Events of another socket (one accepted through a listener, or one this
  // object has already let go) are not this connection's to act on: they are
  // traced below, as are events of no known kind.
  if (s == socket_) {
    switch (event) {
    case plat::kFdRead:
      sockFD_READ(error, s);
      return;
    case plat::kFdWrite:
      sockFD_WRITE(error, s);
      return;
    case plat::kFdAccept:
      sockFD_ACCEPT(error, s);
      return;
    case plat::kFdConnect:
      sockFD_CONNECT(error, s);
      return;
    case plat::kFdClose:
      sockFD_CLOSE(error, s);
      return;
    case plat::kFdOob:
      log_event(4, "sockFD_OOB");
      return;
    case kFdQos:
      log_event(1, "sockFD_QOS");
      return;
    case kFdGroupQos:
      log_event(1, "sockFD_GROUP_QOS");
      return;
    case kFdRoutingInterfaceChange:
      log_event(1, "sockFD_ROUTING_INTERFACE_CHANGE");
      return;
    case kFdAddressListChange:
      log_event(1, "sockFD_ADDRESS_LIST_CHANGE");
      return;
    default:
      break;
    }
  }
  BugOutLog(4, kSource, __LINE__, "Sockit2me_Base[%s]::OnSelect(%d,%hX,%hX)", Name(), static_cast<int>(s),
            static_cast<unsigned short>(event), static_cast<unsigned short>(error));
}

// A read or write event with an error, or one that comes when the
// connection is not up, is logged and not acted on.
bool Sockit2me_Base::IsEventForConnection(const char *handler, int error, plat::Socket s) {
  if (error) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::%s(long rc=%ld, SOCKET s=%d)  [%s]\n", Name(), handler,
              static_cast<long>(error), static_cast<int>(s), GetErrorName(error));
    return false;
  }
  if (state_ != Connected) {
    BugOutLog(4, kSource, __LINE__, "Sockit2me[%s]::%s(..) but state is %s", Name(), handler,
              GetStateName(state_).c_str());
    return false;
  }
  return true;
}

void Sockit2me_Base::sockFD_READ(int error, plat::Socket s) {
  if (!IsEventForConnection("sockFD_READ", error, s))
    return;
  char buffer[kReadChunk];
  const int n = plat::Recv(socket_, buffer, sizeof buffer);
  read_poll_count_ = 0;
  if (n > 0) {
    ProcessRecv(buffer, static_cast<size_t>(n));
    return;
  }
  if (n == 0)
    return; // the close event follows
  const int rc = plat::WsaGetLastError();
  if (rc == plat::kWsaEWouldBlock)
    return;
  BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::sockFD_READ  WSARecv error=%d  %s", Name(), rc, GetErrorName(rc));
}

void Sockit2me_Base::sock_READ() {
  read_poll_count_ = 0;
  if (socket_ == plat::kInvalidSocket)
    return;
  char buffer[kReadChunk];
  const int n = plat::Recv(socket_, buffer, sizeof buffer);
  if (n <= 0)
    return;
  BugOutLog(4, kSource, __LINE__, "Sockit2me_Base::sock_READ[%s] recv %lu bytes", Name(),
            static_cast<unsigned long>(n));
  ProcessRecv(buffer, static_cast<size_t>(n));
}

void Sockit2me_Base::sockFD_WRITE(int error, plat::Socket s) {
  would_block_ = false;
  last_state_time_ = Now();
  if (!IsEventForConnection("sockFD_WRITE", error, s))
    return;
  SendQueuedBuffers(false);
}

void Sockit2me_Base::sockFD_ACCEPT(int error, plat::Socket s) {
  if (state_ != Listening)
    return;
  plat::SockAddrIn peer;
  const plat::Socket accepted = plat::Accept(s, &peer);
  if (accepted == plat::kInvalidSocket) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::sockFD_ACCEPT(%d) accept error=%d (%s)", Name(),
              static_cast<int>(s), rc, GetErrorName(rc));
    return;
  }
  BugOutLog(3, kSource, __LINE__, "Sockit2me[%s]::sockFD_ACCEPT(long rc=%ld, SOCKET s=%d) newSock %d Client Address %s",
            Name(), static_cast<long>(error), static_cast<int>(s), static_cast<int>(accepted),
            plat::AddressToText(peer.address).c_str());
  if (OnAcceptRequestWithNewSocket(accepted, peer) != 0)
    plat::CloseSocket(accepted);
}

void Sockit2me_Base::sockFD_CONNECT(int error, plat::Socket s) {
  if (state_ != Connecting) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::sockFD_CONNECT(rc=%ld, SOCKET s=%d)  confused state, state=%s\n",
              Name(), static_cast<long>(error), static_cast<int>(s), GetStateName(state_).c_str());
    return;
  }
  if (error) {
    last_state_time_ = Now();
    last_error_ = error;
    SetState(ConnectRetryWait);
  } else {
    SetState(Connected);
    DoSelect();
  }
  OnSocketStateChange();
}

void Sockit2me_Base::sockFD_CLOSE(int, plat::Socket) { AbortConnection(Closed); }

// ---- sending -------------------------------------------------------------------------

int Sockit2me_Base::SendData(const void *bytes, size_t size) {
  if (size == 0)
    return -2;
  auto copy = CopyWithZero(static_cast<const char *>(bytes), size);
  return SendData(copy, size);
}

int Sockit2me_Base::SendData(std::unique_ptr<char[]> &buffer, size_t size) {
  if (size == 0) {
    buffer.reset();
    return -2;
  }
  if (state_ != Connected) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::SendData(...,%d) but state=%s", Name(), static_cast<int>(size),
              GetStateName(state_).c_str());
    return -1;
  }
  if (size > static_cast<size_t>(kMaxExpectedPrefixedMsgLength)) {
    // The peer would refuse a prefix this large and drop the connection.
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::SendData(...,%lu) over %ld bytes, not sent", Name(),
              static_cast<unsigned long>(size), static_cast<long>(kMaxExpectedPrefixedMsgLength));
    return -1;
  }
  if (raw_data_trace_ && dov::GetBugOutTraceLevel() >= 99) {
    BugOutLog(4, kSource, __LINE__, "Sockit2me[%s]::DoSendData() Data'%.*s' Size=%ld", Name(), static_cast<int>(size),
              buffer.get(), static_cast<long>(size));
  }
  bool overflow = false;
  {
    plat::CriticalSectionLock lock(send_lock_);
    if (send_ring_.size() >= send_ring_limit_) {
      overflow = true;
    } else {
      send_ring_.push_back(Entry{std::move(buffer), size, prefix_outgoing_});
    }
  }
  if (overflow) {
    BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::SendData() send ring full at %lu messages, closing", Name(),
              static_cast<unsigned long>(send_ring_limit_));
    buffer.reset();
    AbortConnection(Closed);
    return -1;
  }
  SendQueuedBuffers(false);
  return 0;
}

void Sockit2me_Base::SendAck() {
  if (SendRingCount() == 0)
    SendData("~~Ack", 6);
}

void Sockit2me_Base::SendQueuedBuffers(bool force) {
  {
    plat::CriticalSectionLock lock(send_lock_);
    if (send_ring_.empty() && !have_in_flight_)
      return;
    if (state_ != Connected) {
      send_ring_.clear();
      return;
    }
  }
  const int passes = passes_per_call_ > 0 ? passes_per_call_ : kDefaultPassesPerCall;
  bool stopped = false;
  for (int pass = 0; pass < passes && !stopped; ++pass) {
    if (!have_in_flight_) {
      plat::CriticalSectionLock lock(send_lock_);
      if (send_ring_.empty()) {
        stopped = true;
        break;
      }
      in_flight_ = std::move(send_ring_.front());
      send_ring_.pop_front();
      have_in_flight_ = true;
      in_flight_sent_ = 0;
    }
    if (would_block_ && !force) {
      stopped = true;
      break;
    }
    // The prefix goes out as its own piece; whatever part of it the last call
    // took is not sent again.
    char prefix[4];
    PutLength(prefix, static_cast<uint32_t>(in_flight_.size));
    const size_t prefix_size = in_flight_.prefixed ? 4 : 0;
    const size_t total = prefix_size + in_flight_.size;
    plat::ConstBuffer pieces[2];
    size_t count = 0;
    if (in_flight_sent_ < prefix_size) {
      pieces[count++] = plat::ConstBuffer{prefix + in_flight_sent_, prefix_size - in_flight_sent_};
      pieces[count++] = plat::ConstBuffer{in_flight_.buffer.get(), in_flight_.size};
    } else {
      const size_t done = in_flight_sent_ - prefix_size;
      pieces[count++] = plat::ConstBuffer{in_flight_.buffer.get() + done, in_flight_.size - done};
    }
    const int n = plat::SendBuffers(socket_, pieces, count);
    if (n == plat::kSocketError) {
      const int rc = plat::WsaGetLastError();
      if (rc == plat::kWsaEWouldBlock) {
        would_block_ = true;
        last_state_time_ = Now();
        stopped = true;
        break;
      }
      if (IsFatalSendError(rc)) {
        BugOutLog(1, kSource, __LINE__,
                  "Sockit2me[%s]::SendQueuedBuffers(int, char*) Socket %d Failed because of error=%d  (%s)\n", Name(),
                  static_cast<int>(socket_), rc, GetErrorName(rc));
        last_error_ = rc;
        AbortConnection(Failed);
        return;
      }
      BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::SendQueuedBuffers sock=%d, err=%d (%s)\n", Name(),
                static_cast<int>(socket_), rc, GetErrorName(rc));
      return;
    }
    would_block_ = false;
    if (in_flight_sent_ == 0 && prefix_size && n >= 1 && n <= 4) {
      BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::SendQueuedBuffers  bytesSent=%d, is only partial prefix..",
                Name(), n);
    }
    in_flight_sent_ += static_cast<size_t>(n);
    if (in_flight_sent_ < total)
      continue;
    ForgetInFlight();
    plat::CriticalSectionLock lock(send_lock_);
    release_ring_.clear();
    if (send_ring_.empty())
      stopped = true;
  }
  if (!stopped && loop_ && window_)
    loop_->PostMessage(window_, kSendMoreMessage, 0, 0);
  if (SendRingCount() == 0)
    OnSendQueueEmpty();
}

// ---- receiving -----------------------------------------------------------------------

void Sockit2me_Base::ProcessRecv(const char *bytes, size_t count) {
  try {
    ProcessRecv2(bytes, count);
  } catch (...) {
    // A session's fault while handling one message must not end the program;
    // the connection goes on with the next.
    BugOutLog(1, kSource, __LINE__, "%s", "------------------------------------------------------------------------");
    BugOutLog(1, kSource, __LINE__, "%s",
              "------ an unexpected error occurred in Sockit2me_Base::ProcessRecv(...)   -------");
    BugOutLog(1, kSource, __LINE__, "------ the Exception code is 0x%p                                   -------",
              reinterpret_cast<void *>(kCppExceptionCode));
    BugOutLog(1, kSource, __LINE__, "%s", "------------------------------------------------------------------------");
  }
}

void Sockit2me_Base::ProcessRecv2(const char *bytes, size_t count) {
  bool close_after = false;
  {
    plat::CriticalSectionLock lock(receive_lock_);
    partial_.append(bytes, count);
    while (partial_.size() >= 4) {
      if (expected_ == 0) {
        const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(partial_[i])); };
        expected_ = static_cast<int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
        if (expected_ <= 0) {
          BugOutLog(1, kSource, __LINE__,
                    "Sockit2me[%s]::ProcessRecv2() recvDataSizeExpected %ld <= 0 -> RemoteName %s on socket=%d "
                    "Closing Socket",
                    Name(), static_cast<long>(expected_), remote_name_.c_str(), static_cast<int>(socket_));
          close_after = true;
          break;
        }
        if (expected_ > kMaxExpectedPrefixedMsgLength) {
          BugOutLog(1, kSource, __LINE__,
                    "Sockit2me[%s]::ProcessRecv2() recvDataSizeExpected %ld > MAXEXPECTEDPREFIXEDMSGLENGTH %ld -> "
                    "RemoteName %s on socket=%d Closing Socket",
                    Name(), static_cast<long>(expected_), static_cast<long>(kMaxExpectedPrefixedMsgLength),
                    remote_name_.c_str(), static_cast<int>(socket_));
          close_after = true;
          break;
        }
      }
      const size_t whole = 4 + static_cast<size_t>(expected_);
      if (partial_.size() < whole)
        break;
      if (receive_ring_.size() >= receive_ring_limit_) {
        BugOutLog(1, kSource, __LINE__, "Sockit2me[%s]::ProcessRecv2() receive ring full at %lu messages, closing",
                  Name(), static_cast<unsigned long>(receive_ring_limit_));
        close_after = true;
        break;
      }
      receive_ring_.push_back(Entry{CopyWithZero(partial_.data() + 4, static_cast<size_t>(expected_)),
                                    static_cast<size_t>(expected_), true});
      partial_.erase(0, whole);
      expected_ = 0;
    }
    // After a bad prefix the stream cannot be framed again: what is left of
    // it goes, so that bytes that still arrive start from a clean state
    // instead of a length that was refused.
    if (close_after) {
      partial_.clear();
      expected_ = 0;
    }
  }
  // Messages complete before a bad prefix are still the session's.
  DeliverReceived();
  if (close_after && socket_ != plat::kInvalidSocket) {
    CloseHandleOnly();
    SetState(Closed);
    OnSocketStateChange();
  }
}

void Sockit2me_Base::DeliverReceived() {
  size_t previous = SIZE_MAX;
  for (;;) {
    const size_t waiting = ReceiveRingCount();
    if (waiting == 0 || waiting >= previous)
      return;
    previous = waiting;
    size_t size = 0;
    std::unique_ptr<char[]> message = GetRecvData(size);
    if (!message)
      return;
    OnReceive(message.get(), size);
  }
}

std::unique_ptr<char[]> Sockit2me_Base::GetRecvData(size_t &size) {
  std::unique_ptr<char[]> out;
  bool now_empty = false;
  {
    plat::CriticalSectionLock lock(receive_lock_);
    if (receive_ring_.empty()) {
      size = 0;
      return nullptr;
    }
    out = std::move(receive_ring_.front().buffer);
    size = receive_ring_.front().size;
    receive_ring_.pop_front();
    now_empty = receive_ring_.empty();
  }
  if (raw_data_trace_ && dov::GetBugOutTraceLevel() >= 99) {
    BugOutLog(4, kSource, __LINE__, "Sockit2me[%s]::GetRecvData() Data'%.*s' Size=%ld", Name(), static_cast<int>(size),
              out.get(), static_cast<long>(size));
  }
  if (now_empty)
    SendAck();
  return out;
}

// ---- timer ---------------------------------------------------------------------------

void Sockit2me_Base::OnTimer() {
  if (state_ == ConnectRetryWait && retry_delay_ > 0 && Now() - last_state_time_ > retry_delay_) {
    last_state_time_ = Now();
    if (listening_) {
      DoListen(0);
    } else {
      CloseHandleOnly();
      OpenSession(nullptr, 0);
    }
  }
  OnSessionTimer(0);
  if (would_block_ && socket_ != plat::kInvalidSocket) {
    BugOutLog(4, kSource, __LINE__, "%s", "Sockit2me_Base::OnTimer() in WouldBlockState for WSASend");
    SendQueuedBuffers(true);
  }
  if (state_ != Connected)
    return;
  if (would_block_ && write_retry_ticks_ != 0) {
    if (++write_retry_count_ > write_retry_ticks_) {
      write_retry_count_ = 0;
      SendQueuedBuffers(true);
      BugOutLog(4, kSource, __LINE__, "Sockit2me_Base::OnTimer[%s] in WouldBlockState for WSASend", Name());
    }
  } else if (!would_block_) {
    write_retry_count_ = 0;
  }
  if (read_poll_ticks_ != 0 && ++read_poll_count_ > read_poll_ticks_)
    sock_READ();
}

} // namespace dov
