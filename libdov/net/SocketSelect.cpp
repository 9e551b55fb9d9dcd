#include "libdov/net/SocketSelect.h"

#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"
#include "platform/net/HostLookup.h"
#include "platform/net/WinSock.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\SocketSelect";
constexpr int kSocketBufferBytes = 16384;
constexpr int64_t kConnectGiveUpSeconds = 120;
constexpr size_t kReadChunk = 4095;

void PutLength(char *out, int32_t length) {
  const uint32_t v = static_cast<uint32_t>(length);
  out[0] = static_cast<char>(v & 0xFF);
  out[1] = static_cast<char>((v >> 8) & 0xFF);
  out[2] = static_cast<char>((v >> 16) & 0xFF);
  out[3] = static_cast<char>((v >> 24) & 0xFF);
}

int32_t GetLength(const std::string &buffer) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(buffer[i])); };
  return static_cast<int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// The cipher toolbox under algorithm id 3 with the session's key.
class ToolboxCipher : public CSocketSelectCipher {
public:
  bool Select(uint32_t key_word_a, uint32_t key_word_b) { return algorithms_.SetAlgorithm(3, key_word_a, key_word_b); }
  bool Encrypt(const std::string &plain, std::string &cipher) override {
    return algorithms_.IsReady() && algorithms_.Encrypt(plain, cipher);
  }
  bool Decrypt(const std::string &cipher, std::string &plain) override {
    const uint32_t id = algorithms_.GetAlgorithm();
    if (!algorithms_.IsReady() || id < 1 || id > dov::CQelEncryptionAlgorithms::kHighestId)
      return false;
    return algorithms_.Decrypt(cipher, plain);
  }

private:
  dov::CQelEncryptionAlgorithms algorithms_;
};

} // namespace

CSocketSelect::CSocketSelect() {
  BugOutLog(4, kSource, __LINE__, "CSocketSelect::CSocketSelect called");
  last_change_ = Now();
  last_pass_second_ = last_change_;
  InitWinsock();
}

CSocketSelect::~CSocketSelect() { CloseSocketHandle(); }

void CSocketSelect::InitWinsock() {
  plat::WsaData data;
  const int rc = plat::WsaStartup(plat::MakeWord(1, 1), data);
  state_ = (rc == 0 && data.max_sockets >= 3) ? waiting4getService : neverinit;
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
  const int old_state = state_;
  state_ = new_state;
  BugOutLog(2, kSource, __LINE__, "CSocketSelect::On_State_Change:'%s' to '%s'", GetStateName(old_state),
            GetStateName(new_state));
  if (old_state != new_state)
    OnStateChange();
}

void CSocketSelect::ChangeStateAndNotify(int new_state) {
  if (state_ != new_state) {
    On_State_Change(new_state);
    return;
  }
  OnStateChange();
}

int CSocketSelect::ResolveHost(const char *primary, int port, const char *backup, const char *second_backup) {
  if (!primary || port <= 0)
    return 0;
  primary_name_ = primary;
  backup_name_ = backup ? backup : "";
  second_backup_name_ = second_backup ? second_backup : "";
  current_server_name_ = primary_name_.substr(0, 127);
  port_ = static_cast<uint16_t>(port);
  const auto resolve = [](const std::string &name, uint32_t &address) {
    if (name.empty())
      return false;
    plat::HostEntry entry;
    if (plat::GetHostByName(name, entry) != 0 || entry.addresses.empty())
      return false;
    address = entry.addresses[0];
    return true;
  };
  primary_resolved_ = resolve(primary_name_, primary_address_);
  backup_resolved_ = resolve(backup_name_, backup_address_);
  second_backup_resolved_ = resolve(second_backup_name_, second_backup_address_);
  if (primary_resolved_)
    ConnectClient();
  return 0;
}

