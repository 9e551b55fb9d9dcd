/*
 * Runs a TCP client connection that is polled instead of driven by window messages, and reconnects
 * by itself. ResolveHost looks up as many as three servers and starts ConnectClient; Poll then
 * repeats PollOnce, which completes connects, reads, flushes and calls the session's hooks.
 * Messages travel behind a length header, encrypted once CreateSessionCipher has succeeded.
 * m_state decides what Tick may do: give up a slow connect or start a new attempt. Failures close
 * the socket and reset the buffers, so each new stream starts empty.
 */
#include "libdov/net/SocketSelect.h"

#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"
#include "platform/net/HostLookup.h"
#include "platform/net/WinSock.h"

namespace dov {

namespace {

constexpr const char *kSocketSelectSource = "Shared\\DovCPlusPlus\\SocketSelect";
constexpr int kSelectSocketBufferBytes = 16384;
constexpr int64_t kConnectGiveUpSeconds = 120;
constexpr size_t kSelectReadChunk = 4095;

// Lowest byte first, whatever the machine's own order: 10000 is 0x2710 and is written as 10 27 00
// 00 in hex.
void PutFrameLength(char *out, int32_t length) {
  const uint32_t v = static_cast<uint32_t>(length);
  out[0] = static_cast<char>(v & 0xFF);
  out[1] = static_cast<char>((v >> 8) & 0xFF);
  out[2] = static_cast<char>((v >> 16) & 0xFF);
  out[3] = static_cast<char>((v >> 24) & 0xFF);
}

int32_t GetLength(const std::string &buffer) {
  // The step through unsigned char stops bytes of 0x80 and above from being sign-extended and
  // spoiling the higher bytes. The caller must supply at least four bytes.
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(buffer[i])); };
  return static_cast<int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// The cipher toolbox under algorithm id 3 with the session's key.
class ToolboxCipher : public CSocketSelectCipher {
public:
  bool Select(uint32_t key_word_a, uint32_t key_word_b) { return m_algorithms.SetAlgorithm(3, key_word_a, key_word_b); }
  bool Encrypt(const std::string &plain, std::string &cipher) override {
    return m_algorithms.IsReady() && m_algorithms.Encrypt(plain, cipher);
  }
  bool Decrypt(const std::string &cipher, std::string &plain) override {
    const uint32_t id = m_algorithms.GetAlgorithm();
    if (!m_algorithms.IsReady() || id < 1 || id > dov::CQelEncryptionAlgorithms::kHighestId)
      return false;
    return m_algorithms.Decrypt(cipher, plain);
  }

private:
  dov::CQelEncryptionAlgorithms m_algorithms;
};

} // namespace

CSocketSelect::CSocketSelect() {
  BugOutLog(4, kSocketSelectSource, __LINE__, "CSocketSelect::CSocketSelect called");
  m_lastChange = Now();
  m_lastPassSecond = m_lastChange;
  InitWinsock();
}

CSocketSelect::~CSocketSelect() { CloseSocketHandle(); }

void CSocketSelect::InitWinsock() {
  plat::WsaData data;
  const int rc = plat::WsaStartup(plat::MakeWord(1, 1), data);
  // A failed start leaves neverinit, a state ConnectClient does not accept, so no connection is
  // attempted from it.
  m_state = (rc == 0 && data.max_sockets >= 3) ? waiting4getService : neverinit;
}

