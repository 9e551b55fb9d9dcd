#pragma once
// The option analytics' input windows' station, answered from the document:
// the option position store of the option positions module, the stock rates
// line of the document's settings, the one-at-a-time rule of the modal
// dialogs, and the open calculators (closed with the frame).
#include <set>
#include <string>

#include "app/positions/windows/OptionInputDialogs.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class FrameOptionDialogs final : public OptionInputsStation {
public:
  // store: null when the document has no option analytics.
  FrameOptionDialogs(const FrameDocumentRoles &roles, COptionPositions *store);
  FrameOptionDialogs(const FrameOptionDialogs &) = delete;
  FrameOptionDialogs &operator=(const FrameOptionDialogs &) = delete;

  OptionCalculatorWindows &Calculators() { return m_calculators; }

  // ---- OptionInputsStation
  COptionPositions *OptionStore() override { return m_store; }
  void SaveStockRates(const std::string &value) override;
  bool BeginInputDialog(const std::string &kind) override { return m_openDialogs.insert(kind).second; }
  void EndInputDialog(const std::string &kind) override { m_openDialogs.erase(kind); }

private:
  DocumentSettings &m_settings;
  COptionPositions *m_store;
  std::set<std::string> m_openDialogs;
  OptionCalculatorWindows m_calculators;
};

} // namespace qel
