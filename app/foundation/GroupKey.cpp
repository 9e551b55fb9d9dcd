#include "app/foundation/GroupKey.h"

#include "libdov/log/BugOut.h"

namespace qel {

std::string FormatGroupKey(const std::string &first, const std::string &second, const std::string &third) {
  std::string key;
  key.reserve(first.size() + second.size() + third.size() + 2);
  key.append(first).append(1, '_').append(second).append(1, '_').append(third);
  if (key.size() > kGroupKeyMax) {
    BugOutLog(1, "GroupKey", __LINE__, "FormatGroupKey() refused a key of %zu characters (at most %zu)", key.size(),
              kGroupKeyMax);
    return {};
  }
  return key;
}

} // namespace qel