bool CSocketSelect::ChooseServer(plat::SockAddrIn &address) {
  const std::string *name = &primary_name_;
  uint32_t ip = primary_address_;
  if (second_backup_resolved_ && backup_resolved_) {
    switch (attempt_counter_ % 3) {
    case 1:
      name = &backup_name_;
      ip = backup_address_;
      break;
    case 2:
      name = &second_backup_name_;
      ip = second_backup_address_;
      break;
    default:
      break;
    }
    ++attempt_counter_;
  } else if (backup_resolved_) {
    if (attempt_counter_ % 2 == 1) {
      name = &backup_name_;
      ip = backup_address_;
    }
    ++attempt_counter_;
  }
  current_server_name_ = name->substr(0, 127);
  address = plat::SockAddrIn{ip, port_};
  return true;
}

void CSocketSelect::ConnectClient() {
  BugOutLog(4, kSource, __LINE__, "CSocketSelect::ConnectClient");
  if (!primary_resolved_)
    return;
  if (state_ != uninit && state_ != waiting4getService && state_ != inNeedOfConnectRetry)
    return;
  last_change_ = Now();
  ChangeStateAndNotify(uninit);
  ClearBuffersAndCipherFlag();
  CloseSocketHandle();

  socket_ = plat::CreateTcpSocket();
  if (socket_ == plat::kInvalidSocket) {
    On_State_Change(inNeedOfConnectRetry);
    return;
  }
  // Buffer and delay options are wishes; a refusal changes nothing that matters.
  plat::SetSocketOption(socket_, plat::SocketOption::kRcvBuf, kSocketBufferBytes);
  plat::SetSocketOption(socket_, plat::SocketOption::kSndBuf, kSocketBufferBytes);
  plat::SetSocketOption(socket_, plat::SocketOption::kDontLinger, 1);
  plat::SetSocketOption(socket_, plat::SocketOption::kTcpNoDelay, 1);
  if (plat::SetNonBlocking(socket_, true) != 0) {
    CloseSocketHandle();
    On_State_Change(inNeedOfConnectRetry);
    return;
  }

  ChooseServer(server_address_);
  if (plat::Connect(socket_, server_address_) == 0) {
    On_State_Change(connected);
  } else if (plat::WsaGetLastError() == plat::kWsaEWouldBlock) {
    On_State_Change(waiting4connect);
  } else {
    CloseSocketHandle();
    On_State_Change(inNeedOfConnectRetry);
  }
  OnStateChange();
}

void CSocketSelect::Poll() {
  while (PollOnce()) {
  }
}

bool CSocketSelect::PollOnce() {
  if (socket_ == plat::kInvalidSocket) {
    Tick();
    plat::Sleep(1000);
    if (stop_.load()) {
      CloseSocketHandle();
      return false;
    }
    return true;
  }

  const bool want_write = !send_buffer_.empty() || last_writable_result_ != 0 || state_ != connected;
  std::vector<plat::SelectItem> items{{socket_, true, want_write, true}};
  const int rc = plat::Select(items, select_timeout_ms_);
  bool wrote = false;
  if (rc == plat::kSocketError || items[0].except) {
    ResetAfterError();
    Tick();
    plat::Sleep(1000);
  } else {
    // A completed connect is taken before any read: completing it empties the
    // buffers, which must not throw away bytes already read.
    if (items[0].writable && state_ != connected) {
      ClearBuffersAndCipherFlag();
      On_State_Change(connected);
    }
    if (items[0].readable)
      ReceiveMessages();
    if (items[0].writable && socket_ != plat::kInvalidSocket) {
      if (!send_buffer_.empty())
        FlushSendBuffer();
      would_block_ = false;
      if (socket_ != plat::kInvalidSocket)
        last_writable_result_ = OnWritable();
      wrote = true;
    }
  }

  if (stop_.load()) {
    CloseSocketHandle();
    return false;
  }
  const int64_t now = Now();
  if (now != last_pass_second_) {
    last_pass_second_ = now;
    Tick();
  }
  if (!wrote && state_ == connected)
    last_writable_result_ = OnWritable();
  return true;
}

