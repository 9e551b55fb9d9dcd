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
  frame_ = frame;
  window_ = frame ? frame->GetSafeHwnd() : 0;
}

LSock::~LSock() {
  if (frame_)
    frame_->Forget(this);
  if (host_lookup_)
    plat::CancelAsyncRequest(host_lookup_);
  if (socket_ != plat::kInvalidSocket)
    plat::CloseSocket(socket_);
}

void LSock::Close() {
  if (socket_ == plat::kInvalidSocket)
    return;
  if (frame_)
    frame_->UnregisterSocket(socket_);
  plat::CloseSocket(socket_);
  socket_ = plat::kInvalidSocket;
}

int LSock::GetHost(const std::string &host_name) {
  host_name_ = host_name;
  host_lookup_ = plat::AsyncGetHostByName(window_, CSockFrame::kHostLookupMessage, host_name);
  if (!host_lookup_)
    return plat::WsaGetLastError();
  if (frame_)
    frame_->RegisterHostLookup(host_lookup_, this);
  state_ = kWaitingForGetHost;
  OnStateChanged();
  return 0;
}

void LSock::ConnectClient() {
  if (!window_ || state_ == kWaitingForConnect)
    return;
  const bool may_connect = state_ == kNeverInitialized || state_ == kUninit || state_ == kClosed ||
                           state_ == kConnectRetryPending || state_ == kDead;
  if (!may_connect)
    return;
  socket_ = plat::CreateTcpSocket();
  if (socket_ == plat::kInvalidSocket) {
    BugOutLog(1, kSource, __LINE__, "LSock::ConnectClient Socket create error %s, server=%s",
              GetWsaErrorName(plat::WsaGetLastError()), host_name_.c_str());
    state_ = kConnectRetryPending;
    OnStateChanged();
    return;
  }
  if (frame_)
    frame_->RegisterSocket(socket_, this);
  state_ = kSocketCreated;
  plat::SetSocketOption(socket_, plat::SocketOption::kRcvBuf, kSocketBufferBytes);
  plat::SetSocketOption(socket_, plat::SocketOption::kSndBuf, kSocketBufferBytes);
  plat::SetSocketOption(socket_, plat::SocketOption::kDontLinger, 1);
  const uint32_t events = plat::kFdRead | plat::kFdWrite | plat::kFdAccept | plat::kFdConnect | plat::kFdClose;
  if (plat::AsyncSelect(socket_, window_, CSockFrame::kSocketMessage, events) != 0) {
    const int rc = plat::WsaGetLastError();
    BugOutLog(1, kSource, __LINE__, "AsyncSelect Error %s (%d)", GetWsaErrorName(rc), rc);
  }
  if (plat::Connect(socket_, plat::SockAddrIn{address_, port_}) == 0 ||
      plat::WsaGetLastError() == plat::kWsaEWouldBlock) {
    state_ = kWaitingForConnect;
  } else {
    BugOutLog(1, kSource, __LINE__, "client connect Error %s", GetWsaErrorName(plat::WsaGetLastError()));
    Close();
    state_ = kConnectRetryPending;
  }
  OnStateChanged();
}

int LSock::OnLGetHost(plat::WParam handle, plat::LParam result_word) {
  if (!host_lookup_ || static_cast<plat::LookupHandle>(handle) != host_lookup_)
    return 0;
  if (!frame_ || !frame_->UnregisterHostLookup(host_lookup_)) {
    BugOutLog(1, kSource, __LINE__, "%s", "Error did not find myself in OnLGetHost\n");
  }
  const plat::LookupHandle answered = host_lookup_;
  host_lookup_ = 0;
  const int error = plat::SelectError(result_word);
  plat::HostEntry entry;
  if (error || !plat::TakeHostLookupResult(answered, entry) || entry.addresses.empty()) {
    BugOutLog(1, kSource, __LINE__, "DNS could not find Host, rc=%s", GetWsaErrorName(error));
    // Fall back to the computer's own name.
    std::string own_name;
    if (plat::GetHostName(own_name) != 0)
      return 1;
    host_lookup_ = plat::AsyncGetHostByName(window_, CSockFrame::kHostLookupMessage, own_name);
    if (!host_lookup_)
      return 1;
    if (frame_)
      frame_->RegisterHostLookup(host_lookup_, this);
    state_ = kWaitingForGetHost;
    OnStateChanged();
    return 1;
  }
  address_ = entry.addresses[0];
  state_ = kConnectRetryPending;
  ConnectClient();
  return 1;
}

int LSock::OnLSocket(plat::WParam socket, plat::LParam event_word) {
  if (static_cast<plat::Socket>(socket) != socket_) {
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
    Close();
    state_ = kConnectRetryPending;
  } else {
    state_ = kConnected;
  }
  OnStateChanged();
}

void LSock::OnClose(int) {
  Close();
  state_ = kClosed;
  OnStateChanged();
}

void LSock::GetStateText(std::string &out) const {
  switch (state_) {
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
    std::snprintf(text, sizeof text, "Connected to %15s (%d) ", plat::AddressToText(address_).c_str(), port_);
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
