#pragma once

#include <string>

namespace qel {

// Hands out the day's spread ids ("BAAA".."BZZZ"); an empty id means the day's ids are used up.
class SpreadIdSource {
public:
  virtual ~SpreadIdSource() = default;
  virtual std::string MakeSpreadID() = 0;
};

} // namespace qel
