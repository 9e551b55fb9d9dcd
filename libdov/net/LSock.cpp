/*
 * Drives a TCP client connection by window messages. GetHost starts a name lookup, OnLGetHost
 * takes its answer and goes straight on to ConnectClient, and OnLSocket hands later socket events
 * to their handlers. The step reached is held in m_state, which decides whether a new connect may
 * start. Pending lookups and open sockets are registered with the frame, if there is one. Nothing
 * here retries on a timer: kConnectRetryPending only permits another ConnectClient call.
 */
#include "libdov/net/LSock.h"

#include <cstdio>

#include "libdov/log/BugOut.h"
#include "libdov/net/SockFrame.h"
#include "libdov/net/WsaErrors.h"
#include "platform/net/WinSock.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\Lsock";
constexpr int kSocketBufferBytes = 32000;

} // namespace

void LSock::SetFrame(CSockFrame *frame) {
  m_frame = frame;
  // The window handle is copied once, so the frame needs its window before this call; with a
  // handle of 0 ConnectClient does nothing.
  m_window = frame ? frame->GetSafeHwnd() : 0;
}

LSock::~LSock() {
  if (m_frame)
    m_frame->Forget(this);
  if (m_hostLookup)
    plat::CancelAsyncRequest(m_hostLookup);
  if (m_socket != plat::kInvalidSocket)
    plat::CloseSocket(m_socket);
}

// Leaves m_state alone: the caller sets the state that fits its reason for closing. A second call
// does nothing.
void LSock::Close() {
  if (m_socket == plat::kInvalidSocket)
    return;
  // Unregistered while m_socket still holds the handle, and before the system is free to give the
  // same value to a new socket.
  if (m_frame)
    m_frame->UnregisterSocket(m_socket);
  plat::CloseSocket(m_socket);
  m_socket = plat::kInvalidSocket;
}

// Returns 0 once the lookup is under way, otherwise the socket error with the state unchanged. The
// address itself comes later, through OnLGetHost.
int LSock::GetHost(const std::string &host_name) {
  m_hostName = host_name;
  m_hostLookup = plat::AsyncGetHostByName(m_window, CSockFrame::kHostLookupMessage, host_name);
  if (!m_hostLookup)
    return plat::WsaGetLastError();
  if (m_frame)
    m_frame->RegisterHostLookup(m_hostLookup, this);
  m_state = kWaitingForGetHost;
  OnStateChanged();
  return 0;
}

void LSock::ConnectClient() {
  if (!m_window || m_state == kWaitingForConnect)
    return;
  // A connection that is being set up or is open is left as it is; only a fresh, closed or failed
  // one may start.
  const bool may_connect = m_state == kNeverInitialized || m_state == kUninit || m_state == kClosed ||
                           m_state == kConnectRetryPending || m_state == kDead;
  if (!may_connect)
    return;
  m_socket = plat::CreateTcpSocket();
  if (m_socket == plat::kInvalidSocket) {
    BugOutLog(1, kSource, __LINE__, "LSock::ConnectClient Socket create error %s, server=%s",
              GetWsaErrorName(plat::WsaGetLastError()), m_hostName.c_str());
    m_state = kConnectRetryPending;
    OnStateChanged();
    return;
  }
  if (m_frame)
    m_frame->RegisterSocket(m_socket, this);
  // An intermediate state that is not announced; OnStateChanged runs only after the connect
  // attempt has its result.
  m_state = kSocketCreated;
  plat::SetSocketOption(m_socket, plat::SocketOption::kRcvBuf, kSocketBufferBytes);
  plat::SetSocketOption(m_socket, plat::SocketOption::kSndBuf, kSocketBufferBytes);
  plat::SetSocketOption(m_socket, plat::SocketOption::kDontLinger, 1);
  const uint32_t events = plat::kFdRead | plat::kFdWrite | plat::kFdAccept | plat::kFdConnect | plat::kFdClose;
  if (plat::AsyncSelect(m_socket, m_window, CSockFrame::kSocketMessage, events) != 0) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSource, __LINE__, "AsyncSelect Error %s (%d)", GetWsaErrorName(rc), rc);
  }
  // AsyncSelect makes the socket non-blocking, so kWsaEWouldBlock is the usual answer here and
  // means the connect is in progress; its outcome arrives as kFdConnect.
  if (plat::Connect(m_socket, plat::SockAddrIn{m_address, m_port}) == 0 ||
      plat::WsaGetLastError() == plat::kWsaEWouldBlock) {
    m_state = kWaitingForConnect;
  } else {
    BugOutLog(1, kSource, __LINE__, "client connect Error %s", GetWsaErrorName(plat::WsaGetLastError()));
    Close();
    m_state = kConnectRetryPending;
  }
  OnStateChanged();
}

