#pragma once
// Where the windows that show accounts join the station: the position
// notices of every applied fill reach them, and they hear what the order
// appliers tell (a customer P/L refresh after a report or an admin). Offered
// by the module that owns the appliers' hooks; the window side fills the
// slots while its windows are there and takes them back before it goes.
namespace qel {

class ApplierHooks;
class PositionWindows;

class PositionWindowSlots {
public:
  virtual ~PositionWindowSlots() = default;
  // Not owned; null: no windows, nothing refreshed.
  virtual void SetPositionWindows(PositionWindows *windows) = 0;
  // A receiver of everything the appliers tell the document, beside the
  // document's own hooks; and its leaving.
  virtual void AddApplierHooks(ApplierHooks &hooks) = 0;
  virtual void RemoveApplierHooks(ApplierHooks &hooks) = 0;
};

} // namespace qel
