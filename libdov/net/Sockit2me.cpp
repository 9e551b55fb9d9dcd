/*
 * Runs one TCP connection or listener from the messages of a window: socket events, a one-second
 * timer and posted messages all arrive in WndProc. Outgoing messages wait in a bounded ring, move
 * one at a time into an in-flight slot, and are pushed from there until the socket would block.
 * Incoming bytes gather in a partial buffer, are cut at 4-byte little-endian lengths into a second
 * ring, and go from there to OnReceive. A change of state takes two steps: SetState stores it,
 * then OnSocketStateChange empties the rings unless connected and tells the session. Lost
 * connections usually end in AbortConnection, and with a positive retry delay the timer opens them
 * again.
 */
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

constexpr const char *kSockit2meSource = "Shared\\DovCPlusPlus\\Sockit2me";
// The most one read takes; a longer message is put together over several reads.
constexpr size_t kReadChunk = 4096;
// Multiplied by m_bufferFactor for the socket buffers: a factor of 10 asks for 15,400 bytes.
constexpr int kBytesPerBufferFactor = 1540;
constexpr int kSendTimeoutMs = 15000;
// Applies when m_passesPerCall is zero or negative.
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
  // The listed codes leave the connection and the message in flight as they are. Code 10035 (would
  // block) is handled by the caller before it asks, and a reset by the peer (10054) isn't listed,
  // so it ends the connection.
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

// Writes the lowest byte first whatever the machine's byte order: 258 becomes 2, 1, 0, 0.
void PutLength(char *out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The added zero lets a handler treat the data as a C string; it isn't part of the size. An empty
// input gives a buffer holding just that zero.
std::unique_ptr<char[]> CopyWithZero(const char *bytes, size_t size) {
  // Not zeroed first: every byte is written below.
  std::unique_ptr<char[]> copy(new char[size + 1]);
  if (size)
    std::memcpy(copy.get(), bytes, size);
  copy[size] = '\0';
  return copy;
}

} // namespace

// The start call returns its error directly, so the last-error value isn't consulted. Each success
// has to be matched by one WsaCleanup, which the destructor does when m_winsockStarted is set.
bool StartWinsock() {
  plat::WsaData data;
  const int rc = plat::WsaStartup(plat::MakeWord(2, 2), data);
  if (rc != 0) {
    BugOutLog(1, kSockit2meSource, __LINE__, "WSAStartup failed, rc=%ld (%s)\n", static_cast<long>(rc),
              GetWsaErrorName(rc));
    return false;
  }
  BugOutLog(4, kSockit2meSource, __LINE__, "WSAStartup OK   %s;  %s\n", data.description.c_str(),
            data.system_status.c_str());
  return true;
}

const char *GetSystemErrorText(int code) {
  // One buffer serves all callers, so the text lasts only until the next call, and two threads
  // must not call this at once.
  static char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%s (%d)", Sockit2me_Base::GetErrorName(code), code);
  return buffer;
}

// ---- construction -------------------------------------------------------------

Sockit2me_Base::Sockit2me_Base() : m_lastStateTime(Now()) {}

Sockit2me_Base::~Sockit2me_Base() {
  // Comes first, so that a window message handled after this point finds no object and returns 0
  // instead of reaching freed memory.
  if (m_windowTarget)
    m_windowTarget->store(nullptr);
  CancelLookup();
  CloseHandleOnly();
  // The window is destroyed only if the current loop is the one that made it. Otherwise it stays
  // behind, harmless because its target is already null.
  if (m_loop && m_loop == plat::GetLoop() && m_window)
    m_loop->DestroyWindow(m_window);
  if (m_winsockStarted)
    plat::WsaCleanup();
}

int64_t Sockit2me_Base::Now() const { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

// The pointer belongs to m_sessionName and is valid until that name changes.
const char *Sockit2me_Base::Name() const { return m_sessionName.empty() ? "?" : m_sessionName.c_str(); }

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
    // The text depends on the last error, which is why this method returns a string by value.
    return std::string("Failed - ") + GetErrorName(m_lastError);
  default:
    return "Unknown";
  }
}

// Counts waiting messages only; one already taken into the in-flight slot isn't included.
size_t Sockit2me_Base::SendRingCount() const {
  plat::CriticalSectionLock lock(m_sendLock);
  return m_sendRing.size();
}

size_t Sockit2me_Base::ReceiveRingCount() const {
  plat::CriticalSectionLock lock(m_receiveLock);
  return m_receiveRing.size();
}

bool Sockit2me_Base::Initialize() {
  // A repeated call doesn't change the state. It only makes up for a missing sockets start and
  // reports whether both window and sockets are there.
  if (m_state != Uninitialized) {
    if (!m_winsockStarted)
      m_winsockStarted = StartWinsock();
    return m_window != 0 && m_winsockStarted;
  }
  // The window comes before any socket, because DoSelect needs it as the receiver of the events.
  if (!m_window && CreateMyWindow() != 0) {
    SetState(Failed);
    return false;
  }
  if (!m_winsockStarted)
    m_winsockStarted = StartWinsock();
  if (m_winsockStarted) {
    SetState(Initialized);
    BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::Initialize() OK\n", Name());
    return true;
  }
  // Stored so that OpenSession can return it as the reason for the failure.
  m_lastError = plat::kWsaSysNotReady;
  SetState(Failed);
  BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::Initialize() failed, WSAStartup was not successful\n",
            Name());
  return false;
}

int Sockit2me_Base::CreateMyWindow() {
  m_loop = plat::GetLoop();
  if (!m_loop) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me::CreateMyWindow() CreateWindow error='%s'", "no message loop");
    return -1;
  }
  char name[64];
  std::snprintf(name, sizeof name, "Sockit2me_WindowName-%p", static_cast<void *>(this));
  // The callback holds this shared cell and not the object itself, so the cell outlives the object
  // for as long as the window may still call.
  m_windowTarget = std::make_shared<std::atomic<Sockit2me_Base *>>(this);
  m_window = m_loop->CreateWindow(
      [target = m_windowTarget](plat::WindowId, uint32_t message, plat::WParam wparam,
                                plat::LParam lparam) -> plat::LResult {
        Sockit2me_Base *self = target->load();
        return self ? self->WndProc(message, wparam, lparam) : 0;
      },
      name);
  if (!m_window) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me::CreateMyWindow() CreateWindow error='%s'", "refused");
    return -1;
  }
  // The timer runs from the moment the window exists, so the session gets its ticks before there
  // is a connection.
  StartTimer();
  return 0;
}

