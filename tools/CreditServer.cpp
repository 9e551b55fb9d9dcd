/*
 * Runs a loopback server that sends each connection a random challenge and accepts a logon only if
 * its digest matches the stored password joined with that challenge. One thread runs Run, which
 * polls the sockets; Receive cuts the bytes into frames, OnMessage picks by type and CheckLogon
 * verifies, and a false from them makes Run close the connection. Once started, that thread alone
 * touches connections_ until Stop has joined it, so the list has no lock, while mutex_ guards
 * users_ and events_.
 */
#include "tools/CreditServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "platform/crypto/Crypt.h"
#include "tools/UsersFile.h"

namespace qeltools {

namespace {

// Longest wait in one pass, so stop, drop and new-challenge requests are noticed even when no
// socket is busy.
constexpr int kSelectMs = 50;

std::string Upper(std::string text) {
  for (char &ch : text)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Equal digests without an early exit.
bool SameDigest(uint64_t a, uint64_t b) {
  // Folds each set bit down into the low byte: a difference in bit 40 alone reaches bit 8, then
  // bit 0, so the result is nonzero.
  uint64_t diff = a ^ b;
  diff |= diff >> 32;
  diff |= diff >> 16;
  diff |= diff >> 8;
  return (diff & 0xFF) == 0;
}

} // namespace

CreditServer::CreditServer(CreditServerOptions options) : cipher_(options.constants, options.key_word_b) {}

CreditServer::~CreditServer() { Stop(); }

int CreditServer::LoadUsersFile(const std::string &path, std::string &error) {
  std::vector<UserEntry> users;
  if (!ReadUsersFile(path, users, error))
    return -1;
  for (const auto &[user, password] : users)
    AddUser(user, password);
  return static_cast<int>(users.size());
}

void CreditServer::AddUser(const std::string &user, const std::string &password) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Names are stored in upper case, but CheckLogon looks up the name as sent, so trader1 added
  // here logs on as TRADER1.
  users_[Upper(user)] = password;
}

int CreditServer::Start(uint16_t port) {
  listener_ = plat::CreateTcpSocket();
  if (listener_ == plat::kInvalidSocket)
    return plat::WsaGetLastError();
  plat::SetSocketOption(listener_, plat::SocketOption::kReuseAddr, 1);
  if (plat::Bind(listener_, plat::SockAddrIn{plat::kInaddrLoopback, port}) != 0 || plat::Listen(listener_, 16) != 0) {
    const int error = plat::WsaGetLastError();
    plat::CloseSocket(listener_);
    listener_ = plat::kInvalidSocket;
    return error;
  }
  // Port 0 lets the system choose, so the port really bound is read back.
  plat::SockAddrIn local;
  plat::GetSockName(listener_, local);
  port_ = local.port;
  stop_.store(false);
  thread_ = std::thread([this] { Run(); });
  return 0;
}

void CreditServer::Stop() {
  stop_.store(true);
  // Joining first matters: the closing below works on a list the thread would otherwise still be
  // using.
  if (thread_.joinable())
    thread_.join();
  for (Connection &c : connections_)
    Close(c);
  connections_.clear();
  if (listener_ != plat::kInvalidSocket) {
    plat::CloseSocket(listener_);
    listener_ = plat::kInvalidSocket;
  }
}

std::vector<std::string> CreditServer::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

void CreditServer::Record(const Connection &c, const std::string &what) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back("session " + std::to_string(c.id) + ": " + what);
}

void CreditServer::Run() {
  while (!stop_.load()) {
    if (drop_.exchange(false)) {
      for (Connection &c : connections_)
        Close(c);
    }
    if (new_challenge_.exchange(false)) {
      for (Connection &c : connections_) {
        if (c.socket != plat::kInvalidSocket && !SendChallenge(c))
          Close(c);
      }
    }
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                      [](const Connection &c) { return c.socket == plat::kInvalidSocket; }),
                       connections_.end());

    std::vector<plat::SelectItem> items;
    items.push_back({listener_, true});
    for (const Connection &c : connections_)
      items.push_back({c.socket, true});
    if (plat::Select(items, kSelectMs) <= 0)
      continue;
    // Item i belongs to connection i - 1. This holds because Close only marks an entry, the sweep
    // runs before the items are built, and Accept, which adds entries, comes last.
    for (size_t i = 1; i < items.size(); ++i) {
      if (items[i].readable && !Receive(connections_[i - 1]))
        Close(connections_[i - 1]);
    }
    if (items[0].readable)
      Accept();
  }
}

void CreditServer::Accept() {
  plat::SockAddrIn peer;
  const plat::Socket s = plat::Accept(listener_, &peer);
  if (s == plat::kInvalidSocket)
    return;
  Connection c;
  c.socket = s;
  c.id = next_id_++;
  Record(c, "connected");
  if (SendChallenge(c))
    connections_.push_back(std::move(c));
  else
    Close(c);
}

