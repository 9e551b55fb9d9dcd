#pragma once
// The pairs' window area: the pair detail windows' and the template import
// and export's station over the pairs module's engine, the pairs template
// window's view over the engine, the quotes, the customers and the route
// tables, and the pairs manager's station over the trader's accounts and
// rights and the main blotter's column filters, which is also the document's
// "Pairs Manager" slot, and the pair account change's station (the
// document's change-pair-account slot) over the blotter's current pair and
// change of customer. All are built from the document's roles at connect;
// a station without the pairs module has none of them.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class PairAccountStation;
class PairDetailStation;
class PairTemplateStation;
class PairsManagerStation;

class PairsWindowArea final : public WindowArea {
public:
  PairsWindowArea();
  ~PairsWindowArea() override;

  const char *Name() const override { return "Pairs"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The manager closes first (its buttons reach the detail windows), then
  // the detail windows let go of their pairs and the template windows close,
  // all while the pairs are there.
  void Close() override;

private:
  std::unique_ptr<PairDetailStation> m_details;
  std::unique_ptr<PairTemplateStation> m_templates;
  std::unique_ptr<PairsManagerStation> m_manager;
  std::unique_ptr<PairAccountStation> m_account;
};

// The pairs' kinds: the template, the detail and the manager windows.
void RegisterPairsWindows(WindowKinds &kinds);

} // namespace qel
