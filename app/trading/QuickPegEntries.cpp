/*
 * Turns a ticket's peg and discretion items into one line of text and back, and keeps those lines
 * in the settings for two popup menus. Both menus run the same course: load the list, show it, act
 * on the chosen command, write the list back. A count that cannot be read ends the course before
 * the menu, so the stored list is not overwritten. Menu commands are list positions plus one,
 * which leaves 0 free for "nothing chosen".
 */
#include "app/trading/QuickPegEntries.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kQuickPegSource = "QuickPegEntries";
constexpr const char *kQuickPegSection = "QuickPegDisc";

// Text made of blanks alone comes back empty.
std::string QuickPegTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The offset at the start of text as atoi reads it: 0 when there is no
// number; none (logged) when the number is past an int.
std::optional<int> QuickPegOffset(std::string_view text) {
  const auto read = dov::ReadInt32(text, "peg offset", dov::ReadMode::kPrefix);
  if (read)
    return *read;
  if (read.error().fault == dov::NumberFault::kOutOfRange) {
    BugOutLog(1, kQuickPegSource, __LINE__, "%s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return 0;
}

// The text after marker, up to the first blank; none without the marker.
std::optional<std::string> QuickPegPart(const std::string &entry, std::string_view marker) {
  // The first match anywhere in the entry counts, so the two parts may stand in either order.
  const size_t at = entry.find(marker);
  if (at == std::string::npos)
    return std::nullopt;
  std::string part = entry.substr(at + marker.size());
  const size_t blank = part.find(' ');
  if (blank != std::string::npos)
    part.resize(blank);
  return part;
}

} // namespace

std::optional<std::string> BuildQuickPegEntry(const QuickPegItems &items) {
  std::string entry;
  if (!items.peg.empty()) {
    entry = "P:";
    // In "P-B5" index 2 is the letter B and the offset starts at index 3. The size checks let a
    // shorter item through without reading past its end.
    if (items.peg.size() > 2)
      entry += items.peg[2];
    const std::string rest = items.peg.size() > 3 ? items.peg.substr(3) : std::string();
    const auto offset = QuickPegOffset(rest);
    if (!offset)
      return std::nullopt;
    // A positive offset gains a plus sign (5 becomes "+5"), and a negative one already carries its
    // own. Zero is left out, so "P-A0" is stored as "P:A".
    if (*offset > 0)
      entry += "+" + rest;
    else if (*offset < 0)
      entry += rest;
  }
  if (!items.discretion.empty()) {
    if (!entry.empty())
      entry += ' ';
    entry += "D:";
    const std::string rest = items.discretion.size() > 2 ? items.discretion.substr(2) : std::string();
    // The first Q becomes the slash: "0.05Q100" is stored as "0.05/100".
    const size_t q = rest.find('Q');
    entry += q == std::string::npos ? rest : rest.substr(0, q) + "/" + rest.substr(q + 1);
  }
  return QuickPegTrim(entry);
}

std::optional<QuickPegItems> ApplyQuickPegEntry(const std::string &entry) {
  QuickPegItems items;
  // The part must not be empty, because the substr(1) below throws on empty text.
  if (const auto peg = QuickPegPart(entry, "P:"); peg && !peg->empty()) {
    const auto offset = QuickPegOffset(std::string_view(*peg).substr(1));
    if (!offset)
      return std::nullopt;
    items.peg = "P-" + peg->substr(0, 1);
    // The number is written afresh, which drops the plus sign: "B+5" gives "P-B5".
    if (*offset != 0)
      items.peg += std::to_string(*offset);
  }
  if (const auto discretion = QuickPegPart(entry, "D:")) {
    const size_t slash = discretion->find('/');
    items.discretion = slash == std::string::npos
                           ? "I-Q" + *discretion
                           : "I-" + discretion->substr(0, slash) + "Q" + discretion->substr(slash + 1);
  }
  return items;
}

std::optional<std::vector<std::string>> LoadQuickPegEntries() {
  const std::string countText = dov::GetIniString(kQuickPegSection, "Count", "0");
  // The upper bound also limits how many keys the loop below reads.
  const auto count = dov::ReadInt32InRange(countText, "QuickPegDisc Count", 0, kQuickPegMaxEntries);
  if (!count) {
    BugOutLog(1, kQuickPegSource, __LINE__, "%s", count.error().Describe().c_str());
    return std::nullopt;
  }
  std::vector<std::string> entries;
  for (int i = 0; i < *count; ++i) {
    std::string entry = dov::GetIniString(kQuickPegSection, "Entry" + std::to_string(i), "");
    // Skipped entries make the list shorter than Count, and the next save closes the gaps.
    if (!entry.empty())
      entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

void SaveQuickPegEntries(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  dov::WriteIniString(kQuickPegSection, "Count", std::to_string(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i)
    dov::WriteIniString(kQuickPegSection, "Entry" + std::to_string(i), entries[i]);
}

QuickPegItems RunQuickPegSelectMenu(QuickPegTicket &ticket, const QuickPegItems &current) {
  std::optional<std::vector<std::string>> entries = LoadQuickPegEntries();
  if (!entries)
    return current;
  std::vector<QuickPegMenuItem> items;
  // Position 0 gets command 1. The list must keep its order until the choice has been looked up,
  // so sorting waits for the save.
  for (size_t i = 0; i < entries->size(); ++i)
    items.push_back({.command = static_cast<int>(i) + 1, .text = (*entries)[i]});
  items.push_back({.command = 0, .text = ""});
  items.push_back({.command = -1, .text = "New..."});
  const int chosen = ticket.ShowMenu(items, false);
  QuickPegItems result = current;
  if (chosen == -1) {
    // The dialog's answer is taken as it comes: Cancel clears both items.
    result = ticket.RunPegDiscretionDialog();
    // An entry that is refused or empty is not stored, but the dialog's items still go back to the
    // ticket.
    if (const std::optional<std::string> entry = BuildQuickPegEntry(result); entry && !entry->empty())
      entries->push_back(*entry);
  } else if (chosen >= 1 && static_cast<size_t>(chosen) <= entries->size()) {
    if (const std::optional<QuickPegItems> applied = ApplyQuickPegEntry((*entries)[static_cast<size_t>(chosen) - 1]))
      result = *applied;
  }
  // This also runs when nothing was chosen, so merely opening the menu rewrites the list sorted
  // and without gaps.
  SaveQuickPegEntries(std::move(*entries));
  return result;
}

void RunQuickPegDeleteMenu(QuickPegTicket &ticket) {
  std::optional<std::vector<std::string>> entries = LoadQuickPegEntries();
  if (!entries)
    return;
  // The title and the separator both carry command 0, so choosing the title deletes nothing.
  std::vector<QuickPegMenuItem> items = {{.command = 0, .text = "Select entry to delete"}, {.command = 0, .text = ""}};
  for (size_t i = 0; i < entries->size(); ++i)
    items.push_back({.command = static_cast<int>(i) + 1, .text = (*entries)[i]});
  const int chosen = ticket.ShowMenu(items, true);
  if (chosen >= 1 && static_cast<size_t>(chosen) <= entries->size())
    entries->erase(entries->begin() + (chosen - 1));
  SaveQuickPegEntries(std::move(*entries));
}

} // namespace qel
