#pragma once
// One client of the local spreadsheet and script socket. It answers each
// request frame with one reply, in order, and is the sink of its own feed:
// the feed's notices go out as event frames. One connection, one feed, made
// at the first spreadsheet request and released when the connection goes.
//
// The socket is non-blocking and served on the user-interface loop. Replies
// wait in an outgoing buffer; while that holds more than a few megabytes
// (a client that sends but does not read) no further request is read, so
// memory stays bounded. A notice already waiting in the buffer is not queued
// again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/automation/bridge/RtdFrame.h"
#include "app/automation/bridge/RtdMessages.h"
#include "app/automation/rtd/RtdServer.h"

namespace plat {
class MessageLoop;
}

namespace qel {

class ScriptApi;

// What connections reach of the station.
struct RtdBridgeServices {
  // A new feed for a connection; none while the station cannot serve one yet
  // (asked again at the next request).
  std::function<std::unique_ptr<RtdServer>()> makeFeed;
  // The script object; none: script requests are refused as disabled.
  ScriptApi *scriptApi = nullptr;
};

constexpr int32_t kRtdProtocolVersion = 1;
// Outgoing bytes above which no further request is read, unless set.
constexpr size_t kRtdOutgoingHighWater = 4 * 1024 * 1024;

class RtdConnection : public RtdUpdateSink {
public:
  // Takes the connected, non-blocking socket. onClosed runs once, when the
  // connection has closed its socket; the owner then destroys it later, never
  // from inside that call.
  RtdConnection(plat::MessageLoop &loop, int fd, int number, const RtdBridgeServices &services,
                std::function<void()> onClosed, size_t outgoingHighWater = kRtdOutgoingHighWater);
  // Releases the feed first (a feed lets its client go as it is released:
  // the notice is still sent when the socket is open), then the socket.
  ~RtdConnection() override;
  RtdConnection(const RtdConnection &) = delete;
  RtdConnection &operator=(const RtdConnection &) = delete;

  // Starts reading.
  void Start();
  bool IsClosed() const { return m_fd < 0; }
  // A request of this connection is being answered; a box it raised may be
  // running a nested loop. The owner keeps the connection until it is not.
  bool IsAnswering() const { return m_answering; }
  bool HasFeed() const { return m_feed != nullptr; }
  const std::string &Name() const { return m_name; }

  RtdCode UpdateNotify() override;
  // Sends the notice and closes once it is written.
  void Disconnect() override;

private:
  void OnSocket(uint32_t events);
  void ReadSome();
  void HandleFrames();
  void Handle(const std::string &payload);
  void Answer(const RtdRequest &request);
  void EndAnswer();
  RtdServer *Feed(RtdResult &refusal);
  void QueueFrame(const std::string &payload);
  void Flush();
  void UpdateWatch();
  void CloseNow(int level, const std::string &why);
  void CloseSocket();
  size_t OutgoingBytes() const { return m_out.size() - m_outStart; }
  // Requests are read and handled only outside an answer: a box raised by
  // one waits for the trader, and what the client sent meanwhile is taken in
  // order once it closes.
  bool CanTakeRequests() const { return !m_answering && !m_closeWhenFlushed && OutgoingBytes() <= m_highWater; }

  plat::MessageLoop &m_loop;
  int m_fd;
  std::string m_name;
  const RtdBridgeServices &m_services;
  std::function<void()> m_onClosed;
  size_t m_highWater;
  std::unique_ptr<RtdServer> m_feed;
  RtdFrameReader m_reader;
  // Kept with the connection: a request's box may run a nested loop that
  // serves other connections, each one level deeper on the stack.
  std::unique_ptr<char[]> m_readBuffer;
  std::string m_out;
  size_t m_outStart = 0;  // bytes of m_out already written
  size_t m_notifyEnd = 0; // end in m_out of the last queued notice
  bool m_helloDone = false;
  bool m_closeWhenFlushed = false;
  bool m_destroying = false;
  bool m_answering = false;
  uint32_t m_watched = 0;
};

} // namespace qel
