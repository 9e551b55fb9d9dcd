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
      : bytes_(static_cast<const unsigned char *>(bytes)), length_(length < 0 ? 0 : length) {}
  explicit BinaryMessageReader(std::string_view bytes)
      : BinaryMessageReader(bytes.data(), static_cast<int32_t>(bytes.size() > INT32_MAX ? 0 : bytes.size())) {}

  bool ReadByte(uint8_t &out);
  bool ReadInt32(uint32_t &out);
  bool ReadString(std::string &out);

  int32_t Position() const { return position_; }
  int32_t Length() const { return length_; }
  int32_t Remaining() const { return position_ >= length_ ? 0 : length_ - position_; }
  void Seek(int32_t position) { position_ = position < 0 ? 0 : position; }

private:
  const unsigned char *bytes_;
  int32_t length_;
  int32_t position_ = 0;
};

// Writers append in place and return the buffer, so that calls chain.
std::string &AppendCountedString(std::string &buffer, const char *text);
std::string &AppendLengthPrefixed(std::string &buffer, std::string_view bytes);
std::string &AppendByte(std::string &buffer, uint8_t value);
std::string &AppendInt32(std::string &buffer, uint32_t value);
std::string MakeReservedBuffer(size_t capacity);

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
