/*
 * Runs the client TCP connection under a FlipFlop session, driven by window messages and a timer
 * instead of blocking calls. Connect starts a host lookup, its answer leads to open(), and the
 * connect result starts the session's logon. Received bytes are cut into frames that OnReceive
 * checks and passes to the session; SocketSend takes frames the other way, encrypting them when
 * the link is encrypted. Bytes the socket did not take wait in m_fragment and must go out before
 * any later frame. Failures set a state that OnTimer retries from, with the resume number worked
 * out before the next logon.
 */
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

const char *const kSockFlopSource = "Shared\\DovCPlusPlus\\SOCKFLOP";

int64_t SockNowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

const char *ErrorName(int code) { return GetWsaErrorName(code); }

// Cuts only the two ends: " ab-c! " becomes "ab-c", and a text without letters or digits becomes
// empty. The casts matter because isalnum is undefined for negative char values.
std::string TrimToAlnum(const std::string &text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && !isalnum(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && !isalnum(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(begin, end - begin);
}

// The marker may stand anywhere in the frame. The length must not be negative, since the cast
// would turn it into a huge size; both callers test that first.
bool ContainsPlainMarker(const char *frame, int length) {
  return std::string_view(frame, static_cast<size_t>(length)).find("#$FF") != std::string_view::npos;
}

// Whether a plain frame's payload begins with this text.
bool IsPayload(const char *frame, int length, std::string_view start) {
  // The length test comes first so that the subtraction below cannot go negative.
  return length >= SockFlop::kHeaderSize &&
         std::string_view(frame + SockFlop::kHeaderSize, static_cast<size_t>(length - SockFlop::kHeaderSize))
             .starts_with(start);
}

} // namespace

SockFlop::SockFlop(SessionRegistry &registry) : FlipFlopSink(registry, *this) {
  // Both times start at now, so the waits in OnTimer count from construction.
  m_lastAttempt = SockNowSeconds();
  m_lastProgress = m_lastAttempt;
}

SockFlop::~SockFlop() {
  CancelLookup();
  CloseSocket();
}

int SockFlop::Initialize(plat::WindowId window) {
  m_windowId = window;
  const int rc = plat::WsaStartup(plat::MakeWord(1, 1), m_wsaData);
  if (rc != 0) {
    BugOutLog(1, kSockFlopSource, __LINE__, "WSAStartup failed, rc=%d, lastError=%s", rc,
              ErrorName(plat::WsaGetLastError()));
    m_state = kNotInitialised;
    return rc;
  }
  // Set before the socket count is checked, so Shutdown releases the sockets library even when
  // that check refuses the start.
  m_wsaStarted = true;
  if (m_wsaData.max_sockets < 3) {
    BugOutLog(1, kSockFlopSource, __LINE__, "Not enough available sockets");
    m_state = kNotInitialised;
    return -1;
  }
  m_state = kReady;
  m_lastAttempt = SockNowSeconds();
  return 0;
}

// Null clears the backup. Without one, ChangeServers does nothing and a failed lookup is retried
// on the same host.
void SockFlop::SetBackUpServer(const char *host) { m_backupHost = host ? host : ""; }

void SockFlop::SetSecondaryBackUpServer(const char *host) { m_secondBackupHost = host ? host : ""; }

void SockFlop::SetPort(uint16_t port, int offset) {
  m_port = port;
  m_portOffset = offset;
}

// True means only that the attempt was begun, even if the lookup could not start; the outcome
// shows later in the state. The texts are checked before anything is stored, so a refused call
// leaves the earlier host and credentials in place.
bool SockFlop::Connect(const char *host, const char *connection_label, const char *user, const char *password) {
  if (!host || !connection_label || !user || !password)
    return false;
  // Lengths only: the texts are logon secrets.
  for (const auto &[what, text] : {std::pair{"user id", user}, std::pair{"password", password}}) {
    const size_t length = strlen(text);
    if (!FitsLogonField(std::string_view(text, length))) {
      BugOutLog(1, kSockFlopSource, __LINE__,
                "SockFlop::Connect(%s) the %s of %zu characters does not fit the logon field of %d characters, not "
                "connecting",
                host, what, length, kIdLength);
      return false;
    }
  }
  m_host = host;
  m_label = connection_label;
  SetCredentials(user, password);
  LookupHost(kReady);
  return true;
}

// The state passed in must be one that open() accepts, because OnHostLookup calls open() without
// changing it. Both values used here, kReady and kRetryLookup, are.
void SockFlop::LookupHost(int state) {
  m_pendingLookup = plat::AsyncGetHostByName(m_windowId, kHostLookupMessage, m_host);
  m_state = state;
  m_lastProgress = SockNowSeconds();
  if (m_pendingLookup == 0) {
    // The lookup could not even start: treat it as a failed one so that the
    // timer retries instead of waiting for an answer that never comes.
    BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::LookupHost(%s) could not start, error %s", m_host.c_str(),
              ErrorName(plat::WsaGetLastError()));
    // The state picks the retry in OnTimer: kBroken can lead to a server switch, while
    // kLookupFailed repeats the lookup for the same host.
    m_state = m_backupHost.empty() ? kLookupFailed : kBroken;
    m_lastAttempt = SockNowSeconds();
  }
  OnSessionStateChange();
}

