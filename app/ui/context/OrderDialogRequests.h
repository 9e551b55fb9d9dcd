#pragma once
// The records the order dialogs' window kinds take, as the document opens
// them through its window port and the trading windows' rows read them.
#include <cstdint>
#include <string>

namespace qel {

// The reject pop-up with its locate offer (CRejectWithLocate). The station
// keeps at most one: opening the kind replaces the open one. Its input is
// a RejectWithLocateArgs; opened when it is shown.
inline constexpr const char *kRejectWithLocateKind = "RejectWithLocate";

struct RejectWithLocateArgs {
  std::string text;
  std::string title;
  std::string button;
  std::string account;
  std::string symbol;
  int32_t quantity = 0;
  bool operator==(const RejectWithLocateArgs &) const = default;
};

} // namespace qel