void Sockit2me_Base::StartTimer() {
  if (!m_loop || !m_window)
    return;
  // Once a second, so the tick limits in OnTimer are counts of about a second each.
  if (!m_loop->SetTimer(m_window, kTimerId, 1000)) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me::StartTimer() rc=%d,  error='%s'", 0, "SetTimer refused");
    return;
  }
  m_timer = kTimerId;
}

plat::LResult Sockit2me_Base::WndProc(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  switch (message) {
  case kSocketEventMessage:
    // The socket travels in wparam, while lparam packs the event and its error together.
    OnSelect(static_cast<plat::Socket>(wparam), plat::SelectEvent(lparam), plat::SelectError(lparam));
    return 0;
  case plat::kWmTimer:
    OnTimer();
    return 0;
  case kReverseLookupMessage: {
    // The answer to a lookup that was cancelled or replaced carries another handle and is dropped.
    if (static_cast<plat::LookupHandle>(wparam) != m_lookupRequest)
      return 0;
    m_lookupRequest = 0;
    plat::HostEntry entry;
    // A failed lookup or an empty name leaves the earlier resolved name in place.
    if (plat::TakeHostLookupResult(static_cast<plat::LookupHandle>(wparam), entry) && !entry.name.empty()) {
      m_resolvedRemoteHost = entry.name;
    }
    return 0;
  }
  case kUserMessage:
    OnUserMessage(wparam, lparam);
    return 0;
  case kSendMoreMessage:
    // Posted by SendQueuedBuffers to itself when it used up its passes with messages left.
    SendQueuedBuffers(false);
    return 0;
  default:
    return 0;
  }
}

// ---- socket --------------------------------------------------------------------

int Sockit2me_Base::CreateSocket() {
  // An open socket is closed first; overwriting its number would leave it open with nobody to
  // close it.
  if (m_socket != plat::kInvalidSocket) {
    BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::CreateSocket() closing previous socket %d\n", Name(),
              static_cast<int>(m_socket));
    CloseHandleOnly();
  }
  m_socket = plat::CreateTcpSocket();
  if (m_socket == plat::kInvalidSocket) {
    m_lastError = plat::WsaGetLastError();
    SetState(Failed);
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::CreateSocket()  WSASocket() call failed [%s]\n", Name(),
              GetErrorName(m_lastError));
    return m_lastError;
  }
  // The options are a tuning: one refused is logged and the socket used as it is.
  const auto set_option = [this](plat::SocketOption option, int value, const char *what) {
    if (plat::SetSocketOption(m_socket, option, value) == 0)
      return;
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::CreateSocket() setsockopt %s rc=%d  (%s)\n", Name(), what,
              rc, GetErrorName(rc));
  };
  // Both directions get the same size, and the options are set before the socket connects or
  // listens.
  const int buffer_bytes = m_bufferFactor * kBytesPerBufferFactor;
  set_option(plat::SocketOption::kRcvBuf, buffer_bytes, "SO_RCVBUF error");
  set_option(plat::SocketOption::kSndBuf, buffer_bytes, "SO_SNDBUF error");
  set_option(plat::SocketOption::kSndTimeo, kSendTimeoutMs, "SO_SNDTIMEO Error");
  // An error here comes back although a socket exists. OpenSession and DoListen therefore give up
  // only when m_socket is invalid as well.
  return DoSelect();
}

int Sockit2me_Base::DoSelect() {
  const uint32_t events = plat::kFdRead | plat::kFdWrite | plat::kFdAccept | plat::kFdConnect | plat::kFdClose;
  // On Winsock this registration also makes the socket non-blocking, which the connect and send
  // paths depend on. The window must exist by now.
  if (plat::AsyncSelect(m_socket, m_window, kSocketEventMessage, events) == 0)
    return 0;
  // Read at once, before another socket call can replace it.
  const int rc = plat::WsaGetLastError();
  BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoSelect(%d, %p, %d, %X) Error rc=%d  [%s]\n", Name(),
            static_cast<int>(m_socket), reinterpret_cast<void *>(m_window), kSocketEventMessage, events, rc,
            GetErrorName(rc));
  if (!m_loop || !m_loop->IsWindow(m_window)) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoSelect() my_hWnd is NOT a window!", Name());
  }
  return rc;
}

// Changes no state and tells nobody, so callers must do both when the connection is really over.
// Calling it without a socket does nothing. Events still queued for the old number no longer match
// m_socket and are only logged.
void Sockit2me_Base::CloseHandleOnly() {
  if (m_socket == plat::kInvalidSocket)
    return;
  plat::CloseSocket(m_socket);
  m_socket = plat::kInvalidSocket;
}

void Sockit2me_Base::CancelLookup() {
  // Zero stands for no lookup pending.
  if (!m_lookupRequest)
    return;
  plat::CancelAsyncRequest(m_lookupRequest);
  m_lookupRequest = 0;
}

// ---- set-up --------------------------------------------------------------------

int Sockit2me_Base::GetHostByName(const std::string &host) {
  BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::GetHostByName('%s')", Name(), host.c_str());
  plat::HostEntry entry;
  const int rc = plat::GetHostByName(host, entry);
  // A failure leaves the earlier address and its resolved flag untouched.
  if (rc != 0) {
    BugOutLog(1, kSockit2meSource, __LINE__,
              "Sockit2me[%s]::GetHostByName(const char *HostName ='%s') failed rc=%d,(%s)\n", Name(), host.c_str(), rc,
              GetErrorName(rc));
    return rc;
  }
  // The first address is used and the others are ignored. The port isn't set here; OpenSession
  // fills it in afterwards.
  m_address.address = entry.addresses[0];
  m_addressResolved = true;
  BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me::GetHostByName('%s'), found %s", host.c_str(),
            plat::AddressToText(m_address.address).c_str());
  return 0;
}