// Returns 1 when the message belonged to this object's pending lookup and 0 otherwise. Comparing
// the handle keeps out a late answer to a lookup that was cancelled or replaced.
int SockFlop::OnHostLookup(plat::WParam handle, plat::LParam result_word) {
  if (m_pendingLookup == 0 || handle != m_pendingLookup)
    return 0;
  const plat::LookupHandle done = m_pendingLookup;
  // Cleared before the result is used, since open() and the state callback may lead to a new
  // lookup whose handle must not be wiped afterwards.
  m_pendingLookup = 0;
  plat::HostEntry entry;
  const int error = plat::SelectError(result_word);
  if (error != 0 || !plat::TakeHostLookupResult(done, entry) || entry.addresses.empty()) {
    BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::OnHostLookup(%s) error %s", m_host.c_str(),
              ErrorName(error ? error : plat::kWsaNoData));
    m_state = m_backupHost.empty() ? kLookupFailed : kBroken;
    OnSessionStateChange();
    return 1;
  }
  m_address = entry.addresses.front();
  m_lastProgress = m_lastAttempt = SockNowSeconds();
  open();
  return 1;
}

int SockFlop::OnServiceLookup(plat::WParam handle, plat::LParam result_word) {
  if (m_pendingLookup == 0 || handle != m_pendingLookup)
    return 0;
  // The transport starts no service lookup; an answer only restarts the
  // host lookup, as the retry path does.
  m_pendingLookup = 0;
  (void)result_word;
  LookupHost(kRetryLookup);
  return 1;
}

// Leaves the state at kResetPending, from which OnTimer tries again once 30 seconds have passed.
// It does not touch the socket or the unsent rest; callers deal with those themselves.
void SockFlop::ResetSession() {
  m_state = kResetPending;
  CStreamEncryption::Reset(GetRemoteUserID());
  m_wouldBlock = false;
  // Read from the registry at each reset, so a changed default reaches this session at its next
  // connection.
  SetWindowSize(Registry().GetMaxWindowSize());
  ResetWithOwnCredentials();
  m_lastAttempt = SockNowSeconds();
  OnSessionStateChange();
}

