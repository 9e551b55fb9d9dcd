#pragma once
// The pair the blotter's selection made the document's current one, as the
// pair windows preselect it. The blotter logic's module keeps it with the
// document's other current groups.
#include <optional>
#include <string>

namespace qel {

// A pair of the day by the parts the router names it by.
struct PairIds {
  std::string branch;
  std::string station;
  std::string pairId;
};

class CurrentPairChoice {
public:
  virtual ~CurrentPairChoice() = default;
  // None when the group made current last is no pair, or after a clear.
  virtual std::optional<PairIds> CurrentPair() const = 0;
};

} // namespace qel
