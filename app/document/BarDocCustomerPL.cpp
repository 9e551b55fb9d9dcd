// The customer P/L windows: one-line forwarders to their module.
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/CustomerPLCommands.h"

namespace qel {

// Passes each customer P/L request to the CustomerPLCommands module, which is looked up among the
// document's modules anew on every call. When the lookup finds none, the request is dropped
// quietly: callers need no check of their own, but they also get no sign that nothing happened.
// Nothing is kept here between calls, so the module may be registered after this object is made.
void BarDocServices::OpenCustomerPL(const std::string &accounts, const LayoutRect &placement, int displayType,
                                    bool breakdown, int view, bool restoring) {
  if (auto *pl = Doc().Modules().Find<CustomerPLCommands>())
    pl->OpenCustomerPL(accounts, placement, displayType, breakdown, view, restoring);
}

void BarDocServices::AddCustomerPLToMRU(const std::string &accounts) {
  if (auto *pl = Doc().Modules().Find<CustomerPLCommands>())
    pl->AddCustomerPLToMRU(accounts);
}

void BarDocServices::FillPLMenu() {
  if (auto *pl = Doc().Modules().Find<CustomerPLCommands>())
    pl->FillPLMenu();
}

void BarDocServices::OnPLMenuEntry(int command) {
  if (auto *pl = Doc().Modules().Find<CustomerPLCommands>())
    pl->OnPLMenuEntry(command);
}

void BarDocServices::RefreshCustomerPL(const std::string &account, bool full) {
  if (auto *pl = Doc().Modules().Find<CustomerPLCommands>())
    pl->RefreshCustomerPL(account, full);
}

void BarDocServices::SetDefaultPLDisplayType(const std::string &text) {
  if (auto *pl = Doc().Modules().Find<CustomerPLCommands>())
    pl->SetDefaultPLDisplayType(text);
}

} // namespace qel
