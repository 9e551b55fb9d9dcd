#pragma once
// Whether a stock trades over the counter, for the windows that size and
// route its orders by that (the point-and-click windows' one-click and cross
// panels). Answered by the document's order classification.
#include <string>

namespace qel {

class OtcSymbols {
public:
  virtual ~OtcSymbols() = default;
  virtual bool IsOtcSymbol(const std::string &symbol) = 0;
};

} // namespace qel
