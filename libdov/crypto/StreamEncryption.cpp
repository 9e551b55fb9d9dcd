#include "libdov/crypto/StreamEncryption.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "libdov/log/BugOut.h"

namespace dov {

namespace {

constexpr const char *kStreamEncryptionSource = "Shared\\DovCPlusPlus\\FLIPFLOP";
constexpr uint32_t kLinkCipherId = 3;

bool HasMarker(std::string_view frame, const char *marker) {
  return frame.size() >= 4 && std::memcmp(frame.data(), marker, 4) == 0;
}

} // namespace

CStreamEncryption::CStreamEncryption() : CStreamEncryption(GetLinkKeyWords()) {}

CStreamEncryption::CStreamEncryption(KeyWords link_key) : CStreamEncryption(link_key, nullptr) {}

CStreamEncryption::CStreamEncryption(KeyWords link_key, FrameTarget target) : m_target(std::move(target)) {
  if (!SetAlgorithm(kLinkCipherId, link_key.a, link_key.b)) {
    BugOutLog(1, kStreamEncryptionSource, __LINE__,
              "CStreamEncryption::CStreamEncryption() link cipher could not be prepared");
  }
}

CStreamEncryption::~CStreamEncryption() = default;

void CStreamEncryption::OnReceive(const char *frame, size_t length) {
  if (m_target)
    m_target(frame, length);
}

bool CStreamEncryption::FitsEncipheredFrame(size_t payload_size) {
  return payload_size >= 1 && payload_size <= kMaxEncipheredPayloadSize;
}

bool CStreamEncryption::FitsFrame(size_t payload_size) const {
  if (m_linkEncrypted)
    return FitsEncipheredFrame(payload_size);
  return payload_size >= 1 && payload_size <= kMaxPayloadSize;
}

namespace {

// The marker and "%04d" of the frame's length, written by hand: every frame
// sent and received passes here. The payload fits (at most 9991 bytes).
void WriteHeader(char *header, size_t payload_size, bool enciphered) {
  std::memcpy(header, enciphered ? CStreamEncryption::kEncipheredMarker : CStreamEncryption::kPlainMarker, 4);
  size_t length = payload_size + CStreamEncryption::kHeaderSize;
  for (size_t i = CStreamEncryption::kHeaderSize; i-- > 4; length /= 10)
    header[i] = static_cast<char>('0' + length % 10);
}

} // namespace

bool CStreamEncryption::FrameMessage(std::string_view payload, std::string &out, bool enciphered) {
  if (payload.empty() || payload.size() > kMaxPayloadSize)
    return false;
  char header[kHeaderSize];
  WriteHeader(header, payload.size(), enciphered);
  try {
    std::string frame;
    frame.reserve(kHeaderSize + payload.size());
    frame.append(header, kHeaderSize);
    frame.append(payload);
    out.swap(frame);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

size_t CStreamEncryption::ReadFrameLength(std::string_view frame) {
  if (frame.size() < kHeaderSize)
    return 0;
  size_t length = 0;
  for (size_t i = 4; i < kHeaderSize; ++i) {
    const char c = frame[i];
    if (c < '0' || c > '9')
      return 0;
    length = length * 10 + static_cast<size_t>(c - '0');
  }
  return length;
}

bool CStreamEncryption::EncryptFrame(std::string_view plain_frame, std::string &out_frame) {
  const size_t length = ReadFrameLength(plain_frame);
  if (length <= kHeaderSize || length > plain_frame.size())
    return false;
  if (GetAlgorithm() == 0)
    return false;
  std::string cipher;
  if (!Encrypt(plain_frame.substr(kHeaderSize, length - kHeaderSize), cipher))
    return false;
  return FrameMessage(cipher, out_frame, true);
}

bool CStreamEncryption::Refuse(const char *why, size_t length) {
  // Only the header's facts: a payload may hold a logon.
  BugOutLog(1, kStreamEncryptionSource, __LINE__, "CStreamEncryption::DecryptFrames() %s, frame length %zu, link %s",
            why, length, m_linkEncrypted ? "encrypted" : "not encrypted");
  return false;
}

void CStreamEncryption::SkipToNextMarker(const char *why, size_t length) {
  const std::string_view rest(m_buffer.data() + m_readPos, m_buffer.size() - m_readPos);
  size_t next = std::string_view::npos;
  for (const char *marker : {kPlainMarker, kEncipheredMarker})
    next = std::min(next, rest.find(std::string_view(marker, 4), 1));
  // With no marker in yet, the last three bytes may be the start of one.
  const size_t skipped = next != std::string_view::npos ? next : rest.size() - std::min<size_t>(rest.size(), 3);
  BugOutLog(1, kStreamEncryptionSource, __LINE__,
            "CStreamEncryption::DecryptFrames() %s, frame length %zu, link %s: %zu bytes skipped to the next frame",
            why, length, m_linkEncrypted ? "encrypted" : "not encrypted", skipped);
  m_readPos += skipped;
}

bool CStreamEncryption::DecryptFrames(const char *bytes, size_t count) {
  try {
    m_buffer.append(bytes, count);
  } catch (const std::bad_alloc &) {
    BugOutLog(1, kStreamEncryptionSource, __LINE__,
              "CStreamEncryption::DecryptFrames() Could not allocate %zu bytes of memory", m_buffer.size() + count);
    return false;
  }
  // Members are read afresh on every turn: OnReceive may reset the link or
  // feed more bytes before it returns.
  while (m_buffer.size() - m_readPos > kHeaderSize) {
    const std::string_view rest(m_buffer.data() + m_readPos, m_buffer.size() - m_readPos);
    const size_t length = ReadFrameLength(rest);
    // A frame that does not start with a marker and a length (the rest of a
    // message too long for the four-digit length, or a length field that is
    // no number) is skipped up to the next marker and the link goes on:
    // dropped, the peer would send the same bytes again at every logon.
    if (!HasMarker(rest, kPlainMarker) && !HasMarker(rest, kEncipheredMarker)) {
      SkipToNextMarker("unknown frame marker", length);
      continue;
    }
    if (length < kHeaderSize) {
      SkipToNextMarker("bad length field", length);
      continue;
    }
    if (rest.size() < length)
      break;
    if (m_linkEncrypted && HasMarker(rest, kEncipheredMarker)) {
      // Deciphered straight from the buffer into a frame of its own: the
      // target gets the copy, never the buffer.
      m_readPos += length;
      if (!DeliverEnciphered(rest.substr(0, length)))
        return false;
      continue;
    }
    std::string frame;
    try {
      frame.assign(rest.substr(0, length));
    } catch (const std::bad_alloc &) {
      BugOutLog(1, kStreamEncryptionSource, __LINE__,
                "CStreamEncryption::DecryptFrames() Could not allocate %zu bytes of memory", length);
      return false;
    }
    m_readPos += length;
    if (!Deliver(frame))
      return false;
  }
  if (m_readPos > 0) {
    m_buffer.erase(0, m_readPos);
    m_readPos = 0;
  }
  return true;
}

bool CStreamEncryption::DeliverEnciphered(std::string_view frame) {
  if (frame.size() == kHeaderSize)
    return true;
  // The text is deciphered behind room for the plain frame's header.
  std::string plain_frame;
  if (!DecryptBehind(frame.substr(kHeaderSize), kHeaderSize, plain_frame))
    return Refuse("enciphered payload does not decipher", frame.size());
  const size_t payload = plain_frame.size() - kHeaderSize;
  if (payload == 0 || payload > kMaxPayloadSize)
    return Refuse("deciphered payload cannot be framed", frame.size());
  WriteHeader(plain_frame.data(), payload, false);
  return DeliverFrame(std::move(plain_frame));
}

bool CStreamEncryption::Deliver(std::string &frame) {
  if (m_linkEncrypted && HasMarker(frame, kEncipheredMarker))
    return DeliverEnciphered(frame);
  if (!HasMarker(frame, kPlainMarker)) {
    return Refuse(HasMarker(frame, kEncipheredMarker) ? "enciphered frame on a plain link" : "unknown frame marker",
                  frame.size());
  }
  return DeliverFrame(std::move(frame), m_linkEncrypted);
}

// The frame is this call's own copy, so a target that resets the link or
// reads more bytes cannot pull it away.
bool CStreamEncryption::DeliverFrame(std::string frame, bool in_clear) {
  // Restored afterwards: the target may feed more bytes before it returns.
  const bool outer = m_arrivedInClear;
  m_arrivedInClear = in_clear;
  struct Restore {
    bool &flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{m_arrivedInClear, outer};
  OnReceive(frame.c_str(), frame.size());
  return true;
}

bool CStreamEncryption::On_Receive(const char *frame, size_t length) {
  std::string copy;
  try {
    copy.assign(frame, length);
  } catch (const std::bad_alloc &) {
    BugOutLog(1, kStreamEncryptionSource, __LINE__,
              "CStreamEncryption::On_Receive() Could not allocate %lu bytes of memory",
              static_cast<unsigned long>(length + 1));
    return false;
  }
  return DeliverFrame(std::move(copy));
}

void CStreamEncryption::EncryptLink(const std::string &remote_user_id) {
  m_linkEncrypted = true;
  if (!remote_user_id.empty()) {
    BugOutLog(2, kStreamEncryptionSource, __LINE__, "CStreamEncryption::EncryptLink() RemoteUserID '%s'",
              remote_user_id.c_str());
  }
}

void CStreamEncryption::Reset(const std::string &remote_user_id) {
  if (!remote_user_id.empty()) {
    BugOutLog(2, kStreamEncryptionSource, __LINE__, "CStreamEncryption::Reset() RemoteUserID '%s', link was %s",
              remote_user_id.c_str(), m_linkEncrypted ? "encrypted" : "not encrypted");
  }
  m_linkEncrypted = false;
  m_buffer.clear();
  m_readPos = 0;
}

} // namespace dov
