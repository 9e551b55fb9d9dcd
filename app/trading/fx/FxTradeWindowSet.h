#pragma once
// The keys and settings lines of the open currency order windows: at most
// twenty, keyed "Window0" to "Window19" in section "FxTrade", each line the
// window's normal rectangle and its pair ("left,top,right,bottom,pair,").
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace qel {

inline constexpr int kFxTradeMaxWindows = 20;

struct FxTradeWindowEntry {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  std::string pair{};
  bool operator==(const FxTradeWindowEntry &) const = default;
};

// The first "Window%d" no open window holds; empty when all twenty are.
std::string FreeFxTradeWindowKey(const std::set<std::string> &taken);
// The line a window writes; a pair holding a comma is never written into it.
std::string FormatFxTradeWindowEntry(const FxTradeWindowEntry &entry);
// The window a restored line makes: four numbers (read through the checked
// readers) and a non-empty pair; none for a missing or bad field.
std::optional<FxTradeWindowEntry> ParseFxTradeWindowEntry(const std::string &line);

} // namespace qel
