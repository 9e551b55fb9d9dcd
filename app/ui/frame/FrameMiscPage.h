#pragma once
// The Misc settings page's view of the station: the document's basket and
// risk-analysis values, the basket templates, the risk cache's queues, the
// open order bars and customer P/L windows, the customer positions, the
// folder chooser and the column selector.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/MiscPage.h"

namespace qel {

class CustomerPositionCollection;
class PMACacheTables;

// What start-up hands the page of the main window and its tools.
struct FrameMiscPageParts {
  // The risk cache; null: the document has none.
  std::function<PMACacheTables *()> riskCache;
  // The open basket order bars (basket) or stock order bars become topmost
  // or not.
  std::function<void(bool basket, bool topmost)> stackOrderBars;
  // The open customer P/L windows take the average-price decimals.
  std::function<void(int command, int decimals)> setAvgPriceDecimals;
  // Whether the main window has its blotter (the columns are chosen for it).
  std::function<bool()> hasBlotter;
  // The customer positions whose items risk analysis registers; null: none.
  std::function<CustomerPositionCollection *()> positions;
};

class FrameMiscPage final : public MiscPageView {
public:
  FrameMiscPage(plat::WindowServices &services, const FrameDocumentRoles &roles, FrameMiscPageParts parts)
      : m_services(services), m_roles(roles), m_parts(std::move(parts)) {}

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
  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  FrameMiscPageParts m_parts;
};

} // namespace qel
