#pragma once
// The option analytics' input windows' station, over the document's roles:
// the option position store of the option positions module, the stock rates
// line of the document's settings and the one-at-a-time rule of the modal
// dialogs. (The open calculators are the positions' area's, beside their
// kind.)
#include <set>
#include <string>

#include "app/ui/context/OptionInputKinds.h"

namespace qel {

struct DocumentSettings;

class OptionInputsDesk final : public OptionInputsStation {
public:
  // store: null when the document has no option analytics.
  OptionInputsDesk(DocumentSettings &settings, COptionPositions *store) : m_settings(settings), m_store(store) {}
  OptionInputsDesk(const OptionInputsDesk &) = delete;
  OptionInputsDesk &operator=(const OptionInputsDesk &) = delete;

  COptionPositions *OptionStore() override { return m_store; }
  // Kept for this run and written to the settings file.
  void SaveStockRates(const std::string &value) override;
  bool BeginInputDialog(const std::string &kind) override { return m_openDialogs.insert(kind).second; }
  void EndInputDialog(const std::string &kind) override { m_openDialogs.erase(kind); }

private:
  DocumentSettings &m_settings;
  COptionPositions *m_store;
  std::set<std::string> m_openDialogs;
};

} // namespace qel
