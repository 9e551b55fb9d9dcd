/*
 * Accepts clients on a Unix-domain stream socket and gives each an RtdConnection, all driven by
 * the message loop and without locks. Listen checks the folder, removes a dead socket file, binds
 * and has the loop watch the listener; OnAccept then takes clients until none waits. A connection
 * that ends has kReapMessage posted to the server's window, and ReapClosed destroys it from there.
 * The same window receives the timer that ends a rest after the descriptors ran out.
 */
#include "app/automation/bridge/RtdSocketServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "libdov/log/BugOut.h"
#include "platform/net/InstanceChannel.h"

namespace qel {
namespace rtd_socket_server_detail {

constexpr const char *kServerSource = "RtdSocketServer.cpp";
constexpr uint32_t kReapMessage = plat::kWmUser + 1;
constexpr uintptr_t kAcceptRestTimer = 1;

// 0077 covers all permission bits of group and others: 0700 and 0600 pass, 0710 and 0755 do not.
bool IsOursAlone(const struct stat &st) { return st.st_uid == getuid() && (st.st_mode & 0077) == 0; }

bool IsPrivateFolder(const std::string &path) {
  struct stat st;
  // lstat looks at the name itself, so a link to a private folder does not count as one.
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && IsOursAlone(st);
}

std::string Octal(unsigned mode) {
  char text[16];
  // The mask drops the file-type bits of st_mode: 040755 is shown as 0755.
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

bool MakeAddress(const std::string &path, sockaddr_un &address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The size test keeps one byte for the ending zero that the memset has already placed. A longer
  // path is refused, since a shortened one would name another file.
  if (path.empty() || path[0] != '/' || path.size() >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  return true;
}

// Whether a server answers at the address.
bool Answers(const sockaddr_un &address) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  // A leftover socket file without a listener refuses the connect at once; a live station sees a
  // client that leaves again without a word.
  const bool answered = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

} // namespace rtd_socket_server_detail
using namespace rtd_socket_server_detail;

std::string DefaultRtdSocketPath() {
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset, relative or non-private value falls through to the other folder. The qel folder
  // below it is made by Listen, not here.
  if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
    return std::string(runtime) + "/qel/rtd.sock";
  // The single-instance socket's folder when the runtime folder is missing
  // or open to others.
  return plat::InstanceChannel::SocketPath("rtd.sock");
}

RtdSocketServer::RtdSocketServer(plat::MessageLoop &loop, RtdBridgeServices services, RtdSocketSettings settings)
    : m_loop(loop), m_services(std::move(services)), m_peerUid(settings.peerUid.value_or(getuid())),
      m_highWater(settings.outgoingHighWater) {
  // The window gives posted messages and timers a target. Its callback holds this, so the
  // destructor has to destroy it.
  m_window = m_loop.CreateWindow(
      [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) -> plat::LResult {
        if (message == kReapMessage)
          ReapClosed();
        else if (message == plat::kWmTimer && wparam == kAcceptRestTimer)
          OnRestOver();
        return 0;
      },
      "RtdSocketServer");
}

RtdSocketServer::~RtdSocketServer() {
  // Close comes first because it may still need the window to kill the rest timer.
  Close();
  m_loop.DestroyWindow(m_window);
}

bool RtdSocketServer::Refuse(const std::string &why) {
  m_error = why;
  BugOutLog(1, kServerSource, __LINE__, "RtdSocketServer::Listen() %s", why.c_str());
  return false;
}

bool RtdSocketServer::Listen(const std::string &path) {
  // Listening again drops the present socket and its clients, even when the new path is then
  // refused.
  Close();
  m_error.clear();
  sockaddr_un address;
  if (!MakeAddress(path, address))
    return Refuse("no usable socket path: '" + path + "'");
  const size_t slash = path.rfind('/');
  const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  // Only the last folder of the path is made; a missing parent fails here. EEXIST does not say
  // what stands there, so new and existing folders go through the same checks below.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return Refuse("cannot make the folder " + folder + ": " + std::strerror(errno));
  // Another user who can enter or own the folder could stand in for the
  // station, or read what scripts send.
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0)
    return Refuse("cannot read the folder " + folder + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode))
    return Refuse("refused the folder " + folder + ": not a folder (a link is not followed)");
  if (!IsOursAlone(st))
    return Refuse("refused the folder " + folder + ": owner " + std::to_string(st.st_uid) + ", mode " +
                  Octal(st.st_mode) + "; it must be ours with mode 0700");
  // This must come before the unlink: removing a live station's file would leave it running but
  // out of reach.
  if (Answers(address))
    return Refuse("another station serves " + path);
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode) || st.st_uid != getuid())
      return Refuse(path + " is in the way and is not a socket of ours; it is left alone");
    BugOutLog(2, kServerSource, __LINE__, "RtdSocketServer::Listen() replacing the socket nobody answers: %s",
              path.c_str());
    unlink(path.c_str());
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0)
    return Refuse(std::string("socket: ") + std::strerror(errno));
  // The file gets its mode between bind and listen. Until listen no client can connect, so the
  // mode bind left is never in effect for one.
  if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(fd, 16) != 0) {
    // The text is built before close, which may change errno.
    const std::string why = "cannot listen on " + path + ": " + std::strerror(errno);
    close(fd);
    return Refuse(why);
  }
  m_listener = fd;
  m_path = path;
  // Close compares this inode with the file then under the name, to tell whether it is still the
  // one bound here.
  m_inode = lstat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
  WatchListener();
  m_loggedFull = m_loggedNoDescriptors = false;
  BugOutLog(2, kServerSource, __LINE__, "RtdSocketServer::Listen() serving spreadsheets and scripts on %s",
            path.c_str());
  return true;
}

