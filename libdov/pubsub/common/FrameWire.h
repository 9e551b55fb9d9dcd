#pragma once
// What the serving generations (4 and 5) frame alike: one length-framed
// message per frame, its type in the first byte, little-endian integers and
// counted strings; the message types both speak, the reader of a message and
// the subscription and cost requests. Each generation's wire header adds its
// own types beside these. Pure functions over texts and bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dov::framewire {

// Message types, client to server, that every serving generation speaks.
enum ClientMessage : uint8_t {
  kSubscribe = 0,
  kUnsubscribe = 1,
  kLogon = 2,
  kCostQueryV1 = 3,
  kCostQuery = 4,
  kResponse = 5,
  kSessionKey = 6,
  kHeartbeat = 255,
};
// Message types, server to client, that every serving generation speaks.
enum ServerMessage : uint8_t {
  kTopicData = 0,
  kCost = 1,
  kAccessDataV1 = 2,
  kPublicKey = 3,
  kAccessData = 4,
  kChallenge = 5,
  kVersion2Problem = 6,
  kLetterMask = 7,
  kStockRange = 8,
};

// A cursor over one message that tells an end the protocol defines (a
// zero-length string, a width code above 2) from a field that runs past the
// message (malformed).
class Reader {
public:
  enum Result { kOk, kEnd, kMalformed };
  explicit Reader(std::string_view bytes, size_t position = 0) : m_bytes(bytes), m_position(position) {}
  Result ReadCounted(std::string &out);
  Result ReadCountedView(std::string_view &out);
  bool ReadU8(uint8_t &out);
  bool ReadU16(uint16_t &out);
  bool ReadU32(uint32_t &out);
  size_t Position() const { return m_position; }
  size_t Remaining() const { return m_position < m_bytes.size() ? m_bytes.size() - m_position : 0; }
  std::string_view Rest() const { return m_bytes.substr(m_position < m_bytes.size() ? m_position : m_bytes.size()); }

private:
  std::string_view m_bytes;
  size_t m_position;
};

// type, counted name, u32 bits (subscribe, unsubscribe, cost query).
std::string MakeTopicRequest(uint8_t type, std::string_view name, uint32_t bits);
// type 1, counted name, u32 bits, i16 cost.
std::string MakeCostMessage(std::string_view name, uint32_t bits, int16_t cost);

} // namespace dov::framewire
