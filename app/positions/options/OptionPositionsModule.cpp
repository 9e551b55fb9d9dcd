/*
 * Builds the chain of option analytics parts, offers them through the module context and answers
 * their questions about the station. Connect finds the customer positions and the account index,
 * registers the timer tick and hands the tables and the analytics out through the install
 * callbacks. The answers come from the callbacks in m_sources at the moment of asking, and an
 * unset callback or a null answer turns into null, false, 0 or an empty string. TearDown cuts the
 * outward links while the parts still exist; the destructor then frees users before what they use.
 */
#include "app/positions/options/OptionPositionsModule.h"

#include <utility>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSecurityAnalytics.h"
#include "app/positions/options/OptionSymbols.h"
#include "app/positions/options/PMACacheMarket.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/positions/options/PMAReportServices.h"
#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

namespace {

// The quote record's expiration field (its 32-bit YYYYMMDD number).
constexpr int kExpirationTag = 127;

// The constructor, the startup step and the timer tick take their time here, so the store measures
// its polling interval on one clock, in whole seconds.
time_t NowSeconds() { return static_cast<time_t>(plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime())); }

// Splits the number by division: 20240119 gives year 2024, month 1 and day 19. A field of 0 fails
// on the year. The day is held to 1 to 31 whatever the month.
bool IsCalendarNumber(uint32_t yyyymmdd) {
  const uint32_t year = yyyymmdd / 10000;
  const uint32_t month = yyyymmdd / 100 % 100;
  const uint32_t day = yyyymmdd % 100;
  return year >= 1900 && year <= 2999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The shared calculator as the option hedges ask it, by the option's
// symbol.
class SharedGreeksCalculator : public OptionGreeksCalculator {
public:
  explicit SharedGreeksCalculator(SharedOptionCalculator &shared) : m_shared(shared) {}
  // Without a calculator the answer is 1 and greeks is not touched; callers must test for 0 before
  // reading it.
  int CalculateGreeks(Security &option, double underlyingPrice, OptionGreeks &greeks) override {
    COptionAnalyticsCalculator *calculator = m_shared.Get();
    return calculator ? calculator->CalculateGreeks(option.GetSymbol(), underlyingPrice, greeks) : 1;
  }

private:
  SharedOptionCalculator &m_shared;
};

} // namespace

// The parts take references to ones made before them, and members are initialised in the order the
// class declares them, so that order must stay: descriptions, store, calculator, then the parts
// that price with it.
OptionPositionsModule::OptionPositionsModule(Sources sources, std::string folder)
    : m_sources(std::move(sources)), m_descriptions(std::make_unique<OptionSymbolDescriptions>(*this)),
      m_store(std::make_unique<COptionPositions>(*this, *m_descriptions, std::move(folder), NowSeconds())),
      m_calculator(std::make_unique<SharedOptionCalculator>(*this, *m_store)),
      m_securityAnalytics(std::make_unique<OptionSecurityAnalytics>(*m_store, *m_calculator)),
      m_pmaMarket(std::make_unique<PMACacheMarket>(*m_store, *m_calculator)),
      // The pick order of the prep queue and the watches only spreads the
      // work; any seed will do, the clock's gives each run its own.
      m_pmaTables(
          std::make_unique<PMACacheTables>(*m_pmaMarket, static_cast<uint32_t>(plat::GetTickCount64() & 0xFFFFFFFF))),
      m_reportServices(std::make_unique<StationPMAReportServices>(*this, *m_calculator,
                                                                  [this]() -> CCreditLimitProcessor * {
                                                                    return m_sources.creditLimitProcessor
                                                                               ? m_sources.creditLimitProcessor()
                                                                               : nullptr;
                                                                  })),
      m_greeks(std::make_unique<SharedGreeksCalculator>(*m_calculator)) {}

// The schedule works the tables, the tables price through the market, the
// market through the calculator, the calculator reads the store, the store
// the descriptions.
OptionPositionsModule::~OptionPositionsModule() {
  // The same order as the reverse of the declarations; written out, it holds even if the members
  // are moved in the class.
  m_greeks.reset();
  m_reportServices.reset();
  m_pmaDlg.reset();
  m_pmaTables.reset();
  m_pmaMarket.reset();
  m_securityAnalytics.reset();
  m_calculator.reset();
  m_store.reset();
  m_descriptions.reset();
}

ModuleDeclaration OptionPositionsModule::Declare() const {
  // The needs are what Connect looks up and the offers what it provides; a service added to one
  // place must be added to the other.
  return {.needs = Interfaces<CustomerPositionCollection, AccountSymbolIndex>(),
          .optional = {},
          .offers = Interfaces<OptionAnalyticsHost, COptionPositions, OptionSymbolDescriptions, SharedOptionCalculator,
                               PMACacheTables, PMAReportServices, OptionGreeksCalculator>()};
}

