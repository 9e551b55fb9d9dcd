#pragma once
// What the two risk reports ask of the station: the securities collection
// (with the option feed's implied volatilities and the roots' deliverable
// multipliers), the shared option calculator they price with, and the
// document's current credit-limit processor. The option positions module
// hands the station's answers (StationPMAReportServices); tests hand a fake
// (app/positions/testing/FakePMAReportServices.h). User-interface thread.
#include <functional>
#include <memory>
#include <string>

namespace dov {
class CTarv6Account;
}

namespace qel {

class CCreditLimitProcessor;
class COptionAnalyticsCalculator;
class OptionAnalyticsHost;
class Security;
class SharedOptionCalculator;
struct OptionGreeks;

// The shared calculator as the risk reports price with it.
class RiskOptionPricer {
public:
  virtual ~RiskOptionPricer() = default;
  // 0 on success; value is then the option's theoretical value per share.
  virtual int CalculatePrice(const std::string &optionSymbol, double underlyingPrice, double volatilityPercent,
                             double &value) = 0;
  // 0 on success; greeks.delta is a fraction.
  virtual int CalculateGreeks(const std::string &optionSymbol, double underlyingPrice, OptionGreeks &greeks) = 0;
  // The date later prices are valued at (an OLE date); one outside 30000 to
  // 60000 is ignored.
  virtual void SetValuationDate(double oleDate) = 0;
};

class PMAReportServices {
public:
  virtual ~PMAReportServices() = default;

  // The program's shared calculator, made on the first ask; null when it
  // cannot be had.
  virtual RiskOptionPricer *GetSharedCalculator() = 0;

  // Securities::FindOrAdd: kind 0 works the kind out, 2 is the index kind;
  // a new security is subscribed. Null when none can be made.
  virtual Security *FindOrAdd(const std::string &symbol, int kind) = 0;
  // Securities::FindOrAddPNC with no listener.
  virtual Security *FindOrAddPNC(const std::string &symbol, int kind) = 0;
  // OptionSecurity::CalcImpliedVolatility (percent, 0 when none); false when
  // the security is no OptionSecurity.
  virtual bool CalcImpliedVolatility(const Security &security, double &volatilityPercent) = 0;
  // SecurityInfo::GetStockValue of an OptionSecurity's information record
  // (for an option root its deliverable multiplier); 0 without one.
  virtual double GetStockValue(const Security &security) = 0;

  // The document's current credit-limit processor; null while there is none.
  virtual CCreditLimitProcessor *GetCreditLimitProcessor() = 0;
  // CCreditLimitProcessor::FindAccount of that processor.
  virtual dov::CTarv6Account *FindCreditAccount(CCreditLimitProcessor &processor, const std::string &account) = 0;
};

// The station's answers over the option analytics' host, the module's
// shared calculator and the document's processor.
class StationPMAReportServices : public PMAReportServices {
public:
  StationPMAReportServices(OptionAnalyticsHost &host, SharedOptionCalculator &calculator,
                           std::function<CCreditLimitProcessor *()> processor);
  ~StationPMAReportServices() override;

  RiskOptionPricer *GetSharedCalculator() override;
  Security *FindOrAdd(const std::string &symbol, int kind) override;
  Security *FindOrAddPNC(const std::string &symbol, int kind) override;
  bool CalcImpliedVolatility(const Security &security, double &volatilityPercent) override;
  double GetStockValue(const Security &security) override;
  CCreditLimitProcessor *GetCreditLimitProcessor() override;
  dov::CTarv6Account *FindCreditAccount(CCreditLimitProcessor &processor, const std::string &account) override;

private:
  class CalculatorPricer;
  OptionAnalyticsHost &m_host;
  SharedOptionCalculator &m_calculator;
  std::function<CCreditLimitProcessor *()> m_processor;
  std::unique_ptr<CalculatorPricer> m_pricer;
};

} // namespace qel
