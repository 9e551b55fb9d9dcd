#pragma once
// The element messages of the order router (kind 'X') and who applies them:
// each module adds the rows of the elements it owns through its context,
// and the intake looks a message's tag up here. Adding an element kind
// touches only the module that owns its state.
#include <string_view>
#include <vector>

#include "app/foundation/DocumentModule.h"

namespace qel {

class RouterElementTable {
public:
  // False (logged) for a row without a prefix or with the prefix of a row
  // already there.
  bool Add(RouterElementRow row);
  // The first row at or after index `from` whose prefix begins the text
  // (ignoring case); from is set past it. Null when none does.
  const RouterElementRow *Find(std::string_view text, size_t &from) const;
  const std::vector<RouterElementRow> &Rows() const { return m_rows; }

  static bool StartsWithNoCase(std::string_view text, std::string_view prefix);

private:
  std::vector<RouterElementRow> m_rows;
};

} // namespace qel