void Sockit2me_Base::MakeNames() {
  // A connection opened by name keeps that name, while one without a host takes the text of its
  // address.
  if (m_host.empty() && m_addressResolved)
    m_host = plat::AddressToText(m_address.address);
  if (m_port == 0)
    m_port = m_address.port;
  char name[320];
  std::snprintf(name, sizeof name, "%s:%d", m_host.c_str(), m_port);
  m_remoteName = name;
  m_sessionName = name;
  // Only one reverse lookup is pending at a time. Its answer arrives later as
  // kReverseLookupMessage, so nothing here may count on the resolved name.
  if (m_addressResolved && m_window && !m_lookupRequest) {
    m_lookupRequest = plat::AsyncGetHostByAddr(m_window, kReverseLookupMessage, m_address.address);
  }
}

// A host starts a new target; a null host repeats the stored one, as the timer's retry does. The
// result is 0 when connected or still connecting, 2 when the connect failed at once, and otherwise
// the error that stopped it or -1.
int Sockit2me_Base::OpenSession(const char *host, uint16_t port) {
  if (!Initialize())
    return m_state == Failed ? m_lastError : -1;
  if (host) {
    // The old address belongs to the previous host, so it must be looked up again, and a reverse
    // lookup still running for it is given up.
    m_addressResolved = false;
    CancelLookup();
    m_host = host;
    m_port = port;
    MakeNames();
    BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::OpenSession('%s', %d)\n", Name(), m_host.c_str(), m_port);
  }
  // A retry with a known address skips this lookup and goes straight to the connect.
  if (!m_addressResolved) {
    const int rc = GetHostByName(m_host);
    if (rc != 0) {
      BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me::OpenSession() to '%s' can't resolve IP address\n",
                m_host.c_str());
      // An unknown name counts as a passing trouble, so the timer tries again if a retry delay is
      // set.
      SetState(ConnectRetryWait);
      OnSocketStateChange();
      return rc;
    }
    m_address.port = m_port;
    MakeNames();
  }
  if (m_socket == plat::kInvalidSocket && CreateSocket() != 0 && m_socket == plat::kInvalidSocket) {
    OnSocketStateChange();
    return m_lastError;
  }
  StartTimer();
  if (plat::Connect(m_socket, m_address) == 0) {
    SetState(Connected);
    plat::SockAddrIn local;
    // After an immediate connect the session is named after the local address; the remote name
    // keeps host and port.
    if (plat::GetSockName(m_socket, local) == 0)
      m_sessionName = plat::AddressToText(local.address);
  } else {
    const int rc = plat::WsaGetLastError();
    // The retry wait counts from this attempt.
    m_lastStateTime = Now();
    // Would-block is the normal answer of a non-blocking connect; the outcome arrives later in
    // sockFD_CONNECT. Other errors mean that the attempt is already over.
    if (rc != plat::kWsaEWouldBlock) {
      SetState(ConnectRetryWait);
      BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::OpenSession error=%d  (%s)\n", Name(), rc,
                GetErrorName(rc));
      OnSocketStateChange();
      return 2;
    }
    SetState(Connecting);
  }
  OnSocketStateChange();
  DoSelect();
  return 0;
}

// Port 0 means listening again on the stored port, as the timer does. Success is 0 and failure
// kE_FAIL.
int Sockit2me_Base::DoListen(uint16_t port) {
  if (port) {
    char name[32];
    std::snprintf(name, sizeof name, "Listener(%d)", port);
    m_sessionName = name;
    m_listenPort = port;
    BugOutLog(3, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoListen() on Port %d\n", Name(), port);
  }
  if (!Initialize())
    return kE_FAIL;
  m_listening = true;
  // With a positive delay, a listening socket that is lost goes to ConnectRetryWait, and the timer
  // then calls DoListen(0).
  m_retryDelay = 15;
  CloseHandleOnly();
  if (CreateSocket() != 0 && m_socket == plat::kInvalidSocket)
    return kE_FAIL;
  StartTimer();
  // Has to come before the bind, where address reuse takes effect.
  plat::SetSocketOption(m_socket, plat::SocketOption::kReuseAddr, 1);
  if (plat::Bind(m_socket, plat::SockAddrIn{m_listenAddress, m_listenPort}) != 0) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoListen Bind Error, rc=%d  (%s)\n", Name(), rc,
              GetErrorName(rc));
    OnSocketStateChange();
    if (m_notices)
      m_notices->ShowWarning("Please restart application.", "Bind error on listener.");
    return kE_FAIL;
  }
  plat::SockAddrIn bound;
  if (plat::GetSockName(m_socket, bound) == 0)
    m_listenPort = bound.port; // an ephemeral port becomes the stored one
  if (plat::Listen(m_socket, plat::kSoMaxConn) != 0) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoListen Error, rc=%d  (%s)\n", Name(), rc,
              GetErrorName(rc));
    return kE_FAIL;
  }
  BugOutLog(3, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoListen is listening on port %d\n", Name(), m_listenPort);
  SetState(Listening);
  OnSocketStateChange();
  DoSelect();
  return 0;
}

