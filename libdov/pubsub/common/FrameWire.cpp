#include "libdov/pubsub/common/FrameWire.h"

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov::framewire {

namespace {

uint32_t Word(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t k = at + i;
    const uint32_t b = k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
    v |= b << (8 * i);
  }
  return v;
}

void AppendU16(std::string &out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

} // namespace

Reader::Result Reader::ReadCountedView(std::string_view &out) {
  uint8_t code = 0;
  if (!ReadU8(code))
    return kMalformed;
  if (code > 2)
    return kEnd;
  uint32_t length = 0;
  if (code == 0) {
    uint8_t v = 0;
    if (!ReadU8(v))
      return kMalformed;
    length = v;
  } else if (code == 1) {
    uint16_t v = 0;
    if (!ReadU16(v))
      return kMalformed;
    length = v;
  } else if (!ReadU32(length)) {
    return kMalformed;
  }
  if (length == 0)
    return kEnd;
  if (length > Remaining())
    return kMalformed;
  out = m_bytes.substr(m_position, length);
  m_position += length;
  return kOk;
}

Reader::Result Reader::ReadCounted(std::string &out) {
  std::string_view view;
  const Result r = ReadCountedView(view);
  if (r == kOk)
    out.assign(view.data(), view.size());
  return r;
}

bool Reader::ReadU8(uint8_t &out) {
  if (Remaining() < 1)
    return false;
  out = static_cast<uint8_t>(m_bytes[m_position++]);
  return true;
}

bool Reader::ReadU16(uint16_t &out) {
  if (Remaining() < 2)
    return false;
  out = static_cast<uint16_t>(Word(m_bytes.substr(m_position, 2), 0));
  m_position += 2;
  return true;
}

bool Reader::ReadU32(uint32_t &out) {
  if (Remaining() < 4)
    return false;
  out = Word(m_bytes, m_position);
  m_position += 4;
  return true;
}

std::string MakeTopicRequest(uint8_t type, std::string_view name, uint32_t bits) {
  std::string out = MakeReservedBuffer(name.size() + 12);
  AppendByte(out, type);
  AppendLengthPrefixed(out, name);
  AppendInt32(out, bits);
  return out;
}

std::string MakeCostMessage(std::string_view name, uint32_t bits, int16_t cost) {
  std::string out = MakeTopicRequest(kCost, name, bits);
  AppendU16(out, static_cast<uint16_t>(cost));
  return out;
}

} // namespace dov::framewire
