#pragma once
// Tests and benchmarks: a script or spreadsheet at the other end of the
// station's socket, on the station's own thread. Writes block; a read lets
// the station's loop run until a whole frame (or the end) is there.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/automation/bridge/RtdFrame.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

class RtdSocketClient {
public:
  using Json = nlohmann::json;

  RtdSocketClient(plat::ManualLoop &loop, const std::string &path) : m_loop(loop) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() < sizeof address.sun_path)
      std::memcpy(address.sun_path, path.c_str(), path.size());
    m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    m_connected = m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  }
  ~RtdSocketClient() {
    if (m_fd >= 0)
      close(m_fd);
  }
  RtdSocketClient(const RtdSocketClient &) = delete;
  RtdSocketClient &operator=(const RtdSocketClient &) = delete;

  bool Connected() const { return m_connected; }
  void ShutdownWrite() { shutdown(m_fd, SHUT_WR); }

  // True when every byte went out.
  bool SendRaw(const std::string &bytes) {
    return send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  bool Send(const Json &request) {
    std::string frame;
    AppendRtdFrame(frame, request.dump());
    return SendRaw(frame);
  }
  // The next frame; null at the end of the stream or when none comes within
  // about two seconds of polling.
  Json Next() {
    for (int round = 0; round < 400; ++round) {
      if (m_reader.Take(m_payload) == RtdFrameReader::Next::kFrame)
        return Json::parse(m_payload);
      char buffer[256 * 1024];
      const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n == 0) {
        m_ended = true;
        return nullptr;
      }
      if (n > 0) {
        m_reader.Append(buffer, static_cast<size_t>(n));
        continue;
      }
      m_loop.PollSockets(5);
      m_loop.RunPending();
    }
    return nullptr;
  }
  // The request as it stands, then the next frame.
  Json Call(const Json &request) { return Send(request) ? Next() : Json(nullptr); }
  // The request under the client's next request number, then the next frame.
  Json CallNumbered(Json request) {
    request["req"] = ++m_req;
    return Call(request);
  }
  // Whether the station closed the connection (after the frames before it).
  bool Ended() {
    while (!m_ended && !Next().is_null()) {
    }
    m_loop.RunPending(); // the station drops what it kept of the connection
    return m_ended;
  }

private:
  plat::ManualLoop &m_loop;
  int m_fd = -1;
  bool m_connected = false;
  bool m_ended = false;
  int m_req = 0;
  RtdFrameReader m_reader{kRtdMaxReplyBytes};
  std::string m_payload;
};

} // namespace qel
