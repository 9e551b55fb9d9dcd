#pragma once
// Type-coded values of the publish/subscribe payloads, shared by every
// generation: strings with a width code (0, 1 or 2) and a 1-, 2- or 4-byte
// little-endian length, raw bytes and raw 4-byte little-endian integers. The
// reader checks every bound against the message's length and never reads
// past it; an empty string cannot be read back, so readers of lists take the
// first unreadable string as the list's end.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace dov {

// Value codes of the binary payloads.
enum : uint8_t {
  kCodeString8 = 0,
  kCodeString16 = 1,
  kCodeString32 = 2,
  kCodeUInt8 = 3,
  kCodeUInt16 = 4,
  kCodeUInt32 = 5,
  kCodeHundredths = 6,
  kCodeDouble = 7,
  kCodeInt64 = 8,
};

class BinaryMessageReader {
public:
  BinaryMessageReader(const void *bytes, int32_t length)
      : m_bytes(static_cast<const unsigned char *>(bytes)), m_length(length < 0 ? 0 : length) {}
  explicit BinaryMessageReader(std::string_view bytes)
      : BinaryMessageReader(bytes.data(), static_cast<int32_t>(bytes.size() > INT32_MAX ? 0 : bytes.size())) {}

  bool ReadByte(uint8_t &out);
  bool ReadInt32(uint32_t &out);
  bool ReadString(std::string &out);

  // Type-coded values. Each returns false without moving at the end of the
  // message; once the code byte is read the position stays past it, so a
  // wrong code or a value cut short leaves the reader one byte further.
  // Codes 3-7 as a double (6 is a float of hundredths).
  bool ReadNumber(double &out);
  // Codes 3, 4, 5 (unsigned) and 8 (signed 64-bit).
  bool ReadInteger(int64_t &out);
  // Codes 3 and 4.
  bool ReadShortNumber(uint16_t &out);
  // Codes 3, 4 and 5 into 32 bits; a signed reader keeps a code-5 value's
  // sign by casting.
  bool ReadUnsigned(uint32_t &out);

  int32_t Position() const { return m_position; }
  int32_t Length() const { return m_length; }
  int32_t Remaining() const { return m_position >= m_length ? 0 : m_length - m_position; }
  void Seek(int32_t position) { m_position = position < 0 ? 0 : position; }

private:
  // The code byte and, when the code is one of accepted (a bit per code) and
  // its value fits, the value's bytes little-endian.
  bool ReadCoded(uint32_t accepted, uint8_t &code, uint64_t &raw);

  const unsigned char *m_bytes;
  int32_t m_length;
  int32_t m_position = 0;
};

// Writers append in place and return the buffer, so that calls chain.
std::string &AppendCountedString(std::string &buffer, const char *text);
std::string &AppendLengthPrefixed(std::string &buffer, std::string_view bytes);
std::string &AppendByte(std::string &buffer, uint8_t value);
std::string &AppendInt32(std::string &buffer, uint32_t value);
std::string MakeReservedBuffer(size_t capacity);

// Type-coded value writers; each picks the smallest code that holds the
// value exactly, so that what is written reads back equal.
// A whole number 1 to 4294967295 as code 3, 4 or 5; a value whose hundredfold
// a float holds exactly as code 6; anything else as code 7.
std::string &AppendNumberValue(std::string &buffer, double value);
// 0-255 code 3, to 65535 code 4, to 4294967295 code 5, else code 8.
std::string &AppendInt64Value(std::string &buffer, int64_t value);
// 0-255 code 3, to 65535 code 4, else (negatives too) code 5 with the bits.
std::string &AppendInt32Value(std::string &buffer, int32_t value);
// Below 256 code 3, to 65535 code 4, else code 5.
std::string &AppendUnsignedValue(std::string &buffer, uint32_t value);
// Below 256 code 3, else code 4.
std::string &AppendShortNumber(std::string &buffer, uint16_t value);

// A 32-byte logon block: user id in bytes 0-15, password in 16-31, each cut
// at its first zero byte with trailing white space removed. False unless the
// block is 32 bytes long.
bool SplitLogonBlock(std::string_view block, std::string &user, std::string &password);
// The inverse for the senders: each text cut to 16 bytes, padded with zeros.
std::string MakeLogonBlock(std::string_view user, std::string_view password);

// Entitlement texts: "key|value;" pairs. The parse replaces the map's content;
// a piece without "|" or with an empty key is skipped.
using KeyValueMap = std::map<std::string, std::string, std::less<>>;
void ParseKeyValueList(std::string_view text, KeyValueMap &out);
std::string FormatKeyValueList(const KeyValueMap &map);
// The entitlement text stored under branch + "\" + user; empty when none.
std::string LookupQuoteEntitlement(const KeyValueMap &table, std::string_view branch, std::string_view user);

// Parses a whole unsigned 32-bit decimal (digits only, no sign, no blanks,
// no overflow).
bool ParseMask(std::string_view text, uint32_t &out);

} // namespace dov