// Shares AcceptInto with DoAcceptWithNewSocket; the flag passed on changes only the wording of the
// log.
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
    // This works only because nothing else has called the sockets library since the accept that
    // failed.
    const int rc = plat::WsaGetLastError();
    if (with_new_socket) {
      BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoAccept(%d)  accept error=%d (%s)", Name(),
                static_cast<int>(s), rc, GetErrorName(rc));
    } else {
      BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoAccept(%d)  accept error=%d  (%s)\n", Name(),
                static_cast<int>(s), rc, GetErrorName(rc));
    }
    // An invalid socket without a recorded error still gives a non-zero result, so the caller
    // can't take it for success.
    return rc ? rc : plat::kWsaENotSock;
  }
  // When set-up fails, the accepted socket is closed here and not left to the caller.
  if (!Initialize()) {
    plat::CloseSocket(s);
    return m_lastError;
  }
  // From here this object owns the accepted socket, and a connection it held before is let go.
  CloseHandleOnly();
  m_socket = s;
  SetState(Connected);
  // This side accepted and can't dial back, so a connection that ends stays closed.
  m_retryDelay = 0;
  m_address = peer;
  m_addressResolved = true;
  MakeNames();
  if (with_new_socket) {
    BugOutLog(3, kSockit2meSource, __LINE__,
              "Sockit2me[%s]::DoAcceptWithNewSocket(%d) accepted session with %s on socket=%d", Name(),
              static_cast<int>(s), m_remoteName.c_str(), static_cast<int>(s));
  } else {
    BugOutLog(3, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoAccept() accepted session with %s on socket=%d\n",
              Name(), m_remoteName.c_str(), static_cast<int>(s));
  }
  OnSocketStateChange();
  DoSelect();
  return 0;
}

int Sockit2me_Base::DoClose() {
  CancelLookup();
  // Cancels the retry too: with a zero delay the timer leaves a connection in ConnectRetryWait
  // alone.
  m_retryDelay = 0;
  if (m_state == Connected)
    SetState(Closing);
  BugOutLog(3, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoClose()", Name());
  // Without a socket no close event will come, so the final state is set and announced at once.
  if (m_socket == plat::kInvalidSocket) {
    SetState(Closed);
    OnSocketStateChange();
    return 0;
  }
  return CloseSocket();
}

int Sockit2me_Base::CloseSocket() {
  // A graceful close shuts both directions down but keeps the handle. The state stays at Closing
  // until the close event arrives and AbortConnection finishes the work.
  if (m_gracefulClose && m_socket != plat::kInvalidSocket) {
    const int rc = plat::ShutdownSocket(m_socket, plat::kSdBoth) == 0 ? 0 : plat::WsaGetLastError();
    SetState(Closing);
    // DoClose has set the delay to zero, so after it the session hears nothing until the close
    // event.
    if (m_retryDelay != 0)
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
  if (m_retryDelay > 0) {
    // The retry wait starts at the loss and not at the time the connection was made.
    m_lastStateTime = Now();
    SetState(ConnectRetryWait);
  } else {
    SetState(end_state);
  }
  OnSocketStateChange();
}

// ---- state -------------------------------------------------------------------------

void Sockit2me_Base::SetState(int state) { m_state = state; }

// Destroys whatever buffer the slot still holds, so a caller that wants to keep it moves it out
// first.
void Sockit2me_Base::ForgetInFlight() {
  m_inFlight = Entry{};
  m_haveInFlight = false;
  m_inFlightSent = 0;
}

// Call this after SetState, because it acts on the stored state. The session's hook runs last,
// with no lock held and the rings already emptied, so it may queue or open something new.
void Sockit2me_Base::OnSocketStateChange() {
  BugOutLog(3, kSockit2meSource, __LINE__, "Sockit2me[%s]::OnSocketStateChange() new state is %s", Name(),
            GetStateName(m_state).c_str());
  // The event fires once per arming. It is disarmed before it is set, so a waiter that arms it
  // again right away doesn't lose that.
  if (m_stateEventArmed && m_stateEvent) {
    m_stateEventArmed = false;
    m_stateEvent->Set();
  }
  if (m_state != Connected) {
    {
      // This block ends before the receive lock is taken, so the two locks are never held together
      // here.
      plat::CriticalSectionLock lock(m_sendLock);
      m_sendRing.clear();
      // A message cut off mid-way is never sent again on a new connection.
      if (m_haveInFlight) {
        // The buffer is parked and not freed here; the release ring is emptied after the next
        // message that goes out whole.
        m_releaseRing.push_back(std::move(m_inFlight));
        ForgetInFlight();
      }
    }
    plat::CriticalSectionLock lock(m_receiveLock);
    m_receiveRing.clear();
    // Half a message from the old connection would otherwise be joined to the first bytes of the
    // new one and spoil its framing.
    m_partial.clear();
    m_partial.shrink_to_fit();
    // Zero means that the next four bytes are a length.
    m_expected = 0;
  }
  OnStateChange(m_state);
}

// ---- events ------------------------------------------------------------------------

void Sockit2me_Base::OnSelect(plat::Socket s, uint32_t event, int error) {
  // Events the service may report besides the five acted on are only logged.
  const auto log_event = [&](int level, const char *handler) {
    BugOutLog(level, kSockit2meSource, __LINE__, "Sockit2me[%s]::%s(long rc=%ld, SOCKET s=%d)\n", Name(), handler,
              static_cast<long>(error), static_cast<int>(s));
  };
  // Events of another socket (one accepted through a listener, or one this
  // object has already let go) are not this connection's to act on: they are
  // traced below, as are events of no known kind.
  if (s == m_socket) {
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
  // Reached by events of another socket and by unknown event bits of this one.
  BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me_Base[%s]::OnSelect(%d,%hX,%hX)", Name(), static_cast<int>(s),
            static_cast<unsigned short>(event), static_cast<unsigned short>(error));
}

// A read or write event with an error, or one that comes when the
// connection is not up, is logged and not acted on.
bool Sockit2me_Base::IsEventForConnection(const char *handler, int error, plat::Socket s) {
  if (error) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::%s(long rc=%ld, SOCKET s=%d)  [%s]\n", Name(), handler,
              static_cast<long>(error), static_cast<int>(s), GetErrorName(error));
    return false;
  }
  if (m_state != Connected) {
    BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::%s(..) but state is %s", Name(), handler,
              GetStateName(m_state).c_str());
    return false;
  }
  return true;
}

void Sockit2me_Base::sockFD_READ(int error, plat::Socket s) {
  if (!IsEventForConnection("sockFD_READ", error, s))
    return;
  char buffer[kReadChunk];
  // One read for each event is enough, because Winsock posts the read event again while data is
  // left.
  const int n = plat::Recv(m_socket, buffer, sizeof buffer);
  // An event has arrived, so the timer's count towards an unprompted read starts over.
  m_readPollCount = 0;
  if (n > 0) {
    ProcessRecv(buffer, static_cast<size_t>(n));
    return;
  }
  if (n == 0)
    return; // the close event follows
  const int rc = plat::WsaGetLastError();
  if (rc == plat::kWsaEWouldBlock)
    return;
  BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::sockFD_READ  WSARecv error=%d  %s", Name(), rc,
            GetErrorName(rc));
}

