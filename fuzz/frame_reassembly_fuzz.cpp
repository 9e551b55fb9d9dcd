// The link cuts the received byte stream into frames whatever the router (or
// anyone on the way) sends, and however the reads split it: the frames
// delivered, and where the stream is refused, do not depend on the read
// sizes, nor on a frame handler that reads more of the socket before it
// returns (a message box running the loop). Frames the station's own session
// enciphers come back in plain form, byte for byte.
//
// Input: one byte of mode, four bytes seeding the read sizes, then the stream
// (mode bit 0: the stream is a list of payloads that go out as enciphered
// frames, each as [length byte][bytes]; bit 1: the link is encrypted; bit 2:
// the frame handler reads on).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/crypto/StreamEncryption.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/SessionKeys.h"

#include "fuzz/FuzzTarget.h"

namespace frame_reassembly_fuzz {
namespace {

constexpr size_t kReadSize = 4095; // what the socket layer reads at a time

// Read sizes from a small generator: mostly short reads, now and then a full one.
class ReadSizes {
public:
  explicit ReadSizes(uint32_t seed) : m_state(seed | 1) {}
  size_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    switch (m_state % 4) {
    case 0:
      return 1;
    case 1:
      return 1 + (m_state >> 8) % 9;
    case 2:
      return 1 + (m_state >> 8) % 300;
    default:
      return kReadSize;
    }
  }

private:
  uint32_t m_state;
};

struct Outcome {
  std::vector<std::string> frames;
  bool refused = false;
  bool operator==(const Outcome &) const = default;
};

// The receiving side of a session link, as the socket transport drives it:
// every read goes to DecryptFrames, and a refusal drops the connection. Like
// the station's sessions, a link lives on over many connections, each
// starting with a reset.
class Link : public dov::CStreamEncryption {
public:
  Link() : dov::CStreamEncryption(dov::kDefaultLinkKeyWords) {}

  Outcome Run(bool encrypted, bool reads_in_handler, std::string_view stream, ReadSizes *sizes) {
    Reset("");
    if (encrypted)
      EncryptLink("");
    m_readsInHandler = reads_in_handler;
    m_stream = stream;
    m_sizes = sizes;
    m_outcome = Outcome();
    while (!m_outcome.refused && !m_stream.empty())
      ReadOnce();
    return m_outcome;
  }

  void OnReceive(const char *frame, size_t length) override {
    if (frame[length] != '\0')
      __builtin_trap();
    if (m_outcome.refused)
      return; // the connection is gone: nothing more is taken from it
    m_outcome.frames.emplace_back(frame, length);
    if (m_readsInHandler && !m_stream.empty())
      ReadOnce();
  }

private:
  void ReadOnce() {
    const size_t n = m_sizes ? std::min(m_sizes->Next(), m_stream.size()) : m_stream.size();
    const std::string_view bytes = m_stream.substr(0, n);
    m_stream.remove_prefix(n);
    if (!DecryptFrames(bytes.data(), bytes.size())) {
      m_outcome.refused = true;
      Reset("");
    }
  }

  bool m_readsInHandler = false;
  std::string_view m_stream;
  ReadSizes *m_sizes = nullptr;
  Outcome m_outcome;
};

// The enciphered frames of the payloads in the input, and the plain frames
// they must come back as.
std::string SealPayloads(Link &sender, std::string_view input, std::vector<std::string> &plain_frames) {
  sender.EncryptLink("");
  std::string stream;
  while (!input.empty()) {
    const size_t n = std::min<size_t>(static_cast<uint8_t>(input[0]), input.size() - 1);
    const std::string_view payload = input.substr(1, n);
    input.remove_prefix(1 + n);
    std::string plain;
    std::string sealed;
    if (!dov::CStreamEncryption::FrameMessage(payload, plain, false) || !sender.EncryptFrame(plain, sealed))
      continue;
    plain_frames.push_back(plain);
    stream += sealed;
  }
  return stream;
}

} // namespace

int Initialize(int *, char ***) {
  dov::SetBugOutRedirectStdErr(false);
  return 0;
}

int TestOneInput(const uint8_t *data, size_t size) {
  if (size < 5)
    return 0;
  const uint8_t mode = data[0];
  const uint32_t seed = data[1] | data[2] << 8 | data[3] << 16 | static_cast<uint32_t>(data[4]) << 24;
  std::string_view input(reinterpret_cast<const char *>(data) + 5, size - 5);
  const bool sealed = mode & 1;
  const bool encrypted = sealed || (mode & 2);
  const bool reads_in_handler = mode & 4;

  // Made once: each link builds its cipher tables.
  static Link sender;
  static Link reference;
  static Link link;

  std::vector<std::string> plain_frames;
  std::string stream;
  if (sealed) {
    stream = SealPayloads(sender, input, plain_frames);
    input = stream;
  }

  const Outcome whole = reference.Run(encrypted, false, input, nullptr);
  ReadSizes sizes(seed);
  const Outcome pieces = link.Run(encrypted, reads_in_handler, input, &sizes);
  if (!(pieces == whole))
    __builtin_trap();
  if (sealed && (whole.refused || whole.frames != plain_frames))
    __builtin_trap();
  return 0;
}

} // namespace frame_reassembly_fuzz

QEL_FUZZ_ENTRY_WITH_INIT(frame_reassembly_fuzz)