void RtdSocketServer::OnAccept() {
  while (m_listener >= 0) {
    const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR)
        continue;
      if (errno == EMFILE || errno == ENFILE) {
        // The client stays queued; the listener would be ready again at once.
        RestListener(errno);
        return;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK)
        BugOutLog(1, kServerSource, __LINE__, "RtdSocketServer::OnAccept() accept failed: %s", std::strerror(errno));
      return;
    }
    m_loggedNoDescriptors = false;
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel recorded these credentials when the peer connected; the client does not supply
    // them itself.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
      BugOutLog(2, kServerSource, __LINE__, "RtdSocketServer::OnAccept() refused a peer whose user is unknown: %s",
                std::strerror(errno));
      close(fd);
      continue;
    }
    if (peer.uid != m_peerUid) {
      BugOutLog(2, kServerSource, __LINE__,
                "RtdSocketServer::OnAccept() refused a peer of user %u (pid %d); only %u may connect",
                static_cast<unsigned>(peer.uid), static_cast<int>(peer.pid), static_cast<unsigned>(m_peerUid));
      close(fd);
      continue;
    }
    if (m_connections.size() >= kRtdMaxConnections) {
      // The first refusal sets the flag and logs; ReapClosed clears it once there is room again.
      if (!std::exchange(m_loggedFull, true))
        BugOutLog(1, kServerSource, __LINE__,
                  "RtdSocketServer::OnAccept() %zu clients are connected, the most served: further clients are closed "
                  "until one leaves",
                  m_connections.size());
      close(fd);
      continue;
    }
    const int number = m_nextNumber++;
    const plat::WindowId window = m_window;
    plat::MessageLoop &loop = m_loop;
    // The callback posts instead of reaping directly, so that a connection is not destroyed inside
    // its own call.
    auto connection = std::make_unique<RtdConnection>(
        m_loop, fd, number, m_services, [&loop, window] { loop.PostMessage(window, kReapMessage, 0, 0); }, m_highWater);
    // The connection is in the table before it starts, so one that closes while starting is found
    // by the reaping.
    RtdConnection &started = *connection;
    m_connections.emplace(number, std::move(connection));
    started.Start();
  }
}

void RtdSocketServer::RestListener(int error) {
  // The next successful accept clears this flag, so a retry that fails again after each rest adds
  // no line.
  if (!std::exchange(m_loggedNoDescriptors, true))
    BugOutLog(1, kServerSource, __LINE__,
              "RtdSocketServer::OnAccept() accept failed: %s; new clients wait while the station has no descriptors "
              "left",
              std::strerror(error));
  if (m_resting || m_listener < 0)
    return;
  m_resting = true;
  m_loop.UnwatchSocket(m_listener);
  m_loop.SetTimer(m_window, kAcceptRestTimer, kRtdAcceptRestMs);
}

void RtdSocketServer::OnRestOver() {
  m_loop.KillTimer(m_window, kAcceptRestTimer);
  // A timer message handled after Close has ended the rest finds m_resting false and must not
  // watch anything.
  if (!std::exchange(m_resting, false) || m_listener < 0)
    return;
  WatchListener();
}

void RtdSocketServer::WatchListener() {
  m_loop.WatchSocket(m_listener, plat::kSocketReadable, [this](int, uint32_t) { OnAccept(); });
}

void RtdSocketServer::ReapClosed() {
  // Destroying a connection releases its feed, which may call back into the
  // server's services; the entries are taken out of the table first. One
  // still answering (its box is up, in a nested loop) is reaped once the
  // answer is over: the connection asks again then.
  std::vector<std::unique_ptr<RtdConnection>> closed;
  for (auto it = m_connections.begin(); it != m_connections.end();) {
    if (it->second->IsClosed() && !it->second->IsAnswering()) {
      closed.push_back(std::move(it->second));
      it = m_connections.erase(it);
    } else {
      ++it;
    }
  }
  if (m_connections.size() < kRtdMaxConnections)
    m_loggedFull = false;
  // The connections die here, after the walk over the table, so code they call back into finds the
  // table whole and can change it.
  closed.clear();
}

void RtdSocketServer::Close() {
  std::map<int, std::unique_ptr<RtdConnection>> connections;
  // Swapped out first, so that whatever the destructors call sees an empty table. A second Close
  // finds nothing left to do.
  connections.swap(m_connections);
  connections.clear();
  if (std::exchange(m_resting, false))
    m_loop.KillTimer(m_window, kAcceptRestTimer);
  if (m_listener >= 0) {
    m_loop.UnwatchSocket(m_listener);
    close(m_listener);
    m_listener = -1;
    // A later station may have taken the name since; only our own socket goes.
    struct stat st;
    if (!m_path.empty() && lstat(m_path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_ino) == m_inode)
      unlink(m_path.c_str());
    BugOutLog(2, kServerSource, __LINE__, "RtdSocketServer::Close() stopped serving %s", m_path.c_str());
  }
  m_path.clear();
}

} // namespace qel
