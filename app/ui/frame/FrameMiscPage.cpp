#include "app/ui/frame/FrameMiscPage.h"

#include "app/foundation/DocumentSettingsValue.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/trading/windows/UserInputDlg.h"
#include "libdov/log/BugOut.h"

namespace qel {

std::vector<std::string> FrameMiscPage::BasketTemplateNames() {
  std::vector<std::string> names;
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  if (const BasketTemplateStore *store = engine ? engine->Templates() : nullptr)
    for (const auto &entry : store->Templates())
      names.push_back(entry.first);
  return names;
}

bool FrameMiscPage::RiskAnalysisOn() { return m_roles.settings.enablePMA; }

MiscRiskTimings FrameMiscPage::RiskTimings() {
  const DocumentSettings &s = m_roles.settings;
  return {s.pmaCatchUpTimeout, s.pmaPrepMinTime, s.pmaPrepTime,     s.pmaPrepMaxTime,
          s.pmaUpdateMinTime,  s.pmaUpdateTime,  s.pmaUpdateMaxTime};
}

std::pair<int, int> FrameMiscPage::RiskQueueCounts() {
  const PMACacheTables *cache = m_parts.riskCache ? m_parts.riskCache() : nullptr;
  if (!cache)
    return {0, 0};
  return {static_cast<int>(cache->PrepQueue().size()), static_cast<int>(cache->UpdateQueue().size())};
}

void FrameMiscPage::WorkRiskQueues() {
  PMACacheTables *cache = m_parts.riskCache ? m_parts.riskCache() : nullptr;
  if (!cache)
    return;
  // The stored catch-up timeout, in seconds.
  const double budget = m_roles.settings.pmaCatchUpTimeout / 1000.0;
  cache->ProcessPrepQueue(budget);
  cache->ProcessUpdateQueue(budget);
}

void FrameMiscPage::SetBasketValues(const MiscBasketValues &values) {
  DocumentSettings &s = m_roles.settings;
  s.indexArb = values.indexArb;
  s.basketDisallowAboveLimit = values.disallowAboveLimit ? 1 : 0;
  s.basketConfirmOrderTransmit = values.confirmEachOrder ? 1 : 0;
  s.filesDirectory = values.filesFolder;
  s.basketDollarLimit = values.dollarLimit;
  s.numberOfPreviousDaysToShow = values.previousDays;
}

void FrameMiscPage::StackOrderBars(bool basket, bool topmost) {
  if (m_parts.stackOrderBars)
    m_parts.stackOrderBars(basket, topmost);
}

void FrameMiscPage::SetAvgPriceDecimals(int command, int decimals) {
  if (m_parts.setAvgPriceDecimals)
    m_parts.setAvgPriceDecimals(command, decimals);
}

void FrameMiscPage::SetRiskAnalysis(bool on) {
  // Turning it off unregisters nothing; turning it on registers what is not.
  const bool turnedOn = on && !m_roles.settings.enablePMA;
  m_roles.settings.enablePMA = on;
  if (!turnedOn)
    return;
  if (CustomerPositionCollection *positions = m_parts.positions ? m_parts.positions() : nullptr)
    positions->RegisterRiskItems();
}

void FrameMiscPage::SetRiskTimings(const MiscRiskTimings &timings) {
  DocumentSettings &s = m_roles.settings;
  s.pmaCatchUpTimeout = timings[0];
  s.pmaPrepMinTime = timings[1];
  s.pmaPrepTime = timings[2];
  s.pmaPrepMaxTime = timings[3];
  s.pmaUpdateMinTime = timings[4];
  s.pmaUpdateTime = timings[5];
  s.pmaUpdateMaxTime = timings[6];
}

std::optional<std::string> FrameMiscPage::ChooseBasketFolder(plat::WindowId owner) {
  return m_services.files().ChooseFolder("Select Directory for Basket Files:", owner);
}

std::optional<std::vector<std::string>> FrameMiscPage::ChooseExportColumns(const std::vector<std::string> &available,
                                                                           const std::vector<std::string> &chosen,
                                                                           plat::WindowId owner) {
  if (m_parts.hasBlotter && !m_parts.hasBlotter()) {
    BugOutLog(1, "CPageMisc", __LINE__,
              "CPageMisc::OnBnClickedButtonSaveExecSelectCols: Could not get pointer to view");
    return std::nullopt;
  }
  CSelectorDialog selector(m_services, available, chosen, "Available", "Selected");
  if (selector.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return selector.GetSelectedItems();
}

} // namespace qel
