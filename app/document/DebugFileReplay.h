#pragma once
// The start-up that replays a file of captured router messages instead of
// logging on: fixed records of 256 bytes, each a header of blank-separated
// words ("DEST SOURCE NUMBER TYPE HHMMSS HHMMSS"), a line end, then the
// message text. No session is opened on this path.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "libdov/session/RouterClient.h"

namespace qel {

constexpr size_t kDebugRecordSize = 256;
// The loop is pumped every this many records, so the windows stay alive.
constexpr long kDebugPumpEvery = 250;
constexpr size_t kDebugPumpMaxMessages = 1000;
constexpr uint64_t kDebugPumpMaxMs = 50;

struct DebugRecord {
  dov::RouterMessageHeader header;
  std::string text; // after the first line end; the whole record without one
  std::string key;  // "%s~%5ld" of the source queue and the number
};

// Reads one record. The capture has no date: the header carries the given
// New York date (year counted from 2000) so that the replay is today's.
DebugRecord ParseDebugRecord(std::string_view record, int year, int month, int day);

} // namespace qel