// Opens a fresh socket to m_address, which the last successful lookup filled in. States such as
// kConnecting, kConnected and kClosed are turned away, so a running connection is not replaced and
// a closed one is not revived.
void SockFlop::open() {
  if (m_state != kResetPending && m_state != kReady && m_state != kRetryLookup && m_state != kBroken)
    return;
  // An enciphered id is left whole, because trimming could cut off characters that belong to it.
  if (!IsEncipheredUserId())
    SetLocalUserID(TrimToAlnum(GetLocalUserID()));
  SetSessionName(TrimToAlnum(GetSessionName()));
  // The session name must start with a letter, and a window is needed to receive the socket
  // messages. Returning here leaves the state as it was.
  if (GetLocalUserID().empty() || GetSessionName().empty() ||
      !isalpha(static_cast<unsigned char>(GetSessionName()[0])) || m_windowId == 0) {
    return;
  }
  // Puts the state at kResetPending, so an early return further down still leaves the connection
  // in a state that OnTimer retries.
  ResetSession();
  ClearFragment();
  CloseSocket();

  m_socket = plat::CreateTcpSocket();
  if (m_socket == plat::kInvalidSocket) {
    BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::ConnectClient Socket create error %s, server=%s, user=%s",
              ErrorName(plat::WsaGetLastError()), m_host.c_str(), TraceUserID());
    m_state = kBroken;
    OnSessionStateChange();
    return;
  }
  // The registry's default of 4096 is raised to kMinSocketBuffer; a larger setting is used as it
  // is.
  const int buffer = static_cast<int>(std::max<long>(Registry().GetSockMsgBufferSize(), kMinSocketBuffer));
  // A buffer size refused is logged; the socket works with the system's.
  const auto set_buffer = [this, buffer](plat::SocketOption option, const char *name) {
    if (plat::SetSocketOption(m_socket, option, buffer) == 0)
      return;
    BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::open setsockopt %s set to %d error %s, service=%s, user=%s",
              name, buffer, ErrorName(plat::WsaGetLastError()), m_host.c_str(), TraceUserID());
  };
  // Sizes are set before connecting because TCP agrees on window scaling during the handshake.
  set_buffer(plat::SocketOption::kRcvBuf, "SO_RCVBUF");
  set_buffer(plat::SocketOption::kSndBuf, "SO_SNDBUF");
  // With this option closing returns at once and the system sends what is still queued in the
  // background.
  plat::SetSocketOption(m_socket, plat::SocketOption::kDontLinger, 1);
  // This also makes the socket non-blocking, so the Connect below normally reports would-block and
  // the real result arrives as FD_CONNECT.
  if (plat::AsyncSelect(m_socket, m_windowId, kSocketMessage, plat::kFdAllEvents & ~plat::kFdOob) != 0) {
    const int error = plat::WsaGetLastError();
    BugOutLog(1, kSockFlopSource, __LINE__, "AsyncSelect Error %s (%d)", ErrorName(error), error);
    // The socket stays open and the state stays kResetPending; the next open() or ChangeServers
    // closes it.
    return;
  }
  const int rc = plat::Connect(m_socket, plat::SockAddrIn{m_address, m_port});
  const int error = rc == 0 ? 0 : plat::WsaGetLastError();
  if (rc == 0) {
    ClearFragment();
    m_connectFailures = 0;
    m_lastProgress = SockNowSeconds();
    // If the session's own open fails, the state remains kResetPending and the timer tries again.
    if (FlipFlopSink::open(m_label.c_str()) == 0)
      m_state = kConnected;
  } else if (error == plat::kWsaEWouldBlock) {
    m_state = kConnecting;
  } else {
    BugOutLog(1, kSockFlopSource, __LINE__, "client connect Error %s", ErrorName(error));
    CloseSocket();
    m_state = kBroken;
  }
  OnSessionStateChange();
}

int SockFlop::OnSocketEvent(plat::WParam socket, plat::LParam event_word) {
  // Messages of a socket closed since may still be in the window's queue; the handle test drops
  // them.
  if (m_socket == plat::kInvalidSocket || socket != m_socket)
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
      BugOutLog(1, kSockFlopSource, __LINE__, "OnFdOobClient: error %s", ErrorName(error));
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
    // Starts the 30-second wait before the next try. m_lastProgress is left alone, so repeated
    // failures add up towards a switch to the backup server.
    m_lastAttempt = SockNowSeconds();
    ++m_connectFailures;
    m_state = kBroken;
    CloseSocket();
    OnSessionStateChange();
    return;
  }
  m_connectFailures = 0;
  m_lastProgress = SockNowSeconds();
  // When this fails the state stays kConnecting, and the two-minute limit in OnTimer ends the
  // attempt.
  if (FlipFlopSink::open(m_label.c_str()) == 0) {
    m_state = kConnected;
    OnSessionStateChange();
  }
}

void SockFlop::OnFdAcceptClient(int error) {
  if (error != 0) {
    BugOutLog(1, kSockFlopSource, __LINE__, "OnFdAcceptClient: error %s", ErrorName(error));
    m_state = kConnecting;
    OnSessionStateChange();
    return;
  }
  m_state = kConnected;
  ClearFragment();
  OnSessionStateChange();
}

