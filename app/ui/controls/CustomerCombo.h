#pragma once
// The customer combo: the accounts the station has used plus a default
// account. It neither checks nor completes what the user types.
#include <string>

#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class ControlKitView;

class CCustomerCombo : public plat::CControlModel {
public:
  // The view (may be null: no document) outlives the combo.
  explicit CCustomerCombo(ControlKitView *view) : m_view(view) {}

  void PreSubclassWindow() override { FillCustomerList(); }
  // The document's customer choices (or, without one, "Customers" of
  // "Input"), then the default customer selected when there is one.
  void FillCustomerList();
  // Kind 0 stock, 1 option, 2 FX: reads that default customer (section
  // "Input"); another kind keeps it. The selection is the caller's.
  void SelectDefaultCustomer(int kind);
  const std::string &DefaultCustomer() const { return m_defaultCustomer; }

private:
  ControlKitView *m_view;
  std::string m_defaultCustomer;
};

} // namespace qel
