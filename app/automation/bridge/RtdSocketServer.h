#pragma once
// The station's local socket for spreadsheets and scripts: a Unix-domain
// socket per user, "$XDG_RUNTIME_DIR/qel/rtd.sock", else "rtd.sock" in the
// per-user private folder of the single-instance socket. The folder must be
// a real folder of the station's user with mode 0700, the socket gets 0600,
// and a peer of any other user is refused as it connects. Served on the
// user-interface loop; each connection is an RtdConnection with a feed of its
// own.
//
// At most kRtdMaxConnections clients are served at once; one more is closed
// as it connects. When the process runs out of descriptors the listener rests
// for a second instead of being woken again and again.
//
// Destroy the server before what its services point at (dropping a
// connection releases its feed) and before the loop.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/automation/bridge/RtdConnection.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

constexpr size_t kRtdMaxConnections = 32;
constexpr uint32_t kRtdAcceptRestMs = 1000;

// "" when neither folder is usable.
std::string DefaultRtdSocketPath();

struct RtdSocketSettings {
  // The user whose programs may connect; none: the station's own user.
  std::optional<uint32_t> peerUid;
  // Outgoing bytes of one connection above which its requests wait.
  size_t outgoingHighWater = kRtdOutgoingHighWater;
};

class RtdSocketServer {
public:
  RtdSocketServer(plat::MessageLoop &loop, RtdBridgeServices services, RtdSocketSettings settings = {});
  ~RtdSocketServer();
  RtdSocketServer(const RtdSocketServer &) = delete;
  RtdSocketServer &operator=(const RtdSocketServer &) = delete;

  // Listens on path (the folder is made when missing). A socket file that
  // nobody answers is a leftover of a station that died and is replaced;
  // anything else in its place, a live server there, or a folder that is not
  // ours alone refuses, with LastError saying why.
  bool Listen(const std::string &path);
  // Drops every connection (each feed lets its client go) and removes the
  // socket file if it is still ours. Not from inside a request.
  void Close();

  // The script object once the station has one (none: refused as disabled).
  void SetScriptApi(ScriptApi *api) { m_services.scriptApi = api; }

  bool IsListening() const { return m_listener >= 0; }
  const std::string &Path() const { return m_path; }
  const std::string &LastError() const { return m_error; }
  size_t ConnectionCount() const { return m_connections.size(); }

private:
  bool Refuse(const std::string &why);
  void WatchListener();
  void OnAccept();
  // Out of descriptors: stop watching the listener until the rest timer.
  void RestListener(int error);
  void OnRestOver();
  void ReapClosed();

  plat::MessageLoop &m_loop;
  RtdBridgeServices m_services;
  uint32_t m_peerUid;
  size_t m_highWater;
  plat::WindowId m_window = 0; // receives the reaping of closed connections
  int m_listener = -1;
  std::string m_path;
  uint64_t m_inode = 0; // of the socket file we made
  std::string m_error;
  int m_nextNumber = 1;
  std::map<int, std::unique_ptr<RtdConnection>> m_connections; // by number
  // One log line for each run of refusals, not one per client or retry.
  bool m_loggedFull = false;
  bool m_loggedNoDescriptors = false;
  bool m_resting = false;
};

} // namespace qel