int64_t CSocketSelect::Now() const { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

const char *CSocketSelect::GetStateName(int state) {
  switch (state) {
  case neverinit:
    return "neverinit";
  case uninit:
    return "uninit";
  case waiting4getService:
    return "waiting4getService";
  case waiting4connect:
    return "waiting4connect";
  case connected:
    return "connected";
  case closing:
    return "closing";
  case closed:
    return "closed";
  case inNeedOfConnectRetry:
    return "inNeedOfConnectRetry";
  default:
    return "unknown";
  }
}

void CSocketSelect::On_State_Change(int new_state) {
  const int old_state = m_state;
  // The state is stored before the hook runs, so OnStateChange sees the new value. Setting the
  // same state again is logged but does not call the hook.
  m_state = new_state;
  BugOutLog(2, kSocketSelectSource, __LINE__, "CSocketSelect::On_State_Change:'%s' to '%s'", GetStateName(old_state),
            GetStateName(new_state));
  if (old_state != new_state)
    OnStateChange();
}

// Calls the hook even when the state stays the same, which On_State_Change alone would not do.
void CSocketSelect::ChangeStateAndNotify(int new_state) {
  if (m_state != new_state) {
    On_State_Change(new_state);
    return;
  }
  OnStateChange();
}

// The result is 0 whether or not a name resolved, so progress has to be read from the state. A
// backup is of use only if the primary resolved too, because ConnectClient refuses to start
// without the primary's address.
int CSocketSelect::ResolveHost(const char *primary, int port, const char *backup, const char *second_backup) {
  if (!primary || port <= 0)
    return 0;
  m_primaryName = primary;
  m_backupName = backup ? backup : "";
  m_secondBackupName = second_backup ? second_backup : "";
  m_currentServerName = m_primaryName.substr(0, 127);
  m_port = static_cast<uint16_t>(port);
  const auto resolve = [](const std::string &name, uint32_t &address) {
    if (name.empty())
      return false;
    plat::HostEntry entry;
    if (plat::GetHostByName(name, entry) != 0 || entry.addresses.empty())
      return false;
    address = entry.addresses[0];
    return true;
  };
  m_primaryResolved = resolve(m_primaryName, m_primaryAddress);
  m_backupResolved = resolve(m_backupName, m_backupAddress);
  m_secondBackupResolved = resolve(m_secondBackupName, m_secondBackupAddress);
  if (m_primaryResolved)
    ConnectClient();
  return 0;
}

// Rotates through the resolved servers by attempt number. With both backups, counter values 0, 1,
// 2, 3 give primary, backup, second backup, primary; with the first backup alone, odd values give
// the backup. If just the second backup resolved, the primary is used each time and the counter
// stands still.
bool CSocketSelect::ChooseServer(plat::SockAddrIn &address) {
  const std::string *name = &m_primaryName;
  uint32_t ip = m_primaryAddress;
  if (m_secondBackupResolved && m_backupResolved) {
    switch (m_attemptCounter % 3) {
    case 1:
      name = &m_backupName;
      ip = m_backupAddress;
      break;
    case 2:
      name = &m_secondBackupName;
      ip = m_secondBackupAddress;
      break;
    default:
      break;
    }
    ++m_attemptCounter;
  } else if (m_backupResolved) {
    if (m_attemptCounter % 2 == 1) {
      name = &m_backupName;
      ip = m_backupAddress;
    }
    ++m_attemptCounter;
  }
  m_currentServerName = name->substr(0, 127);
  address = plat::SockAddrIn{ip, m_port};
  return true;
}

void CSocketSelect::ConnectClient() {
  BugOutLog(4, kSocketSelectSource, __LINE__, "CSocketSelect::ConnectClient");
  if (!m_primaryResolved)
    return;
  // Connected, connecting, closing and closed states are turned away, so a call cannot disturb a
  // live connection or reopen one ended by Close.
  if (m_state != uninit && m_state != waiting4getService && m_state != inNeedOfConnectRetry)
    return;
  // Tick measures both the connect limit and the retry wait from this moment.
  m_lastChange = Now();
  ChangeStateAndNotify(uninit);
  ClearBuffersAndCipherFlag();
  CloseSocketHandle();

  m_socket = plat::CreateTcpSocket();
  if (m_socket == plat::kInvalidSocket) {
    On_State_Change(inNeedOfConnectRetry);
    return;
  }
  // Buffer and delay options are wishes; a refusal changes nothing that matters.
  plat::SetSocketOption(m_socket, plat::SocketOption::kRcvBuf, kSelectSocketBufferBytes);
  plat::SetSocketOption(m_socket, plat::SocketOption::kSndBuf, kSelectSocketBufferBytes);
  plat::SetSocketOption(m_socket, plat::SocketOption::kDontLinger, 1);
  plat::SetSocketOption(m_socket, plat::SocketOption::kTcpNoDelay, 1);
  // The socket must not block, since Poll's single loop also has to serve timers and the stop flag
  // while a connect is under way.
  if (plat::SetNonBlocking(m_socket, true) != 0) {
    CloseSocketHandle();
    On_State_Change(inNeedOfConnectRetry);
    return;
  }

  ChooseServer(m_serverAddress);
  if (plat::Connect(m_socket, m_serverAddress) == 0) {
    On_State_Change(connected);
  } else if (plat::WsaGetLastError() == plat::kWsaEWouldBlock) {
    // The connect is still in progress; PollOnce finishes it when the socket becomes writable, or
    // Tick abandons it.
    On_State_Change(waiting4connect);
  } else {
    CloseSocketHandle();
    On_State_Change(inNeedOfConnectRetry);
  }
  // On_State_Change has normally called the hook for this state already, so overrides must cope
  // with a second call.
  OnStateChange();
}

void CSocketSelect::Poll() {
  while (PollOnce()) {
  }
}

bool CSocketSelect::PollOnce() {
  if (m_socket == plat::kInvalidSocket) {
    Tick();
    // With no socket there is nothing for Select to wait on, so this sleep paces the loop. A stop
    // request is noticed after it, up to a second late.
    plat::Sleep(1000);
    if (m_stop.load()) {
      CloseSocketHandle();
      return false;
    }
    return true;
  }

  // An idle connected socket is nearly always writable, so asking without need would make Select
  // return at once and spin the loop. A non-zero result from OnWritable asks for another writable
  // pass.
  const bool want_write = !m_sendBuffer.empty() || m_lastWritableResult != 0 || m_state != connected;
  std::vector<plat::SelectItem> items{{m_socket, true, want_write, true}};
  const int rc = plat::Select(items, m_selectTimeoutMs);
  bool wrote = false;
  if (rc == plat::kSocketError || items[0].except) {
    ResetAfterError();
    Tick();
    plat::Sleep(1000);
  } else {
    // A completed connect is taken before any read: completing it empties the
    // buffers, which must not throw away bytes already read.
    if (items[0].writable && m_state != connected) {
      ClearBuffersAndCipherFlag();
      On_State_Change(connected);
    }
    if (items[0].readable)
      ReceiveMessages();
    // ReceiveMessages may have dropped the connection, and so may the flush below, hence the
    // handle is tested again before each use.
    if (items[0].writable && m_socket != plat::kInvalidSocket) {
      if (!m_sendBuffer.empty())
        FlushSendBuffer();
      m_wouldBlock = false;
      if (m_socket != plat::kInvalidSocket)
        m_lastWritableResult = OnWritable();
      wrote = true;
    }
  }

  if (m_stop.load()) {
    CloseSocketHandle();
    return false;
  }
  const int64_t now = Now();
  // Now counts whole seconds, so many passes within one second share a single tick here. Testing
  // for inequality keeps ticks coming if the clock is set back.
  if (now != m_lastPassSecond) {
    m_lastPassSecond = now;
    Tick();
  }
  // A connection with nothing queued does not ask for writability, so this call gives the session
  // its chance to start sending.
  if (!wrote && m_state == connected)
    m_lastWritableResult = OnWritable();
  return true;
}

void CSocketSelect::Tick() {
  const int64_t waited = Now() - m_lastChange;
  // The limit is exclusive: at 120 seconds the connect still waits, at 121 it is dropped. OnTick
  // is skipped on that pass.
  if (m_state == waiting4connect && waited > kConnectGiveUpSeconds) {
    m_lastChange = Now();
    DropConnection(inNeedOfConnectRetry);
    return;
  }
  if ((m_state == uninit || m_state == inNeedOfConnectRetry) && waited > m_retryAfterSeconds) {
    // Restarted here as well because ConnectClient can return before it sets the time; otherwise
    // the attempt would be repeated on every tick.
    m_lastChange = Now();
    ConnectClient();
  }
  OnTick();
}

void CSocketSelect::ReceiveMessages() {
  char buffer[kSelectReadChunk + 1];
  const int n = plat::Recv(m_socket, buffer, kSelectReadChunk);
  if (n == plat::kSocketError && plat::WsaGetLastError() == plat::kWsaEWouldBlock)
    return;
  // Zero means the peer closed its side in order; it is handled like an error, by dropping the
  // connection and retrying.
  if (n <= 0) {
    DropConnection(inNeedOfConnectRetry);
    return;
  }
  m_receiveBuffer.append(buffer, static_cast<size_t>(n));
  CutMessages();
}

// Takes whole messages off the front of the buffer and leaves a partial one for the next receive:
// one and a half messages give one OnReceive call and keep the half. Returns false once the
// connection they came from is gone.
bool CSocketSelect::CutMessages() {
  while (m_receiveBuffer.size() > m_headerSize) {
    const int32_t length = GetLength(m_receiveBuffer);
    // This has to come before the cast to size_t, where a negative length would turn into a huge
    // one.
    if (length < 0 || length > kMaxMessageLength) {
      BugOutLog(1, kSocketSelectSource, __LINE__,
                "CSocketSelect::ReceiveMessages() bad message length %ld from '%s', closing", static_cast<long>(length),
                m_currentServerName.c_str());
      DropConnection(inNeedOfConnectRetry);
      return false;
    }
    const size_t whole = m_headerSize + static_cast<size_t>(length);
    if (m_receiveBuffer.size() < whole)
      return true;
    std::string message = m_receiveBuffer.substr(m_headerSize, static_cast<size_t>(length));
    // Removed before the message is handled, because OnReceive may close the connection and clear
    // this buffer.
    m_receiveBuffer.erase(0, whole);
    // Checked per message, so if OnReceive sets up the cipher, the next message in the same buffer
    // is already decrypted.
    if (m_encrypted) {
      std::string plain;
      if (!m_cipher || !m_cipher->Decrypt(message, plain)) {
        DropConnection(inNeedOfConnectRetry);
        return false;
      }
      message.swap(plain);
    }
    const plat::Socket before = m_socket;
    OnReceive(message.data(), static_cast<int>(message.size()));
    // The session may have closed or replaced the connection meanwhile.
    if (m_socket != before || m_socket == plat::kInvalidSocket)
      return false;
  }
  return true;
}

// Wraps the bytes in one frame and hands it to SendRaw. Bad arguments are passed on as a null
// pointer, which makes SendRaw close the connection; a null pointer with length 0 sends an empty
// message. A failed encryption returns -1 and leaves the connection open.
int CSocketSelect::SendData(const void *bytes, int length) {
  if (length < 0 || (!bytes && length > 0))
    return SendRaw(m_socket, nullptr, -1);
  std::string payload(static_cast<const char *>(bytes ? bytes : ""), static_cast<size_t>(length));
  if (m_encrypted) {
    std::string cipher_text;
    if (!m_cipher || !m_cipher->Encrypt(payload, cipher_text))
      return -1;
    payload.swap(cipher_text);
  }
  if (payload.size() > static_cast<size_t>(INT32_MAX) - m_headerSize)
    return -1;
  std::string frame(m_headerSize, '\0');
  // The length counts the payload as sent, after encryption and without the header.
  PutFrameLength(frame.data(), static_cast<int32_t>(payload.size()));
  frame += payload;
  return SendRaw(m_socket, frame.data(), static_cast<int>(frame.size()));
}

// Returns 0 after a partial send too, so callers must look at m_sendBuffer to learn whether
// everything went out.
int CSocketSelect::SendPending() {
  const int n = plat::Send(m_socket, m_sendBuffer.data(), m_sendBuffer.size());
  if (n == plat::kSocketError)
    return plat::WsaGetLastError();
  m_sendBuffer.erase(0, static_cast<size_t>(n));
  return 0;
}

// Sends at once what the socket takes and queues the rest, so 0 means sent or queued. Older queued
// bytes go first, as new ones overtaking them would break the framing.
int CSocketSelect::SendRaw(plat::Socket s, const void *bytes, int length) {
  if (!bytes || length < 0) {
    CloseSocketHandle();
    On_State_Change(inNeedOfConnectRetry);
    On_State_Change(uninit);
    return -1;
  }
  // A handle kept from an earlier connection is refused, so its data cannot slip into the current
  // stream.
  if (s == plat::kInvalidSocket || s != m_socket)
    return -1;
  const char *data = static_cast<const char *>(bytes);
  const size_t size = static_cast<size_t>(length);
  const auto keep = [&](const char *from, size_t count) -> int {
    // Going over the limit drops the connection instead of the bytes, since a frame with a gap
    // would make the peer misread what follows.
    if (m_sendBuffer.size() + count <= m_sendBufferLimit) {
      m_sendBuffer.append(from, count);
      return 0;
    }
    BugOutLog(1, kSocketSelectSource, __LINE__, "CSocketSelect::SendRaw() send buffer over %lu bytes to '%s', closing",
              static_cast<unsigned long>(m_sendBufferLimit), m_currentServerName.c_str());
    DropConnection(inNeedOfConnectRetry);
    return plat::kWsaENoBufs;
  };

  if (!m_sendBuffer.empty()) {
    const int error = SendPending();
    if (error == plat::kWsaEWouldBlock) {
      m_wouldBlock = true;
      return keep(data, size);
    }
    if (error) {
      DropConnection(inNeedOfConnectRetry);
      return error;
    }
    if (!m_sendBuffer.empty())
      return keep(data, size);
  }
  if (size == 0)
    return 0;

  const int n = plat::Send(m_socket, data, size);
  if (n == plat::kSocketError) {
    const int error = plat::WsaGetLastError();
    if (error == plat::kWsaEWouldBlock) {
      m_wouldBlock = true;
      return keep(data, size);
    }
    DropConnection(inNeedOfConnectRetry);
    return error;
  }
  m_wouldBlock = false;
  // If Send takes 60 of 100 bytes, the 40 from offset 60 are queued.
  if (static_cast<size_t>(n) < size)
    return keep(data + n, size - static_cast<size_t>(n));
  return 0;
}

int CSocketSelect::FlushSendBuffer() {
  if (m_socket == plat::kInvalidSocket)
    return -1;
  if (!m_sendBuffer.empty()) {
    const int error = SendPending();
    if (error == plat::kWsaEWouldBlock) {
      m_wouldBlock = true;
      return error;
    }
    if (error) {
      DropConnection(inNeedOfConnectRetry);
      return error;
    }
  }
  // Part of the queue is still unsent, so OnSendComplete waits for a later flush.
  if (!m_sendBuffer.empty())
    return -1;
  m_wouldBlock = false;
  OnSendComplete();
  return 0;
}

// Ends in closed, which neither Tick nor ConnectClient acts on, so no automatic retry follows;
// CloseForRetry differs in leaving the state Tick retries from.
void CSocketSelect::Close() {
  if (m_state == connected)
    On_State_Change(closing);
  CloseSocketHandle();
  ClearBuffersAndCipherFlag();
  ChangeStateAndNotify(closed);
}

void CSocketSelect::CloseForRetry() {
  if (m_state == connected)
    On_State_Change(closing);
  CloseSocketHandle();
  ClearBuffersAndCipherFlag();
  ChangeStateAndNotify(inNeedOfConnectRetry);
}

// Restarts the waiting time, so Tick holds back the next attempt for the full retry delay.
// DropConnection leaves m_lastChange alone, so after a long connection the retry can come on the
// next tick.
void CSocketSelect::ResetAfterError() {
  ClearBuffersAndCipherFlag();
  m_lastChange = Now();
  On_State_Change(inNeedOfConnectRetry);
  CloseSocketHandle();
  m_lastChange = Now();
  ChangeStateAndNotify(uninit);
}

// The socket and buffers are gone before the hook runs, so an override sees a connection that has
// already ended.
void CSocketSelect::DropConnection(int error_state) {
  CloseSocketHandle();
  ClearBuffersAndCipherFlag();
  ChangeStateAndNotify(error_state);
}

void CSocketSelect::CloseSocketHandle() {
  if (m_socket == plat::kInvalidSocket)
    return;
  plat::CloseSocket(m_socket);
  // Resetting the handle makes repeated calls harmless and keeps a number the system may reuse
  // from being closed twice.
  m_socket = plat::kInvalidSocket;
}

// Leftover received bytes would be read as the header of the next stream. With the flag off, a new
// connection talks in plain form until CreateSessionCipher succeeds again.
void CSocketSelect::ClearBuffersAndCipherFlag() {
  m_sendBuffer.clear();
  m_receiveBuffer.clear();
  m_encrypted = false;
  m_wouldBlock = false;
  m_lastWritableResult = 0;
}

bool CSocketSelect::CreateSessionCipher(uint64_t key) {
  // Every connection makes its own: the key changes with the day and the
  // user, and an older cipher would not read the peer after a reconnect.
  std::unique_ptr<CSocketSelectCipher> cipher =
      MakeSessionCipher(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xFFFFFFFFu));
  if (!cipher)
    return false;
  // Reached only with a working cipher; on failure the previous cipher and flag stay as they were.
  // The high half of the key is the first word: 0x0000000100000002 gives 1 and 2.
  m_cipher = std::move(cipher);
  m_encrypted = true;
  return true;
}

std::unique_ptr<CSocketSelectCipher> CSocketSelect::MakeSessionCipher(uint32_t key_word_a, uint32_t key_word_b) {
  auto cipher = std::make_unique<ToolboxCipher>();
  if (!cipher->Select(key_word_a, key_word_b))
    return nullptr;
  return cipher;
}

} // namespace dov