bool CreditServer::Receive(Connection &c) {
  char buffer[65536];
  const int n = plat::Recv(c.socket, buffer, sizeof buffer);
  if (n <= 0)
    return false;
  c.in.append(buffer, static_cast<size_t>(n));
  while (c.in.size() >= 4) {
    // Little-endian: 05 00 00 00 means 5, so the frame is complete at 9 bytes; an incomplete frame
    // stays in c.in for the next call.
    const uint32_t length = static_cast<uint8_t>(c.in[0]) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(c.in[1])) << 8) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(c.in[2])) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(c.in[3])) << 24);
    // Checked before waiting for the rest, so a huge length cannot make the buffer grow.
    if (length > kMaxFrame) {
      Record(c, "frame too long");
      return false;
    }
    if (c.in.size() < 4 + static_cast<size_t>(length))
      break;
    const std::string payload = c.in.substr(4, length);
    c.in.erase(0, 4 + static_cast<size_t>(length));
    if (!OnMessage(c, payload))
      return false;
  }
  return true;
}

bool CreditServer::OnMessage(Connection &c, std::string_view payload) {
  if (payload.empty())
    return true;
  const auto type = static_cast<uint8_t>(payload[0]);
  if (type == 255) // heartbeat
    return true;
  // Allowed after logon too, since a new challenge calls for a new answer.
  if (type == 2)
    return CheckLogon(c, payload.substr(1));
  if (!c.logged_on) {
    Record(c, "type " + std::to_string(type) + " before logon");
    return false;
  }
  Record(c, "type " + std::to_string(type));
  return true;
}

bool CreditServer::CheckLogon(Connection &c, std::string_view payload) {
  dov::BinaryMessageReader reader(payload);
  std::string enciphered, block, user, id_text;
  uint64_t digest = 0;
  if (!reader.ReadString(enciphered) || reader.Remaining() != 0 || !cipher_.Decrypt(enciphered, block) ||
      !dov::ParseLogonBlock(block, user, digest, id_text)) {
    plat::CryptWipe(block.data(), block.size());
    Record(c, "logon refused");
    return false;
  }
  plat::CryptWipe(block.data(), block.size());
  std::string password;
  bool known = false;
  {
    // The password is copied out so the lock is gone before Record takes the same non-recursive
    // mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = users_.find(user);
    if (it != users_.end()) {
      known = true;
      password = it->second;
    }
  }
  std::string text = password + c.challenge;
  const uint64_t expected = dov::MakeLogonDigest(cipher_, text);
  plat::CryptWipe(text.data(), text.size());
  plat::CryptWipe(password.data(), password.size());
  // An unknown user is still run through the digest with an empty password; known then refuses it
  // whatever the digest says.
  if (!known || !SameDigest(expected, digest)) {
    Record(c, "logon refused");
    return false;
  }
  // A repeated logon on one connection is counted once, matching the single decrement in Close.
  if (!c.logged_on) {
    c.logged_on = true;
    logged_on_.fetch_add(1);
  }
  Record(c, "logon " + user + " accepted");
  return SendFrame(c, std::string_view("\x02", 1));
}

bool CreditServer::SendChallenge(Connection &c) {
  uint8_t random[16];
  if (plat::CryptRandomBytes(random, sizeof random) != 0)
    return false;
  static const char kHex[] = "0123456789abcdef";
  // The old text is replaced, so an answer to it no longer matches; byte 0xA7 becomes a7, 32
  // digits in all.
  c.challenge.clear();
  for (uint8_t b : random) {
    c.challenge.push_back(kHex[b >> 4]);
    c.challenge.push_back(kHex[b & 15]);
  }
  std::string message(1, '\x03');
  dov::AppendLengthPrefixed(message, c.challenge);
  return SendFrame(c, message);
}

bool CreditServer::SendFrame(Connection &c, std::string_view payload) {
  std::string frame;
  dov::AppendInt32(frame, static_cast<uint32_t>(payload.size()));
  frame.append(payload);
  size_t sent = 0;
  while (sent < frame.size()) {
    const int n = plat::Send(c.socket, frame.data() + sent, frame.size() - sent);
    if (n <= 0)
      return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Leaves the entry in place for Run to sweep; the socket check makes a second call do nothing, so
// the count drops and the event is recorded only once.
void CreditServer::Close(Connection &c) {
  if (c.socket == plat::kInvalidSocket)
    return;
  plat::CloseSocket(c.socket);
  c.socket = plat::kInvalidSocket;
  if (c.logged_on) {
    c.logged_on = false;
    logged_on_.fetch_sub(1);
  }
  Record(c, "closed");
}

} // namespace qeltools
