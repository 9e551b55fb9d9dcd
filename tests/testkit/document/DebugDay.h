#pragma once
// A day file of the test router (one "ORDERS ..." line per router message,
// "\n" written as two characters) as the debug file a station replays at
// start-up: one zero-padded record per message, the day's date moved to
// today's (mmddyy).
#include <cstddef>
#include <fstream>
#include <string>

#include "app/document/DebugFileReplay.h"

namespace testkit {

inline bool WriteDebugDay(const std::string &dayFile, const std::string &path, const std::string &today) {
  std::ifstream in(dayFile);
  std::ofstream out(path, std::ios::binary);
  if (!in || !out)
    return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("ORDERS ", 0) != 0)
      continue;
    std::string record;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
        record += '\n';
        ++i;
      } else {
        record += line[i];
      }
    }
    for (size_t at = record.find(" 121426 "); at != std::string::npos; at = record.find(" 121426 ", at + 1))
      record.replace(at + 1, 6, today);
    record.resize(qel::kDebugRecordSize, '\0');
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
  return true;
}

} // namespace testkit