// Reads without waiting for an event, and is called from the timer when m_readPollTicks is set.
// Finding nothing is the usual case, so errors are dropped without a log line.
void Sockit2me_Base::sock_READ() {
  m_readPollCount = 0;
  if (m_socket == plat::kInvalidSocket)
    return;
  char buffer[kReadChunk];
  const int n = plat::Recv(m_socket, buffer, sizeof buffer);
  if (n <= 0)
    return;
  BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me_Base::sock_READ[%s] recv %lu bytes", Name(),
            static_cast<unsigned long>(n));
  ProcessRecv(buffer, static_cast<size_t>(n));
}

void Sockit2me_Base::sockFD_WRITE(int error, plat::Socket s) {
  // Cleared before the checks below, because the event itself says that the socket takes data
  // again. SendQueuedBuffers would otherwise stop at once.
  m_wouldBlock = false;
  m_lastStateTime = Now();
  if (!IsEventForConnection("sockFD_WRITE", error, s))
    return;
  SendQueuedBuffers(false);
}

void Sockit2me_Base::sockFD_ACCEPT(int error, plat::Socket s) {
  if (m_state != Listening)
    return;
  plat::SockAddrIn peer;
  const plat::Socket accepted = plat::Accept(s, &peer);
  if (accepted == plat::kInvalidSocket) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::sockFD_ACCEPT(%d) accept error=%d (%s)", Name(),
              static_cast<int>(s), rc, GetErrorName(rc));
    return;
  }
  BugOutLog(3, kSockit2meSource, __LINE__,
            "Sockit2me[%s]::sockFD_ACCEPT(long rc=%ld, SOCKET s=%d) newSock %d Client Address %s", Name(),
            static_cast<long>(error), static_cast<int>(s), static_cast<int>(accepted),
            plat::AddressToText(peer.address).c_str());
  // A result of 0 means that the session has taken over the socket; otherwise it is closed here,
  // so that the client isn't left hanging.
  if (OnAcceptRequestWithNewSocket(accepted, peer) != 0)
    plat::CloseSocket(accepted);
}

void Sockit2me_Base::sockFD_CONNECT(int error, plat::Socket s) {
  // A result that comes after the connection was closed or given up must not bring it back to
  // Connected.
  if (m_state != Connecting) {
    BugOutLog(1, kSockit2meSource, __LINE__,
              "Sockit2me[%s]::sockFD_CONNECT(rc=%ld, SOCKET s=%d)  confused state, state=%s\n", Name(),
              static_cast<long>(error), static_cast<int>(s), GetStateName(m_state).c_str());
    return;
  }
  if (error) {
    // The wait for the next attempt counts from the failure, not from the call that began the
    // attempt.
    m_lastStateTime = Now();
    m_lastError = error;
    SetState(ConnectRetryWait);
  } else {
    SetState(Connected);
    DoSelect();
  }
  OnSocketStateChange();
}

// An error carried by the event makes no difference: the connection is over either way.
void Sockit2me_Base::sockFD_CLOSE(int, plat::Socket) { AbortConnection(Closed); }

// ---- sending -------------------------------------------------------------------------

int Sockit2me_Base::SendData(const void *bytes, size_t size) {
  // Empty messages are refused with -2 because the receiving side treats a length of 0 as a broken
  // stream.
  if (size == 0)
    return -2;
  // The caller keeps its own bytes and may reuse them as soon as this returns.
  auto copy = CopyWithZero(static_cast<const char *>(bytes), size);
  return SendData(copy, size);
}

// A result of 0 means queued, not sent, and the buffer then belongs to the ring. When the state or
// the size is refused, the caller still holds the buffer; an empty size or a full ring frees it.
int Sockit2me_Base::SendData(std::unique_ptr<char[]> &buffer, size_t size) {
  if (size == 0) {
    buffer.reset();
    return -2;
  }
  if (m_state != Connected) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::SendData(...,%d) but state=%s", Name(),
              static_cast<int>(size), GetStateName(m_state).c_str());
    return -1;
  }
  if (size > static_cast<size_t>(kMaxExpectedPrefixedMsgLength)) {
    // The peer would refuse a prefix this large and drop the connection.
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::SendData(...,%lu) over %ld bytes, not sent", Name(),
              static_cast<unsigned long>(size), static_cast<long>(kMaxExpectedPrefixedMsgLength));
    return -1;
  }
  if (m_rawDataTrace && dov::GetBugOutTraceLevel() >= 99) {
    BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoSendData() Data'%.*s' Size=%ld", Name(),
              static_cast<int>(size), buffer.get(), static_cast<long>(size));
  }
  // The overflow is noted under the lock and acted on after it, because closing the connection
  // calls the session's hooks.
  bool overflow = false;
  {
    plat::CriticalSectionLock lock(m_sendLock);
    if (m_sendRing.size() >= m_sendRingLimit) {
      overflow = true;
    } else {
      // The prefix choice is stored with the message, so a later change of the setting doesn't
      // affect what is already queued.
      m_sendRing.push_back(Entry{std::move(buffer), size, m_prefixOutgoing});
    }
  }
  if (overflow) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::SendData() send ring full at %lu messages, closing",
              Name(), static_cast<unsigned long>(m_sendRingLimit));
    buffer.reset();
    AbortConnection(Closed);
    return -1;
  }
  // Tries at once, so with a free socket the message can leave before this returns.
  SendQueuedBuffers(false);
  return 0;
}

