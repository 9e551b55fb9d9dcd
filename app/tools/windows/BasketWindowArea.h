#pragma once
// The baskets' window area: the sent-basket list's, the analysis windows'
// and the P&L windows' station over the baskets module's engine, the
// quotes, the trader's branches and the base currency; and the index
// position windows' station over the positions, the day's baskets and the
// risk analysis, with the main window's "Index Position/P&L Summary..."
// that opens them with the account the analysis window left; and the
// basket template editor's station. All are built from the document's
// roles at connect.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class BasketEditorStation;
class BasketWindowsStation;
class IndexPositionStation;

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
};

} // namespace qel
