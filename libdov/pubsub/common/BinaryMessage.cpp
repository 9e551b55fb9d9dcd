#include "libdov/pubsub/common/BinaryMessage.h"

#include <cmath>
#include <cstring>

#include "libdov/log/BugOut.h"

namespace dov {

namespace {

constexpr const char *kBinaryMessageSource = "Shared\\DovCPlusPlus\\PubSubCommon";

uint32_t LittleEndian(const unsigned char *p, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i)
    v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string BlockText(std::string_view part) {
  const size_t zero = part.find('\0');
  std::string text(part.substr(0, zero));
  while (!text.empty() && IsTrailingSpace(text.back()))
    text.pop_back();
  return text;
}

} // namespace

bool BinaryMessageReader::ReadByte(uint8_t &out) {
  if (m_length == 0 || m_position >= m_length)
    return false;
  out = m_bytes[m_position++];
  return true;
}

bool BinaryMessageReader::ReadInt32(uint32_t &out) {
  if (m_length < 4 || static_cast<int64_t>(m_position) + 4 > m_length)
    return false;
  out = LittleEndian(m_bytes + m_position, 4);
  m_position += 4;
  return true;
}

bool BinaryMessageReader::ReadString(std::string &out) {
  if (m_length == 0 || m_position >= m_length)
    return false;
  const uint8_t code = m_bytes[m_position++];
  int width = 0;
  switch (code) {
  case kCodeString8:
    width = 1;
    break;
  case kCodeString16:
    width = 2;
    break;
  case kCodeString32:
    width = 4;
    break;
  default:
    return false;
  }
  if (m_length < width || static_cast<int64_t>(m_position) + width > m_length)
    return false;
  const uint32_t size = LittleEndian(m_bytes + m_position, width);
  m_position += width;
  if (size > static_cast<uint32_t>(m_length) || static_cast<int64_t>(m_position) + size > m_length || size == 0)
    return false;
  out.assign(reinterpret_cast<const char *>(m_bytes + m_position), size);
  m_position += static_cast<int32_t>(size);
  return true;
}

namespace {

// Width of the value after code, for the readers that take it; 0 for a code
// the reader does not take.
int NumberWidth(uint8_t code) {
  switch (code) {
  case kCodeUInt8:
    return 1;
  case kCodeUInt16:
    return 2;
  case kCodeUInt32:
  case kCodeHundredths:
    return 4;
  case kCodeDouble:
  case kCodeInt64:
    return 8;
  default:
    return 0;
  }
}

uint64_t LittleEndian64(const unsigned char *p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

} // namespace

bool BinaryMessageReader::ReadCoded(uint32_t accepted, uint8_t &code, uint64_t &raw) {
  if (m_length == 0 || m_position >= m_length)
    return false;
  code = m_bytes[m_position++];
  const int width = NumberWidth(code);
  if (width == 0 || (accepted & (1u << code)) == 0 || static_cast<int64_t>(m_position) + width > m_length)
    return false;
  const unsigned char *p = m_bytes + m_position;
  raw = width == 8 ? LittleEndian64(p) : LittleEndian(p, width);
  m_position += width;
  return true;
}

bool BinaryMessageReader::ReadNumber(double &out) {
  uint8_t code;
  uint64_t raw;
  if (!ReadCoded((1u << kCodeUInt8) | (1u << kCodeUInt16) | (1u << kCodeUInt32) | (1u << kCodeHundredths) |
                     (1u << kCodeDouble),
                 code, raw))
    return false;
  double value = 0;
  if (code == kCodeHundredths) {
    float f;
    const uint32_t bits = static_cast<uint32_t>(raw);
    std::memcpy(&f, &bits, sizeof f);
    value = static_cast<double>(f) / 100.0;
  } else if (code == kCodeDouble) {
    std::memcpy(&value, &raw, sizeof value);
  } else {
    value = static_cast<double>(raw);
  }
  // A peer's NaN or infinity is no number a record can hold: refused, and
  // the reader stays past it like any other value that does not read.
  if (!std::isfinite(value)) {
    BugOutLog(1, kBinaryMessageSource, __LINE__,
              "BinaryMessageReader::ReadNumber() not a finite number at offset %d, refused",
              static_cast<int>(m_position) - 1 - NumberWidth(code));
    return false;
  }
  out = value;
  return true;
}

bool BinaryMessageReader::ReadInteger(int64_t &out) {
  uint8_t code;
  uint64_t raw;
  if (!ReadCoded((1u << kCodeUInt8) | (1u << kCodeUInt16) | (1u << kCodeUInt32) | (1u << kCodeInt64), code, raw))
    return false;
  out = static_cast<int64_t>(raw);
  return true;
}

bool BinaryMessageReader::ReadShortNumber(uint16_t &out) {
  uint8_t code;
  uint64_t raw;
  if (!ReadCoded((1u << kCodeUInt8) | (1u << kCodeUInt16), code, raw))
    return false;
  out = static_cast<uint16_t>(raw);
  return true;
}

bool BinaryMessageReader::ReadUnsigned(uint32_t &out) {
  uint8_t code;
  uint64_t raw;
  if (!ReadCoded((1u << kCodeUInt8) | (1u << kCodeUInt16) | (1u << kCodeUInt32), code, raw))
    return false;
  out = static_cast<uint32_t>(raw);
  return true;
}

std::string &AppendNumberValue(std::string &buffer, double value) {
  if (value > 0 && value < 4294967296.0 && value == static_cast<double>(static_cast<uint32_t>(value)))
    return AppendUnsignedValue(buffer, static_cast<uint32_t>(value));
  const double hundredfold = value * 100.0;
  if (std::isfinite(hundredfold) && hundredfold == std::trunc(hundredfold)) {
    // A float holds only 24 bits: larger amounts of cents would come back
    // changed, so they take a double.
    const float f = static_cast<float>(hundredfold);
    if (static_cast<double>(f) / 100.0 == value) {
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      buffer.push_back(static_cast<char>(kCodeHundredths));
      return AppendInt32(buffer, bits);
    }
  }
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  buffer.push_back(static_cast<char>(kCodeDouble));
  AppendInt32(buffer, static_cast<uint32_t>(bits));
  return AppendInt32(buffer, static_cast<uint32_t>(bits >> 32));
}

std::string &AppendInt64Value(std::string &buffer, int64_t value) {
  if (value >= 0 && value <= 0xFFFFFFFFll)
    return AppendUnsignedValue(buffer, static_cast<uint32_t>(value));
  const auto bits = static_cast<uint64_t>(value);
  buffer.push_back(static_cast<char>(kCodeInt64));
  AppendInt32(buffer, static_cast<uint32_t>(bits));
  return AppendInt32(buffer, static_cast<uint32_t>(bits >> 32));
}

std::string &AppendInt32Value(std::string &buffer, int32_t value) {
  if (value >= 0 && value <= 65535)
    return AppendUnsignedValue(buffer, static_cast<uint32_t>(value));
  buffer.push_back(static_cast<char>(kCodeUInt32));
  return AppendInt32(buffer, static_cast<uint32_t>(value));
}

std::string &AppendUnsignedValue(std::string &buffer, uint32_t value) {
  if (value < 256) {
    buffer.push_back(static_cast<char>(kCodeUInt8));
    buffer.push_back(static_cast<char>(value));
  } else if (value <= 65535) {
    buffer.push_back(static_cast<char>(kCodeUInt16));
    buffer.push_back(static_cast<char>(value & 0xFF));
    buffer.push_back(static_cast<char>(value >> 8));
  } else {
    buffer.push_back(static_cast<char>(kCodeUInt32));
    AppendInt32(buffer, value);
  }
  return buffer;
}

std::string &AppendShortNumber(std::string &buffer, uint16_t value) { return AppendUnsignedValue(buffer, value); }

std::string &AppendLengthPrefixed(std::string &buffer, std::string_view bytes) {
  const size_t n = bytes.size();
  if (n < 256) {
    buffer.push_back(static_cast<char>(kCodeString8));
    buffer.push_back(static_cast<char>(n));
  } else if (n <= 65535) {
    buffer.push_back(static_cast<char>(kCodeString16));
    buffer.push_back(static_cast<char>(n & 0xFF));
    buffer.push_back(static_cast<char>((n >> 8) & 0xFF));
  } else {
    buffer.push_back(static_cast<char>(kCodeString32));
    AppendInt32(buffer, static_cast<uint32_t>(n));
  }
  buffer.append(bytes.data(), n);
  return buffer;
}

std::string &AppendCountedString(std::string &buffer, const char *text) {
  return AppendLengthPrefixed(buffer, text ? std::string_view(text) : std::string_view());
}

std::string &AppendByte(std::string &buffer, uint8_t value) {
  buffer.push_back(static_cast<char>(value));
  return buffer;
}

std::string &AppendInt32(std::string &buffer, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    buffer.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return buffer;
}

std::string MakeReservedBuffer(size_t capacity) {
  std::string buffer;
  buffer.reserve(capacity);
  return buffer;
}

bool SplitLogonBlock(std::string_view block, std::string &user, std::string &password) {
  if (block.size() != 32)
    return false;
  user = BlockText(block.substr(0, 16));
  password = BlockText(block.substr(16, 16));
  return true;
}

std::string MakeLogonBlock(std::string_view user, std::string_view password) {
  std::string block(32, '\0');
  block.replace(0, user.size() < 16 ? user.size() : 16, user.substr(0, 16));
  block.replace(16, password.size() < 16 ? password.size() : 16, password.substr(0, 16));
  if (user.empty())
    block[0] = ' ';
  return block;
}

void ParseKeyValueList(std::string_view text, KeyValueMap &out) {
  out.clear();
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view piece = text.substr(0, end);
    const size_t bar = piece.find('|');
    if (bar != std::string_view::npos && bar > 0)
      out[std::string(piece.substr(0, bar))] = std::string(piece.substr(bar + 1));
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
}

std::string FormatKeyValueList(const KeyValueMap &map) {
  std::string text;
  for (const auto &[key, value] : map) {
    text += key;
    text += '|';
    text += value;
    text += ';';
  }
  return text;
}

std::string LookupQuoteEntitlement(const KeyValueMap &table, std::string_view branch, std::string_view user) {
  std::string key(branch);
  key += '\\';
  key += user;
  const auto it = table.find(key);
  return it == table.end() ? std::string() : it->second;
}

bool ParseMask(std::string_view text, uint32_t &out) {
  if (text.empty() || text.size() > 10)
    return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX)
    return false;
  out = static_cast<uint32_t>(v);
  return true;
}

} // namespace dov