int Sockit2me_Base::SendDataBatch(std::span<const std::string> messages) {
  if (m_state != Connected) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::SendDataBatch(%lu messages) but state=%s", Name(),
              static_cast<unsigned long>(messages.size()), GetStateName(m_state).c_str());
    return -1;
  }
  const size_t prefix = m_prefixOutgoing ? 4 : 0;
  // The first loop adds up exactly the messages that the second one copies, so their conditions
  // must stay the same or the copy would run past the buffer. With prefixes, "ab", "" and "c" need
  // 6 + 0 + 5 = 11 bytes, and one more for the closing zero.
  size_t total = 0;
  for (const std::string &message : messages)
    if (!message.empty() && message.size() <= static_cast<size_t>(kMaxExpectedPrefixedMsgLength))
      total += prefix + message.size();
  auto buffer = std::make_unique<char[]>(total + 1);
  size_t at = 0;
  for (const std::string &message : messages) {
    if (message.empty())
      continue;
    if (message.size() > static_cast<size_t>(kMaxExpectedPrefixedMsgLength)) {
      BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::SendDataBatch(...,%lu) over %ld bytes, not sent", Name(),
                static_cast<unsigned long>(message.size()), static_cast<long>(kMaxExpectedPrefixedMsgLength));
      continue;
    }
    if (m_rawDataTrace && dov::GetBugOutTraceLevel() >= 99) {
      BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::DoSendData() Data'%.*s' Size=%ld", Name(),
                static_cast<int>(message.size()), message.data(), static_cast<long>(message.size()));
    }
    if (prefix)
      PutLength(buffer.get() + at, static_cast<uint32_t>(message.size()));
    std::memcpy(buffer.get() + at + prefix, message.data(), message.size());
    at += prefix + message.size();
  }
  // A batch of only empty or oversized messages queues nothing and still counts as success.
  if (at == 0)
    return 0;
  buffer[at] = '\0';
  bool overflow = false;
  {
    plat::CriticalSectionLock lock(m_sendLock);
    // The batch takes a single place in the ring however many messages it holds. It is queued as
    // unprefixed, since each message in it already carries its own length.
    if (m_sendRing.size() >= m_sendRingLimit)
      overflow = true;
    else
      m_sendRing.push_back(Entry{std::move(buffer), at, false});
  }
  if (overflow) {
    BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::SendDataBatch() send ring full at %lu messages, closing",
              Name(), static_cast<unsigned long>(m_sendRingLimit));
    AbortConnection(Closed);
    return -1;
  }
  SendQueuedBuffers(false);
  return 0;
}

void Sockit2me_Base::SendAck() {
  // Skipped while other messages wait. The size of 6 is the five characters and their closing
  // zero.
  if (SendRingCount() == 0)
    SendData("~~Ack", 6);
}

// Sends from the slot and the ring until the socket would block, the ring is empty or the passes
// run out. With force it tries even though the last send would have blocked, which lets the timer
// recover when no write event comes.
void Sockit2me_Base::SendQueuedBuffers(bool force) {
  {
    // With nothing to do it returns before the end of the method, so OnSendQueueEmpty isn't called
    // again for a queue that was already empty.
    plat::CriticalSectionLock lock(m_sendLock);
    if (m_sendRing.empty() && !m_haveInFlight)
      return;
    if (m_state != Connected) {
      m_sendRing.clear();
      return;
    }
  }
  // The limit keeps a long queue from holding up the window's other messages.
  const int passes = m_passesPerCall > 0 ? m_passesPerCall : kDefaultPassesPerCall;
  bool stopped = false;
  for (int pass = 0; pass < passes && !stopped; ++pass) {
    if (!m_haveInFlight) {
      plat::CriticalSectionLock lock(m_sendLock);
      if (m_sendRing.empty()) {
        stopped = true;
        break;
      }
      // Taken out under the lock but sent without it, so another caller can queue messages during
      // the send.
      m_inFlight = std::move(m_sendRing.front());
      m_sendRing.pop_front();
      m_haveInFlight = true;
      m_inFlightSent = 0;
    }
    if (m_wouldBlock && !force) {
      stopped = true;
      break;
    }
    // The prefix goes out as its own piece; whatever part of it the last call
    // took is not sent again.
    char prefix[4];
    // Built afresh in each pass, since the slot keeps only the size and the number of bytes
    // already gone.
    PutLength(prefix, static_cast<uint32_t>(m_inFlight.size));
    const size_t prefix_size = m_inFlight.prefixed ? 4 : 0;
    const size_t total = prefix_size + m_inFlight.size;
    plat::ConstBuffer pieces[2];
    size_t count = 0;
    // For a prefixed message of 10 bytes the total is 14. After 3 bytes the next send has the last
    // prefix byte and the whole body; after 6 it has the 8 body bytes from offset 2.
    if (m_inFlightSent < prefix_size) {
      pieces[count++] = plat::ConstBuffer{prefix + m_inFlightSent, prefix_size - m_inFlightSent};
      pieces[count++] = plat::ConstBuffer{m_inFlight.buffer.get(), m_inFlight.size};
    } else {
      const size_t done = m_inFlightSent - prefix_size;
      pieces[count++] = plat::ConstBuffer{m_inFlight.buffer.get() + done, m_inFlight.size - done};
    }
    const int n = plat::SendBuffers(m_socket, pieces, count);
    if (n == plat::kSocketError) {
      const int rc = plat::WsaGetLastError();
      if (rc == plat::kWsaEWouldBlock) {
        // The slot and its count stay as they are, so the write event or the timer goes on at the
        // same byte.
        m_wouldBlock = true;
        m_lastStateTime = Now();
        stopped = true;
        break;
      }
      if (IsFatalSendError(rc)) {
        BugOutLog(1, kSockit2meSource, __LINE__,
                  "Sockit2me[%s]::SendQueuedBuffers(int, char*) Socket %d Failed because of error=%d  (%s)\n", Name(),
                  static_cast<int>(m_socket), rc, GetErrorName(rc));
        m_lastError = rc;
        AbortConnection(Failed);
        return;
      }
      BugOutLog(1, kSockit2meSource, __LINE__, "Sockit2me[%s]::SendQueuedBuffers sock=%d, err=%d (%s)\n", Name(),
                static_cast<int>(m_socket), rc, GetErrorName(rc));
      // The message stays in flight for a later call, and nothing is posted, so a lasting error
      // doesn't keep the loop busy.
      return;
    }
    m_wouldBlock = false;
    if (m_inFlightSent == 0 && prefix_size && n >= 1 && n <= 4) {
      BugOutLog(1, kSockit2meSource, __LINE__,
                "Sockit2me[%s]::SendQueuedBuffers  bytesSent=%d, is only partial prefix..", Name(), n);
    }
    m_inFlightSent += static_cast<size_t>(n);
    // Only part was taken, so the rest is tried in the next pass; each part uses up one of the
    // passes.
    if (m_inFlightSent < total)
      continue;
    ForgetInFlight();
    plat::CriticalSectionLock lock(m_sendLock);
    // Frees the buffers that were set aside when an earlier connection ended in the middle of a
    // message.
    m_releaseRing.clear();
    if (m_sendRing.empty())
      stopped = true;
  }
  // Not stopped means that the passes ran out with work left; the posted message continues it
  // after whatever else waits in the loop.
  if (!stopped && m_loop && m_window)
    m_loop->PostMessage(m_window, kSendMoreMessage, 0, 0);
  // Looks at the ring alone, so the last message may still be partly in flight when the hook runs.
  if (SendRingCount() == 0)
    OnSendQueueEmpty();
}

