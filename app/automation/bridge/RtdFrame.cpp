#include "app/automation/bridge/RtdFrame.h"

namespace qel {

void AppendRtdFrame(std::string &out, std::string_view payload) {
  const auto size = static_cast<uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
  out.append(payload);
}

void RtdFrameReader::Append(const char *data, size_t size) {
  // Dropping taken bytes only once they are most of the buffer keeps a
  // stream of small frames from moving the rest on every one.
  if (m_start > 0 && m_start >= m_buffer.size() / 2) {
    m_buffer.erase(0, m_start);
    m_start = 0;
  }
  m_buffer.append(data, size);
}

RtdFrameReader::Next RtdFrameReader::Take(std::string &payload) {
  if (Buffered() < kRtdFrameHeaderBytes)
    return Next::kNone;
  const auto *p = reinterpret_cast<const unsigned char *>(m_buffer.data() + m_start);
  const uint32_t size = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                        static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  if (size > m_maxPayload) {
    m_announced = size;
    return Next::kTooLarge;
  }
  if (Buffered() - kRtdFrameHeaderBytes < size)
    return Next::kNone;
  payload.assign(m_buffer, m_start + kRtdFrameHeaderBytes, size);
  m_start += kRtdFrameHeaderBytes + size;
  if (m_start == m_buffer.size()) {
    m_buffer.clear();
    m_start = 0;
  }
  return Next::kFrame;
}

} // namespace qel
