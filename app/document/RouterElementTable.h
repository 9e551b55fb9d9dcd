#pragma once
// The element messages of the order router (kind 'X') and who applies them:
// each module adds the rows of the elements it owns through its context,
// and the intake looks a message's tag up here. Adding an element kind
// touches only the module that owns its state.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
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

  // The handler of one kind of local line message; false (logged) for a
  // kind already taken or no handler.
  bool AddLine(char kind, std::function<void(const RouterMessage &message)> handler);
  // False when no module takes the kind.
  bool ApplyLine(char kind, const RouterMessage &message) const;

  static bool StartsWithNoCase(std::string_view text, std::string_view prefix);

private:
  std::vector<RouterElementRow> m_rows;
  // Each row's prefix folded to lower case: every element message is
  // compared with every row.
  std::vector<std::string> m_foldedPrefixes;
  // Each folded prefix's first eight bytes packed into a word, and the mask
  // of the bytes it has: a row whose head differs from the text's is passed
  // over with one compare.
  struct PrefixHead {
    uint64_t bytes = 0;
    uint64_t mask = 0;
  };
  std::vector<PrefixHead> m_heads;
  std::map<char, std::function<void(const RouterMessage &message)>> m_lines;
};

} // namespace qel