// Runs for FD_READ and also from OnTimer as a forced read. It takes at most kReadSize bytes; if
// more are waiting, the recv makes the system post another FD_READ.
void SockFlop::OnFdReadClient(int error) {
  if (error != 0) {
    BugOutLog(1, kSockFlopSource, __LINE__, "OnFdReadClient: error %s", ErrorName(error));
    DropConnection("SockFlop::OnFdReadClient() error syncTo trashed = %d resetting to 1");
    return;
  }
  if (m_socket == plat::kInvalidSocket)
    return;
  // The extra byte keeps the buffer NUL-terminated even after a full read.
  char buffer[kReadSize + 1] = {};
  const int n = plat::Recv(m_socket, buffer, kReadSize);
  if (SessionTrace()) {
    BugOutLog(4, kSockFlopSource, __LINE__, "SockFlop::OnFdReadClient() sz=%d remoteUserID='%s'", n,
              GetRemoteUserID().c_str());
    CountTraffic();
  }
  if (n == plat::kSocketError) {
    // Nothing to read is no error here; a forced read can easily find the socket empty.
    const int recv_error = plat::WsaGetLastError();
    if (recv_error == plat::kWsaEWouldBlock)
      return;
    BugOutLog(1, kSockFlopSource, __LINE__, "OnFdReadClient: recv error %s", ErrorName(recv_error));
    DropConnection("SockFlop::OnReceive() error syncTo trashed = %d resetting to 1");
    return;
  }
  // The peer has finished sending. The teardown is left to the FD_CLOSE message, so no state
  // changes here.
  if (n == 0) {
    BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::OnReceive() detected a 'close in progress'");
    return;
  }
  // Remembered because handling a frame can drop the connection or open another; a later failure
  // must not then drop the wrong one.
  const plat::Socket reading = m_socket;
  bool accepted = false;
  {
    // Counted back even when a frame's handling throws.
    struct ReadScope {
      // A depth instead of a flag, because a nested message loop can bring a second read in before
      // the first has ended.
      int &depth;
      explicit ReadScope(int &d) : depth(d) { ++depth; }
      ~ReadScope() { --depth; }
    } scope(m_readDepth);
    accepted = DecryptFrames(buffer, static_cast<size_t>(n));
    OnSocketFramesTaken();
  }
  // A frame handled above may already have dropped this connection.
  if (!accepted && m_socket == reading && m_socket != plat::kInvalidSocket) {
    BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::OnFdReadClient() ProcessReceiveData error");
    DropConnection("SockFlop::OnFdReadClient() error syncTo trashed = %d resetting to 1");
  }
  // The owner's writes for this read come first, then the acknowledgements that were gathered, so
  // an OK does not leave ahead of the write it stands for.
  OnSocketReadHandled();
  SendGathered();
}

void SockFlop::SendGathered() {
  if (m_gathered.empty() || m_socket == plat::kInvalidSocket)
    return;
  // Moved to a local first: a failing send drops the connection, and CloseSocket empties
  // m_gathered while its bytes would still be in use.
  const std::string wire = std::move(m_gathered);
  const bool had_ok = m_gatheredOk;
  m_gathered.clear();
  m_gatheredOk = false;
  const int rc = SendBytes(wire.data(), wire.size(), false, "SockFlop::SocketSend error %s on socket %d",
                           "SockFlop::SocketSend syncTo trashed = %d");
  if (rc == plat::kWsaEWouldBlock) {
    // As for frames sent one by one: none is kept, and an acknowledgement
    // among them goes again once the socket is writable.
    if (had_ok)
      CountUnsentOk();
  } else if (rc == 0) {
    m_wouldBlock = false;
  }
}

void SockFlop::OnReceive(const char *frame, size_t size) {
  if (m_socket == plat::kInvalidSocket)
    return; // the connection went while frames were cut
  const int length = static_cast<int>(size);
  if (SessionTrace()) {
    BugOutLog(4, kSockFlopSource, __LINE__, "SockFlop::OnReceive() msg '%s' sz=%d remoteUserID='%s'",
              Printable(frame, length).c_str(), length, GetRemoteUserID().c_str());
    CountTraffic();
  }
  // Position of the first NUL, or the full length when there is none. With length 40 and a NUL at
  // 30 this is 30, and the frame passes only as a data frame whose NUL lies beyond the header.
  const int text_length = static_cast<int>(strnlen(frame, static_cast<size_t>(std::max(length, 0))));
  // A data frame whose message holds a NUL byte is framed whole: the message
  // is the owner's to refuse, the session goes on with the next one (dropped,
  // the router would hand the same message back at every logon).
  const bool data_frame =
      length > kHeaderSize && isdigit(static_cast<unsigned char>(frame[kHeaderSize])) && text_length > kHeaderSize;
  if (length > 0 && (text_length == length || data_frame) && ContainsPlainMarker(frame, length)) {
    if (text_length != length)
      BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::OnReceive() data frame with a NUL byte at %d sz=%d",
                text_length, length);
    // Only a well-formed frame counts as progress, which holds off a switch to the backup server.
    m_lastProgress = SockNowSeconds();
    checkIncommingMsg(frame, length);
    return;
  }
  BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::OnReceive() recv binary data sz=%d strlen=%d", length,
            text_length);
  DropConnection("SockFlop::OnReceive() binary data syncTo trashed = %d resetting to 1");
}

