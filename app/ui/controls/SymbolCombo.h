#pragma once
// The symbol combo of the order-entry forms: recent symbols plus a default
// symbol, and, on the main window's order bar, a typing shortcut: a digit
// typed after the symbol moves on to the next field ("0" puts "MKT" there,
// any other digit starts the next field's text). It neither checks nor
// completes what the user types.
#include <string>

#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class ControlKitView;

// Adds the texts the box does not hold yet (exact, case-insensitive).
void AddComboTexts(plat::ControlSurface &surface, int id, const std::vector<std::string> &texts, bool skip_held);

class CSymbolCombo : public plat::CControlModel {
public:
  // Reads "TabByDefault" and the mode's default symbol (section "Rir"). The
  // view (may be null: no document) outlives the combo.
  CSymbolCombo(bool stock_mode, bool digit_forwarding, ControlKitView *view);

  void PreSubclassWindow() override { FillSymbolList(); }
  // The document's recent symbols (or, without one, "Stocks" of "Input"),
  // then the default symbol selected by prefix, even an empty one.
  void FillSymbolList();
  // Stock (true) or option symbols: re-reads the default and fills again
  // (entries are only added).
  void SetOptionMode(bool stock_mode);
  // The edit changed: the digit shortcut.
  void OnEditChange();
  bool OnReflectedCommand(int code) override;

  bool StockMode() const { return m_stockMode; }
  const std::string &DefaultSymbol() const { return m_defaultSymbol; }

private:
  void ReadDefault();

  ControlKitView *m_view;
  int m_tabByDefault = 1;
  bool m_stockMode = true;
  bool m_digitForwarding = false;
  std::string m_defaultSymbol;
};

} // namespace qel
