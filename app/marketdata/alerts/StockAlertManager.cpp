#include "app/marketdata/alerts/StockAlertManager.h"

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

namespace {

constexpr const char *kStockAlertManagerSource = "StockAlertManager";
// The longest symbol a stored entry may name.
constexpr size_t kMaxAlertSymbol = 63;

std::string_view TrimEntryPart(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

} // namespace

StockAlertManager::StockAlertManager(StockAlertHost &host, StockAlertStore &store) : m_host(host), m_store(store) {
  try {
    Load();
  } catch (...) {
    // What was read until then stays.
    BugOutLog(1, kStockAlertManagerSource, __LINE__, "StockAlertManager::StockAlertManager() Catch!");
  }
}

void StockAlertManager::Load() {
  const std::string section = m_store.ReadSection();
  std::string_view rest = section;
  while (!rest.empty()) {
    const size_t end = rest.find('\0');
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos)
      continue;
    const std::string symbol(TrimEntryPart(entry.substr(0, equals)));
    const std::string line(TrimEntryPart(entry.substr(equals + 1)));
    if (symbol.empty() || line.empty())
      continue;
    if (symbol.size() > kMaxAlertSymbol) {
      // Cutting the key would make the alert of another symbol; the entry
      // stays in the file as it is.
      BugOutLog(1, kStockAlertManagerSource, __LINE__,
                "StockAlertManager::StockAlertManager() entry '%s' skipped: a symbol of %d characters (at most %d)",
                symbol.c_str(), static_cast<int>(symbol.size()), static_cast<int>(kMaxAlertSymbol));
      continue;
    }
    StockAlert *alert = FindOrAddAlert(symbol);
    if (alert && !alert->LoadString(line))
      DeleteAlert(symbol);
  }
}

StockAlert *StockAlertManager::FindAlert(const std::string &symbol) const {
  auto it = m_alerts.find(symbol);
  return it == m_alerts.end() ? nullptr : it->second.get();
}

StockAlert *StockAlertManager::FindOrAddAlert(const std::string &symbol) {
  if (StockAlert *found = FindAlert(symbol))
    return found;
  auto alert = std::make_unique<StockAlert>(symbol);
  alert->security = m_host.FindOrAddSecurity(symbol);
  StockAlert *made = alert.get();
  m_alerts.emplace(symbol, std::move(alert));
  return made;
}

void StockAlertManager::DeleteAlert(const std::string &symbol) {
  auto it = m_alerts.find(symbol);
  if (it == m_alerts.end())
    return;
  m_alerts.erase(it);
  if (!m_store.WriteLine(symbol, std::string()))
    BugOutLog(1, kStockAlertManagerSource, __LINE__, "StockAlertManager::DeleteAlert(%s) the entry was not blanked",
              symbol.c_str());
}

void StockAlertManager::DeleteAllAlerts() {
  m_alerts.clear();
  if (!m_store.ClearSection())
    BugOutLog(1, kStockAlertManagerSource, __LINE__,
              "StockAlertManager::DeleteAllAlerts() the section was not emptied");
}

void StockAlertManager::SetAllEnabled(int32_t value) {
  for (auto &[symbol, alert] : m_alerts) {
    alert->enabled = value;
    SaveAlert(*alert);
  }
}

bool StockAlertManager::SaveAlert(const StockAlert &alert) {
  if (m_store.WriteLine(alert.symbol, alert.FormatString()))
    return true;
  BugOutLog(1, kStockAlertManagerSource, __LINE__, "StockAlertManager::SaveAlert(%s) the line was not written",
            alert.symbol.c_str());
  return false;
}

int StockAlertManager::GetEnabledCount() const {
  int count = 0;
  for (const auto &[symbol, alert] : m_alerts)
    if (alert->enabled == 1)
      ++count;
  return count;
}

void StockAlertManager::CheckAlerts(PriceAlertNotification &window) {
  if (!dov::IsDuringMarketHours() || m_host.IsStartupMode())
    return;
  // The system time as New York time, without the router's correction.
  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  std::vector<std::pair<std::string, std::string>> triggered;
  for (const auto &[symbol, alert] : m_alerts) {
    if (alert->IsSnoozed(now) || alert->enabled != 1)
      continue;
    int flag = 1;
    std::string text = alert->GetAlertText(flag);
    if (!text.empty())
      triggered.emplace_back(symbol, std::move(text));
  }
  if (triggered.empty())
    return;
  if (!window.ShowOpenWindow()) {
    window.OpenWindow();
    window.Beep();
  }
  for (const auto &[symbol, text] : triggered)
    window.AddAlertRow(symbol, text);
}

} // namespace qel
