#pragma once
// The windows that show money in the base currency, told when it changes,
// in a fixed order of named slots: a window's station fills its slot while
// it lives. The document's base-currency switch answers it.
#include <cstddef>
#include <string>

namespace qel {

// The order in which the switch tells its listeners.
enum class BaseCurrencySlot : size_t {
  kFlexPL,            // the flexible P/L window
  kBasketPL,          // each basket P/L window, each followed by "Basket P&L Modifiers"
  kCustomerPL,        // each customer P/L window
  kStreamingQuotes,   // each streaming basket quotes window
  kBasketAnalysis,    // each basket analysis window
  kBasketPLSelection, // "Basket P&L Selection"
  kQuickBasketOrder,  // "Quick Basket Order"
  kListAnalysis,      // "List Analysis"
  kMainWindow,        // the status panes, and the blotter repainted
  kCount,
};

class BaseCurrencyListener {
public:
  virtual ~BaseCurrencyListener() = default;
  virtual void OnBaseCurrencyChanged(const std::string &currency) = 0;
};

class BaseCurrencyListeners {
public:
  virtual ~BaseCurrencyListeners() = default;
  // Not owned; null empties the slot.
  virtual void SetListener(BaseCurrencySlot slot, BaseCurrencyListener *listener) = 0;
  virtual BaseCurrencyListener *GetListener(BaseCurrencySlot slot) const = 0;
};

} // namespace qel