void SockFlop::OnFdWriteClient(int error) {
  if (error != 0) {
    BugOutLog(1, kSockFlopSource, __LINE__, "OnFdWriteClient: error %s", ErrorName(error));
    return;
  }
  // The rest of a half-sent frame goes first, because other bytes sent before it would land in the
  // middle of that frame.
  if (!m_fragment.empty())
    FlushSendMsgFragmentBuf();
  if (m_wouldBlock) {
    m_wouldBlock = false;
    SetOkReceived(true);
    OnOk();
  }
  // Sends again the acknowledgements that CountUnsentOk noted when the socket refused them.
  RepeatUnsentOk();
}

// Sets kBroken first, but ResetSession ends it at kResetPending, so OnTimer reconnects after 30
// seconds. The resume number is set before the reset, and clearing the fragment tells the owner
// about a half-sent data frame.
void SockFlop::OnFdCloseClient(int error) {
  ClearFragment();
  if (error != 0) {
    BugOutLog(1, kSockFlopSource, __LINE__, "OnFdCloseClient: [%s] error %s", m_host.c_str(), ErrorName(error));
    if (error == plat::kWsaEConnAborted)
      m_aborted = true;
  }
  m_lastAttempt = SockNowSeconds();
  m_state = kBroken;
  CloseSocket();
  ApplyResumeRule("OnFdCloseClient syncTo trashed = %d");
  ResetSession();
}

// Returns 0 when all bytes went, would-block when none did, -1 when a rest is kept, and another
// error code after dropping the connection. If 60 of 100 bytes go before the socket fills up,
// m_fragment holds the last 40. The old fragment must be gone beforehand, as it is overwritten.
// error_text takes a string and an int, resume_text one int.
int SockFlop::SendBytes(const char *bytes, size_t size, bool secret, const char *error_text, const char *resume_text) {
  // A send the socket took only in part is tried again at once: either the
  // rest goes too, or the socket says it is full and tells us when it has
  // room again (FD_WRITE). A rest kept without that word would wait for
  // whatever frame came next.
  size_t sent = 0;
  for (;;) {
    const int n = plat::Send(m_socket, bytes + sent, size - sent);
    if (n == plat::kSocketError) {
      const int error = plat::WsaGetLastError();
      if (error == plat::kWsaEWouldBlock) {
        if (sent == 0) {
          m_wouldBlock = true;
          return plat::kWsaEWouldBlock;
        }
        break;
      }
      BugOutLogRuntime(1, kSockFlopSource, __LINE__, error_text, ErrorName(error), static_cast<int>(m_socket));
      // What did not go out is abandoned with the connection (a data frame's
      // owner hears of it).
      m_fragment.assign(bytes + sent, size - sent);
      DropConnection(resume_text);
      return error;
    }
    sent += static_cast<size_t>(n);
    if (sent >= size)
      return 0;
    // A send that takes nothing without an error would otherwise loop forever; the rest is kept
    // instead.
    if (n == 0)
      break;
  }
  m_fragment.assign(bytes + sent, size - sent);
  // Travels with the rest so that a later log line can hide its text.
  m_fragmentSecret = secret;
  return -1;
}

int SockFlop::FlushSendMsgFragmentBuf() {
  if (m_socket == plat::kInvalidSocket) {
    if (SessionTrace()) {
      BugOutLog(4, kSockFlopSource, __LINE__, "SockFlop::FlushSendMsgFragmentBuf() socket not open, ID '%s'",
                TraceUserID());
      CountTraffic();
    }
    return -1;
  }
  const int rc = SendFragment("SockFlop::FlushSendMsgFragmentBuf error %s on socket %d",
                              "SockFlop::FlushSendMsgFragmentBuf syncTo trashed = %d");
  if (rc == 0)
    m_wouldBlock = false;
  return rc;
}

int SockFlop::SendFragment(const char *error_text, const char *resume_text) {
  // Taken out first, because SendBytes writes any new rest into m_fragment while still reading
  // from these bytes.
  const std::string pending = TakeFragment();
  const int rc = SendBytes(pending.data(), pending.size(), m_fragmentSecret, error_text, resume_text);
  if (rc == plat::kWsaEWouldBlock) {
    // Nothing went, so the whole rest is put back. After a partial send SendBytes has already
    // stored the shorter one: 25 of 40 bytes sent leaves 15.
    m_fragment = pending;
    return rc;
  }
  if (rc == -1) {
    // A SIGNON rest holds the password: its text stays out of the log.
    BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::SocketSend() msg fragment could not be sent, msg='%s' sz=%lu",
              m_fragmentSecret ? "<hidden>" : Printable(m_fragment.data(), static_cast<int>(m_fragment.size())).c_str(),
              static_cast<unsigned long>(m_fragment.size()));
    return -1;
  }
  // The frame is now complete on the wire, so it must no longer be reported as unsent.
  if (rc == 0)
    m_fragmentDataFrame.clear();
  return rc;
}

