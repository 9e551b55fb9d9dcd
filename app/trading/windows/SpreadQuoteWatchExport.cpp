/*
 * Offers the named quote watches from the settings as a popup menu and adds a spread's multileg
 * symbol to the chosen one. An open watch window takes the symbol directly; otherwise it is
 * appended to the watch's saved list and that watch is opened. The returned value tells the caller
 * which way it went.
 */
#include "app/trading/windows/SpreadQuoteWatchExport.h"

#include <algorithm>

#include <fmt/format.h>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

namespace {

constexpr const char *kExportSource = "OptionSpreadOrder.cpp";

// Watch 3 is kept in section "IQW3".
std::string SavedWatchSection(int watch) { return fmt::format("IQW{}", watch); }

std::string SavedWatchName(int watch) { return dov::GetIniString(SavedWatchSection(watch), "DisplayName", ""); }

} // namespace

// The menu id is the watch number itself, so unnamed watches leave gaps: with 1 and 3 named, the
// ids are 1 and 3, and the menu's answer needs no translation.
std::vector<plat::PopupMenuItem> SavedQuoteWatchMenu() {
  std::vector<plat::PopupMenuItem> menu;
  for (int watch = 1; watch <= kSavedQuoteWatches; ++watch)
    if (std::string name = SavedWatchName(watch); !name.empty())
      menu.push_back({.id = watch, .label = std::move(name)});
  return menu;
}

bool HasSavedQuoteWatch() { return !SavedQuoteWatchMenu().empty(); }

QuoteWatchExport ExportSpreadToQuoteWatch(plat::CWndModel &owner, int button,
                                          const std::vector<QuoteWatchExportLeg> &legs, SpreadQuoteWatchView &view) {
  const std::vector<plat::PopupMenuItem> menu = SavedQuoteWatchMenu();
  if (menu.empty())
    return QuoteWatchExport::kNothing;
  const int watch = owner.Services().menus().TrackPopupMenuBelow(menu, owner.Surface().GetControlScreenRect(button),
                                                                 owner.GetSafeHwnd());
  // A result outside the range, such as 0, counts as no choice.
  if (watch < 1 || watch > kSavedQuoteWatches)
    return QuoteWatchExport::kNothing;
  // Read again: the watch may have been renamed or removed while the menu
  // was open.
  const std::string name = SavedWatchName(watch);
  if (name.empty())
    return QuoteWatchExport::kNothing;
  const std::string symbol = view.MakeMultilegSymbol(legs);
  if (symbol.empty()) {
    BugOutLog(1, kExportSource, __LINE__, "COptionSpreadOrder::OnAddToQuoteWatch() no multileg symbol for %zu legs",
              legs.size());
    return QuoteWatchExport::kNoSymbol;
  }
  return AddToSavedQuoteWatch(watch, symbol, view);
}

QuoteWatchExport AddToSavedQuoteWatch(int watch, const std::string &symbol, SpreadQuoteWatchView &view) {
  // Checked here too, because this function can be called without the menu; an out-of-range number
  // never reaches the settings.
  const std::string name = watch >= 1 && watch <= kSavedQuoteWatches ? SavedWatchName(watch) : std::string();
  if (name.empty() || symbol.empty())
    return QuoteWatchExport::kNothing;
  // Tried first with the symbol unchanged; success returns before the saved list is touched.
  if (view.AddToOpenQuoteWatch("Quote Watch - " + name, symbol))
    return QuoteWatchExport::kAddedToOpenWatch;
  std::string saved = symbol;
  // The saved form has underscores for blanks, so "IBM CALL" is stored as "IBM_CALL".
  std::replace(saved.begin(), saved.end(), ' ', '_');
  const std::string section = SavedWatchSection(watch);
  // A symbol holding the list's separator would split into two entries.
  if (saved.find('|') != std::string::npos ||
      !dov::WriteIniString(section, "Symbols", dov::GetIniStringWhole(section, "Symbols", "") + "|" + saved)) {
    BugOutLog(1, kExportSource, __LINE__, "COptionSpreadOrder::OnAddToQuoteWatch() symbol '%s' not saved to %s",
              saved.c_str(), section.c_str());
    return QuoteWatchExport::kNotSaved;
  }
  // Comes after the successful write, so the saved list already holds the new symbol when the
  // watch opens.
  view.OpenSavedQuoteWatch(watch);
  return QuoteWatchExport::kSavedAndOpened;
}

} // namespace qel
