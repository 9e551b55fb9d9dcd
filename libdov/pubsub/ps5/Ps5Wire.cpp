/*
 * Builds the opening of a topic data frame, to which the item's fields are then appended, and
 * whole server text frames; for types from 128 up even an empty request id is written as a counted
 * string.
 */
#include "libdov/pubsub/ps5/Ps5Wire.h"

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov::ps5wire {

std::string MakeDataHeader(std::string_view topic, uint8_t data_type, uint8_t market_center,
                           std::string_view request_id) {
  std::string out = MakeReservedBuffer(topic.size() + request_id.size() + 16);
  AppendByte(out, kTopicData);
  AppendLengthPrefixed(out, topic);
  AppendByte(out, data_type);
  AppendByte(out, market_center);
  if (data_type >= 128)
    AppendLengthPrefixed(out, request_id);
  return out;
}

std::string MakeServerText(std::string_view text) {
  std::string out;
  AppendByte(out, kServerText);
  AppendLengthPrefixed(out, text);
  return out;
}

} // namespace dov::ps5wire
