#pragma once
// The open integrated quote watches as a window that hands them a symbol
// reaches them (the spread ticket's export of a spread as a multileg).
#include <string>

namespace qel {

class IntegratedQuoteWatchRows {
public:
  virtual ~IntegratedQuoteWatchRows() = default;
  // The open watch of that title appends the symbol as its last row and
  // saves it; false when no watch of that title is open.
  virtual bool AddRowToOpenWatch(const std::string &title, const std::string &symbol) = 0;
};

} // namespace qel
