#pragma once
// The option position store: for every customer key (one account, or an
// option account and an equity account joined by "___"), the option
// positions grouped by underlying in strike rows that hold the call and the
// put of one series, priced with the option analytics; beside them the
// station's pricing inputs: the interest-rate curve, one dividend record per
// stock and the rows' own volatilities, carried across runs in the
// checkpoint files. One store per station, owned by the option positions
// module. User-interface thread only.
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionSymbols.h"

namespace qel {

class COptionPositions;
class CustomerPositionItem;
class OptionAnalyticsHost;

// The nine quote symbols of the default interest-rate curve and their terms.
struct InterestRateSymbol {
  const char *symbol;
  uint32_t days;
};
inline constexpr InterestRateSymbol kInterestRateSymbols[9] = {{"INT30D", 30},   {"INT60D", 60},   {"INT90D", 90},
                                                               {"INT120D", 120}, {"INT180D", 180}, {"INT1Y", 365},
                                                               {"INT2Y", 730},   {"INT3Y", 1095},  {"INT5Y", 1825}};

// One stock's dividends (twelve slots) and its default volatility.
class C_Dividends {
public:
  static constexpr int kSlots = 12;
  struct Slot {
    double date = 0; // OLE date; 0 when empty
    double amount = 0;
  };
  // Ignores an index of 12 or more; raises the version when the date or
  // the amount moves by more than 1e-7.
  void SetDividend(int index, double date, double amount);

  int32_t m_version = 0;
  Slot m_slots[kSlots];
  double m_defaultVolatility = 0; // percent; 0 when unknown
};

// One strike row: the call and the put of one root, expiry and strike.
class CPositionEntry {
public:
  explicit CPositionEntry(const std::string &key, const std::map<std::string, int> &months);

  // Column 0..7 as the option lists show it; "" for any other.
  std::string GetColumnText(int column);
  void ClearResults();
  // The row's volatility as the user or a checkpoint gave it.
  void SetOwnVolatility(double volatilityPercent) {
    m_volatility = volatilityPercent;
    m_defaultVolatility = false;
  }

  int32_t m_callContracts = 0;
  int32_t m_putContracts = 0;
  int32_t m_sizes[4] = {0, 0, 0, 0};
  int32_t m_sizesCopy[4] = {0, 0, 0, 0};
  int32_t m_settings[2] = {1, 1};
  double m_volatility = 0; // percent
  double m_bidAskVolatility[4] = {0, 0, 0, 0};
  double m_callValue = 0;
  double m_callDelta = 0; // shares per contract
  double m_putValue = 0;
  double m_putDelta = 0;
  double m_strike = 0;
  double m_underlyingVolatility = 0; // percent
  uint8_t m_expiryDay = 0;
  uint8_t m_expiryMonth = 0;
  int32_t m_expiryYear = 0;
  uint32_t m_color = 0xFFDEC0;
  std::string m_key;
  std::string m_shortDescription;
  std::string m_longDescription;
  std::string m_formulas[4];
  bool m_defaultVolatility = true;
  bool m_bidAskDefault[4] = {true, true, true, true};
  bool m_star = false;
};

// One customer key's positions in one underlying, priced with its own
// analytics inputs.
class COptionPositionEntries : public COptionAnalytics {
public:
  COptionPositionEntries(COptionPositions &store, const std::string &underlying);

  // Null for an empty key; the existing row, else a new one.
  CPositionEntry *PositionEntry(const std::string &key);
  // The same; fills the long description from a confirmed expiry.
  CPositionEntry *PositionEntry(const std::string &key, const OptionModelRecord &option);
  void Recalculate(double underlyingPrice);
  // The position's value at a scenario; `delta` in shares.
  double PositionValueAt(double underlyingPrice, double volatilityShift, int32_t dayOffset, double &delta);
  // The store's record of the stock, made empty when missing.
  C_Dividends *Get_StockDividends(const std::string &stock);

  int32_t m_stockQuantity = 0;
  int32_t m_callContracts = 0;
  int32_t m_putContracts = 0;
  double m_positionDelta = 0;
  double m_positionGamma = 0;
  std::vector<std::unique_ptr<CPositionEntry>> m_rows; // creation order
  std::map<std::string, CPositionEntry *> m_rowsByKey;
  std::string m_underlying;
  uint32_t m_ratesVersion = 0;
  uint32_t m_dividendsVersion = 0;

private:
  COptionPositions &m_store;
};

// One customer key.
class CCustOptionPositions {
public:
  CCustOptionPositions(COptionPositions &store, const std::string &key);

  COptionPositionEntries *OptionPositionEntries(const std::string &underlying);
  // The window registries (state 1 registered, 2 needs refresh), keyed by
  // the window's address.
  void AddAnalyticsWindow(const void *window);
  void AddOptionChainWindow(const void *window);
  void RemoveWindow(const void *window);
  // With the flag, marks every registered window 2; true when either
  // registry is not empty.
  bool MarkListeners(bool mark);
  // The existing entries of an underlying; null when none.
  COptionPositionEntries *FindOptionPositionEntries(const std::string &underlying) const;

  std::string m_key;
  std::map<const void *, uint8_t> m_analyticsWindows;
  std::map<const void *, uint8_t> m_optionChainWindows;
  std::map<std::string, std::unique_ptr<COptionPositionEntries>> m_underlyings;

private:
  COptionPositions &m_store;
};

class COptionPositions {
public:
  static constexpr const char *kRatesFile = "OptionAnalyticsInterestRatesAndDividends.ckp";
  static constexpr const char *kVolatilityFile = "OptionAnalyticsVolatility.ckp";
  static constexpr const char *kBidAskSizeFile = "OptionAnalyticsVolatilityBidAskSize.ckp";
  static constexpr const char *kFormulaFile = "OptionStreamingQuoteFormula.ckp";

