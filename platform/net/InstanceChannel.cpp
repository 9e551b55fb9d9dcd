#include "platform/net/InstanceChannel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/loop/MessageLoop.h"

namespace plat {
// Named: the library is built as one unit with its neighbours.
namespace instance_channel_detail {

// A folder only this user can enter: ours, a real folder, mode 0700.
bool IsPrivateFolder(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

std::string SocketFolder() {
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
    return runtime;
  const char *tmp = std::getenv("TMPDIR");
  std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  const std::string folder = base + "/qel-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return {};
  // An existing folder that someone else made, or that others may enter, is
  // not used: another user could stand in for the running copy.
  return IsPrivateFolder(folder) ? folder : std::string();
}

bool MakeAddress(const std::string &path, sockaddr_un &address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  return true;
}

// A connected socket to the path, or -1.
int ConnectTo(const std::string &path) {
  sockaddr_un address;
  if (!MakeAddress(path, address))
    return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const unsigned char *data, size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

uint32_t ReadLe32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void WriteLe32(uint32_t value, unsigned char *p) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

} // namespace instance_channel_detail
using namespace instance_channel_detail;

bool IsAcceptedInstanceRecord(const InstanceRecord &record) {
  if (record.message >= kInstanceFirstMessage && record.message <= kInstanceLastMessage)
    return true;
  return record.message == kInstanceSysCommand && record.wparam == kInstanceRestore && record.lparam == 0;
}

InstanceRecord MakeCopyDataRecord(uint32_t kind, const std::string &text) {
  return InstanceRecord{kInstanceCopyData, kind, static_cast<uint32_t>(text.size()), text};
}

void EncodeInstanceRecord(const InstanceRecord &record, unsigned char out[kInstanceRecordSize]) {
  WriteLe32(record.message, out);
  WriteLe32(record.wparam, out + 4);
  WriteLe32(record.lparam, out + 8);
}

InstanceRecord DecodeInstanceRecord(const unsigned char in[kInstanceRecordSize]) {
  return InstanceRecord{ReadLe32(in), ReadLe32(in + 4), ReadLe32(in + 8)};
}

std::string InstanceChannel::SocketPath(const std::string &name) {
  // The name is the program's own; a folder part in it is refused.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return {};
  const std::string folder = SocketFolder();
  return folder.empty() ? std::string() : folder + "/" + name;
}

InstanceChannel::~InstanceChannel() { Close(); }

bool InstanceChannel::Listen(const std::string &name, Handler onAccepted) {
  Close();
  m_error.clear();
  MessageLoop *loop = GetLoop();
  if (loop == nullptr) {
    m_error = "no message loop";
    return false;
  }
  const std::string path = SocketPath(name);
  sockaddr_un address;
  if (!MakeAddress(path, address)) {
    m_error = "no private folder for the socket " + name;
    Log(1, "InstanceChannel::Listen() " + m_error);
    return false;
  }
  if (const int other = ConnectTo(path); other >= 0) {
    close(other);
    Log(2, "InstanceChannel::Listen() another copy answers on " + path);
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    m_error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // Nobody answered: a socket file left by a copy that died is replaced.
  // Only a socket is removed; any other file in the way stays and fails the bind.
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid()) {
    Log(2, "InstanceChannel::Listen() replacing the socket nobody answers: " + path);
    unlink(path.c_str());
  }
  if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(fd, 8) != 0) {
    m_error = "cannot listen on " + path + ": " + std::strerror(errno);
    Log(1, "InstanceChannel::Listen() " + m_error);
    close(fd);
    return false;
  }
  m_listener = fd;
  m_path = path;
  if (lstat(path.c_str(), &st) == 0)
    m_inode = static_cast<uint64_t>(st.st_ino);
  m_handler = std::move(onAccepted);
  loop->WatchSocket(fd, kSocketReadable, [this](int, uint32_t) { OnAccept(); });
  return true;
}

void InstanceChannel::OnAccept() {
  for (;;) {
    const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
      return;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
      Log(3, "InstanceChannel refused a peer of user " + std::to_string(peer.uid));
      close(fd);
      continue;
    }
    m_connections[fd];
    if (MessageLoop *loop = GetLoop())
      loop->WatchSocket(fd, kSocketReadable, [this](int ready, uint32_t) { OnReadable(ready); });
  }
}

void InstanceChannel::OnReadable(int fd) {
  auto it = m_connections.find(fd);
  if (it == m_connections.end())
    return;
  unsigned char buffer[512];
  const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
    return;
  if (n <= 0) {
    Drop(fd);
    return;
  }
  it->second.append(reinterpret_cast<const char *>(buffer), static_cast<size_t>(n));
  while (true) {
    it = m_connections.find(fd);
    if (it == m_connections.end() || it->second.size() < kInstanceRecordSize)
      return;
    InstanceRecord record = DecodeInstanceRecord(reinterpret_cast<const unsigned char *>(it->second.data()));
    bool accepted = IsAcceptedInstanceRecord(record);
    size_t size = kInstanceRecordSize;
    if (record.message == kInstanceCopyData) {
      // The news link: its kind, a count within the limit, and only while
      // the owner takes it; the text waits until it is all here.
      accepted = record.wparam == kInstanceNewsDataKind && record.lparam <= kInstanceMaxCopyData && m_copyDataGate &&
                 m_copyDataGate();
      if (accepted) {
        size += record.lparam;
        if (it->second.size() < size)
          return;
        const std::string text = it->second.substr(kInstanceRecordSize, record.lparam);
        record.data = text.substr(0, text.find('\0'));
      }
    }
    it->second.erase(0, accepted ? size : kInstanceRecordSize);
    if (!accepted) {
      Log(3, "InstanceChannel refused the record " + Hex(record.message) + " " + Hex(record.wparam) + " " +
                 Hex(record.lparam) + "; connection closed");
      Drop(fd);
      return;
    }
    // What the handler does must not end the listening.
    try {
      if (m_handler)
        m_handler(record);
    } catch (const std::exception &e) {
      Log(1, std::string("InstanceChannel handler failed: ") + e.what());
    } catch (...) {
      Log(1, "InstanceChannel handler failed");
    }
    if (m_listener < 0) // the handler closed the channel
      return;
  }
}

void InstanceChannel::Drop(int fd) {
  if (MessageLoop *loop = GetLoop())
    loop->UnwatchSocket(fd);
  close(fd);
  m_connections.erase(fd);
}

void InstanceChannel::Close() {
  while (!m_connections.empty())
    Drop(m_connections.begin()->first);
  if (m_listener >= 0) {
    if (MessageLoop *loop = GetLoop())
      loop->UnwatchSocket(m_listener);
    close(m_listener);
    m_listener = -1;
    // Another copy may have taken the name since; only our own socket goes.
    struct stat st;
    if (!m_path.empty() && lstat(m_path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_ino) == m_inode)
      unlink(m_path.c_str());
  }
  m_path.clear();
}

void InstanceChannel::Log(int level, const std::string &text) const {
  if (m_logger)
    m_logger(level, text);
}

bool InstanceChannel::Send(const std::string &name, const InstanceRecord &record) {
  return Send(name, std::vector<InstanceRecord>{record});
}

bool InstanceChannel::Send(const std::string &name, const std::vector<InstanceRecord> &records) {
  const int fd = ConnectTo(SocketPath(name));
  if (fd < 0)
    return false;
  std::vector<unsigned char> bytes;
  for (const InstanceRecord &record : records) {
    unsigned char head[kInstanceRecordSize];
    EncodeInstanceRecord(record, head);
    bytes.insert(bytes.end(), head, head + kInstanceRecordSize);
    // A copy-data record carries its bytes (as many as its count says).
    if (record.message == kInstanceCopyData) {
      std::string data = record.data;
      data.resize(record.lparam, '\0');
      bytes.insert(bytes.end(), data.begin(), data.end());
    }
  }
  const bool sent = WriteAll(fd, bytes.data(), bytes.size());
  close(fd);
  return sent;
}

bool InstanceChannel::ActivatePreviousInstance(const std::string &name) {
  return Send(name, InstanceRecord{kInstanceSysCommand, kInstanceRestore, 0});
}

} // namespace plat
