#pragma once
// What crosses the socket in generation 5: one length-framed message per
// frame, its type in the first byte, little-endian integers and counted
// strings, framed as every serving generation frames them (the reader and
// request builders of pubsub/common), with the message types of time and
// sales.
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/FrameWire.h"

namespace dov::ps5wire {

using framewire::MakeCostMessage;
using framewire::MakeTopicRequest;
using framewire::Reader;

inline constexpr char kApplicationName[] = "RizedAdoziv5";
inline constexpr size_t kMaxIdentityText = 200;

// Message types: those every serving generation speaks, and its own
// (server to client).
using enum framewire::ClientMessage;
using enum framewire::ServerMessage;
enum : uint8_t {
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