  // `folder`: where the checkpoint files live (the working folder when
  // empty). `startTime`: seconds since the epoch, the rate polling's stamp.
  COptionPositions(OptionAnalyticsHost &host, OptionSymbolDescriptions &descriptions, std::string folder,
                   time_t startTime);
  ~COptionPositions();
  COptionPositions(const COptionPositions &) = delete;
  COptionPositions &operator=(const COptionPositions &) = delete;

  // --- customer keys
  CCustOptionPositions *CustOptionPositions(const std::string &key);
  CCustOptionPositions *FindCustOptionPositions(const std::string &key) const;
  void RefreshCustomerPositions(const std::string &account, const std::string &symbol, const std::string &combinedKey);
  void ApplyPositionItem(CCustOptionPositions &store, CustomerPositionItem *item, CustomerPositionItem *partner);
  // An account holds a symbol: when it is half of a combined key, the
  // symbol waits in that key's pending refreshes.
  void AddAccountSymbol(const std::string &account, const std::string &symbol);
  // The document's timer step: pending refreshes, then the rate polling.
  void OnTimer(time_t now);
  void RunPendingRefreshes();
  void PollInterestRates(time_t now);
  // Marks every registered window of every customer key as changed.
  void NotifyOptionPositionListeners();

  // --- inputs
  void LoadCheckpoints();
  void SaveCheckpoints();
  // Loads the checkpoints on the first call of the run.
  void EnsureLoaded();
  bool IsLoaded() const { return m_loaded; }
  uint32_t GetInputsVersion(const std::string &stock);
  C_Dividends *FindStockDividends(const std::string &stock) const;
  C_Dividends *Get_StockDividends(const std::string &stock);
  C_Dividends *FindStockDividendsInPositions(const std::string &stock);
  void MarkFeedDividends(const std::string &stock) { m_feedDividends.insert(stock); }
  void UnmarkFeedDividends(const std::string &stock) { m_feedDividends.erase(stock); }
  bool HasFeedDividends(const std::string &stock) const { return m_feedDividends.count(stock) != 0; }

  void SetInterestRatePoint(int64_t days, double ratePercent);
  const std::map<uint32_t, double> &InterestRateCurve() const { return m_curve; }
  bool UsesDefaultInterestRates() const { return m_useDefaultRates; }
  void SetUseDefaultInterestRates(bool on) { m_useDefaultRates = on; }
  // -1e12 for an empty symbol or one without a rate.
  double GetShortSaleStockRate(const std::string &symbol) const;
  void SetShortSaleStockRate(const std::string &symbol, double ratePercent);
  // Empties the table; a table that held rates raises the rates version,
  // so that a stock whose rate went falls back to the interest rates.
  void ClearShortSaleStockRates();
  const std::map<std::string, double> &ShortSaleStockRates() const { return m_stockRates; }
  uint32_t GetRatesVersion() const { return m_ratesVersion; }
  bool IsPollingRates() const { return m_ratePollStamp != 0; }
  // The polling runs again from `now` (seconds since the epoch), as at the
  // start of the program.
  void RestartRatePolling(time_t now) { m_ratePollStamp = now; }

  double GetSecurityLastPrice(const std::string &symbol);
  void SubscribeRateSymbols();
  void UnsubscribeRateSymbols();

  const std::string &GetRatesPath() const { return m_ratesPath; }
  const std::string &GetVolatilityPath() const { return m_volatilityPath; }
  const std::string &GetFolder() const { return m_folder; }

  OptionAnalyticsHost &Host() { return m_host; }
  OptionSymbolDescriptions &Descriptions() { return m_descriptions; }
  const std::map<std::string, int> &Months() const { return m_months; }
  const std::map<std::string, std::unique_ptr<CCustOptionPositions>> &Customers() const { return m_customers; }
  const std::map<std::string, std::string> &Partners() const { return m_partners; }
  std::map<std::string, std::set<std::string>> &PendingRefreshes() { return m_pending; }
  const std::map<std::string, std::unique_ptr<C_Dividends>> &Dividends() const { return m_dividends; }

private:
  // The pieces of LoadCheckpoints and SaveCheckpoints (OptionCheckpoints.cpp).
  void BuildCheckpointPaths();

  OptionAnalyticsHost &m_host;
  OptionSymbolDescriptions &m_descriptions;
  std::string m_folder;
  std::map<std::string, std::unique_ptr<CCustOptionPositions>> m_customers;
  std::map<std::string, std::string> m_partners;
  std::map<std::string, std::set<std::string>> m_pending;
  std::map<uint32_t, double> m_curve;
  bool m_useDefaultRates = true;
  uint32_t m_ratesVersion = 0;
  std::map<std::string, double> m_stockRates;
  std::map<std::string, std::unique_ptr<C_Dividends>> m_dividends;
  std::set<std::string> m_feedDividends;
  std::map<std::string, int> m_months;
  bool m_loaded = false;
  std::string m_ratesPath, m_volatilityPath, m_bidAskSizePath, m_formulaPath;
  time_t m_ratePollStamp = 0;
};

// FindOrAdd of the nine interest-rate symbols without a client name (the
// option analytics calculator's subscription).
void SubscribeInterestRateSymbols(OptionAnalyticsHost &host);

} // namespace qel
