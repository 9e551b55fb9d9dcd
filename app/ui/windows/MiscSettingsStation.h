#pragma once
// The Misc settings page's station: the document's basket and risk-analysis
// values, the basket templates, the risk cache's queues, the open order bars
// and customer P/L windows (by their notes), the customer positions, the
// folder chooser and the column selector.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/SettingsPageParts.h"

namespace qel {

class MiscSettingsStation final : public MiscPageView {
public:
  explicit MiscSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  std::vector<std::string> BasketTemplateNames() override;
  bool RiskAnalysisOn() override;
  MiscRiskTimings RiskTimings() override;
  std::pair<int, int> RiskQueueCounts() override;
  void WorkRiskQueues() override;
  void SetBasketValues(const MiscBasketValues &values) override;
  void StackOrderBars(bool basket, bool topmost) override;
  void SetAvgPriceDecimals(int command, int decimals) override;
  void SetRiskAnalysis(bool on) override;
  void SetRiskTimings(const MiscRiskTimings &timings) override;
  std::optional<std::string> ChooseBasketFolder(plat::WindowId owner) override;
  std::optional<std::vector<std::string>> ChooseExportColumns(const std::vector<std::string> &available,
                                                              const std::vector<std::string> &chosen,
                                                              plat::WindowId owner) override;

private:
  SettingsPageParts m_parts;
};

} // namespace qel
