#pragma once
// The key a cross is known by everywhere (the cross collection, the appliers,
// the blotter and the windows): the station that made it, one underscore and
// its group id.
#include <cstddef>
#include <string>

namespace qel {

// Keys longer than this are cut: the router's fields never hold more.
inline constexpr size_t kMaxCrossKeyLength = 127;

inline std::string MakeCrossKey(const std::string &station, const std::string &groupId) {
  std::string key = station + "_" + groupId;
  if (key.size() > kMaxCrossKeyLength)
    key.resize(kMaxCrossKeyLength);
  return key;
}

} // namespace qel
