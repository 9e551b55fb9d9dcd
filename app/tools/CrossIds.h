#pragma once
// The day's cross ids, drawn from the document's crosses, for every window
// that sends a cross (the whole-cross tickets, the point-and-click crosses).
#include <string>

namespace qel {

class CrossIdSource {
public:
  virtual ~CrossIdSource() = default;
  // Empty when no id is free today (refuse with kNoCrossIdText).
  virtual std::string MakeCrossID() = 0;
};

} // namespace qel
