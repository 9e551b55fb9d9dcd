#pragma once
// The allocation windows' area: the station the allocation manager and the
// batch allocation import read (AllocationManagerView,
// AllocationImportStation), built at connect from the document's roles (the
// allocation store, the orders, the blotter's logic, the credit session,
// the router link's door) and the option spreads' views. Both windows are
// modal: nothing is open when the area closes.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class AllocationWindowsStation;

class AllocationWindowArea final : public WindowArea {
public:
  AllocationWindowArea();
  ~AllocationWindowArea() override;

  const char *Name() const override { return "Allocations"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  void Close() override {}

private:
  std::unique_ptr<AllocationWindowsStation> m_station;
};

// The allocations' kinds: the import and the manager.
void RegisterAllocationWindows(WindowKinds &kinds);

} // namespace qel
