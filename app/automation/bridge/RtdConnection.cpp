/*
 * Moves one client's requests from the socket to the feed or the script object and the replies
 * back. ReadSome takes bytes in, HandleFrames cuts them into frames, Handle decodes each one and
 * guards Answer, and replies collect in m_out until Flush writes them. A negative m_fd means
 * closed; a write or a frame can close the socket, so it is tested again after such calls.
 * UpdateWatch derives what to wait for from this state and has to run after the state changes.
 */
#include "app/automation/bridge/RtdConnection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "app/automation/bridge/ScriptApi.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"

namespace qel {
namespace rtd_connection_detail {

constexpr const char *kConnectionSource = "RtdConnection.cpp";
constexpr size_t kReadBufferBytes = 64 * 1024;

// The code's own text when the callee gave none, so a refusal always says
// something.
RtdResult WithMessage(RtdResult result, RtdOp op) {
  if (!result.ok() && result.message.empty())
    result.message = std::string(RtdOpName(op)) + " failed: " + RtdCodeName(result.code);
  return result;
}

} // namespace rtd_connection_detail
using namespace rtd_connection_detail;

// services is kept as a reference and must outlive the connection. Nothing is watched until Start,
// so no socket event can arrive before then.
RtdConnection::RtdConnection(plat::MessageLoop &loop, int fd, int number, const RtdBridgeServices &services,
                             std::function<void()> onClosed, size_t outgoingHighWater)
    : m_loop(loop), m_fd(fd), m_name("RtdSocket_" + std::to_string(number)), m_services(services),
      m_onClosed(std::move(onClosed)), m_highWater(outgoingHighWater),
      m_readBuffer(std::make_unique<char[]>(kReadBufferBytes)) {}

RtdConnection::~RtdConnection() {
  // Set before the feed goes, because releasing it may call Disconnect or UpdateNotify on this
  // object: both then only queue their frame, and Flush neither registers a watch nor calls
  // m_onClosed during destruction.
  m_destroying = true;
  try {
    // Released while the socket is still open, so that a last notice can be written below. An
    // exception leaving a destructor would end the process, hence the two handlers.
    m_feed.reset();
  } catch (const std::exception &e) {
    BugOutLog(1, kConnectionSource, __LINE__, "RtdConnection[%s]::~RtdConnection() releasing the feed failed: %s",
              m_name.c_str(), e.what());
  } catch (...) {
    BugOutLog(1, kConnectionSource, __LINE__, "RtdConnection[%s]::~RtdConnection() releasing the feed failed",
              m_name.c_str());
  }
  if (m_fd >= 0) {
    Flush(); // one try, without waiting: the station is closing or the client is gone
    m_loop.UnwatchSocket(m_fd);
    close(m_fd);
    m_fd = -1;
  }
}

void RtdConnection::Start() {
  BugOutLog(2, kConnectionSource, __LINE__, "RtdConnection[%s]::Start() a client connected", m_name.c_str());
  UpdateWatch();
}

RtdCode RtdConnection::UpdateNotify() {
  if (m_fd < 0 || m_closeWhenFlushed)
    return RtdCode::Fail;
  // m_outStart reaches m_notifyEnd once the last notice is fully written. With a notice ending at
  // byte 140 and 100 bytes written, a second call queues nothing and still returns Ok; after a
  // complete flush both are 0 and the next notice is queued.
  if (m_notifyEnd <= m_outStart) {
    QueueFrame(EncodeRtdEvent("updateNotify"));
    m_notifyEnd = m_out.size();
    if (!m_destroying)
      Flush();
  }
  return m_fd >= 0 ? RtdCode::Ok : RtdCode::Fail;
}

void RtdConnection::Disconnect() {
  if (m_fd < 0 || m_closeWhenFlushed)
    return;
  BugOutLog(2, kConnectionSource, __LINE__, "RtdConnection[%s]::Disconnect() the station lets the client go",
            m_name.c_str());
  QueueFrame(EncodeRtdEvent("disconnect"));
  // Set before Flush, which closes the socket only if it finds this flag and an empty buffer.
  m_closeWhenFlushed = true;
  // While the connection is being destroyed its destructor writes what it can.
  if (!m_destroying)
    Flush();
}

void RtdConnection::OnSocket(uint32_t events) {
  if (m_fd < 0)
    return;
  if (events & plat::kSocketWritable) {
    Flush();
    // Requests held back while the client was not reading go on.
    if (m_fd >= 0 && CanTakeRequests())
      HandleFrames();
  }
  if (m_fd >= 0 && (events & plat::kSocketReadable)) {
    // A box of this connection's request is up: the socket rests (unwatched
    // for reading) until the box closes, or its loop would spin on it.
    if (m_answering)
      UpdateWatch();
    else
      ReadSome();
  }
}

void RtdConnection::ReadSome() {
  char *buffer = m_readBuffer.get();
  // One recv per event brings in at most 64 KiB. Finding no data or being interrupted is no error:
  // the watch stays and a later event tries again.
  const ssize_t n = recv(m_fd, buffer, kReadBufferBytes, 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
    return;
  if (n == 0) {
    // The client sent all it will; it may still read the replies it asked for.
    if (OutgoingBytes() == 0) {
      CloseNow(2, "the client closed the connection");
      return;
    }
    m_closeWhenFlushed = true;
    Flush();
    return;
  }
  if (n < 0) {
    CloseNow(2, std::string("reading failed: ") + std::strerror(errno));
    return;
  }
  m_reader.Append(buffer, static_cast<size_t>(n));
  HandleFrames();
}

void RtdConnection::HandleFrames() {
  // A box raised by an answer can run a nested loop that leads back here; returning keeps one
  // request at a time and the replies in order. The outer call goes on with the buffered frames
  // when its answer ends.
  if (m_answering)
    return;
  std::string payload;
  for (;;) {
    bool full = false;
    while (m_fd >= 0 && !m_closeWhenFlushed) {
      // The mark is tested before a request is taken, so a single reply may overshoot it: with the
      // default 4 MiB, 3 MiB waiting still lets a refresh of 10 MiB be queued, and the loop then
      // stops at 13 MiB until writes bring it down.
      if (OutgoingBytes() > m_highWater) {
        full = true;
        break;
      }
      const RtdFrameReader::Next next = m_reader.Take(payload);
      if (next == RtdFrameReader::Next::kNone)
        break;
      if (next == RtdFrameReader::Next::kTooLarge) {
        CloseNow(2, "a frame of " + std::to_string(m_reader.Announced()) + " bytes is over the limit of " +
                        std::to_string(kRtdMaxRequestBytes));
        return;
      }
      Handle(payload);
    }
    if (m_fd < 0)
      return;
    Flush();
    // Requests that already arrived are not announced again by the socket:
    // when the writes made room, go on with them now.
    if (!full || m_fd < 0 || OutgoingBytes() > m_highWater)
      return;
  }
}

void RtdConnection::Handle(const std::string &payload) {
  const RtdDecoded decoded = DecodeRtdRequest(payload);
  switch (decoded.verdict) {
  case RtdDecoded::Verdict::kMalformed:
    CloseNow(2, "a frame that is " + decoded.message);
    return;
  case RtdDecoded::Verdict::kRefused:
    BugOutLog(2, kConnectionSource, __LINE__, "RtdConnection[%s]::Handle() request refused: %s", m_name.c_str(),
              decoded.message.c_str());
    // The connection stays open here. decoded.req is empty when the number could not be read, and
    // the reply then carries null.
    QueueFrame(EncodeRtdReply(decoded.req, RtdResult{RtdCode::InvalidArg, decoded.message}));
    return;
  case RtdDecoded::Verdict::kRequest:
    break;
  }
  const RtdRequest &request = decoded.request;
  BugOutLog(4, kConnectionSource, __LINE__, "RtdConnection[%s]::Handle() %s req=%lld", m_name.c_str(),
            RtdOpName(request.op), static_cast<long long>(request.req));
  // Whatever the feed or the script object throws is this request's failure,
  // never the station's.
  m_answering = true;
  // Declared before the try, so its destructor runs after the handlers have queued an error reply,
  // and on every way out; m_answering cannot stay set.
  struct AnswerEnd {
    RtdConnection &connection;
    ~AnswerEnd() { connection.EndAnswer(); }
  } end{*this};
  try {
    Answer(request);
  } catch (const std::exception &e) {
    BugOutLog(1, kConnectionSource, __LINE__, "RtdConnection[%s]::Handle() %s failed: %s", m_name.c_str(),
              RtdOpName(request.op), e.what());
    QueueFrame(EncodeRtdReply(request.req, RtdResult{RtdCode::Fail, std::string("internal error: ") + e.what()}));
  } catch (...) {
    BugOutLog(1, kConnectionSource, __LINE__, "RtdConnection[%s]::Handle() %s failed", m_name.c_str(),
              RtdOpName(request.op));
    QueueFrame(EncodeRtdReply(request.req, RtdResult{RtdCode::Fail, "internal error"}));
  }
}

void RtdConnection::EndAnswer() {
  m_answering = false;
  if (m_fd < 0) {
    // Closed while the answer ran (the client left during a box): the owner
    // kept this connection for now and reaps it when told again.
    if (m_onClosed)
      m_onClosed();
    return;
  }
  UpdateWatch();
}

void RtdConnection::Answer(const RtdRequest &request) {
  const auto refuse = [&](RtdResult result) {
    QueueFrame(EncodeRtdReply(request.req, WithMessage(result, request.op)));
  };
  if (request.op == RtdOp::kHello) {
    if (request.version != kRtdProtocolVersion) {
      refuse({RtdCode::InvalidArg, "Unsupported protocol version " + std::to_string(request.version) +
                                       "; this station speaks version " + std::to_string(kRtdProtocolVersion)});
      return;
    }
    m_helloDone = true;
    QueueFrame(EncodeRtdValueReply(request.req, "{\"version\":" + std::to_string(kRtdProtocolVersion) + "}"));
    return;
  }
  if (!m_helloDone) {
    refuse({RtdCode::Fail, "Send hello first"});
    return;
  }

  // Script requests are settled before Feed is called, so a client that only sends orders never
  // causes a feed to be made.
  if (request.op == RtdOp::kSendNewOrder || request.op == RtdOp::kSavePositions) {
    ScriptApi *api = m_services.scriptApi;
    if (api == nullptr) {
      BugOutLog(2, kConnectionSource, __LINE__, "RtdConnection[%s]::Answer() %s refused: no script object",
                m_name.c_str(), RtdOpName(request.op));
      refuse({RtdCode::AccessDenied, "Script API is disabled."});
      return;
    }
    const ScriptOrderArgs &o = request.order;
    const RtdResult result =
        request.op == RtdOp::kSendNewOrder
            ? api->SendNewOrder(o.side, o.quantity, o.symbol, o.price, o.account, o.route, o.special)
            : api->SavePositionsToFile(request.file);
    if (!result.ok())
      refuse(result);
    else
      QueueFrame(EncodeRtdValueReply(request.req, "null"));
    return;
  }

  RtdResult refusal;
  RtdServer *feed = Feed(refusal);
  if (feed == nullptr) {
    refuse(refusal);
    return;
  }
  RtdResult result;
  switch (request.op) {
  case RtdOp::kStart: {
    int32_t value = 0;
    result = feed->ServerStart(this, value);
    if (result.ok())
      QueueFrame(EncodeRtdValueReply(request.req, std::to_string(value)));
    break;
  }
  case RtdOp::kConnect: {
    bool getNew = request.getNew;
    RtdValue value;
    result = feed->ConnectData(request.topicId, request.topics, getNew, value);
    if (result.ok())
      QueueFrame(EncodeRtdValueReply(request.req, EncodeRtdValue(value), {{"getNew", getNew ? "true" : "false"}}));
    break;
  }
  case RtdOp::kRefresh: {
    std::vector<std::pair<int32_t, RtdValue>> changed;
    result = feed->RefreshData(changed);
    if (!result.ok())
      break;
    std::string reply = EncodeRtdValueReply(request.req, EncodeRtdRefresh(changed));
    // Measured once encoded, since the limit is on payload bytes. Setting result makes the common
    // exit below send a short Fail reply instead of the oversized one.
    if (reply.size() > kRtdMaxReplyBytes) {
      BugOutLog(1, kConnectionSource, __LINE__,
                "RtdConnection[%s]::Answer() a refresh of %zu topics takes %zu bytes, over %zu", m_name.c_str(),
                changed.size(), reply.size(), kRtdMaxReplyBytes);
      result = {RtdCode::Fail, "The refresh is too large to send"};
      break;
    }
    QueueFrame(reply);
    break;
  }
  case RtdOp::kDisconnect:
    result = feed->DisconnectData(request.topicId);
    if (result.ok())
      QueueFrame(EncodeRtdValueReply(request.req, "null"));
    break;
  case RtdOp::kHeartbeat: {
    int32_t value = 0;
    result = feed->Heartbeat(value);
    if (result.ok())
      QueueFrame(EncodeRtdValueReply(request.req, std::to_string(value)));
    break;
  }
  case RtdOp::kTerminate:
    result = feed->ServerTerminate();
    if (result.ok())
      QueueFrame(EncodeRtdValueReply(request.req, "null"));
    break;
  case RtdOp::kHello:
  case RtdOp::kSendNewOrder:
  case RtdOp::kSavePositions:
    break;
  }
  if (!result.ok())
    refuse(result);
}

RtdServer *RtdConnection::Feed(RtdResult &refusal) {
  if (!m_feed && m_services.makeFeed)
    m_feed = m_services.makeFeed();
  if (!m_feed) {
    refusal = {RtdCode::Fail, "The station is not ready to serve spreadsheets yet"};
    return nullptr;
  }
  return m_feed.get();
}

void RtdConnection::QueueFrame(const std::string &payload) { AppendRtdFrame(m_out, payload); }

void RtdConnection::Flush() {
  while (m_fd >= 0 && m_outStart < m_out.size()) {
    // MSG_NOSIGNAL turns a write to a vanished client into an error instead of a SIGPIPE, which by
    // default ends the process.
    const ssize_t n = send(m_fd, m_out.data() + m_outStart, m_out.size() - m_outStart, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      m_outStart += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      break;
    if (m_destroying) {
      // CloseNow would call the owner back during destruction, so the unsent bytes are dropped and
      // the destructor closes the socket itself.
      m_out.clear();
      m_outStart = m_notifyEnd = 0;
      return;
    }
    CloseNow(2, std::string("writing failed: ") + std::strerror(errno));
    return;
  }
  if (m_outStart == m_out.size()) {
    m_out.clear();
    m_outStart = m_notifyEnd = 0;
  } else if (m_outStart > 64 * 1024 && m_outStart >= m_out.size() / 2) {
    // Erasing moves what remains, so it waits until more than 64 KiB and at least half are
    // written: of 300 KiB, 100 written stay in place, 200 are cut off. A notice ending at 250 KiB
    // then ends at 50 KiB, and one already written counts as 0.
    m_out.erase(0, m_outStart);
    m_notifyEnd = m_notifyEnd > m_outStart ? m_notifyEnd - m_outStart : 0;
    m_outStart = 0;
  }
  if (m_destroying || m_fd < 0)
    return;
  if (m_closeWhenFlushed && m_out.empty()) {
    BugOutLog(2, kConnectionSource, __LINE__, "RtdConnection[%s]::Flush() closed once its last frames were written",
              m_name.c_str());
    CloseSocket();
    return;
  }
  UpdateWatch();
}

void RtdConnection::UpdateWatch() {
  if (m_fd < 0)
    return;
  uint32_t events = 0;
  if (CanTakeRequests())
    events |= plat::kSocketReadable;
  // Asked for only while bytes wait: an idle socket is nearly always writable and would keep
  // waking the loop.
  if (m_outStart < m_out.size())
    events |= plat::kSocketWritable;
  if (events == m_watched)
    return;
  m_watched = events;
  if (events == 0)
    m_loop.UnwatchSocket(m_fd);
  else
    m_loop.WatchSocket(m_fd, events, [this](int, uint32_t ready) { OnSocket(ready); });
}

void RtdConnection::CloseNow(int level, const std::string &why) {
  BugOutLog(level, kConnectionSource, __LINE__, "RtdConnection[%s] closed: %s", m_name.c_str(), why.c_str());
  CloseSocket();
}

// Unsent bytes are discarded here, so frames that should still go out rely on m_closeWhenFlushed
// instead. The early return keeps a second call from reporting the close again.
void RtdConnection::CloseSocket() {
  if (m_fd < 0)
    return;
  // Unwatched before the close, because the system may give the same descriptor number to the next
  // socket opened, and the old watch would then refer to that one.
  m_loop.UnwatchSocket(m_fd);
  close(m_fd);
  m_fd = -1;
  m_watched = 0;
  m_out.clear();
  m_outStart = m_notifyEnd = 0;
  if (m_onClosed)
    m_onClosed();
}

} // namespace qel
