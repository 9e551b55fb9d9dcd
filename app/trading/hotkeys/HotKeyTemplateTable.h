#pragma once
// The document's own hot-key table as the hot-key window edits it (in
// place: a key saved there sends at once), with the station's records a
// template is filled from.
#include <string>
#include <vector>

#include "app/trading/hotkeys/HotKeyTemplates.h"

namespace qel {

class HotKeyTemplateTable {
public:
  virtual ~HotKeyTemplateTable() = default;
  virtual HotKeyMap &HotKeys() = 0;
  virtual std::vector<std::string> CustomerChoices() = 0;
  // "DefaultCustomer" of section "Input".
  virtual std::string DefaultCustomer() = 0;
  // The branch the station's orders carry, the logon branch and the
  // logged-on trader.
  virtual std::string GetBranch() = 0;
  virtual std::string LogonBranch() = 0;
  virtual std::string TraderId() = 0;
  // The rows of hot-key buttons of open windows read their settings again.
  virtual void ReloadHotKeyButtons() = 0;
};

} // namespace qel
