#pragma once
// The main window as the settings pages change it: its order bar (and the
// order entry behind it), its execution sounds and its blotter. The frame offers it of itself; without
// it the pages change the document only.
#include <string>

namespace qel {

class SettingsMainWindow {
public:
  virtual ~SettingsMainWindow() = default;
  // The order bar shows the branch in its customer-branch field.
  virtual void SetBarBranch(const std::string &branch) = 0;
  // The order bar reads its route's booth fields again.
  virtual void RouteSwitchesChanged() = 0;
  // The symbol box shows the symbol and makes it current.
  virtual void SetBarSymbol(const std::string &symbol) = 0;
  virtual void SetBarAccount(const std::string &account) = 0;
  virtual void SetBarTabByDefault(bool on) = 0;
  virtual void ShowBarExtraCustomerField(bool shown) = 0;
  // Shown, checked and the bar's default.
  virtual void SetBarCompetingMarketMaker(bool on) = 0;
  // The order bar's view reads the document's values again.
  virtual void ReloadOrderEntrySettings() = 0;
  // The execution and master sounds are read again.
  virtual void ReloadOrderSounds() = 0;
  // A wave file or a named system sound, played as an execution's.
  virtual void PlaySound(bool wave, const std::string &sound) = 0;
  virtual bool HasBlotter() const = 0;
  // The blotter's counts are counted again.
  virtual void RefreshBlotterRows() = 0;
  virtual void SetBlotterHeaderButtons(bool on) = 0;
  // The totals are counted again with the rows repainted.
  virtual void RefreshBlotterAfterSettings() = 0;
};

} // namespace qel