void OptionPositionsModule::Connect(ModuleContext &context) {
  m_positions = context.Find<CustomerPositionCollection>();
  m_accountSymbols = context.Find<AccountSymbolIndex>();
  if (m_accountSymbols) {
    // The follower captures the store, not the module, and stays in the index until TearDown takes
    // it off, so TearDown must run before the store is destroyed.
    COptionPositions &store = *m_store;
    m_accountSymbols->SetFollower(
        [&store](const std::string &account, const std::string &symbol) { store.AddAccountSymbol(account, symbol); });
  }
  context.Provide<OptionAnalyticsHost>(*this);
  context.Provide<COptionPositions>(*m_store);
  context.Provide<OptionSymbolDescriptions>(*m_descriptions);
  context.Provide<SharedOptionCalculator>(*m_calculator);
  context.Provide<PMACacheTables>(*m_pmaTables);
  context.Provide<PMAReportServices>(*m_reportServices);
  context.Provide<OptionGreeksCalculator>(*m_greeks);
  context.AddTimer(kDocumentTimer, [this] { m_store->OnTimer(NowSeconds()); });
  m_pmaTables->SetPositions(m_positions);
  if (m_sources.installRiskPriceCache)
    m_sources.installRiskPriceCache(m_pmaTables.get());
  if (m_sources.installOptionAnalytics)
    m_sources.installOptionAnalytics(m_securityAnalytics.get());
}

void OptionPositionsModule::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kOptionPositions) {
    // The store was made with the document; its polling counts from here.
    m_store->RestartRatePolling(NowSeconds());
  } else if (step == StartupStep::kPMACacheDlg) {
    // A repeated step keeps the dialog already made, so pointers from GetPMACacheDlg stay good
    // until TearDown.
    if (!m_pmaDlg) {
      m_pmaDlg = std::make_unique<PMACacheDlg>(*m_pmaTables, *this, m_pma, plat::GetLoop());
      m_pmaDlg->Create();
    }
  }
}

void OptionPositionsModule::OnClose(ClosingPart part) {
  // The flag is set before the write and not cleared, so a second closing call leaves the files
  // alone.
  if (part == ClosingPart::kOptionPositions && !m_saved) {
    m_saved = true;
    m_store->SaveCheckpoints();
  }
}

// The dialog goes first because it works the tables and has this module as its host. The other
// parts stay alive until the destructor, so references taken through the accessors remain good
// after this call.
void OptionPositionsModule::TearDown() {
  // The positions and the option securities outlive this module's parts:
  // they must not reach the tables or the analytics any more.
  m_pmaDlg.reset();
  if (m_sources.installRiskPriceCache)
    m_sources.installRiskPriceCache(nullptr);
  if (m_sources.installOptionAnalytics)
    m_sources.installOptionAnalytics(nullptr);
  m_pmaTables->SetPositions(nullptr);
  if (m_accountSymbols)
    m_accountSymbols->SetFollower(nullptr);
  m_accountSymbols = nullptr;
}

Securities *OptionPositionsModule::GetSecurities() { return m_sources.securities ? m_sources.securities() : nullptr; }

CTimeAndSalesProcessor *OptionPositionsModule::GetTimeAndSalesProcessor() {
  return m_sources.timeAndSales ? m_sources.timeAndSales() : nullptr;
}

bool OptionPositionsModule::HasOptionQuoteProcessor() {
  return m_sources.optionQuotes && m_sources.optionQuotes() != nullptr;
}

// Three cases answer 0: no quote processor, no record for the symbol, and an expiration field that
// is no calendar number. A field of 20240119 comes back unchanged.
int32_t OptionPositionsModule::GetOptionExpirationDate(const std::string &optionSymbol) {
  COptionFutureQuoteProcessor *quotes = m_sources.optionQuotes ? m_sources.optionQuotes() : nullptr;
  // Found, never made: asking about a symbol subscribes nothing.
  const CTarv4Option *record = quotes ? quotes->Quotes().Find(optionSymbol) : nullptr;
  if (!record)
    return 0;
  const uint32_t expiration = record->GetUnsigned(kExpirationTag);
  return IsCalendarNumber(expiration) ? static_cast<int32_t>(expiration) : 0;
}

double OptionPositionsModule::GetRootStockValue(const std::string &root) {
  COptionFutureQuoteProcessor *quotes = m_sources.optionQuotes ? m_sources.optionQuotes() : nullptr;
  // The series descriptions take this as their deliverable multiplier, so 0 marks a series that
  // cannot be valued.
  return quotes ? quotes->GetRootStockValue(root) : 0;
}

std::string OptionPositionsModule::GetUnderlyingOfRoot(const std::string &root) {
  COptionFutureQuoteProcessor *quotes = m_sources.optionQuotes ? m_sources.optionQuotes() : nullptr;
  return quotes ? quotes->GetUnderlyingSymbol(root) : std::string();
}

bool OptionPositionsModule::IsStartupMode() const { return m_sources.startupMode && m_sources.startupMode(); }

bool OptionPositionsModule::IsHouseDeskBranch() const {
  return m_sources.houseDeskBranch && m_sources.houseDeskBranch();
}

bool OptionPositionsModule::IsViewingAllQueues() const {
  return m_sources.viewingAllQueues && m_sources.viewingAllQueues();
}

} // namespace qel
