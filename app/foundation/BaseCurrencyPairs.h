#pragma once
// The base currency as the pairs see it: the currency in force, and the slot
// through which the document's base currency switch asks the pairs before it
// changes (their spreads are numbers in the base currency and are not
// converted).
#include <string>

namespace qel {

// What the switch asks of the pairs.
class BaseCurrencyPairs {
public:
  virtual ~BaseCurrencyPairs() = default;
  // This station's pairs that are active.
  virtual int CountActive() const = 0;
  // Whether any pair is defined (the stored pair templates).
  virtual bool AnyDefined() const = 0;
};

class BaseCurrencyPairsSlot {
public:
  virtual ~BaseCurrencyPairsSlot() = default;
  // The base currency in force ("USD" unless the settings or the user chose
  // another).
  virtual const std::string &Get() const = 0;
  // Not owned; null: no pairs, nothing refused or warned.
  virtual void SetPairs(BaseCurrencyPairs *pairs) = 0;
  virtual BaseCurrencyPairs *GetPairs() const = 0;
};

} // namespace qel
