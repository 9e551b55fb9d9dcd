// Tests: the option position store as far as the analytics' tests need it
// before the store lands in this branch: rates, short-sale rates and
// dividend records kept in memory, no files, no securities.
#include <cmath>

#include "app/positions/options/OptionPositions.h"

namespace qel {

// Slots outside 0 to kSlots - 1 are ignored. The version moves only when the date or the amount
// differs by more than 1e-7, so setting the same dividend twice counts as one change.
void C_Dividends::SetDividend(int index, double date, double amount) {
  if (index < 0 || index >= kSlots)
    return;
  Slot &slot = m_slots[index];
  if (std::fabs(slot.date - date) > 1e-7 || std::fabs(slot.amount - amount) > 1e-7) {
    slot = {date, amount};
    ++m_version;
  }
}

COptionPositions::COptionPositions(OptionAnalyticsHost &host, OptionSymbolDescriptions &descriptions,
                                   std::string folder, time_t startTime)
    : m_host(host), m_descriptions(descriptions), m_folder(std::move(folder)), m_ratePollStamp(startTime) {}

COptionPositions::~COptionPositions() = default;

void COptionPositions::EnsureLoaded() { m_loaded = true; }

C_Dividends *COptionPositions::FindStockDividends(const std::string &stock) const {
  auto it = m_dividends.find(stock);
  return it == m_dividends.end() ? nullptr : it->second.get();
}

// Makes an empty record on the first ask, where FindStockDividends returns null instead. The map
// holds the record by pointer, so its address stays valid as other stocks are added.
C_Dividends *COptionPositions::Get_StockDividends(const std::string &stock) {
  std::unique_ptr<C_Dividends> &record = m_dividends[stock];
  if (!record)
    record = std::make_unique<C_Dividends>();
  return record.get();
}

C_Dividends *COptionPositions::FindStockDividendsInPositions(const std::string &) { return nullptr; }

void COptionPositions::SetInterestRatePoint(int64_t days, double ratePercent) {
  if (days <= 0)
    return;
  // A new day starts at 0, so a first rate of 4.5 is stored and moves the version, while a second
  // 4.5 does neither.
  double &rate = m_curve[static_cast<uint32_t>(days)];
  if (std::fabs(rate - ratePercent) > 1e-7) {
    rate = ratePercent;
    ++m_ratesVersion;
  }
}

double COptionPositions::GetShortSaleStockRate(const std::string &symbol) const {
  auto it = m_stockRates.find(symbol);
  // -1e12 means no rate is set, which keeps a real rate of 0 distinct.
  return symbol.empty() || it == m_stockRates.end() ? -1e12 : it->second;
}

void COptionPositions::SetShortSaleStockRate(const std::string &symbol, double ratePercent) {
  // An unset symbol compares as -1e12, so even a first rate of 0 is stored and moves the version
  // shared with the curve.
  if (symbol.empty() || std::fabs(GetShortSaleStockRate(symbol) - ratePercent) <= 1e-8)
    return;
  m_stockRates[symbol] = ratePercent;
  ++m_ratesVersion;
}

} // namespace qel
