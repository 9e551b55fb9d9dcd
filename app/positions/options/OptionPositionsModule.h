#pragma once
// The option analytics as one of the document's modules: it owns the option
// position store, the option symbol descriptions and the shared option
// calculator for the document's life and offers them to the modules after
// it. It is the analytics' view of the station (OptionAnalyticsHost) over
// what the modules before it provide: the securities and the quote
// processors (through the document's sources), the customer positions and
// the accounts' symbols. On the document's 250-ms beat it works the store's
// pending refreshes and polls the interest-rate quotes; as the document
// closes it writes the checkpoint files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/PMACacheDlg.h"

namespace qel {

class AccountSymbolIndex;
class CCreditLimitProcessor;
class OptionGreeksCalculator;
class PMAReportServices;
class COptionFutureQuoteProcessor;
class COptionPositions;
class OptionAnalyticsServices;
class OptionSecurityAnalytics;
class OptionSymbolDescriptions;
class PMACacheMarket;
class PMACacheTables;
class RiskPriceCache;
class SharedOptionCalculator;

// The portfolio-margin switch and timings ("PMA", read by the document's
// settings table at construction and written back there), in milliseconds.
using PmaSettings = PMASettings;

class OptionPositionsModule final : public DocumentModule, public OptionAnalyticsHost, public PMACacheDlgHost {
public:
  // The document's 250-ms timer.
  static constexpr uintptr_t kDocumentTimer = 109;

  // What the module reads of the document's other parts at each use (any
  // may answer null: the collection before it is made, the processors
  // before initialisation and after teardown).
  struct Sources {
    std::function<Securities *()> securities;
    std::function<COptionFutureQuoteProcessor *()> optionQuotes;
    std::function<CTimeAndSalesProcessor *()> timeAndSales;
    std::function<bool()> startupMode;
    std::function<bool()> houseDeskBranch;
    // "QueToView" of section "Rir" is "ALL".
    std::function<bool()> viewingAllQueues;
    // Where the module hands what it makes for the others (null as it
    // tears down): the portfolio-margin tables to the positions' host, and
    // the analytics to the option feed's securities.
    std::function<void(RiskPriceCache *)> installRiskPriceCache;
    std::function<void(OptionAnalyticsServices *)> installOptionAnalytics;
    // The document's current credit-limit processor (null while the
    // credit-limit server is not connected), for the risk reports.
    std::function<CCreditLimitProcessor *()> creditLimitProcessor;
  };
  // folder: where the checkpoint files live (the working folder when
  // empty).
  explicit OptionPositionsModule(Sources sources, std::string folder = {});
  ~OptionPositionsModule() override;
  OptionPositionsModule(const OptionPositionsModule &) = delete;
  OptionPositionsModule &operator=(const OptionPositionsModule &) = delete;

  const char *Name() const override { return "OptionPositions"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // "OptionPositions": the document has read its settings and the rate
  // polling starts; "PMACacheDlg" (after logon): the portfolio-margin
  // cache's schedule is made; "OptionPositions.Close": the windows are
  // closed and the checkpoint files are written.
  void OnStartupStep(StartupStep step) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;
  void Configure(const PmaSettings &settings) { m_pma = settings; }

  COptionPositions &Store() { return *m_store; }
  OptionSymbolDescriptions &Descriptions() { return *m_descriptions; }
  SharedOptionCalculator &SharedCalculator() { return *m_calculator; }
  const PmaSettings &Pma() const { return m_pma; }
  PMACacheTables &PMATables() { return *m_pmaTables; }
  OptionSecurityAnalytics &SecurityAnalytics() { return *m_securityAnalytics; }
  // What the risk reports and the option hedges price with.
  PMAReportServices &ReportServices() { return *m_reportServices; }
  OptionGreeksCalculator &GreeksCalculator() { return *m_greeks; }
  // Null until the "PMACacheDlg" step.
  PMACacheDlg *GetPMACacheDlg() { return m_pmaDlg.get(); }

  // --- OptionAnalyticsHost
  Securities *GetSecurities() override;
  CustomerPositionCollection *GetCustomerPositions() override { return m_positions; }
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override;
  bool HasOptionQuoteProcessor() override;
  int32_t GetOptionExpirationDate(const std::string &optionSymbol) override;
  double GetRootStockValue(const std::string &root) override;
  std::string GetUnderlyingOfRoot(const std::string &root) override;
  bool IsStartupMode() const override;

  // --- PMACacheDlgHost
  bool IsHouseDeskBranch() const override;
  bool IsViewingAllQueues() const override;

private:
  Sources m_sources;
  PmaSettings m_pma;
  CustomerPositionCollection *m_positions = nullptr;
  AccountSymbolIndex *m_accountSymbols = nullptr;
  std::unique_ptr<OptionSymbolDescriptions> m_descriptions;
  std::unique_ptr<COptionPositions> m_store;
  std::unique_ptr<SharedOptionCalculator> m_calculator;
  std::unique_ptr<OptionSecurityAnalytics> m_securityAnalytics;
  std::unique_ptr<PMACacheMarket> m_pmaMarket;
  std::unique_ptr<PMACacheTables> m_pmaTables;
  std::unique_ptr<PMACacheDlg> m_pmaDlg;
  std::unique_ptr<PMAReportServices> m_reportServices;
  std::unique_ptr<OptionGreeksCalculator> m_greeks;
  bool m_saved = false;
};

} // namespace qel
