/*
 * Keeps an upper-cased map from option root to underlying, filled from a text file at construction
 * and written back as a whole when an entry changes. A lookup that misses returns an empty string
 * and hands the root to RequestSymbol; the answer is expected to arrive later through
 * SetUnderlyingSymbol or PutUnderlyingSymbol. What those accept is limited to what Load can split
 * again, so the file format and the checks must change together.
 */
#include "app/marketdata/securities/UnderlyingSymbolLookup.h"

#include <cctype>
#include <cerrno>
#include <sstream>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/AtomicFile.h"
#include "libdov/log/BugOut.h"
#include "platform/core/UserFile.h"

namespace qel {
namespace {

constexpr const char *kUnderlyingSymbolLookupSource = "OptionQuoteProcessor";
constexpr size_t kMaxLine = 254;
constexpr size_t kMaxUnderlying = 255;
// One line per option root the desk trades; a few thousand, not millions.
constexpr plat::UserFileBounds kLookupFile{.kind = "underlying symbol table", .maxBytes = 8 << 20, .maxItems = 200'000};

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

} // namespace

// Load runs inside the constructor, where a derived RequestSymbol cannot be reached yet, so
// loading must not ask for symbols.
CUnderlyingSymbolLookup::CUnderlyingSymbolLookup(const std::string &folder)
    : m_path(folder.empty() ? kFileName : folder + "/" + kFileName) {
  Load();
}

void CUnderlyingSymbolLookup::Load() {
  const plat::UserFileText file = plat::ReadUserFile(m_path, kLookupFile);
  const bool overBound = file && plat::LineCount(*file.text) > kLookupFile.maxItems;
  if (!file || overBound) {
    // A file that does not exist is an ordinary first start and is not logged; other refusals are.
    // Either way the map stays empty.
    if (overBound || file.error != ENOENT)
      BugOutLog(1, kUnderlyingSymbolLookupSource, __LINE__, "CUnderlyingSymbolLookup: %s",
                overBound ? plat::ItemBoundRefusal(m_path, kLookupFile).c_str() : file.refusal.c_str());
    return;
  }
  std::istringstream in(*file.text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline removes only the LF, so this loop takes off one or more CRs as well as trailing
    // blanks.
    while (!line.empty() && IsTrailingSpace(line.back()))
      line.pop_back();
    if (line.empty())
      continue;
    // The first blank ends the root; later ones belong to the underlying, so "TWO B C" maps TWO to
    // "B C".
    const size_t blank = line.find(' ');
    const bool bad = line.size() > kMaxLine || blank == std::string::npos || blank == 0 || blank + 1 == line.size() ||
                     line.size() - blank - 1 > kMaxUnderlying;
    if (bad) {
      BugOutLog(1, kUnderlyingSymbolLookupSource, __LINE__,
                "CUnderlyingSymbolLookup: '%s' line %d skipped (not a root, a blank and an "
                "underlying)",
                m_path.c_str(), number);
      continue;
    }
    // Plain assignment lets the later of two lines for one root win, also when they differ only in
    // case.
    m_map[Upper(line.substr(0, blank))] = Upper(line.substr(blank + 1));
  }
}

std::string CUnderlyingSymbolLookup::FormatFile() const {
  std::string text;
  // The map's sorted order makes the text depend on the entries alone, not on the order they were
  // learned.
  for (const auto &[base, underlying] : m_map)
    text += base + " " + underlying + "\r\n";
  return text;
}

void CUnderlyingSymbolLookup::SaveFile() const {
  if (!WriteFileAtomically(m_path, FormatFile()))
    BugOutLog(1, kUnderlyingSymbolLookupSource, __LINE__, "CUnderlyingSymbolLookup: could not write '%s'",
              m_path.c_str());
}

std::string CUnderlyingSymbolLookup::GetUnderlyingSymbol(const std::string &base) {
  if (base.empty())
    return {};
  const std::string key = Upper(base);
  auto it = m_map.find(key);
  if (it != m_map.end())
    return it->second;
  // Nothing is stored for the miss, so each further call asks again until an entry is put.
  RequestSymbol(key);
  return {};
}

void CUnderlyingSymbolLookup::SetUnderlyingSymbol(const std::string &base, const std::string &underlying) {
  if (PutUnderlyingSymbol(base, underlying))
    SaveFile();
}

bool CUnderlyingSymbolLookup::PutUnderlyingSymbol(const std::string &base, const std::string &underlying) {
  const std::string key = Upper(base);
  const std::string value = Upper(underlying);
  // Nothing to learn yet (a root topic before its underlying arrived).
  if (key.empty() || value.empty())
    return false;
  // A root or underlying the file could not carry back is not kept.
  if (key.find_first_of(" \r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos ||
      key.size() + 1 + value.size() > kMaxLine) {
    // A root "A B" with underlying "C" would read back as root "A" with "B C", and a line break
    // would split the entry in two. The length counts the joining blank: a root of 4 characters
    // leaves 249 for the underlying.
    BugOutLog(1, kUnderlyingSymbolLookupSource, __LINE__,
              "CUnderlyingSymbolLookup::SetUnderlyingSymbol() refused root of %d and underlying of %d characters",
              static_cast<int>(key.size()), static_cast<int>(value.size()));
    return false;
  }
  // try_emplace leaves an existing value untouched, so the old one can still be compared to tell a
  // change from a repeat.
  auto [it, added] = m_map.try_emplace(key, value);
  if (!added) {
    if (it->second == value)
      return false;
    it->second = value;
  }
  return true;
}

double CUnderlyingSymbolLookup::GetRootStockValue(const std::string &root) const {
  if (root.empty() || root.find('_') != std::string::npos)
    return 0;
  // A pure query: unlike GetUnderlyingSymbol, it requests nothing for an unknown root.
  return m_map.count(UpperCopy(root)) ? 1.0 : 0;
}

} // namespace qel
