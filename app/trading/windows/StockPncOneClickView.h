#pragma once
// What one-click trading from the point-and-click window's book reads of
// the station; the windows' area answers it from the document's roles.
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/pnc/StockPncOneClick.h"

namespace qel {

struct StockPncOneClickSettings {
  int useDisplayedQty = 0;                  // "PointNClick" "UseDisplayedQty"
  int32_t initialQuantity = 500;            // "PointNClick" "InitialQuantity"
  bool doNotResetQuantityPerSymbol = false; // "PointNClick" "DoNotResetQuantityPerSymbol"
};

class StockPncOneClickView {
public:
  virtual ~StockPncOneClickView() = default;
  // The route table, default destinations and queue names, with the
  // symbol's facts filled in.
  virtual StockPncClickRouting ClickRouting(const std::string &symbol) = 0;
  // The symbol's text in "Input" "DefaultInitQtyOverrides", when it has one.
  virtual std::optional<std::string> PerSymbolQuantity(const std::string &symbol) = 0;
  virtual bool IsOtcSymbol(const std::string &symbol) = 0;
  // An own working order's side: 'B' buy, 'S' sell, anything else another
  // kind (a cross); the order gone: ' '.
  virtual char OrderSide(const std::string &key) = 0;
  // The change-price dialog of an own working order.
  virtual void OpenChangePrice(const std::string &key) = 0;
  virtual StockPncOneClickSettings OneClickSettings() = 0;
};

} // namespace qel
