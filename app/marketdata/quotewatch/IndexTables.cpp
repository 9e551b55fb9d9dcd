/*
 * Turns index table rows into combo entries and menu items, and turns a picked text or menu
 * command back into a symbol. Menus and command lookup share one numbering: both count only rows
 * that have a description, so a change to the skipping in one must be made in the other. The
 * functions keep no state; the tables are the only data behind them.
 */
#include "app/marketdata/quotewatch/IndexTables.h"

#include <span>

#include "app/foundation/IndexNames.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

namespace {

// Counted after the ampersands are doubled, so each "&" uses two of the places.
constexpr size_t kMenuTextLimit = 120;

// Gives a code of three or four characters, or an empty string. For "NASDAQ-100 Index (NDX)" the
// count between the brackets is 3 and the result is "NDX"; "(VXEEM)" has 5 and is refused.
std::string SymbolFromParentheses(std::string_view text) {
  const size_t open = text.find('(');
  const size_t close = text.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return {};
  const size_t count = close - open - 1;
  if (count != 3 && count != 4)
    return {};
  std::string candidate(text.substr(open + 1, count));
  // These two codes are renamed before the table check, so it is the new name that must be in a
  // table.
  if (candidate == "DJS")
    return "DOWJONES";
  if (candidate == "DJT")
    return "DOWDTX";
  return candidate;
}

void FillCombo(std::span<const IndexName> table, plat::ControlSurface *surface, int comboId) {
  if (!surface)
    return;
  for (const IndexName &row : table)
    surface->AddString(comboId, std::string(row.description));
}

void FillMenu(std::span<const IndexName> table, int firstId, IndexMenu *menu) {
  if (!menu)
    return;
  // Counts inserted items, not rows, so positions and ids stay without gaps when a row is skipped.
  int n = 0;
  for (const IndexName &row : table) {
    if (row.description.empty())
      continue;
    menu->InsertItem(n, firstId + n, IndexMenuItemText(row.description));
    ++n;
  }
}

// Takes a position counted from zero and skips the same rows as FillMenu. Past the last described
// row it gives none.
std::optional<std::string> NthDescribedSymbol(std::span<const IndexName> table, int n) {
  for (const IndexName &row : table) {
    if (row.description.empty())
      continue;
    if (n-- == 0)
      return std::string(row.symbol);
  }
  return std::nullopt;
}

} // namespace

std::string GetIndexSymbolFromText(std::string_view text) {
  const std::string candidate = SymbolFromParentheses(text);
  if (!candidate.empty() &&
      (IsInIndexTable(CboeIndexNames, candidate) || IsInIndexTable(NasdaqIndexNames, candidate) ||
       IsInIndexTable(AmexNysePhlxIndexNames, candidate) || IsInIndexTable(IseIndexNames, candidate)))
    return candidate;
  // A code that no table holds also ends up here, and the whole text must then match a description
  // exactly, case included. The braces need one element type, hence the spans.
  for (std::span<const IndexName> table : {std::span<const IndexName>(CboeIndexNames),
                                           std::span<const IndexName>(NasdaqIndexNames), AmexNysePhlxIndexNames}) {
    for (const IndexName &row : table)
      if (row.description == text)
        return std::string(row.symbol);
  }
  return {};
}

void FillNasdaqIndexCombo(plat::ControlSurface *surface, int comboId) { FillCombo(NasdaqIndexNames, surface, comboId); }

void FillOtherIndexCombo(plat::ControlSurface *surface, int comboId) { FillCombo(CboeIndexNames, surface, comboId); }

void FillNasdaqIndexMenu(IndexMenu *menu) { FillMenu(NasdaqIndexNames, kNasdaqIndexMenuFirstId, menu); }

void FillOtherIndexMenu(IndexMenu *menu) { FillMenu(CboeIndexNames, kOtherIndexMenuFirstId, menu); }

std::string IndexMenuItemText(std::string_view description) {
  std::string text;
  for (char c : description) {
    text += c;
    if (c == '&')
      text += '&';
  }
  if (text.size() > kMenuTextLimit)
    text.resize(kMenuTextLimit);
  return text;
}

std::optional<std::string> IndexSymbolOfMenuCommand(int commandId) {
  // The ranges hold 100 and 200 ids, ends included. A menu with more items than that would run
  // into ids beyond its own range.
  if (commandId >= kNasdaqIndexMenuFirstId && commandId <= kNasdaqIndexMenuLastId)
    return NthDescribedSymbol(NasdaqIndexNames, commandId - kNasdaqIndexMenuFirstId);
  if (commandId >= kOtherIndexMenuFirstId && commandId <= kOtherIndexMenuLastId)
    return NthDescribedSymbol(CboeIndexNames, commandId - kOtherIndexMenuFirstId);
  return std::nullopt;
}

} // namespace qel
