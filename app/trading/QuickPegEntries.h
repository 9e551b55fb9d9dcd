#pragma once
// The quick peg and discretion entries a trader keeps: named pairs of a peg
// item ("P-" letter and optional signed offset) and a discretion item ("I-"
// amount "Q" quantity) stored as "P:B+5 D:0.05/100" in the settings section
// "QuickPegDisc" ("Count", "Entry0".."Entry<Count-1>"). Both point-and-click
// tickets share the list; it is read afresh every time a menu opens.
#include <optional>
#include <string>
#include <vector>

namespace qel {

// The two customer-extra items of a ticket's order; empty when not set.
struct QuickPegItems {
  std::string peg;
  std::string discretion;
  bool Any() const { return !peg.empty() || !discretion.empty(); }
  bool operator==(const QuickPegItems &) const = default;
};

// The entry text of the ticket's items ("" when both are empty). None when
// the peg offset is no whole number of an int's range (logged).
std::optional<std::string> BuildQuickPegEntry(const QuickPegItems &items);

// The items an entry gives: an entry without "P:" or "D:" clears the
// matching item. None when the peg offset is past an int's range (logged):
// the ticket keeps what it had.
std::optional<QuickPegItems> ApplyQuickPegEntry(const std::string &entry);

// The stored list: entries not empty, in ascending text order. None when
// "Count" is no count the list can hold (logged); the caller then shows no
// menu and writes nothing back.
std::optional<std::vector<std::string>> LoadQuickPegEntries();

// Sorts the entries and writes them back: "Count" and "Entry0" on. Keys past
// the count stay in the file and are ignored.
void SaveQuickPegEntries(std::vector<std::string> entries);

// The most entries "Count" may name: a count past it is refused, never cut.
inline constexpr int kQuickPegMaxEntries = 10000;

// What the two menus of a ticket's "QuickPD" button need of the ticket: the
// menu shown at the button (its items; the chosen command, 0 none), and the
// "Pegging & Discretion" dialog (its two item texts, both empty after
// Cancel).
struct QuickPegMenuItem {
  int command = 0; // 0 with an empty text: a separator
  std::string text{};
  bool operator==(const QuickPegMenuItem &) const = default;
};
class QuickPegTicket {
public:
  virtual ~QuickPegTicket() = default;
  virtual int ShowMenu(const std::vector<QuickPegMenuItem> &items, bool rightButton) = 0;
  virtual QuickPegItems RunPegDiscretionDialog() = 0;
};

// The select menu: apply a stored entry, or make a new one with the dialog
// ("New..."); the list is written back sorted. The ticket's items after the
// choice (unchanged when nothing was chosen or the list cannot be read).
QuickPegItems RunQuickPegSelectMenu(QuickPegTicket &ticket, const QuickPegItems &current);
// The delete menu: the chosen entry is removed; the list is written back.
void RunQuickPegDeleteMenu(QuickPegTicket &ticket);

} // namespace qel
