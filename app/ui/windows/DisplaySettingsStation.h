#pragma once
// The Display settings page's station: the document's base currency
// (through its switch), the customer P/L windows' default display type and
// the blotter's flags in the document's settings value, each shown by the
// main window's blotter. The main window's bars, skins and blotter look are
// the frame's own views of itself (DisplayPageFrame, DisplayPageTools).
#include <string>

#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/SettingsPageParts.h"

namespace qel {

class DisplaySettingsStation final : public DisplayPageStation {
public:
  explicit DisplaySettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  std::string BaseCurrency() override;
  bool SetBaseCurrency(const std::string &currency) override;
  std::string PLDisplayType() override;
  void SetPLDisplayType(const std::string &type) override;
  bool HeaderClickDisabled() override;
  void SetHeaderClickDisabled(bool disabled) override;
  void SetBlotterFlags(const DisplayBlotterFlags &flags) override;

private:
  SettingsPageParts m_parts;
};

} // namespace qel