// ---- receiving -----------------------------------------------------------------------

void Sockit2me_Base::ProcessRecv(const char *bytes, size_t count) {
  // Messages still in the ring when a handler throws aren't lost; the next read delivers them
  // before its own.
  try {
    ProcessRecv2(bytes, count);
  } catch (...) {
    // A session's fault while handling one message must not end the program;
    // the connection goes on with the next.
    BugOutLog(1, kSockit2meSource, __LINE__, "%s",
              "------------------------------------------------------------------------");
    BugOutLog(1, kSockit2meSource, __LINE__, "%s",
              "------ an unexpected error occurred in Sockit2me_Base::ProcessRecv(...)   -------");
    BugOutLog(1, kSockit2meSource, __LINE__,
              "------ the Exception code is 0x%p                                   -------",
              reinterpret_cast<void *>(kCppExceptionCode));
    BugOutLog(1, kSockit2meSource, __LINE__, "%s",
              "------------------------------------------------------------------------");
  }
}

void Sockit2me_Base::ProcessRecv2(const char *bytes, size_t count) {
  bool close_after = false;
  {
    plat::CriticalSectionLock lock(m_receiveLock);
    // A message can be spread over reads and a read can hold several messages, so new bytes always
    // join what was left before.
    m_partial.append(bytes, count);
    // The messages are cut from the front, and what they took is erased
    // once, after the loop: erasing each at once moved the rest of the read
    // again for every message.
    size_t at = 0;
    while (m_partial.size() - at >= 4) {
      // The length is decoded once and kept in m_expected between reads, so a message still
      // arriving isn't decoded or checked again.
      if (m_expected == 0) {
        const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(m_partial[at + i])); };
        // The bytes 5, 1, 0, 0 give 261. Going through unsigned char keeps a byte above 127 from
        // filling the higher bits, and a set top bit makes the result negative, which is refused
        // next.
        m_expected = static_cast<int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
        if (m_expected <= 0) {
          BugOutLog(1, kSockit2meSource, __LINE__,
                    "Sockit2me[%s]::ProcessRecv2() recvDataSizeExpected %ld <= 0 -> RemoteName %s on socket=%d "
                    "Closing Socket",
                    Name(), static_cast<long>(m_expected), m_remoteName.c_str(), static_cast<int>(m_socket));
          close_after = true;
          break;
        }
        if (m_expected > kMaxExpectedPrefixedMsgLength) {
          BugOutLog(1, kSockit2meSource, __LINE__,
                    "Sockit2me[%s]::ProcessRecv2() recvDataSizeExpected %ld > MAXEXPECTEDPREFIXEDMSGLENGTH %ld -> "
                    "RemoteName %s on socket=%d Closing Socket",
                    Name(), static_cast<long>(m_expected), static_cast<long>(kMaxExpectedPrefixedMsgLength),
                    m_remoteName.c_str(), static_cast<int>(m_socket));
          close_after = true;
          break;
        }
      }
      // A length of 5 needs 9 bytes. With fewer present the loop ends and the prefix stays at the
      // front of the buffer for the next read.
      const size_t whole = 4 + static_cast<size_t>(m_expected);
      if (m_partial.size() - at < whole)
        break;
      // Checked only for a complete message, so a full ring closes the connection when one more
      // has really arrived.
      if (m_receiveRing.size() >= m_receiveRingLimit) {
        BugOutLog(1, kSockit2meSource, __LINE__,
                  "Sockit2me[%s]::ProcessRecv2() receive ring full at %lu messages, closing", Name(),
                  static_cast<unsigned long>(m_receiveRingLimit));
        close_after = true;
        break;
      }
      m_receiveRing.push_back(CopyReceived(m_partial.data() + at + 4, static_cast<size_t>(m_expected)));
      at += whole;
      m_expected = 0;
    }
    // Removes only the delivered messages; an unfinished one keeps its prefix as the new front.
    m_partial.erase(0, at);
    // After a bad prefix the stream cannot be framed again: what is left of
    // it goes, so that bytes that still arrive start from a clean state
    // instead of a length that was refused.
    if (close_after) {
      m_partial.clear();
      m_expected = 0;
    }
  }
  // Messages complete before a bad prefix are still the session's.
  DeliverReceived();
  // A handler may already have closed the connection during delivery. This path sets Closed
  // without looking at the retry delay, so the timer doesn't dial a peer that broke the framing.
  if (close_after && m_socket != plat::kInvalidSocket) {
    CloseHandleOnly();
    SetState(Closed);
    OnSocketStateChange();
  }
}