void CSocketSelect::Tick() {
  const int64_t waited = Now() - last_change_;
  if (state_ == waiting4connect && waited > kConnectGiveUpSeconds) {
    last_change_ = Now();
    DropConnection(inNeedOfConnectRetry);
    return;
  }
  if ((state_ == uninit || state_ == inNeedOfConnectRetry) && waited > retry_after_seconds_) {
    last_change_ = Now();
    ConnectClient();
  }
  OnTick();
}

void CSocketSelect::ReceiveMessages() {
  char buffer[kReadChunk + 1];
  const int n = plat::Recv(socket_, buffer, kReadChunk);
  if (n == plat::kSocketError && plat::WsaGetLastError() == plat::kWsaEWouldBlock)
    return;
  if (n <= 0) {
    DropConnection(inNeedOfConnectRetry);
    return;
  }
  receive_buffer_.append(buffer, static_cast<size_t>(n));
  CutMessages();
}

bool CSocketSelect::CutMessages() {
  while (receive_buffer_.size() > header_size_) {
    const int32_t length = GetLength(receive_buffer_);
    if (length < 0 || length > kMaxMessageLength) {
      BugOutLog(1, kSource, __LINE__, "CSocketSelect::ReceiveMessages() bad message length %ld from '%s', closing",
                static_cast<long>(length), current_server_name_.c_str());
      DropConnection(inNeedOfConnectRetry);
      return false;
    }
    const size_t whole = header_size_ + static_cast<size_t>(length);
    if (receive_buffer_.size() < whole)
      return true;
    std::string message = receive_buffer_.substr(header_size_, static_cast<size_t>(length));
    receive_buffer_.erase(0, whole);
    if (encrypted_) {
      std::string plain;
      if (!cipher_ || !cipher_->Decrypt(message, plain)) {
        DropConnection(inNeedOfConnectRetry);
        return false;
      }
      message.swap(plain);
    }
    const plat::Socket before = socket_;
    OnReceive(message.data(), static_cast<int>(message.size()));
    // The session may have closed or replaced the connection meanwhile.
    if (socket_ != before || socket_ == plat::kInvalidSocket)
      return false;
  }
  return true;
}

int CSocketSelect::SendData(const void *bytes, int length) {
  if (length < 0 || (!bytes && length > 0))
    return SendRaw(socket_, nullptr, -1);
  std::string payload(static_cast<const char *>(bytes ? bytes : ""), static_cast<size_t>(length));
  if (encrypted_) {
    std::string cipher_text;
    if (!cipher_ || !cipher_->Encrypt(payload, cipher_text))
      return -1;
    payload.swap(cipher_text);
  }
  if (payload.size() > static_cast<size_t>(INT32_MAX) - header_size_)
    return -1;
  std::string frame(header_size_, '\0');
  PutLength(frame.data(), static_cast<int32_t>(payload.size()));
  frame += payload;
  return SendRaw(socket_, frame.data(), static_cast<int>(frame.size()));
}

int CSocketSelect::SendPending() {
  const int n = plat::Send(socket_, send_buffer_.data(), send_buffer_.size());
  if (n == plat::kSocketError)
    return plat::WsaGetLastError();
  send_buffer_.erase(0, static_cast<size_t>(n));
  return 0;
}

