#pragma once
// What the windows a customer P/L window opens for itself read of the
// station (the cash balances and the margin requirements), answered from the
// roles of the document's modules: the base currency and the rates, the FX
// switch, and their list look from section "PLWindow".
#include <string>

#include "app/positions/windows/MarginRequirementsDlg.h"
#include "app/positions/windows/MoneyBalancesDlg.h"

namespace qel {

class AreaWindows;
class BaseCurrencyPairsSlot;
class CustomerPositionCollection;
class DocumentCommandState;
class FoundationHost;
class PMAReportServices;
class QuoteSources;

class PLDialogsStation final : public MoneyBalancesView, public MarginRequirementsView {
public:
  // The roles they read besides the base currency, the foundation and the
  // quotes; each may be null.
  struct Sources {
    DocumentCommandState *commands = nullptr;
    PMAReportServices *riskServices = nullptr;
    CustomerPositionCollection *positions = nullptr;
    // The window port the FX ticket opens through.
    AreaWindows *windows = nullptr;
  };
  PLDialogsStation(const BaseCurrencyPairsSlot &baseCurrency, FoundationHost &foundation, QuoteSources &quotes,
                   Sources sources);

  // ---- MoneyBalancesView
  std::string BaseCurrency() override;
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override;
  bool IsFxTradeAvailable() override;
  std::string LastCurrencyPair() override;
  std::string MakeUsdPairSymbol(const std::string &currency) override;
  void OpenFxTrade(const std::string &pair, const std::string &account) override;
  PLListLook ListLook() override;

  // ---- MarginRequirementsView
  bool HasCreditProcessor() override;
  dov::CreditCheckAccount *FindCreditAccount(const std::string &account) override;
  // Each item's security from the quotes; an item without one, or whose
  // quantity is past an order's, is left out (logged).
  std::optional<std::vector<MarginPositionLine>> PositionLines(const std::string &account) override;
  std::string RegtReportExt() override;
  void WriteRegtReportExt(const std::string &format) override;
  std::string WorkingFolder() override;
  bool SaveTextFile(const std::string &path, const std::string &text) override;

private:
  const BaseCurrencyPairsSlot &m_baseCurrency;
  FoundationHost &m_foundation;
  QuoteSources &m_quotes;
  Sources m_sources;
};

} // namespace qel
