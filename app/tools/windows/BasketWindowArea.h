#pragma once
// The baskets' window area: the sent-basket list's, the analysis windows'
// and the P&L windows' station over the baskets module's engine, the
// quotes, the trader's branches and the base currency; and the index
// position windows' station over the positions, the day's baskets and the
// risk analysis, with the main window's "Index Position/P&L Summary..."
// that opens them with the account the analysis window left; and the
// basket template editor's station; the basket manager, the dialogs of the
// document's basket commands (the basket order ticket among them), and the
// quick basket order window's and basket order bars' view with their "Quick
// Basket Order" and "Basket Order Bar" commands. All are built from the
// document's roles at connect.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class BasketDialogsDesk;
class BasketEditorStation;
class BasketManagerDesk;
class BasketWindowsStation;
class CBasketOrderBarVector;
class IndexPositionStation;
class QuickBasketDesk;
class QuickBasketWindows;

class BasketWindowArea final : public WindowArea {
public:
  BasketWindowArea();
  ~BasketWindowArea() override;

  const char *Name() const override { return "Baskets"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The open windows close, giving their baskets back while the day's
  // baskets and the stations they read are there; the stations leave the
  // base currency's slots as they go.
  void Close() override;

private:
  // Freed in reverse: the index position windows' station first, as its
  // command reads the account the other one keeps.
  std::unique_ptr<BasketWindowsStation> m_baskets;
  // The template editor runs the modifiers dialog of the station above.
  std::unique_ptr<BasketEditorStation> m_editor;
  std::unique_ptr<IndexPositionStation> m_index;
  std::unique_ptr<BasketManagerDesk> m_manager;
  std::unique_ptr<BasketDialogsDesk> m_dialogs;
  // Built when the document has baskets, their sends and the order bar's
  // view; the open windows close before the view they read.
  std::unique_ptr<QuickBasketDesk> m_quick;
  std::unique_ptr<QuickBasketWindows> m_quickWindows;
  std::unique_ptr<CBasketOrderBarVector> m_orderBars;
};

// The baskets' kinds: the template editor, the sent baskets, the analysis,
// the quick basket order, the P/L, the order bar and the net deltas windows.
void RegisterBasketWindows(WindowKinds &kinds);

} // namespace qel