// Returns 0 when the frame was sent, gathered or sent in part with the rest kept. With any other
// result this frame is not kept here, so sending it again is up to the caller.
int SockFlop::SocketSend(const char *frame, int length) {
  if (m_socket == plat::kInvalidSocket) {
    BugOutLog(1, kSockFlopSource, __LINE__, "SocketSend: socket not open, ID '%s'", TraceUserID());
    return -1;
  }
  // A length of 0 means the frame is NUL-terminated text to be measured here.
  if (frame != nullptr && length == 0)
    length = static_cast<int>(strlen(frame));
  // The null and range tests stand before the marker search, which relies on both. An improper
  // frame costs the whole connection.
  if (frame == nullptr || length > kMaxFrameSize || length < 0 || !ContainsPlainMarker(frame, length)) {
    BugOutLog(1, kSockFlopSource, __LINE__, "FlopSocketSend[%d] improper msg discarded dataSz=%d data %s",
              static_cast<int>(m_socket), length, frame ? Printable(frame, std::max(length, 0)).c_str() : "");
    BugOutLog(1, kSockFlopSource, __LINE__, "closing socket %d and reinitializing", static_cast<int>(m_socket));
    CloseSocket();
    m_state = kBroken;
    ClearFragment();
    // Keep the numbering: a reset without it would ask the router for the whole day again.
    ApplyResumeRule("SockFlop::SocketSend syncTo trashed = %d");
    ResetSession();
    OnSessionStateChange();
    return -1;
  }
  const bool secret = IsSignon(frame, length);
  const bool ok = IsPayload(frame, length, "OK ");
  // The acknowledgements and SYNCs of a read wait for the read's end, unless
  // the socket still holds back an earlier rest: then each goes as the
  // socket allows.
  const bool gather = IsReadingSocket() && (ok || IsPayload(frame, length, "SYNC ")) && m_fragment.empty();
  // What a read gathered goes in the same send, before this frame (nothing
  // was left of an earlier frame while it gathered), and the owner's writes
  // for the read before both.
  const bool after_gathered = !gather && !m_gathered.empty();
  if (after_gathered)
    OnSocketReadHandled();

  if (!m_fragment.empty()) {
    const int rc =
        SendFragment("SockFlop::SocketSend error %s on socket %d", "SockFlop::SocketSend syncTo trashed = %d");
    // While an earlier rest remains, the new frame is not started, and the caller gets the
    // non-zero result.
    if (rc != 0)
      return rc;
  }

  std::string wire;
  if (IsLinkEncrypted()) {
    if (length <= kHeaderSize || !EncryptFrame(std::string_view(frame, static_cast<size_t>(length)), wire)) {
      BugOutLog(1, kSockFlopSource, __LINE__, "SockFlop::SocketSend() encryption error, msg='%s' sz=%d",
                Printable(frame, length).c_str(), length);
      DropConnection("SockFlop::SocketSend syncTo trashed = %d");
      return -1;
    }
  } else {
    wire.assign(frame, static_cast<size_t>(length));
  }
  // Measured before gathered bytes are put in front, so the trace shows the size of this frame
  // alone.
  const size_t framed = wire.size();
  bool gathered_ok = false;
  if (gather) {
    m_gathered += wire;
    m_gatheredOk = m_gatheredOk || ok;
  } else if (after_gathered) {
    gathered_ok = m_gatheredOk;
    // The gathered frames were encrypted earlier than this one, so placing them in front keeps the
    // wire in the order of encryption.
    wire.insert(0, m_gathered);
    m_gathered.clear();
    m_gatheredOk = false;
  }
  const int rc = gather ? 0
                        : SendBytes(wire.data(), wire.size(), secret, "SockFlop::SocketSend error %s on socket %d",
                                    "SockFlop::SocketSend syncTo trashed = %d");
  // As for a gathered lot sent alone (SendGathered).
  if (rc == plat::kWsaEWouldBlock && gathered_ok)
    CountUnsentOk();
  if (SessionTrace()) {
    if (IsLinkEncrypted()) {
      BugOutLog(4, kSockFlopSource, __LINE__,
                "SockFlop::SocketSend() data '%s' adjusted sz=%d rc=%d remoteUserID='%s' ciphertext size=%ld",
                Printable(frame, length).c_str(), length, rc, GetRemoteUserID().c_str(), static_cast<long>(framed));
    } else {
      BugOutLog(4, kSockFlopSource, __LINE__, "SockFlop::SocketSend() data '%s' adjusted sz=%d rc=%d remoteUserID='%s'",
                Printable(frame, length).c_str(), length, rc, GetRemoteUserID().c_str());
    }
    CountTraffic();
  }
  // A frame that went out in part is on its way: the rest follows it.
  if (rc == -1) {
    // A digit after the header marks a data frame. A copy of it is kept so that ClearFragment can
    // hand it to OnFrameNotSent if the connection goes before the rest does.
    if (length > kHeaderSize && isdigit(static_cast<unsigned char>(frame[kHeaderSize]))) {
      m_fragmentDataFrame.assign(frame, static_cast<size_t>(length));
    }
    return 0;
  }
  // A gathered frame has not met the socket yet.
  if (rc == 0 && !gather)
    m_wouldBlock = false;
  return rc;
}