void Sockit2me_Base::DeliverReceived() {
  // Each message is counted and taken under one lock; a handler that took
  // more reads (a nested loop) delivered the ones it found, so the count
  // must fall from one message to the next.
  size_t previous = SIZE_MAX;
  // A reusable buffer goes back with the next take, which saves a separate lock. The last call,
  // which finds nothing, returns the final one.
  std::unique_ptr<char[]> done;
  for (;;) {
    size_t size = 0;
    size_t waiting = 0;
    bool spare = false;
    // With three messages waiting the counts run 3, 2, 1. If a handler let new ones in and the
    // count doesn't fall, this gives null and the loop ends.
    std::unique_ptr<char[]> message = TakeOldestReceived(size, previous, waiting, spare, std::move(done));
    if (!message)
      return;
    previous = waiting;
    // Runs without the lock, and the buffer stays valid only until the handler returns.
    OnReceive(message.get(), size);
    if (spare)
      done = std::move(message);
  }
}

// Hands the oldest message to the caller, who then owns it, or null with size 0 when none waits.
// SIZE_MAX switches off the falling-count check, and a reusable buffer taken this way doesn't
// return to the pool.
std::unique_ptr<char[]> Sockit2me_Base::GetRecvData(size_t &size) {
  size_t waiting = 0;
  bool spare = false;
  return TakeOldestReceived(size, SIZE_MAX, waiting, spare);
}

// Call with the receive lock held, since it reads the ring and takes from the spare buffers.
Sockit2me_Base::Entry Sockit2me_Base::CopyReceived(const char *bytes, size_t size) {
  // The closing zero counts too, so a message of exactly kSpareBufferSize bytes already gets its
  // own buffer.
  if (size + 1 > kSpareBufferSize)
    return Entry{CopyWithZero(bytes, size), size, true, false};
  Entry entry{nullptr, size, true, false};
  if (!m_spareBuffers.empty()) {
    entry.buffer = std::move(m_spareBuffers.back());
    m_spareBuffers.pop_back();
    entry.spare = true;
  } else if (m_receiveRing.size() < kSpareBuffers) {
    // Only while few wait, so that a ring backed up with small messages
    // holds each in its own size.
    entry.buffer.reset(new char[kSpareBufferSize]);
    entry.spare = true;
  } else {
    return Entry{CopyWithZero(bytes, size), size, true, false};
  }
  if (size)
    std::memcpy(entry.buffer.get(), bytes, size);
  // The zero follows the message and not the end of the buffer, because a reused one may hold
  // older bytes behind it.
  entry.buffer[size] = '\0';
  return entry;
}

// Call with the receive lock held. Buffers beyond kSpareBuffers are freed, which bounds what the
// pool can hold.
void Sockit2me_Base::KeepSpare(std::unique_ptr<char[]> buffer) {
  if (buffer && m_spareBuffers.size() < kSpareBuffers)
    m_spareBuffers.push_back(std::move(buffer));
}

std::unique_ptr<char[]> Sockit2me_Base::TakeOldestReceived(size_t &size, size_t fewer_than, size_t &waiting,
                                                           bool &spare, std::unique_ptr<char[]> done) {
  std::unique_ptr<char[]> out;
  bool now_empty = false;
  {
    plat::CriticalSectionLock lock(m_receiveLock);
    // Done before the early return below, so the buffer is kept even when there is no further
    // message.
    KeepSpare(std::move(done));
    waiting = m_receiveRing.size();
    // The count is taken before the removal, and the caller passes it back as the limit for its
    // next call.
    if (waiting == 0 || waiting >= fewer_than) {
      size = 0;
      spare = false;
      return nullptr;
    }
    out = std::move(m_receiveRing.front().buffer);
    size = m_receiveRing.front().size;
    spare = m_receiveRing.front().spare;
    m_receiveRing.pop_front();
    now_empty = m_receiveRing.empty();
  }
  if (m_rawDataTrace && dov::GetBugOutTraceLevel() >= 99) {
    BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me[%s]::GetRecvData() Data'%.*s' Size=%ld", Name(),
              static_cast<int>(size), out.get(), static_cast<long>(size));
  }
  // The acknowledgement goes out once the last waiting message is taken, which is before its
  // handler runs. It is sent after the lock is released, because it can send and even close the
  // connection.
  if (now_empty)
    SendAck();
  return out;
}

// ---- timer ---------------------------------------------------------------------------

void Sockit2me_Base::OnTimer() {
  // The comparison is strict and in whole seconds: a delay of 15 retries when 16 have passed. A
  // delay of 0 never retries.
  if (m_state == ConnectRetryWait && m_retryDelay > 0 && Now() - m_lastStateTime > m_retryDelay) {
    // Set before the attempt, so one that fails at once waits the full delay again instead of
    // repeating at each tick.
    m_lastStateTime = Now();
    if (m_listening) {
      // The zero keeps the stored port, so a listener returns on the port its clients know.
      DoListen(0);
    } else {
      CloseHandleOnly();
      OpenSession(nullptr, 0);
    }
  }
  // Called at each tick whatever the state, and after the retry, so the session sees the state
  // that the attempt left.
  OnSessionTimer(0);
  // A write event that never comes would leave the queue stuck, so a blocked socket is tried once
  // a tick.
  if (m_wouldBlock && m_socket != plat::kInvalidSocket) {
    BugOutLog(4, kSockit2meSource, __LINE__, "%s", "Sockit2me_Base::OnTimer() in WouldBlockState for WSASend");
    SendQueuedBuffers(true);
  }
  // Looked at again here, because the session's hook or the forced send may have ended the
  // connection.
  if (m_state != Connected)
    return;
  if (m_wouldBlock && m_writeRetryTicks != 0) {
    // Counted first and compared afterwards: a limit of 3 acts on the fourth tick in a row that
    // finds the socket blocked.
    if (++m_writeRetryCount > m_writeRetryTicks) {
      m_writeRetryCount = 0;
      SendQueuedBuffers(true);
      BugOutLog(4, kSockit2meSource, __LINE__, "Sockit2me_Base::OnTimer[%s] in WouldBlockState for WSASend", Name());
    }
  } else if (!m_wouldBlock) {
    m_writeRetryCount = 0;
  }
  // Each read sets the count back to zero, so this comes into play only after a quiet stretch; a
  // limit of 0 switches it off.
  if (m_readPollTicks != 0 && ++m_readPollCount > m_readPollTicks)
    sock_READ();
}

} // namespace dov
