/*
 * Connects the Misc settings page to the running program through the SettingsPageParts it holds.
 * Reads come from the document settings, the template store and the risk cache; writes change the
 * settings in memory or send notes to open windows. The basket engine, risk cache, positions and
 * main window are pointers that may be null, and the methods using them check first.
 */
#include "app/ui/windows/MiscSettingsStation.h"

#include <string>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/StockOrderBarFill.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/SettingsMainWindow.h"
#include "app/ui/windows/SettingsPageDialogs.h"
#include "libdov/log/BugOut.h"

namespace qel {

std::vector<std::string> MiscSettingsStation::BasketTemplateNames() {
  std::vector<std::string> names;
  // Either the source, its engine or the engine's store may be absent. The list is then empty.
  DocumentBaskets *engine = m_parts.baskets ? m_parts.baskets->Engine() : nullptr;
  if (const BasketTemplateStore *store = engine ? engine->Templates() : nullptr)
    for (const auto &entry : store->Templates())
      names.push_back(entry.first);
  return names;
}

bool MiscSettingsStation::RiskAnalysisOn() { return m_parts.station.Settings().enablePMA; }

MiscRiskTimings MiscSettingsStation::RiskTimings() {
  const DocumentSettings &s = m_parts.station.Settings();
  // The positions are the contract with SetRiskTimings, which unpacks the same seven by index;
  // change both together.
  return {s.pmaCatchUpTimeout, s.pmaPrepMinTime, s.pmaPrepTime,     s.pmaPrepMaxTime,
          s.pmaUpdateMinTime,  s.pmaUpdateTime,  s.pmaUpdateMaxTime};
}

std::pair<int, int> MiscSettingsStation::RiskQueueCounts() {
  const PMACacheTables *cache = m_parts.riskCache;
  if (!cache)
    return {0, 0};
  // The cast narrows the container sizes to the int pair the page displays.
  return {static_cast<int>(cache->PrepQueue().size()), static_cast<int>(cache->UpdateQueue().size())};
}

void MiscSettingsStation::WorkRiskQueues() {
  PMACacheTables *cache = m_parts.riskCache;
  if (!cache)
    return;
  // The stored catch-up timeout, in seconds.
  const double budget = m_parts.station.Settings().pmaCatchUpTimeout / 1000.0;
  // Both queues get the full budget rather than a share of it, with the prep queue going first.
  cache->ProcessPrepQueue(budget);
  cache->ProcessUpdateQueue(budget);
}

void MiscSettingsStation::SetBasketValues(const MiscBasketValues &values) {
  DocumentSettings &s = m_parts.station.Settings();
  s.indexArb = values.indexArb;
  // The document keeps these two flags as the numbers 1 and 0.
  s.basketDisallowAboveLimit = values.disallowAboveLimit ? 1 : 0;
  s.basketConfirmOrderTransmit = values.confirmEachOrder ? 1 : 0;
  s.filesDirectory = values.filesFolder;
  s.basketDollarLimit = values.dollarLimit;
  s.numberOfPreviousDaysToShow = values.previousDays;
}

void MiscSettingsStation::StackOrderBars(bool basket, bool topmost) {
  // The open basket or stock order bars take it by their note.
  m_parts.windows.NotifyKind(basket ? kBasketOrderBarWindowKind.text : kStockOrderBarWindowKind.text,
                             WindowNote::kOrderBarsOnTop, topmost ? "1" : "0");
}

// The command number is not needed here, as the note carries the decimals as text.
void MiscSettingsStation::SetAvgPriceDecimals(int, int decimals) {
  // The open customer P/L windows take them by their note.
  m_parts.windows.NotifyKind(kCustomerPLKind.text, WindowNote::kAveragePriceDecimals, std::to_string(decimals));
}

void MiscSettingsStation::SetRiskAnalysis(bool on) {
  // Turning it off unregisters nothing; turning it on registers what is not.
  const bool turnedOn = on && !m_parts.station.Settings().enablePMA;
  m_parts.station.Settings().enablePMA = on;
  if (!turnedOn)
    return;
  // The flag is already set when registration runs, and it stays set when there are no positions.
  if (m_parts.positions)
    m_parts.positions->RegisterRiskItems();
}

void MiscSettingsStation::SetRiskTimings(const MiscRiskTimings &timings) {
  DocumentSettings &s = m_parts.station.Settings();
  // Index 0 is the catch-up timeout, 1 to 3 belong to the prep queue and 4 to 6 to the update
  // queue.
  s.pmaCatchUpTimeout = timings[0];
  s.pmaPrepMinTime = timings[1];
  s.pmaPrepTime = timings[2];
  s.pmaPrepMaxTime = timings[3];
  s.pmaUpdateMinTime = timings[4];
  s.pmaUpdateTime = timings[5];
  s.pmaUpdateMaxTime = timings[6];
}

std::optional<std::string> MiscSettingsStation::ChooseBasketFolder(plat::WindowId owner) {
  return m_parts.services.files().ChooseFolder("Select Directory for Basket Files:", owner);
}

std::optional<std::vector<std::string>>
MiscSettingsStation::ChooseExportColumns(const std::vector<std::string> &available,
                                         const std::vector<std::string> &chosen, plat::WindowId owner) {
  // Refuses when there is a main window without a blotter. With no main window at all the chooser
  // still opens.
  if (m_parts.mainWindow && !m_parts.mainWindow->HasBlotter()) {
    BugOutLog(1, "CPageMisc", __LINE__,
              "CPageMisc::OnBnClickedButtonSaveExecSelectCols: Could not get pointer to view");
    return std::nullopt;
  }
  return m_parts.dialogs.PickItems(m_parts.services, available, chosen, "Available", "Selected", owner);
}

} // namespace qel
