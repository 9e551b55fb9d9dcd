#pragma once
// The tool dialogs' window area: the blotter's allocation dialogs and the
// cross account change the trading dialogs ask through, built from the
// document's roles at connect over the trading dialogs' view of the
// trader's customers.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class TradingToolDialogsStation;

class ToolDialogsWindowArea final : public WindowArea {
public:
  ToolDialogsWindowArea();
  ~ToolDialogsWindowArea() override;

  const char *Name() const override { return "Tool dialogs"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // Its dialogs are modal: none is open at close.
  void Close() override {}

private:
  std::unique_ptr<TradingToolDialogsStation> m_station;
};

} // namespace qel
