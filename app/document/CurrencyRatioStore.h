#pragma once
// Money in foreign currencies is valued in dollars with one ratio per
// currency: built-in defaults, overridden by "ToUSDCurrencyRatios.txt" when
// its check line proves the station wrote it, changed while the program runs
// and saved back at the end. Beside them, the rate stores the option
// analytics read: interest-rate points by days and a short-sale rate per
// stock, with one counter that moves whenever a stored rate changes.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace qel {

class Securities;

inline constexpr const char *kCurrencyRatioFileName = "ToUSDCurrencyRatios.txt";

class CurrencyRatios {
public:
  // The defaults, then the file's ratios when its check matches.
  void Load();
  // Writes the file when there are ratios, then releases them. A file that
  // cannot be written is left as it was.
  void Save();
  // A three-character code and a ratio above 0; anything else is ignored.
  void SetRatio(const std::string &code, double ratio);
  // 0 for a code of other than three characters or one not stored.
  double Lookup(const std::string &code) const;
  const std::map<std::string, double> &Ratios() const { return m_ratios; }

private:
  std::map<std::string, double> m_ratios;
};

// The check line's text over the ratio lines exactly as written (each ending
// in carriage return and line feed). A keyed checksum: it proves the lines
// came from the station, it hides nothing.
std::string CurrencyRatioCheck(const std::string &lines);

// The ratios of a file's text when its check line matches (true); none
// otherwise. Lines that are not a code, '|' and a positive ratio are skipped.
bool ParseCurrencyRatioFile(const std::string &content, std::map<std::string, double> &ratios);

class RateStores {
public:
  // Interest-rate points; days of 0 or less are ignored.
  void SetInterestRatePoint(int64_t days, double rate);
  const std::map<uint32_t, double> &InterestRateCurve() const { return m_curve; }
  // Short-sale rates; an empty symbol is ignored.
  void SetStockRate(const std::string &symbol, double rate);
  // -1e12 for an empty symbol or one not stored.
  double GetStockRate(const std::string &symbol) const;
  uint32_t RatesChanged() const { return m_ratesChanged; }

  // Interest-rate polling from the rate symbols' quotes: runs from
  // StartPolling until every one of the nine symbols has a value, at most
  // once every 16 seconds, and only while the analytics use the default
  // rates.
  void StartPolling(time_t now) { m_pollTime = now; }
  bool IsPolling() const { return m_pollTime != 0; }
  void SetUsesDefaultInterestRates(bool on) { m_usesDefaultRates = on; }
  void PollInterestRates(Securities *securities, time_t now);

  // Customers whose option positions wait to be rebuilt, by symbol. A name
  // may join an option customer A and an equity customer B as A "___" B.
  std::map<std::string, std::set<std::string>> &PendingRefreshes() { return m_pending; }

private:
  std::map<uint32_t, double> m_curve;
  std::map<std::string, double> m_stockRates;
  uint32_t m_ratesChanged = 0;
  time_t m_pollTime = 0;
  bool m_usesDefaultRates = true;
  std::map<std::string, std::set<std::string>> m_pending;
};

// The option analytics' customer positions, as the refresh step sees them.
class OptionPositionRefresher {
public:
  virtual ~OptionPositionRefresher() = default;
  // Finds or makes the customer's positions; whether it has option or stock
  // entries.
  virtual bool HasEntries(const std::string &name) = 0;
  virtual void RefreshCustomerPositions(const std::string &customer, const std::string &symbol,
                                        const std::string &fullName) = 0;
  // Marks every entry of the customer for a refresh.
  virtual void MarkForRefresh(const std::string &name) = 0;
};

// The timer's step: rebuilds the waiting customers' positions, then polls
// the interest rates.
void RunPendingRefreshes(RateStores &stores, OptionPositionRefresher *refresher, Securities *securities, time_t now);

} // namespace qel
