#pragma once
// What crosses the socket in generation 5: one length-framed message per
// frame, its type in the first byte, little-endian integers and counted
// strings, as generation 4 frames them (the same reader and request
// builders), with the message types of time and sales.
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/ps4/Ps4Wire.h"

namespace dov::ps5wire {

using ps4wire::MakeCostMessage;
using ps4wire::MakeTopicRequest;
using ps4wire::Reader;

inline constexpr char kApplicationName[] = "RizedAdoziv5";
inline constexpr size_t kMaxIdentityText = 200;

// Client to server.
enum : uint8_t {
  kSubscribe = 0,
  kUnsubscribe = 1,
  kLogon = 2,
  kCostQueryV1 = 3,
  kCostQuery = 4,
  kResponse = 5,
  kSessionKey = 6,
  kHeartbeat = 255,
};
// Server to client.
enum : uint8_t {
  kTopicData = 0,
  kCost = 1,
  kAccessDataV1 = 2,
  kPublicKey = 3,
  kAccessData = 4,
  kChallenge = 5,
  kVersion2Problem = 6,
  kLetterMask = 7,
  kStockRange = 8,
  kShortRoots = 9,
  kDefaultFeedGroup = 10,
  kFeedGroup = 11,
  kLongRoots = 12,
  kOptionRange = 13,
  kServerText = 14,
};

// A topic data frame: type 0, the counted topic name, the data type, the
// market center and, for a reply item (type 128 and up), the counted request
// id; the fields follow.
std::string MakeDataHeader(std::string_view topic, uint8_t data_type, uint8_t market_center,
                           std::string_view request_id = {});
// Type 14 with a counted text.
std::string MakeServerText(std::string_view text);

} // namespace dov::ps5wire
