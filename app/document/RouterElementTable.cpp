/*
 * Finds the rows whose tag begins an element message, ignoring the case of ASCII letters only. Add
 * fills three vectors in step (the rows, their folded prefixes and their packed heads) and Find
 * reads them by one index, so an entry must go into all three or none. Rows are tried in the order
 * they were added, and a caller gets the next taker by passing the same index back. Handlers of
 * local lines are kept apart, in a map by kind letter.
 */
#include "app/document/RouterElementTable.h"

#include <algorithm>
#include <string>

#include "libdov/log/BugOut.h"

namespace qel {
namespace {

// The tags are ASCII: folding only A-Z keeps the look-up of every router
// message free of the locale's tolower, which took a third of the intake.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr size_t kHeadBytes = 8;

// The first bytes of a text (at most eight), folded, packed first byte lowest.
uint64_t FoldedHead(std::string_view text) {
  // A text shorter than eight bytes leaves the high bytes zero: "<A" folds to "<a" and packs to
  // 0x613C.
  uint64_t head = 0;
  const size_t count = std::min(text.size(), kHeadBytes);
  for (size_t i = 0; i < count; ++i)
    head |= static_cast<uint64_t>(static_cast<unsigned char>(FoldAscii(text[i]))) << (8 * i);
  return head;
}

} // namespace

bool RouterElementTable::StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i]))
      return false;
  }
  return true;
}

bool RouterElementTable::Add(RouterElementRow row) {
  const std::string_view prefix = row.prefix ? row.prefix : "";
  bool taken = prefix.empty();
  for (const RouterElementRow &existing : m_rows) {
    const std::string_view other = existing.prefix;
    // Only an equal tag of equal length is refused, so "<Pos" can stand beside "<Position".
    if (other.size() == prefix.size() && StartsWithNoCase(other, prefix))
      taken = true;
  }
  if (taken) {
    // Two modules on one element is a wiring fault: the first keeps it.
    BugOutLog(1, "RouterElementTable", __LINE__, "RouterElementTable::Add() element '%s' refused (%s)",
              std::string(prefix).c_str(), prefix.empty() ? "no tag" : "already taken");
    return false;
  }
  std::string folded(prefix);
  for (char &c : folded)
    c = FoldAscii(c);
  const size_t headBytes = std::min(folded.size(), kHeadBytes);
  // The mask covers the bytes the prefix has: two bytes give (1 << 16) - 1 = 0xFFFF. Eight need
  // their own case, because shifting a 64-bit value by 64 is undefined.
  m_heads.push_back(
      {FoldedHead(folded), headBytes == kHeadBytes ? ~uint64_t{0} : (uint64_t{1} << (8 * headBytes)) - 1});
  m_foldedPrefixes.push_back(std::move(folded));
  m_rows.push_back(std::move(row));
  return true;
}

bool RouterElementTable::AddLine(char kind, std::function<void(const RouterMessage &message)> handler) {
  if (!handler || m_lines.count(kind)) {
    BugOutLog(1, "RouterElementTable", __LINE__, "RouterElementTable::AddLine() line kind '%c' refused", kind);
    return false;
  }
  m_lines.emplace(kind, std::move(handler));
  return true;
}

bool RouterElementTable::ApplyLine(char kind, const RouterMessage &message) const {
  const auto found = m_lines.find(kind);
  if (found == m_lines.end())
    return false;
  found->second(message);
  return true;
}

const RouterElementRow *RouterElementTable::Find(std::string_view text, size_t &from) const {
  const uint64_t head = FoldedHead(text);
  for (size_t i = from; i < m_rows.size(); ++i) {
    const std::string &prefix = m_foldedPrefixes[i];
    // The length test also keeps text[same] below inside the text.
    if (text.size() < prefix.size() || (head & m_heads[i].mask) != m_heads[i].bytes)
      continue;
    size_t same = std::min(prefix.size(), kHeadBytes);
    while (same < prefix.size() && FoldAscii(text[same]) == prefix[same])
      ++same;
    if (same == prefix.size()) {
      from = i + 1;
      return &m_rows[i];
    }
  }
  from = m_rows.size();
  return nullptr;
}

} // namespace qel