void SockFlop::OnTimer() {
  if (SkipTimer())
    return;
  // A read that runs a nested loop holds its gathered frames no longer
  // than a tick.
  if (IsReadingSocket()) {
    OnSocketReadHandled();
    SendGathered();
  }
  const int64_t now = SockNowSeconds();
  // Counted from the last attempt: at 120 seconds it still waits, at 121 it gives up.
  if (m_state == kConnecting && now - m_lastAttempt > 120) {
    BugOutLog(1, kSockFlopSource, __LINE__,
              "SockFlop::OnTimer() waiting to connect to '%s' for more than 2 minutes, reseting", m_host.c_str());
    CloseSocket();
    m_lastAttempt = now;
    m_state = kBroken;
    ClearFragment();
    OnSessionStateChange();
    return;
  }
  if ((m_state == kResetPending || m_state == kBroken) && now - m_lastAttempt > 30) {
    m_lastAttempt = now;
    // Switches only when there has been no progress for over 30 seconds either. If the last
    // attempt was at 1000, the last good frame at 4995 and the drop at 5000, a tick at 5001
    // retries at once and on the same host.
    if (!m_backupHost.empty() && now - m_lastProgress > 30) {
      BugOutLog(4, kSockFlopSource, __LINE__, "SockFlop::OnTimer: Switching...");
      ChangeServers(DefaultRewind());
    } else {
      // Uses the address already found; only the lookup paths resolve the name again.
      open();
    }
  } else if (m_state == kLookupFailed && now - m_lastAttempt > 30) {
    m_lastAttempt = now;
    LookupHost(kRetryLookup);
  } else if (m_state == kConnected) {
    FlipFlopSink::OnTimer();
  }
  OnSendReady();
  if (!IsPingOutstanding())
    return;
  // With a PING unanswered, more than 45 seconds of silence leads to one forced read, in case data
  // is waiting unread, and more than 60 drops the connection.
  const int64_t silent = SockNowSeconds() - GetLastActivity();
  if (silent > 60) {
    SetPingOutstanding(false);
    m_forcedReadDone = false;
    BugOutLog(1, kSockFlopSource, __LINE__,
              "SockFlop::OnTimer() Connection problem, did not receive any messages for 3 minutes. Connection will be "
              "reset.");
    DropConnection("SockFlop::OnTimer() error syncTo trashed = %d resetting to 1");
  } else if (!m_forcedReadDone && silent > 45) {
    m_forcedReadDone = true;
    OnFdReadClient(0);
  }
}

// How far to step back on a new server: half the resume point, but at least 1000. A point of 5000
// gives 2500, one of 1200 gives 1000. The 64-bit sum keeps the +1 from overflowing.
int SockFlop::DefaultRewind() const {
  const int64_t point = std::max<int64_t>(GetResumeNumber(), int64_t{GetLastAcceptedNumber()} + 1);
  return static_cast<int>(std::max<int64_t>(1000, point / 2));
}

void SockFlop::ChangeServers() { ChangeServers(DefaultRewind()); }