int LSock::OnLGetHost(plat::WParam handle, plat::LParam result_word) {
  // An answer to a lookup other than the current one is not taken, and 0 tells the caller so.
  if (!m_hostLookup || static_cast<plat::LookupHandle>(handle) != m_hostLookup)
    return 0;
  if (!m_frame || !m_frame->UnregisterHostLookup(m_hostLookup)) {
    BugOutLog(1, kSource, __LINE__, "%s", "Error did not find myself in OnLGetHost\n");
  }
  // The handle is kept for fetching the result, while the member is cleared so that the fallback
  // can store a new lookup in it.
  const plat::LookupHandle answered = m_hostLookup;
  m_hostLookup = 0;
  const int error = plat::SelectError(result_word);
  plat::HostEntry entry;
  if (error || !plat::TakeHostLookupResult(answered, entry) || entry.addresses.empty()) {
    BugOutLog(1, kSource, __LINE__, "DNS could not find Host, rc=%s", GetWsaErrorName(error));
    // Fall back to the computer's own name.
    std::string own_name;
    if (plat::GetHostName(own_name) != 0)
      return 1;
    m_hostLookup = plat::AsyncGetHostByName(m_window, CSockFrame::kHostLookupMessage, own_name);
    if (!m_hostLookup)
      return 1;
    if (m_frame)
      m_frame->RegisterHostLookup(m_hostLookup, this);
    m_state = kWaitingForGetHost;
    OnStateChanged();
    return 1;
  }
  m_address = entry.addresses[0];
  // ConnectClient refuses kWaitingForGetHost, so the state must change before the call.
  m_state = kConnectRetryPending;
  ConnectClient();
  return 1;
}

int LSock::OnLSocket(plat::WParam socket, plat::LParam event_word) {
  // After Close the member is kInvalidSocket, so an event still queued for the old socket ends
  // here.
  if (static_cast<plat::Socket>(socket) != m_socket) {
    BugOutLog(1, kSource, __LINE__, "%s", "wParam != Socket in OnLSocket");
    return 1;
  }
  const int error = plat::SelectError(event_word);
  switch (plat::SelectEvent(event_word)) {
  case plat::kFdRead:
    OnRead(error);
    return 0;
  case plat::kFdWrite:
    OnWrite(error);
    return 0;
  case plat::kFdOob:
    OnOob(error);
    return 0;
  case plat::kFdAccept:
    OnAccept(error);
    return 0;
  case plat::kFdConnect:
    OnConnect(error);
    return 0;
  case plat::kFdClose:
    OnClose(error);
    return 0;
  default:
    BugOutLog(1, kSource, __LINE__, "%s", "Unknown event in OnLSocket");
    return 1;
  }
}

void LSock::OnConnect(int error) {
  if (error) {
    // Close comes first, since OnStateChanged may then find the old socket gone and the state open
    // to a new attempt.
    Close();
    m_state = kConnectRetryPending;
  } else {
    m_state = kConnected;
  }
  OnStateChanged();
}

// The error is ignored: an orderly and a failed close both end in kClosed, from which
// ConnectClient may start again.
void LSock::OnClose(int) {
  Close();
  m_state = kClosed;
  OnStateChanged();
}

void LSock::GetStateText(std::string &out) const {
  switch (m_state) {
  case kNeverInitialized:
    out = "Never Initialized";
    return;
  case kUninit:
    out = "uninit";
    return;
  case kSocketCreated:
    out = "Socket created ";
    return;
  case kListening:
    out = "listening";
    return;
  case kWaitingForGetService:
    out = "waiting for getService";
    return;
  case kWaitingForGetHost:
    out = "waiting for getHost";
    return;
  case kWaitingForConnect:
    out = "waiting for Connect";
    return;
  case kConnected: {
    char text[64];
    std::snprintf(text, sizeof text, "Connected to %15s (%d) ", plat::AddressToText(m_address).c_str(), m_port);
    out = text;
    return;
  }
  case kClosing:
    out = "Closing";
    return;
  case kClosed:
    out = "Closed";
    return;
  case kConnectRetryPending:
    out = "Connect Retry Pending";
    return;
  case kDead:
    out = "Dead";
    return;
  case kDeadProxy:
    out = "DeadProxy";
    return;
  default:
    out = "Other";
    return;
  }
}

} // namespace dov
