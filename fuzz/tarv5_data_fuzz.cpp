// A time-and-sales record decodes whatever a server sends as live items and
// historical replies. Nothing may crash or read past the item; what decodes
// writes back and decodes again to the same fields; a reply's records and
// intervals reach the owner through the dispatch.
//
// Input: one byte of data type (1-9 live items, 0x80 and up replies, with the
// market center or quote key in the next byte), then the item's fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"

#include "fuzz/FuzzTarget.h"

namespace tarv5_data_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  static const bool quiet = (dov::SetBugOutTraceLevel(0), true);
  (void)quiet;
  const uint8_t type = data[0];
  const uint8_t center = data[1];
  const std::string_view fields(reinterpret_cast<const char *>(data) + 2, size - 2);
  if (type < 128) {
    dov::CTarv5Data record("IBM");
    dov::BinaryMessageReader reader(fields);
    if (!record.Decode(type, center, reader))
      return 0;
    if (reader.Position() > reader.Length())
      __builtin_trap();
    std::string wire;
    if (!record.Encode(wire))
      return 0;
    dov::BinaryMessageReader back(wire);
    std::string symbol;
    uint8_t t = 0, c = 0;
    dov::CTarv5Data again("IBM");
    again.TradeIndicator = record.TradeIndicator;
    if (!back.ReadString(symbol) || !back.ReadByte(t) || !back.ReadByte(c) || !again.Decode(t, c, back))
      __builtin_trap();
    // The same fields write the same bytes (a NaN price too).
    std::string rewritten;
    if (!again.Encode(rewritten) || rewritten != wire)
      __builtin_trap();
    return 0;
  }
  // A reply item through the dispatch, as the manager hands it on.
  dov::testing::RecordingMaster5 master;
  dov::ps5Manager manager;
  dov::CTarv5Data topic("IBM|id|1|2");
  dov::BinaryMessageReader reader(fields);
  size_t bad = 0;
  std::string frame(3, '\0');
  frame.append(fields);
  if (!dov::ps5Manager::IsWellFormedReply(type, frame, 3, bad))
    return 0;
  manager.DispatchToApplicationMaster(&master, &topic, type, center, reader, "id");
  return 0;
}

} // namespace tarv5_data_fuzz

QEL_FUZZ_ENTRY(tarv5_data_fuzz)
