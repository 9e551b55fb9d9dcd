#pragma once
// Frames of the local spreadsheet and script socket: a 4-byte little-endian
// payload length, then the payload, one UTF-8 JSON object. What a client
// sends is read through RtdFrameReader, which refuses a frame as soon as its
// header announces more than the limit, before any of it is buffered.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// Requests: a larger one closes the connection.
constexpr size_t kRtdMaxRequestBytes = 1024 * 1024;
// Replies and events the station sends: a refresh of a large sheet may pass
// the request limit, and the values it carries are already taken from the
// feed, so clients accept up to this.
constexpr size_t kRtdMaxReplyBytes = 64 * 1024 * 1024;
constexpr size_t kRtdFrameHeaderBytes = 4;

// Appends the header and the payload to out.
void AppendRtdFrame(std::string &out, std::string_view payload);

class RtdFrameReader {
public:
  explicit RtdFrameReader(size_t maxPayload = kRtdMaxRequestBytes) : m_maxPayload(maxPayload) {}

  void Append(const char *data, size_t size);

  enum class Next {
    kNone,     // no whole frame yet
    kFrame,    // payload holds the next frame's bytes
    kTooLarge, // the next header announces more than the limit (see Announced)
  };
  // The next whole frame. After kTooLarge the stream cannot be followed any
  // more: the caller drops the connection.
  Next Take(std::string &payload);
  // The length the refused header announced.
  uint32_t Announced() const { return m_announced; }
  // Bytes received and not yet taken.
  size_t Buffered() const { return m_buffer.size() - m_start; }

private:
  size_t m_maxPayload;
  std::string m_buffer;
  size_t m_start = 0; // taken bytes at the front, dropped in batches
  uint32_t m_announced = 0;
};

} // namespace qel
