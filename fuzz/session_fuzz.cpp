// The station's session against a peer that sends anything: frames cut at
// any byte, every session message with numbers at and beyond their limits,
// timer ticks and deferred acknowledgements in between. Whatever arrives, the
// owner takes a data message only as the next number, and no session number
// goes negative or wraps.
//
// Input: one byte of flags (bit 0 defer mode, bit 1 skip the sign-on, bit 2
// feed the rest as one raw stream), then pieces separated by 0x1F. A piece is
// framed as a plain frame, except: "\x01T" a timer tick, "\x01A" the owner's
// deferred acknowledgement, "\x01R<n>" a resync asked by the owner, "\x01X" a
// lost connection, "\x01W" raw bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/FlipFlop.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/session/testing/ScriptedSink.h"

#include "fuzz/FuzzTarget.h"

namespace session_fuzz {
namespace {

// The session under test, composed from the scripted sink: its transport
// and its owner check every call they get.
class FuzzSession {
public:
  explicit FuzzSession(dov::SessionRegistry &registry)
      : m_session(registry, CheckFrame,
                  [this](const char *body, int length, int32_t number) { return CheckData(body, length, number); }) {}

  dov::ScriptedSink *operator->() { return &m_session; }
  void reSync(int32_t n) { m_session.reSync(n); }

  void Feed(std::string_view bytes) {
    if (!m_session.Feed(bytes))
      LoseConnection();
  }
  void LoseConnection() {
    m_session.CStreamEncryption::Reset(m_session.GetRemoteUserID());
    const int64_t next = int64_t{m_session.GetLastAcceptedNumber()} + 1;
    m_session.SetResumeNumber(next > 0 && next <= INT32_MAX ? static_cast<int32_t>(next) : 1);
    m_session.Reset("TRADER1", "pw");
    m_session.open("QUEUE");
  }
  void Check() const {
    if (m_session.GetLastAcceptedNumber() < 0 || m_session.GetResumeNumber() < 0 || m_session.GetDeferredNumber() < 0)
      __builtin_trap();
  }

private:
  static int CheckFrame(const char *frame, int length) {
    if (frame == nullptr || length <= dov::FlipFlop::kHeaderSize || length > dov::FlipFlop::kMaxFrameSize)
      __builtin_trap();
    return 0;
  }
  int CheckData(const char *body, int length, int32_t number) const {
    if (body == nullptr || length < 0 || number <= 0)
      __builtin_trap();
    if (int64_t{number} != int64_t{m_session.GetLastAcceptedNumber()} + 1)
      __builtin_trap();
    return 0;
  }

  dov::ScriptedSink m_session;
};

std::string Framed(std::string_view payload) {
  std::string frame;
  if (!dov::CStreamEncryption::FrameMessage(payload, frame, false))
    return {};
  return frame;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  static const bool quiet = [] {
    dov::SetBugOutTraceLevel(0);
    return true;
  }();
  (void)quiet;
  // The cipher provider lives as long as one toolbox does: keeping one open
  // spares every input the provider's start-up.
  static dov::CQelEncryptionAlgorithms provider_holder;
  static const bool provider_open = provider_holder.SetAlgorithm(3, 1, 2);
  (void)provider_open;
  if (size == 0)
    return 0;
  const uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);

  dov::SessionRegistry registry([] { return std::optional<uint64_t>(1000); });
  FuzzSession session(registry);
  if (flags & 1)
    session->DeferOk();
  session->Reset("TRADER1", "pw");
  session->open("QUEUE");
  if (!(flags & 2)) {
    session.Feed(Framed("SIGNON RTR1"));
    session.Feed(Framed("VERSION 6"));
  }
  if (flags & 4) {
    session.Feed(rest);
    session.Check();
    return 0;
  }
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\x1f', start);
    if (end == std::string_view::npos)
      end = rest.size();
    const std::string_view piece = rest.substr(start, end - start);
    start = end + 1;
    if (piece.size() >= 2 && piece[0] == '\x01') {
      switch (piece[1]) {
      case 'T':
        session->OnTimer();
        break;
      case 'A':
        session->AckDeferredMsg();
        break;
      case 'R':
        session.reSync(static_cast<int32_t>(strtol(std::string(piece.substr(2)).c_str(), nullptr, 10)));
        break;
      case 'X':
        session.LoseConnection();
        break;
      case 'W':
        session.Feed(piece.substr(2));
        break;
      default:
        break;
      }
    } else if (!piece.empty()) {
      const std::string frame = Framed(piece);
      if (!frame.empty())
        session.Feed(frame);
    }
    session.Check();
  }
  return 0;
}

} // namespace session_fuzz

QEL_FUZZ_ENTRY(session_fuzz)
