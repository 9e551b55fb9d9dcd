#pragma once
// The securities collection as the foundation services see it: finding a
// security by its symbol and reading the few prices they need. The quote
// feeds own the figures; a security without a quote answers 0.
#include <string>

namespace qel {

class Security {
public:
  virtual ~Security() = default;
  virtual double GetBid() const = 0;
  virtual double GetAsk() const = 0;
  // The mean of bid and ask; 0 while there is no quote.
  virtual double GetMidPrice() const = 0;
  // A second price, asked when the mid price is 0 (0 for currency pairs).
  virtual double GetFallbackPrice() const = 0;
  // For a currency security ("XXX CURRENCY") the rate of its quote, per
  // pound when quoted in pence; 0 without a quote.
  virtual double GetCurrencyRate() const = 0;
  // What order records read beyond prices; empty or 0 while the security's
  // kind or its quote record does not know it.
  // The collection's key text for the security (an option's series key).
  virtual std::string GetSecurityKeyText() const { return {}; }
  // The expiry day of an option's quote record.
  virtual int GetExpiryDay() const { return 0; }
  // The currency code the security trades in.
  virtual std::string GetCurrency() const { return {}; }
};

class Securities {
public:
  virtual ~Securities() = default;
  // The security of a symbol, made and subscribed when missing (kind 0: worked
  // out from the symbol). Null for an empty symbol or when none can be made.
  // The collection keeps ownership.
  virtual Security *FindOrAdd(const std::string &symbol, const char *clientName, int kind, bool noSubscribe) = 0;
  // Looks up without adding; kind 0 takes the first of any kind.
  virtual Security *Find(const std::string &symbol, int kind) = 0;
};

} // namespace qel
