/*
 * Passes the risk reports' requests to the station, so the reports need no knowledge of the host,
 * the securities collection or the calculator. Look-ups fetch the collection from the host at each
 * call and return null when it has none. Pricing goes through a small adapter that is kept between
 * calls and rebuilt when the shared calculator changes.
 */
#include "app/positions/options/PMAReportServices.h"

#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionAnalyticsHost.h"

namespace qel {

// Holds a reference without owning the calculator, so it must not be used after that calculator is
// gone.
class StationPMAReportServices::CalculatorPricer : public RiskOptionPricer {
public:
  explicit CalculatorPricer(COptionAnalyticsCalculator &calculator) : m_calculator(calculator) {}
  int CalculatePrice(const std::string &optionSymbol, double underlyingPrice, double volatilityPercent,
                     double &value) override {
    return m_calculator.CalculatePrice(optionSymbol, underlyingPrice, volatilityPercent, value);
  }
  int CalculateGreeks(const std::string &optionSymbol, double underlyingPrice, OptionGreeks &greeks) override {
    return m_calculator.CalculateGreeks(optionSymbol, underlyingPrice, greeks);
  }
  void SetValuationDate(double oleDate) override { m_calculator.SetValuationDate(oleDate); }
  COptionAnalyticsCalculator &Calculator() const { return m_calculator; }

private:
  COptionAnalyticsCalculator &m_calculator;
};

StationPMAReportServices::StationPMAReportServices(OptionAnalyticsHost &host, SharedOptionCalculator &calculator,
                                                   std::function<CCreditLimitProcessor *()> processor)
    : m_host(host), m_calculator(calculator), m_processor(std::move(processor)) {}

// Defined here because the unique_ptr member needs the complete CalculatorPricer to delete it, and
// the header just declares that class.
StationPMAReportServices::~StationPMAReportServices() = default;

RiskOptionPricer *StationPMAReportServices::GetSharedCalculator() {
  COptionAnalyticsCalculator *calculator = m_calculator.Get();
  if (!calculator)
    return nullptr;
  // Comparing addresses keeps one adapter for one calculator. When Get returns another, the old
  // adapter is destroyed, and a pointer handed out earlier dangles; callers should ask again
  // rather than store it.
  if (!m_pricer || &m_pricer->Calculator() != calculator)
    m_pricer = std::make_unique<CalculatorPricer>(*calculator);
  return m_pricer.get();
}

Security *StationPMAReportServices::FindOrAdd(const std::string &symbol, int kind) {
  Securities *securities = m_host.GetSecurities();
  return securities ? securities->FindOrAdd(symbol, nullptr, kind, false) : nullptr;
}

Security *StationPMAReportServices::FindOrAddPNC(const std::string &symbol, int kind) {
  Securities *securities = m_host.GetSecurities();
  return securities ? securities->FindOrAddPNC(symbol, kind, nullptr) : nullptr;
}

bool StationPMAReportServices::CalcImpliedVolatility(const Security &security, double &volatilityPercent) {
  const auto *option = dynamic_cast<const OptionSecurity *>(&security);
  if (!option)
    return false;
  // Written for an option security alone; on false the caller's variable keeps its value.
  volatilityPercent = option->CalcImpliedVolatility();
  return true;
}

double StationPMAReportServices::GetStockValue(const Security &security) {
  if (!dynamic_cast<const OptionSecurity *>(&security))
    return 0;
  return m_host.GetRootStockValue(security.GetSymbol());
}

CCreditLimitProcessor *StationPMAReportServices::GetCreditLimitProcessor() {
  // The function is asked each time, so a replaced processor is seen at once; the test is needed
  // because calling an empty std::function throws.
  return m_processor ? m_processor() : nullptr;
}

dov::CTarv6Account *StationPMAReportServices::FindCreditAccount(CCreditLimitProcessor &processor,
                                                                const std::string &account) {
  return processor.FindAccount(account);
}

} // namespace qel
