#pragma once
// What the option analytics ask of the station: the securities, the option
// quote processor's facts (expirations, the roots' deliverables and
// underlyings), the time-and-sales service, the customer positions and the
// start-up mode. The option positions module answers it over the document's
// modules; tests hand a fake (testing/FakeOptionAnalyticsHost.h). Each
// answer may be absent (null, 0 or empty) while the service is.
#include <cstdint>
#include <string>

namespace qel {

class CTimeAndSalesProcessor;
class CustomerPositionCollection;
class Securities;

class OptionAnalyticsHost {
public:
  virtual ~OptionAnalyticsHost() = default;

  virtual Securities *GetSecurities() = 0;
  virtual CustomerPositionCollection *GetCustomerPositions() = 0;
  // Null when time and sales are not available.
  virtual CTimeAndSalesProcessor *GetTimeAndSalesProcessor() = 0;

  // The option/future quote processor (absent without the option-quote
  // entitlement).
  virtual bool HasOptionQuoteProcessor() = 0;
  // The expiration date of an option's quote record as YYYYMMDD; 0 when the
  // record or its date is unknown.
  virtual int32_t GetOptionExpirationDate(const std::string &optionSymbol) = 0;
  // The number in the value text of a root's (or stock's) quote data, as
  // SecurityInfo::GetStockValue reads it; 0 without data.
  virtual double GetRootStockValue(const std::string &root) = 0;
  // The underlying known for an option root; "" while unknown (the quote
  // server is then asked for it).
  virtual std::string GetUnderlyingOfRoot(const std::string &root) = 0;

  // On from construction while the router replays the day.
  virtual bool IsStartupMode() const = 0;
};

} // namespace qel
