#pragma once
// The Option PNC settings page's view of the station: the document's
// linkage entries, series-name style and high-frequency sweep, the
// destinations' high-frequency queues, the option colour scheme, the open
// option point-and-click windows and the initials dialog.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/OptionPncPage.h"

namespace qel {

class COptionPointNClickVector;
class PointNClickColorSchemes;

// What start-up hands the page; each answers null once its part is gone.
struct FrameOptionPncPageParts {
  std::function<COptionPointNClickVector *()> windows;
  std::function<PointNClickColorSchemes *()> colorSchemes;
  // The document's switch (it stores the setting too).
  std::function<void(bool)> setHighFrequencySweep;
};

class FrameOptionPncPage final : public OptionPncPageView {
public:
  FrameOptionPncPage(plat::WindowServices &services, const FrameDocumentRoles &roles, FrameOptionPncPageParts parts)
      : m_services(services), m_roles(roles), m_parts(std::move(parts)) {}

  std::map<std::string, std::string> LinkageEntries() override;
  void SetLinkageEntries(const std::map<std::string, std::string> &entries) override;
  void SetAbbreviateSeriesName(int abbreviate) override;
  void SetHighFrequencySweep(bool on) override;
  std::vector<std::string> HighFrequencyRoutes() override;
  void ReloadColorScheme() override;
  void ReloadOptionPointNClicks(bool alwaysOnTop) override;
  std::string AskInitials(const std::string &title, plat::WindowId owner) override;

private:
  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  FrameOptionPncPageParts m_parts;
};

} // namespace qel
