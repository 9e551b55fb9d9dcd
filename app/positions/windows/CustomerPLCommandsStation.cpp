/*
 * Answers the customer P/L windows' commands and credit panels by passing each question to one of
 * the roles given at construction. It keeps no results, so each call reads the current state.
 * Where a role that may be null is absent, or a record is not found, the answer is a neutral one:
 * false, an empty value or no action.
 */
#include "app/positions/windows/CustomerPLCommandsStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/KnownAccounts.h"
#include "app/positions/NewAllocationsSwitch.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/windows/CustPandLSelectEx.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/ui/context/ColorChoiceRequests.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

// The chooser is modal, so the selection is read only after it has closed with OK. Cancelling, or
// passing an empty function, opens nothing.
void CustomerPLCommandsStation::OnCustomerPL(plat::WindowServices &services, CustomerPLStation &station,
                                             CCustomerPL2Vector &windows, plat::WindowId parent,
                                             const std::function<void(const std::string &)> &open) {
  CCustPandLSelectEx chooser(services, station, &windows);
  if (chooser.DoModal(parent) == plat::kIdOk && open)
    open(chooser.GetSelection());
}

// Looks up through FindKtwCustomer, whereas the risk mark and the delivery instruction use
// FindOrAddKtwCustomer. A null record counts as not in house.
bool CustomerPLCommandsStation::IsInHouseAccount(const std::string &account) {
  const CustomerRecord *record = m_customers.FindKtwCustomer(account);
  return record && record->inHouse;
}

bool CustomerPLCommandsStation::IsRiskAnalysisAccount(const std::string &account) {
  const CustomerRecord *record = m_customers.FindOrAddKtwCustomer(account);
  return record && record->riskAnalysis;
}

void CustomerPLCommandsStation::DumpRiskCache(const std::string &account) {
  if (CustomerPosition *position = m_positions ? m_positions->FindCustomer(account.c_str()) : nullptr)
    position->GetPMACache().Dump();
}

void CustomerPLCommandsStation::SetDocumentShowAllocations(bool on) { m_allocations.SetShowAllocations(on); }

// Having a processor is not enough: it must also have an engine and be connected.
bool CustomerPLCommandsStation::IsCreditServerInUse() {
  CCreditLimitProcessor *processor = m_risk ? m_risk->GetCreditLimitProcessor() : nullptr;
  return processor && processor->GetEngine() && processor->IsConnected();
}

std::optional<CustomerPLServerFigures> CustomerPLCommandsStation::ServerFigures(const std::string &account) {
  CCreditLimitProcessor *processor = m_risk ? m_risk->GetCreditLimitProcessor() : nullptr;
  // The processor can be non-null only if m_risk is, so m_risk needs no second check here. The
  // connection is not tested, so this does not depend on IsCreditServerInUse being true.
  const dov::CTarv6Account *found = processor ? m_risk->FindCreditAccount(*processor, account) : nullptr;
  if (!found)
    return std::nullopt;
  return CustomerPLServerFiguresOf(*found);
}

bool CustomerPLCommandsStation::IsKnownAccount(const std::string &account) {
  return m_accounts.IsKnownAccount(account);
}

std::string CustomerPLCommandsStation::DeliveryInstruction(const std::string &account) {
  const CustomerRecord *record = m_customers.FindOrAddKtwCustomer(account);
  // Builds a text of exactly one character, so a delivery of 'D' gives "D". An empty text
  // therefore means that there was no record.
  return record ? std::string(1, record->delivery) : std::string();
}

bool CustomerPLCommandsStation::IsPMAEnabled() { return m_settings.enablePMA; }

bool CustomerPLCommandsStation::HasColorDialog() { return m_windows && m_windows->HasKind(kCustPlColorKind.text); }

// The caller's colours change only when the result is true. The dialog works on a copy, and the
// owner window is not passed on to it.
bool CustomerPLCommandsStation::ChooseColors(CustomerPLColorSet &colors, plat::WindowId) {
  if (!m_windows)
    return false;
  const CustPlColorChoice given{.background = colors.list,
                                .longPos = colors.longPos,
                                .shortPos = colors.shortPos,
                                .flat = colors.flatPos,
                                .customer = colors.customer};
  const auto result = m_windows->Open(kCustPlColorKind, given);
  // Both conditions are needed: the dialog must have opened and also ended with code 1, otherwise
  // its output is ignored.
  if (!result.opened || result.code != 1)
    return false;
  const CustPlColorChoice *chosen = &result.output;
  // The mirror of the mapping above, with list standing for background and flatPos for flat. The
  // whole set is replaced, so a colour added to it must be carried in both places or it returns to
  // its default.
  colors = CustomerPLColorSet{.list = chosen->background,
                              .longPos = chosen->longPos,
                              .shortPos = chosen->shortPos,
                              .flatPos = chosen->flat,
                              .customer = chosen->customer};
  return true;
}

} // namespace qel
