#include "libdov/session/SockFlop.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "libdov/log/BugOutText.h"
#include "libdov/net/WsaErrors.h"
#include "libdov/session/SessionNumber.h"
#include "libdov/session/SessionRegistry.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

const char *const kSource = "Shared\\DovCPlusPlus\\SOCKFLOP";

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

const char *ErrorName(int code) { return GetWsaErrorName(code); }

std::string TrimToAlnum(const std::string &text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && !isalnum(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && !isalnum(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(begin, end - begin);
}

bool ContainsPlainMarker(const char *frame, int length) {
  return std::string_view(frame, static_cast<size_t>(length)).find("#$FF") != std::string_view::npos;
}

} // namespace

SockFlop::SockFlop(SessionRegistry &registry) : FlipFlopSink(registry, *this) {
  last_attempt_ = NowSeconds();
  last_progress_ = last_attempt_;
}

SockFlop::~SockFlop() {
  CancelLookup();
  CloseSocket();
}

int SockFlop::Initialize(plat::WindowId window) {
  window_id_ = window;
  const int rc = plat::WsaStartup(plat::MakeWord(1, 1), wsa_data_);
  if (rc != 0) {
    BugOutLog(1, kSource, __LINE__, "WSAStartup failed, rc=%d, lastError=%s", rc, ErrorName(plat::WsaGetLastError()));
    state_ = kNotInitialised;
    return rc;
  }
  wsa_started_ = true;
  if (wsa_data_.max_sockets < 3) {
    BugOutLog(1, kSource, __LINE__, "Not enough available sockets");
    state_ = kNotInitialised;
    return -1;
  }
  state_ = kReady;
  last_attempt_ = NowSeconds();
  return 0;
}

void SockFlop::SetBackUpServer(const char *host) { backup_host_ = host ? host : ""; }

void SockFlop::SetSecondaryBackUpServer(const char *host) { second_backup_host_ = host ? host : ""; }

void SockFlop::SetPort(uint16_t port, int offset) {
  port_ = port;
  port_offset_ = offset;
}

bool SockFlop::Connect(const char *host, const char *connection_label, const char *user, const char *password) {
  if (!host || !connection_label || !user || !password)
    return false;
  // Lengths only: the texts are logon secrets.
  for (const auto &[what, text] : {std::pair{"user id", user}, std::pair{"password", password}}) {
    const size_t length = strlen(text);
    if (!FitsLogonField(std::string_view(text, length))) {
      BugOutLog(1, kSource, __LINE__,
                "SockFlop::Connect(%s) the %s of %zu characters does not fit the logon field of %d characters, not "
                "connecting",
                host, what, length, kIdLength);
      return false;
    }
  }
  host_ = host;
  label_ = connection_label;
  SetCredentials(user, password);
  LookupHost(kReady);
  return true;
}

void SockFlop::LookupHost(int state) {
  pending_lookup_ = plat::AsyncGetHostByName(window_id_, kHostLookupMessage, host_);
  state_ = state;
  last_progress_ = NowSeconds();
  if (pending_lookup_ == 0) {
    // The lookup could not even start: treat it as a failed one so that the
    // timer retries instead of waiting for an answer that never comes.
    BugOutLog(1, kSource, __LINE__, "SockFlop::LookupHost(%s) could not start, error %s", host_.c_str(),
              ErrorName(plat::WsaGetLastError()));
    state_ = backup_host_.empty() ? kLookupFailed : kBroken;
    last_attempt_ = NowSeconds();
  }
  OnSessionStateChange();
}

int SockFlop::OnHostLookup(plat::WParam handle, plat::LParam result_word) {
  if (pending_lookup_ == 0 || handle != pending_lookup_)
    return 0;
  const plat::LookupHandle done = pending_lookup_;
  pending_lookup_ = 0;
  plat::HostEntry entry;
  const int error = plat::SelectError(result_word);
  if (error != 0 || !plat::TakeHostLookupResult(done, entry) || entry.addresses.empty()) {
    BugOutLog(1, kSource, __LINE__, "SockFlop::OnHostLookup(%s) error %s", host_.c_str(),
              ErrorName(error ? error : plat::kWsaNoData));
    state_ = backup_host_.empty() ? kLookupFailed : kBroken;
    OnSessionStateChange();
    return 1;
  }
  address_ = entry.addresses.front();
  last_progress_ = last_attempt_ = NowSeconds();
  open();
  return 1;
}

int SockFlop::OnServiceLookup(plat::WParam handle, plat::LParam result_word) {
  if (pending_lookup_ == 0 || handle != pending_lookup_)
    return 0;
  // The transport starts no service lookup; an answer only restarts the
  // host lookup, as the retry path does.
  pending_lookup_ = 0;
  (void)result_word;
  LookupHost(kRetryLookup);
  return 1;
}

void SockFlop::ResetSession() {
  state_ = kResetPending;
  CStreamEncryption::Reset(GetRemoteUserID());
  would_block_ = false;
  SetWindowSize(Registry().GetMaxWindowSize());
  ResetWithOwnCredentials();
  last_attempt_ = NowSeconds();
  OnSessionStateChange();
}

void SockFlop::open() {
  if (state_ != kResetPending && state_ != kReady && state_ != kRetryLookup && state_ != kBroken)
    return;
  if (!IsEncipheredUserId())
    SetLocalUserID(TrimToAlnum(GetLocalUserID()));
  SetSessionName(TrimToAlnum(GetSessionName()));
  if (GetLocalUserID().empty() || GetSessionName().empty() ||
      !isalpha(static_cast<unsigned char>(GetSessionName()[0])) || window_id_ == 0) {
    return;
  }
  ResetSession();
  ClearFragment();
  CloseSocket();

  socket_ = plat::CreateTcpSocket();
  if (socket_ == plat::kInvalidSocket) {
    BugOutLog(1, kSource, __LINE__, "SockFlop::ConnectClient Socket create error %s, server=%s, user=%s",
              ErrorName(plat::WsaGetLastError()), host_.c_str(), TraceUserID());
    state_ = kBroken;
    OnSessionStateChange();
    return;
  }
  const int buffer = static_cast<int>(std::max<long>(Registry().GetSockMsgBufferSize(), kMinSocketBuffer));
  // A buffer size refused is logged; the socket works with the system's.
  const auto set_buffer = [this, buffer](plat::SocketOption option, const char *name) {
    if (plat::SetSocketOption(socket_, option, buffer) == 0)
      return;
    BugOutLog(1, kSource, __LINE__, "SockFlop::open setsockopt %s set to %d error %s, service=%s, user=%s", name,
              buffer, ErrorName(plat::WsaGetLastError()), host_.c_str(), TraceUserID());
  };
  set_buffer(plat::SocketOption::kRcvBuf, "SO_RCVBUF");
  set_buffer(plat::SocketOption::kSndBuf, "SO_SNDBUF");
  plat::SetSocketOption(socket_, plat::SocketOption::kDontLinger, 1);
  if (plat::AsyncSelect(socket_, window_id_, kSocketMessage, plat::kFdAllEvents & ~plat::kFdOob) != 0) {
    const int error = plat::WsaGetLastError();
    BugOutLog(1, kSource, __LINE__, "AsyncSelect Error %s (%d)", ErrorName(error), error);
    return;
  }
  const int rc = plat::Connect(socket_, plat::SockAddrIn{address_, port_});
  const int error = rc == 0 ? 0 : plat::WsaGetLastError();
  if (rc == 0) {
    ClearFragment();
    connect_failures_ = 0;
    last_progress_ = NowSeconds();
    if (FlipFlopSink::open(label_.c_str()) == 0)
      state_ = kConnected;
  } else if (error == plat::kWsaEWouldBlock) {
    state_ = kConnecting;
  } else {
    BugOutLog(1, kSource, __LINE__, "client connect Error %s", ErrorName(error));
    CloseSocket();
    state_ = kBroken;
  }
  OnSessionStateChange();
}

int SockFlop::OnSocketEvent(plat::WParam socket, plat::LParam event_word) {
  if (socket_ == plat::kInvalidSocket || socket != socket_)
    return 0;
  const int error = plat::SelectError(event_word);
  switch (plat::SelectEvent(event_word)) {
  case plat::kFdRead:
    OnFdReadClient(error);
    break;
  case plat::kFdWrite:
    OnFdWriteClient(error);
    break;
  case plat::kFdOob:
    if (error)
      BugOutLog(1, kSource, __LINE__, "OnFdOobClient: error %s", ErrorName(error));
    break;
  case plat::kFdAccept:
    OnFdAcceptClient(error);
    break;
  case plat::kFdConnect:
    OnFdConnectClient(error);
    break;
  case plat::kFdClose:
    OnFdCloseClient(error);
    break;
  default:
    break;
  }
  return 1;
}

void SockFlop::OnFdConnectClient(int error) {
  ClearFragment();
  if (error != 0) {
    last_attempt_ = NowSeconds();
    ++connect_failures_;
    state_ = kBroken;
    CloseSocket();
    OnSessionStateChange();
    return;
  }
  connect_failures_ = 0;
  last_progress_ = NowSeconds();
  if (FlipFlopSink::open(label_.c_str()) == 0) {
    state_ = kConnected;
    OnSessionStateChange();
  }
}

void SockFlop::OnFdAcceptClient(int error) {
  if (error != 0) {
    BugOutLog(1, kSource, __LINE__, "OnFdAcceptClient: error %s", ErrorName(error));
    state_ = kConnecting;
    OnSessionStateChange();
    return;
  }
  state_ = kConnected;
  ClearFragment();
  OnSessionStateChange();
}

void SockFlop::OnFdReadClient(int error) {
  if (error != 0) {
    BugOutLog(1, kSource, __LINE__, "OnFdReadClient: error %s", ErrorName(error));
    DropConnection("SockFlop::OnFdReadClient() error syncTo trashed = %d resetting to 1");
    return;
  }
  if (socket_ == plat::kInvalidSocket)
    return;
  char buffer[kReadSize + 1] = {};
  const int n = plat::Recv(socket_, buffer, kReadSize);
  if (SessionTrace()) {
    BugOutLog(4, kSource, __LINE__, "SockFlop::OnFdReadClient() sz=%d remoteUserID='%s'", n, GetRemoteUserID().c_str());
    CountTraffic();
  }
  if (n == plat::kSocketError) {
    const int recv_error = plat::WsaGetLastError();
    if (recv_error == plat::kWsaEWouldBlock)
      return;
    BugOutLog(1, kSource, __LINE__, "OnFdReadClient: recv error %s", ErrorName(recv_error));
    DropConnection("SockFlop::OnReceive() error syncTo trashed = %d resetting to 1");
    return;
  }
  if (n == 0) {
    BugOutLog(1, kSource, __LINE__, "SockFlop::OnReceive() detected a 'close in progress'");
    return;
  }
  const plat::Socket reading = socket_;
  const bool accepted = DecryptFrames(buffer, static_cast<size_t>(n));
  // A frame handled above may already have dropped this connection.
  if (!accepted && socket_ == reading && socket_ != plat::kInvalidSocket) {
    BugOutLog(1, kSource, __LINE__, "SockFlop::OnFdReadClient() ProcessReceiveData error");
    DropConnection("SockFlop::OnFdReadClient() error syncTo trashed = %d resetting to 1");
  }
}

void SockFlop::OnReceive(const char *frame, size_t size) {
  if (socket_ == plat::kInvalidSocket)
    return; // the connection went while frames were cut
  const int length = static_cast<int>(size);
  if (SessionTrace()) {
    BugOutLog(4, kSource, __LINE__, "SockFlop::OnReceive() msg '%s' sz=%d remoteUserID='%s'",
              Printable(frame, length).c_str(), length, GetRemoteUserID().c_str());
    CountTraffic();
  }
  const int text_length = static_cast<int>(strnlen(frame, static_cast<size_t>(std::max(length, 0))));
  if (length > 0 && text_length == length && ContainsPlainMarker(frame, length)) {
    last_progress_ = NowSeconds();
    checkIncommingMsg(frame, length);
    return;
  }
  BugOutLog(1, kSource, __LINE__, "SockFlop::OnReceive() recv binary data sz=%d strlen=%d", length, text_length);
  DropConnection("SockFlop::OnReceive() binary data syncTo trashed = %d resetting to 1");
}

void SockFlop::OnFdWriteClient(int error) {
  if (error != 0) {
    BugOutLog(1, kSource, __LINE__, "OnFdWriteClient: error %s", ErrorName(error));
    return;
  }
  if (!fragment_.empty())
    FlushSendMsgFragmentBuf();
  if (would_block_) {
    would_block_ = false;
    SetOkReceived(true);
    OnOk();
  }
  RepeatUnsentOk();
}

void SockFlop::OnFdCloseClient(int error) {
  ClearFragment();
  if (error != 0) {
    BugOutLog(1, kSource, __LINE__, "OnFdCloseClient: [%s] error %s", host_.c_str(), ErrorName(error));
    if (error == plat::kWsaEConnAborted)
      aborted_ = true;
  }
  last_attempt_ = NowSeconds();
  state_ = kBroken;
  CloseSocket();
  ApplyResumeRule("OnFdCloseClient syncTo trashed = %d");
  ResetSession();
}

int SockFlop::SendBytes(const char *bytes, size_t size, bool secret, const char *error_text, const char *resume_text) {
  const int sent = plat::Send(socket_, bytes, size);
  if (sent == plat::kSocketError) {
    const int error = plat::WsaGetLastError();
    if (error == plat::kWsaEWouldBlock) {
      would_block_ = true;
      return plat::kWsaEWouldBlock;
    }
    BugOutLogRuntime(1, kSource, __LINE__, error_text, ErrorName(error), static_cast<int>(socket_));
    // What did not go out is abandoned with the connection (a data frame's
    // owner hears of it).
    fragment_.assign(bytes, size);
    DropConnection(resume_text);
    return error;
  }
  if (static_cast<size_t>(sent) < size) {
    fragment_.assign(bytes + sent, size - static_cast<size_t>(sent));
    fragment_secret_ = secret;
    return -1;
  }
  return 0;
}

int SockFlop::FlushSendMsgFragmentBuf() {
  if (socket_ == plat::kInvalidSocket) {
    if (SessionTrace()) {
      BugOutLog(4, kSource, __LINE__, "SockFlop::FlushSendMsgFragmentBuf() socket not open, ID '%s'", TraceUserID());
      CountTraffic();
    }
    return -1;
  }
  const int rc = SendFragment("SockFlop::FlushSendMsgFragmentBuf error %s on socket %d",
                              "SockFlop::FlushSendMsgFragmentBuf syncTo trashed = %d");
  if (rc == 0)
    would_block_ = false;
  return rc;
}

int SockFlop::SendFragment(const char *error_text, const char *resume_text) {
  const std::string pending = TakeFragment();
  const int rc = SendBytes(pending.data(), pending.size(), fragment_secret_, error_text, resume_text);
  if (rc == plat::kWsaEWouldBlock) {
    fragment_ = pending;
    return rc;
  }
  if (rc == -1) {
    // A SIGNON rest holds the password: its text stays out of the log.
    BugOutLog(1, kSource, __LINE__, "SockFlop::SocketSend() msg fragment could not be sent, msg='%s' sz=%lu",
              fragment_secret_ ? "<hidden>" : Printable(fragment_.data(), static_cast<int>(fragment_.size())).c_str(),
              static_cast<unsigned long>(fragment_.size()));
    return -1;
  }
  if (rc == 0)
    fragment_data_frame_.clear();
  return rc;
}

int SockFlop::SocketSend(const char *frame, int length) {
  if (socket_ == plat::kInvalidSocket) {
    BugOutLog(1, kSource, __LINE__, "SocketSend: socket not open, ID '%s'", TraceUserID());
    return -1;
  }
  if (frame != nullptr && length == 0)
    length = static_cast<int>(strlen(frame));
  if (frame == nullptr || length > kMaxFrameSize || length < 0 || !ContainsPlainMarker(frame, length)) {
    BugOutLog(1, kSource, __LINE__, "FlopSocketSend[%d] improper msg discarded dataSz=%d data %s",
              static_cast<int>(socket_), length, frame ? Printable(frame, std::max(length, 0)).c_str() : "");
    BugOutLog(1, kSource, __LINE__, "closing socket %d and reinitializing", static_cast<int>(socket_));
    CloseSocket();
    state_ = kBroken;
    ClearFragment();
    // Keep the numbering: a reset without it would ask the router for the whole day again.
    ApplyResumeRule("SockFlop::SocketSend syncTo trashed = %d");
    ResetSession();
    OnSessionStateChange();
    return -1;
  }
  const bool secret = Printable(frame, length).find("SIGNON <hidden>") != std::string::npos;

  if (!fragment_.empty()) {
    const int rc =
        SendFragment("SockFlop::SocketSend error %s on socket %d", "SockFlop::SocketSend syncTo trashed = %d");
    if (rc != 0)
      return rc;
  }

  std::string wire;
  if (IsLinkEncrypted()) {
    if (length <= kHeaderSize || !EncryptFrame(std::string_view(frame, static_cast<size_t>(length)), wire)) {
      BugOutLog(1, kSource, __LINE__, "SockFlop::SocketSend() encryption error, msg='%s' sz=%d",
                Printable(frame, length).c_str(), length);
      DropConnection("SockFlop::SocketSend syncTo trashed = %d");
      return -1;
    }
  } else {
    wire.assign(frame, static_cast<size_t>(length));
  }
  const int rc = SendBytes(wire.data(), wire.size(), secret, "SockFlop::SocketSend error %s on socket %d",
                           "SockFlop::SocketSend syncTo trashed = %d");
  if (SessionTrace()) {
    if (IsLinkEncrypted()) {
      BugOutLog(4, kSource, __LINE__,
                "SockFlop::SocketSend() data '%s' adjusted sz=%d rc=%d remoteUserID='%s' ciphertext size=%ld",
                Printable(frame, length).c_str(), length, rc, GetRemoteUserID().c_str(),
                static_cast<long>(wire.size()));
    } else {
      BugOutLog(4, kSource, __LINE__, "SockFlop::SocketSend() data '%s' adjusted sz=%d rc=%d remoteUserID='%s'",
                Printable(frame, length).c_str(), length, rc, GetRemoteUserID().c_str());
    }
    CountTraffic();
  }
  // A frame that went out in part is on its way: the rest follows it.
  if (rc == -1) {
    if (length > kHeaderSize && isdigit(static_cast<unsigned char>(frame[kHeaderSize]))) {
      fragment_data_frame_.assign(frame, static_cast<size_t>(length));
    }
    return 0;
  }
  if (rc == 0)
    would_block_ = false;
  return rc;
}

void SockFlop::OnTimer() {
  if (SkipTimer())
    return;
  const int64_t now = NowSeconds();
  if (state_ == kConnecting && now - last_attempt_ > 120) {
    BugOutLog(1, kSource, __LINE__, "SockFlop::OnTimer() waiting to connect to '%s' for more than 2 minutes, reseting",
              host_.c_str());
    CloseSocket();
    last_attempt_ = now;
    state_ = kBroken;
    ClearFragment();
    OnSessionStateChange();
    return;
  }
  if ((state_ == kResetPending || state_ == kBroken) && now - last_attempt_ > 30) {
    last_attempt_ = now;
    if (!backup_host_.empty() && now - last_progress_ > 30) {
      BugOutLog(4, kSource, __LINE__, "SockFlop::OnTimer: Switching...");
      ChangeServers(DefaultRewind());
    } else {
      open();
    }
  } else if (state_ == kLookupFailed && now - last_attempt_ > 30) {
    last_attempt_ = now;
    LookupHost(kRetryLookup);
  } else if (state_ == kConnected) {
    FlipFlopSink::OnTimer();
  }
  OnSendReady();
  if (!IsPingOutstanding())
    return;
  const int64_t silent = NowSeconds() - GetLastActivity();
  if (silent > 60) {
    SetPingOutstanding(false);
    forced_read_done_ = false;
    BugOutLog(1, kSource, __LINE__,
              "SockFlop::OnTimer() Connection problem, did not receive any messages for 3 minutes. Connection will be "
              "reset.");
    DropConnection("SockFlop::OnTimer() error syncTo trashed = %d resetting to 1");
  } else if (!forced_read_done_ && silent > 45) {
    forced_read_done_ = true;
    OnFdReadClient(0);
  }
}

int SockFlop::DefaultRewind() const {
  const int64_t point = std::max<int64_t>(GetResumeNumber(), int64_t{GetLastAcceptedNumber()} + 1);
  return static_cast<int>(std::max<int64_t>(1000, point / 2));
}

void SockFlop::ChangeServers() { ChangeServers(DefaultRewind()); }

void SockFlop::ChangeServers(int rewind) {
  if (backup_host_.empty())
    return;
  const std::string old_host = host_;
  host_ = backup_host_;
  if (!second_backup_host_.empty()) {
    backup_host_ = second_backup_host_;
    second_backup_host_ = old_host;
  } else {
    backup_host_ = old_host;
  }
  if (notify_on_switch_ && plat::GetLoop() != nullptr) {
    plat::GetLoop()->PostMessage(window_id_, kServerSwitchedMessage, socket_, 0);
  }
  CancelLookup();
  CloseSocket();
  state_ = kBroken;
  ClearFragment();

  if (GetResumeNumber() > highest_resume_) {
    highest_resume_ = GetResumeNumber();
  } else {
    SetResumeNumber(highest_resume_);
  }
  const int64_t resume =
      std::max<int64_t>(GetResumeNumber(), int64_t{GetLastAcceptedNumber()} + 1) - std::abs(int64_t{rewind});
  if (resume <= 0 || resume > kMaxSessionNumber) {
    SetResumeNumber(1);
    SetLastAcceptedNumber(0);
  } else {
    SetResumeNumber(static_cast<int32_t>(resume));
  }
  ClearSignonSent();
  OnSessionStateChange();
  BugOutLog(2, kSource, __LINE__, "Switching servers to %s", host_.c_str());
  label_ = host_ + std::to_string(port_offset_);
  LookupHost(kReady);
}

void SockFlop::Close() {
  CancelLookup();
  ForgetLivenessProbe();
  if (state_ == kConnected) {
    closeRequest();
    state_ = kClosing;
  }
  CloseSocket();
  state_ = kClosed;
  ClearFragment();
  ApplyResumeRule(nullptr);
  OnSessionStateChange();
}

void SockFlop::Shutdown() {
  CancelLookup();
  ForgetLivenessProbe();
  CloseSocket();
  state_ = kClosed;
  ClearFragment();
  OnSessionStateChange();
  if (wsa_started_) {
    plat::WsaCleanup();
    wsa_started_ = false;
  }
}

// A PING left unanswered belongs to the connection the owner just closed; the
// probe must not later drop the closed session into the reconnect path.
void SockFlop::ForgetLivenessProbe() {
  SetPingOutstanding(false);
  forced_read_done_ = false;
}

void SockFlop::CancelLookup() {
  if (pending_lookup_ == 0)
    return;
  plat::CancelAsyncRequest(pending_lookup_);
  pending_lookup_ = 0;
}

void SockFlop::CloseSocket() {
  if (socket_ == plat::kInvalidSocket)
    return;
  plat::CloseSocket(socket_);
  socket_ = plat::kInvalidSocket;
}

void SockFlop::ClearFragment() {
  const bool had_rest = !fragment_.empty();
  fragment_.clear();
  fragment_secret_ = false;
  std::string frame = std::move(fragment_data_frame_);
  fragment_data_frame_.clear();
  if (had_rest && !frame.empty())
    OnFrameNotSent(frame);
}

std::string SockFlop::TakeFragment() {
  std::string rest = std::move(fragment_);
  fragment_.clear();
  return rest;
}

void SockFlop::ApplyResumeRule(const char *resume_text) {
  const int32_t next = NextSessionNumber(GetLastAcceptedNumber());
  if (next <= 0) {
    SetResumeNumber(1);
    SetLastAcceptedNumber(0);
  } else {
    SetResumeNumber(next);
  }
  if (resume_text != nullptr)
    BugOutLogRuntime(1, kSource, __LINE__, resume_text, GetResumeNumber());
}

void SockFlop::DropConnection(const char *resume_text) {
  CloseSocket();
  state_ = kBroken;
  ApplyResumeRule(resume_text);
  ClearFragment();
  OnSessionStateChange();
}

} // namespace dov