int CSocketSelect::SendRaw(plat::Socket s, const void *bytes, int length) {
  if (!bytes || length < 0) {
    CloseSocketHandle();
    On_State_Change(inNeedOfConnectRetry);
    On_State_Change(uninit);
    return -1;
  }
  if (s == plat::kInvalidSocket || s != socket_)
    return -1;
  const char *data = static_cast<const char *>(bytes);
  const size_t size = static_cast<size_t>(length);
  const auto keep = [&](const char *from, size_t count) -> int {
    if (send_buffer_.size() + count <= send_buffer_limit_) {
      send_buffer_.append(from, count);
      return 0;
    }
    BugOutLog(1, kSource, __LINE__, "CSocketSelect::SendRaw() send buffer over %lu bytes to '%s', closing",
              static_cast<unsigned long>(send_buffer_limit_), current_server_name_.c_str());
    DropConnection(inNeedOfConnectRetry);
    return plat::kWsaENoBufs;
  };

  if (!send_buffer_.empty()) {
    const int error = SendPending();
    if (error == plat::kWsaEWouldBlock) {
      would_block_ = true;
      return keep(data, size);
    }
    if (error) {
      DropConnection(inNeedOfConnectRetry);
      return error;
    }
    if (!send_buffer_.empty())
      return keep(data, size);
  }
  if (size == 0)
    return 0;

  const int n = plat::Send(socket_, data, size);
  if (n == plat::kSocketError) {
    const int error = plat::WsaGetLastError();
    if (error == plat::kWsaEWouldBlock) {
      would_block_ = true;
      return keep(data, size);
    }
    DropConnection(inNeedOfConnectRetry);
    return error;
  }
  would_block_ = false;
  if (static_cast<size_t>(n) < size)
    return keep(data + n, size - static_cast<size_t>(n));
  return 0;
}

int CSocketSelect::FlushSendBuffer() {
  if (socket_ == plat::kInvalidSocket)
    return -1;
  if (!send_buffer_.empty()) {
    const int error = SendPending();
    if (error == plat::kWsaEWouldBlock) {
      would_block_ = true;
      return error;
    }
    if (error) {
      DropConnection(inNeedOfConnectRetry);
      return error;
    }
  }
  if (!send_buffer_.empty())
    return -1;
  would_block_ = false;
  OnSendComplete();
  return 0;
}

void CSocketSelect::Close() {
  if (state_ == connected)
    On_State_Change(closing);
  CloseSocketHandle();
  ClearBuffersAndCipherFlag();
  ChangeStateAndNotify(closed);
}

void CSocketSelect::CloseForRetry() {
  if (state_ == connected)
    On_State_Change(closing);
  CloseSocketHandle();
  ClearBuffersAndCipherFlag();
  ChangeStateAndNotify(inNeedOfConnectRetry);
}

void CSocketSelect::ResetAfterError() {
  ClearBuffersAndCipherFlag();
  last_change_ = Now();
  On_State_Change(inNeedOfConnectRetry);
  CloseSocketHandle();
  last_change_ = Now();
  ChangeStateAndNotify(uninit);
}

void CSocketSelect::DropConnection(int error_state) {
  CloseSocketHandle();
  ClearBuffersAndCipherFlag();
  ChangeStateAndNotify(error_state);
}

void CSocketSelect::CloseSocketHandle() {
  if (socket_ == plat::kInvalidSocket)
    return;
  plat::CloseSocket(socket_);
  socket_ = plat::kInvalidSocket;
}

void CSocketSelect::ClearBuffersAndCipherFlag() {
  send_buffer_.clear();
  receive_buffer_.clear();
  encrypted_ = false;
  would_block_ = false;
  last_writable_result_ = 0;
}

bool CSocketSelect::CreateSessionCipher(uint64_t key) {
  // Every connection makes its own: the key changes with the day and the
  // user, and an older cipher would not read the peer after a reconnect.
  std::unique_ptr<CSocketSelectCipher> cipher =
      MakeSessionCipher(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xFFFFFFFFu));
  if (!cipher)
    return false;
  cipher_ = std::move(cipher);
  encrypted_ = true;
  return true;
}

std::unique_ptr<CSocketSelectCipher> CSocketSelect::MakeSessionCipher(uint32_t key_word_a, uint32_t key_word_b) {
  auto cipher = std::make_unique<ToolboxCipher>();
  if (!cipher->Select(key_word_a, key_word_b))
    return nullptr;
  return cipher;
}

} // namespace dov
