#pragma once
// The Option PNC settings page's station: the document's linkage entries,
// series-name style and high-frequency sweep, the destinations'
// high-frequency queues, the option colour scheme, the open option
// point-and-click windows (by their note) and the initials question.
#include <map>
#include <string>
#include <vector>

#include "app/ui/windows/OptionPncPage.h"
#include "app/ui/windows/SettingsPageParts.h"

namespace qel {

class OptionPncSettingsStation final : public OptionPncPageView {
public:
  explicit OptionPncSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  std::map<std::string, std::string> LinkageEntries() override;
  void SetLinkageEntries(const std::map<std::string, std::string> &entries) override;
  void SetAbbreviateSeriesName(int abbreviate) override;
  void SetHighFrequencySweep(bool on) override;
  std::vector<std::string> HighFrequencyRoutes() override;
  void ReloadColorScheme() override;
  void ReloadOptionPointNClicks(bool alwaysOnTop) override;
  std::string AskInitials(const std::string &title, plat::WindowId owner) override;

private:
  SettingsPageParts m_parts;
};

} // namespace qel