void SockFlop::ChangeServers(int rewind) {
  if (m_backupHost.empty())
    return;
  const std::string old_host = m_host;
  m_host = m_backupHost;
  // With three servers the roles rotate: A, B, C become B, C, A. With two they swap, so repeated
  // switches come back to the first host.
  if (!m_secondBackupHost.empty()) {
    m_backupHost = m_secondBackupHost;
    m_secondBackupHost = old_host;
  } else {
    m_backupHost = old_host;
  }
  if (m_notifyOnSwitch && plat::GetLoop() != nullptr) {
    // Posted before the socket is closed, so the message carries the old connection's handle.
    plat::GetLoop()->PostMessage(m_windowId, kServerSwitchedMessage, m_socket, 0);
  }
  CancelLookup();
  CloseSocket();
  m_state = kBroken;
  ClearFragment();

  // Keeps repeated switches from stepping back further each time. After a switch at 5000 rewinds
  // to 2500, a second one without progress starts from 5000 again.
  if (GetResumeNumber() > m_highestResume) {
    m_highestResume = GetResumeNumber();
  } else {
    SetResumeNumber(m_highestResume);
  }
  // The absolute value makes the sign of rewind irrelevant. A point of 5000 with rewind 2500
  // resumes at 2500; 800 with 1000 gives -200, so numbering restarts at 1 with nothing accepted.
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
  BugOutLog(2, kSockFlopSource, __LINE__, "Switching servers to %s", m_host.c_str());
  // Host name and port offset joined: "hostb" with offset 5 gives "hostb5". It is set before the
  // lookup because the next logon uses it.
  m_label = m_host + std::to_string(m_portOffset);
  LookupHost(kReady);
}

void SockFlop::Close() {
  CancelLookup();
  ForgetLivenessProbe();
  // The close request needs a live socket, so it goes out before CloseSocket and only when
  // connected.
  if (m_state == kConnected) {
    closeRequest();
    m_state = kClosing;
  }
  CloseSocket();
  // Neither open() nor the retry branches of OnTimer act on kClosed, so the session stays down
  // until Connect is called again.
  m_state = kClosed;
  ClearFragment();
  ApplyResumeRule(nullptr);
  OnSessionStateChange();
}

// Unlike Close, this sends no close request and leaves the resume number alone. The flag keeps a
// second call from releasing the sockets library twice.
void SockFlop::Shutdown() {
  CancelLookup();
  ForgetLivenessProbe();
  CloseSocket();
  m_state = kClosed;
  ClearFragment();
  OnSessionStateChange();
  if (m_wsaStarted) {
    plat::WsaCleanup();
    m_wsaStarted = false;
  }
}

// A PING left unanswered belongs to the connection the owner just closed; the
// probe must not later drop the closed session into the reconnect path.
void SockFlop::ForgetLivenessProbe() {
  SetPingOutstanding(false);
  m_forcedReadDone = false;
}

void SockFlop::CancelLookup() {
  if (m_pendingLookup == 0)
    return;
  plat::CancelAsyncRequest(m_pendingLookup);
  // With the handle at zero, OnHostLookup ignores an answer already on its way.
  m_pendingLookup = 0;
}

void SockFlop::CloseSocket() {
  // Gathered frames belong to the connection that ends here and must not go out on the next one.
  // They are dropped even if no socket is open. The unsent rest is left to ClearFragment, which
  // may have to report it.
  m_gathered.clear();
  m_gatheredOk = false;
  if (m_socket == plat::kInvalidSocket)
    return;
  plat::CloseSocket(m_socket);
  m_socket = plat::kInvalidSocket;
}

// Moves the data frame out and empties the members before calling OnFrameNotSent, so the callback
// finds no old rest and may send again. Without an unsent rest nothing is reported.
void SockFlop::ClearFragment() {
  const bool had_rest = !m_fragment.empty();
  m_fragment.clear();
  m_fragmentSecret = false;
  std::string frame = std::move(m_fragmentDataFrame);
  m_fragmentDataFrame.clear();
  if (had_rest && !frame.empty())
    OnFrameNotSent(frame);
}

// Leaves the secret mark and the data frame copy in place, since SendFragment still needs both.
std::string SockFlop::TakeFragment() {
  std::string rest = std::move(m_fragment);
  m_fragment.clear();
  return rest;
}

// Resumes after the last accepted frame. When no positive next number exists, numbering restarts
// at 1 with nothing accepted. A null text sets the numbers without logging.
void SockFlop::ApplyResumeRule(const char *resume_text) {
  const int32_t next = NextSessionNumber(GetLastAcceptedNumber());
  if (next <= 0) {
    SetResumeNumber(1);
    SetLastAcceptedNumber(0);
  } else {
    SetResumeNumber(next);
  }
  if (resume_text != nullptr)
    BugOutLogRuntime(1, kSockFlopSource, __LINE__, resume_text, GetResumeNumber());
}

// Does not touch m_lastAttempt, so a connection that lasted over 30 seconds is retried at the next
// tick. The fragment is cleared after the socket, state and resume number are settled, so
// OnFrameNotSent sees a connection already down.
void SockFlop::DropConnection(const char *resume_text) {
  CloseSocket();
  m_state = kBroken;
  ApplyResumeRule(resume_text);
  ClearFragment();
  OnSessionStateChange();
}

} // namespace dov
