#pragma once
// What the kit's controls need of the station's document, handed to each
// control by the window that owns it. A control given no view behaves as
// the Parts say for "no active document": the symbol and customer lists come
// from the settings, quote panels find no security.
#include <string>
#include <vector>

namespace qel {

class Securities;

class ControlKitView {
public:
  virtual ~ControlKitView() = default;

  // The securities collection the quote panels take their securities from;
  // null when the station has none.
  virtual Securities *GetSecurities() = 0;
  // The recent symbols (oldest first) and the accounts the trader has used,
  // as the document keeps them.
  virtual std::vector<std::string> SymbolHistory() const = 0;
  virtual std::vector<std::string> CustomerChoices() const = 0;
  // The currency the station shows its amounts in ("USD"); empty at start.
  virtual std::string GetDocSharedText() const = 0;
  // "QuantityCalc" of section "Input": a double click on a quantity edit
  // opens the keypad.
  virtual bool QuantityCalc() const = 0;
  // "StockListMax" of section "Input": how many recent symbols are kept.
  virtual int StockListMax() const = 0;
  // "Yes", "No" or empty: whether the symbol is easy to borrow today.
  virtual std::string EasyToBorrowText(const std::string &symbol) const = 0;
};

} // namespace qel
