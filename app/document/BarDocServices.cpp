// The document's services, classification and order-follower forms: one-line
// forwarders to the services module, the classification and the order
// followers the document's state owns.
#include "app/document/BarDocServices.h"

#include "app/document/BarDocState.h"
#include "app/document/DocumentServices.h"
#include "app/document/OrderClassification.h"
#include "app/document/UserSession.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/HelpCommands.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/OptionExercise.h"
#include "app/document/commands/ProhibitedSymbols.h"
#include "app/document/commands/RejectPopups.h"
#include "app/document/commands/StreetFills.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/ConditionalOrdersModule.h"
#include "app/orders/parents/ParentOrdersModule.h"
#include "app/positions/OrderFollowersModule.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {

// The downcast is unchecked and holds only because this base is part of a CBarDoc; the protected
// constructor keeps it from being created on its own. It must not be used while the base is still
// being constructed, as the CBarDoc around it does not exist yet.
CBarDoc &BarDocServices::Doc() { return static_cast<CBarDoc &>(*this); }
// The const twin, which the const operations below pick by overload.
const CBarDoc &BarDocServices::Doc() const { return static_cast<const CBarDoc &>(*this); }

// --- the small services

bool BarDocServices::IsTarv6Available() const { return Doc().m_state->m_services->IsTarv6Available(); }
void BarDocServices::ReportTarv6Down(const std::string &text) { Doc().m_state->m_services->ReportTarv6Down(text); }
int BarDocServices::PumpMessages() { return Doc().m_state->m_services->PumpMessages(); }
void BarDocServices::PostOrderBarReset() { Doc().m_state->m_services->PostOrderBarReset(); }
bool BarDocServices::LoadOrderBar(DotOrder *order, const std::string &routeKey) {
  return Doc().m_state->m_services->LoadOrderBar(order, routeKey);
}
bool BarDocServices::IsHighFrequencySweep() const { return Doc().m_state->m_services->IsHighFrequencySweep(); }
// Writes to the same services module that IsHighFrequencySweep reads, so the document keeps no
// second copy of the switch.
void BarDocServices::SetHighFrequencySweep(bool on) { Doc().m_state->m_services->SetHighFrequencySweep(on); }

// --- branch, symbol and route classification

std::string CBarDoc::GetBranch() const { return m_state->m_classification->GetBranch(); }
// The branch has to reach both places: the session, and the classification that GetBranch and
// IsMyBranch ask. Setting the session alone could leave GetBranch on its earlier answer.
void BarDocServices::SetHomeBranch(const std::string &branch) {
  Doc().m_state->Session().SetBranch(branch);
  Doc().m_state->m_classification->AppendBranch(branch);
}
bool CBarDoc::IsMyBranch(const std::string &branch) const { return m_state->m_classification->IsMyBranch(branch); }
bool BarDocServices::IsNasdaqSymbol(const std::string &symbol) {
  return Doc().m_state->m_classification->IsNasdaqSymbol(symbol);
}
bool BarDocServices::IsExchangeListedSymbol(const std::string &symbol) {
  return Doc().m_state->m_classification->IsExchangeListedSymbol(symbol);
}
bool BarDocServices::IsOtcSymbol(const std::string &symbol) {
  return Doc().m_state->m_classification->IsOtcSymbol(symbol);
}
bool BarDocServices::IsForeignExchange(const std::string &exchange) const {
  return Doc().m_state->m_classification->IsForeignExchange(exchange);
}
std::string BarDocServices::GetForeignExchangeSuffix(const std::string &exchange) const {
  return Doc().m_state->m_classification->GetForeignExchangeSuffix(exchange);
}
std::string BarDocServices::GetSuffixOutQueue(const std::string &symbol) const {
  return Doc().m_state->m_classification->GetSuffixOutQueue(symbol);
}
// The suffix comes first and the queue second. Both are strings, so swapped arguments would still
// compile. The string returned is the classification's own answer.
std::string BarDocServices::SetSuffixOutQueue(const std::string &suffix, const std::string &queue) {
  return Doc().m_state->m_classification->SetSuffixOutQueue(suffix, queue);
}
// Takes the suffix before the route, the same order as RouteHandlesSuffix, which asks the same
// classification.
void BarDocServices::AddSuffixRoute(const std::string &suffix, const std::string &route) {
  Doc().m_state->m_classification->AddSuffixRoute(suffix, route);
}
bool BarDocServices::RouteHandlesSuffix(const std::string &suffix, const std::string &route) const {
  return Doc().m_state->m_classification->RouteHandlesSuffix(suffix, route);
}
bool BarDocServices::IsExecutionOnlyBranch(const std::string &branch) const {
  return Doc().m_state->m_classification->IsExecutionOnlyBranch(branch);
}
// Three strings of one type: keep the order branch, account, symbol, which ShouldSkipOrderMessage
// shares.
bool BarDocServices::IsMessageToIgnore(const std::string &branch, const std::string &account,
                                       const std::string &symbol) const {
  return Doc().m_state->m_classification->IsMessageToIgnore(branch, account, symbol);
}
// Passes isExecution along with the three keys, so the classification can answer differently for
// executions than for other order messages.
bool BarDocServices::ShouldSkipOrderMessage(const std::string &branch, const std::string &account,
                                            const std::string &symbol, bool isExecution) const {
  return Doc().m_state->m_classification->ShouldSkipOrderMessage(branch, account, symbol, isExecution);
}
// Ownership moves in with the call: the caller has to std::move its pointer and is left with an
// empty one.
void BarDocServices::HoldUnmatchedItem(std::unique_ptr<dov::ZovevAdmin> record) {
  Doc().m_state->m_classification->HoldUnmatchedItem(std::move(record));
}

// --- order followers

// The binding to parent and child records and the positions' common step
// (NotifyAccountPosition) are the fan-out's and the open-order positions'
// own: their only callers are there.
void BarDocServices::NotifyOrderUpdate(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  Doc().m_state->m_orderFollowers->FanOut().NotifyOrderUpdate(order, admin, report);
}

// A null order is ignored, because OpenOrders takes a reference and there would be nothing to bind
// it to. Quantity and price are passed on as they come, zero included.
void BarDocServices::OnOrderExecution(DotOrder *order, int32_t quantity, double price) {
  if (order)
    Doc().m_state->m_orderFollowers->OpenOrders().OnOrderExecution(*order, quantity, price);
}

// --- the conditional orders

ConditionalOrderManager *BarDocServices::ConditionalOrders() {
  // The module pointer is read afresh on each call and tested first, so a missing module gives
  // null. Callers should test the result and ask again at each use, since a stored pointer would
  // not follow the module's teardown.
  ConditionalOrdersModule *module = Doc().m_state->m_conditionalOrders;
  return module ? module->Manager() : nullptr;
}

// --- parent orders and spray routes

SprayManager *BarDocServices::GetSprayManager() {
  // The one parent orders module serves both this and GetMasterSlaveManager, so without it both
  // answer null.
  ParentOrdersModule *parents = Doc().m_state->m_parentOrders;
  return parents ? parents->Spray() : nullptr;
}

MasterSlaveManager *BarDocServices::GetMasterSlaveManager() {
  // Even with the module present, the answer is whatever Manager() returns, so callers still have
  // to test for null.
  ParentOrdersModule *parents = Doc().m_state->m_parentOrders;
  return parents ? parents->Manager() : nullptr;
}

// --- the strategy engine

void BarDocServices::SetStrategyUploadService(dov::HomeOffice *uploads) {
  // Without the strategies module the pointer is not remembered anywhere here, so the service
  // takes effect only if this is called once the module exists.
  if (StrategiesModule *strategies = Doc().m_state->m_strategies)
    strategies->Side().SetUploadService(uploads);
}

// The manager and the templates come from the same module; each getter tests the module itself, so
// neither depends on the other having been called.
StrategyManager *BarDocServices::GetStrategyManager() {
  StrategiesModule *strategies = Doc().m_state->m_strategies;
  return strategies ? strategies->Manager() : nullptr;
}

StrategyTemplateManager *BarDocServices::GetStrategyTemplateManager() {
  StrategiesModule *strategies = Doc().m_state->m_strategies;
  return strategies ? strategies->Templates() : nullptr;
}

// --- reject pop-ups and the router's prohibited symbols

void BarDocServices::ShowRejectPopup(const std::string &text, const std::string &account, int64_t time,
                                     const std::string &symbol, int32_t quantity, bool allowLocate) {
  // The part is looked up by its type on each call, and when there is none no pop-up is shown. The
  // named fields keep text, account and symbol, all strings, from being mixed up; designated
  // initialisers must follow the order in which the struct declares its fields.
  if (RejectPopupShow *popups = Doc().m_state->m_modules->Find<RejectPopupShow>())
    popups->ShowRejectPopup({.text = text,
                             .account = account,
                             .time = time,
                             .symbol = symbol,
                             .quantity = quantity,
                             .allowLocate = allowLocate});
}
void BarDocServices::OnProhibitedSymbolsMessage(std::string_view text) {
  // With no intake among the modules the message is dropped and the caller is not told.
  if (ProhibitedSymbolsIntake *symbols = Doc().m_state->m_modules->Find<ProhibitedSymbolsIntake>())
    symbols->OnProhibitedSymbolsMessage(text);
}

// --- the Help menu

void BarDocServices::OnHelpEndStartupMode() {
  if (StartupModeEnd *help = Doc().m_state->m_modules->Find<StartupModeEnd>())
    help->OnHelpEndStartupMode();
}
// Answers false when the part is absent, which matches OnHelpEndStartupMode doing nothing in that
// case. The null test must stay on the left of the && so that the call is never made through a
// null pointer.
bool BarDocServices::OnUpdateEndStartupMode() {
  StartupModeEnd *help = Doc().m_state->m_modules->Find<StartupModeEnd>();
  return help != nullptr && help->OnUpdateEndStartupMode();
}

// --- the spread and basket cancels

namespace {
// Looks the part up on every call instead of caching it, so a part added or removed later is seen
// at once. The result may be null and each caller tests it.
CancelGroupCommands *CancelGroups(DocumentModules &modules) { return modules.Find<CancelGroupCommands>(); }
} // namespace

// The same part answers OnUpdateCancelSpreadOrder, so the command and its enabled state cannot
// come from different objects.
void BarDocServices::OnCancelSpreadOrder() {
  if (CancelGroupCommands *cancels = CancelGroups(*Doc().m_state->m_modules))
    cancels->OnCancelSpreadOrder();
}
bool BarDocServices::OnUpdateCancelSpreadOrder() {
  CancelGroupCommands *cancels = CancelGroups(*Doc().m_state->m_modules);
  return cancels != nullptr && cancels->OnUpdateCancelSpreadOrder();
}
void BarDocServices::OnCancelBasket() {
  if (CancelGroupCommands *cancels = CancelGroups(*Doc().m_state->m_modules))
    cancels->OnCancelBasket();
}
// False without the part, so the basket cancel is not offered when OnCancelBasket would do
// nothing.
bool BarDocServices::OnUpdateCancelBasket() {
  CancelGroupCommands *cancels = CancelGroups(*Doc().m_state->m_modules);
  return cancels != nullptr && cancels->OnUpdateCancelBasket();
}

// --- street fills and the P/L windows' allocation

namespace {
// May return null; the int operations below turn that into 0 and the bool ones into false.
StreetFills *Fills(DocumentModules &modules) { return modules.Find<StreetFills>(); }
} // namespace

// The vector is taken by value and moved on, so the caller's own list stays as it was unless it
// was moved in. Only the pointers are copied: the orders are the same objects. For example, with
// no StreetFills part a list of three orders returns 0 and none of them is touched.
int BarDocServices::FillOnTheStreet(std::vector<DotOrder *> orders) {
  StreetFills *fills = Fills(*Doc().m_state->m_modules);
  return fills ? fills->FillOnTheStreet(std::move(orders)) : 0;
}
// The order pointer is passed on without a test here. A 0 can also mean that the part is absent,
// not only that no ticket was shown.
int BarDocServices::FillOneOnTheStreet(DotOrder *order) {
  StreetFills *fills = Fills(*Doc().m_state->m_modules);
  return fills ? fills->FillOneOnTheStreet(order) : 0;
}
bool BarDocServices::CanFillOnTheStreet() {
  StreetFills *fills = Fills(*Doc().m_state->m_modules);
  return fills != nullptr && fills->CanFillOnTheStreet();
}
// Branch, side and symbol are all strings, so the compiler will not catch a changed order.
void BarDocServices::AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) {
  if (StreetFills *fills = Fills(*Doc().m_state->m_modules))
    fills->AllocateFromWindow(branch, side, symbol);
}
bool BarDocServices::CanAllocateFromWindow() {
  StreetFills *fills = Fills(*Doc().m_state->m_modules);
  return fills != nullptr && fills->CanAllocateFromWindow();
}
// The exercise command of the P/L windows: the gate, then the dialog.
void BarDocServices::ExerciseOptions(const std::string &account, const std::string &symbol, int32_t quantity) {
  // The gate belongs to the OptionExercises part; here only its presence is tested, and without it
  // the request has no effect.
  if (OptionExercises *exercises = Doc().m_state->m_modules->Find<OptionExercises>())
    exercises->ExerciseOptions(account, symbol, quantity);
}

// --- list and pair commands

namespace {
// Lists and pairs are separate parts, each found by its own type, so one may be present without
// the other.
ListCommands *ListCmds(DocumentModules &modules) { return modules.Find<ListCommands>(); }
PairCommands *PairCmds(DocumentModules &modules) { return modules.Find<PairCommands>(); }
} // namespace

// Uses the list part alone; the pair account change goes through PairCmds, so a change to one
// command does not carry over to the other.
void BarDocServices::OnChangeListAccount() {
  if (ListCommands *lists = ListCmds(*Doc().m_state->m_modules))
    lists->OnChangeListAccount();
}
bool BarDocServices::OnUpdateChangeListAccount() {
  ListCommands *lists = ListCmds(*Doc().m_state->m_modules);
  return lists != nullptr && lists->OnUpdateChangeListAccount();
}
void BarDocServices::OnChangePairAccount() {
  if (PairCommands *pairs = PairCmds(*Doc().m_state->m_modules))
    pairs->OnChangePairAccount();
}
// Asks the pair part, not the list part: with ListCommands present and PairCommands absent this is
// still false.
bool BarDocServices::OnUpdateChangePairAccount() {
  PairCommands *pairs = PairCmds(*Doc().m_state->m_modules);
  return pairs != nullptr && pairs->OnUpdateChangePairAccount();
}
void BarDocServices::OnListsCancelList() {
  if (ListCommands *lists = ListCmds(*Doc().m_state->m_modules))
    lists->OnListsCancelList();
}
bool BarDocServices::OnUpdateListsCancelList() {
  ListCommands *lists = ListCmds(*Doc().m_state->m_modules);
  return lists != nullptr && lists->OnUpdateListsCancelList();
}
// Takes no list as an argument. Which list it applies to is for ListCommands to know, the same
// part that SetCurrentOrderList informs.
void BarDocServices::OnListsCancelOrderList() {
  if (ListCommands *lists = ListCmds(*Doc().m_state->m_modules))
    lists->OnListsCancelOrderList();
}
bool BarDocServices::OnUpdateListsCancelOrderList() {
  ListCommands *lists = ListCmds(*Doc().m_state->m_modules);
  return lists != nullptr && lists->OnUpdateListsCancelOrderList();
}
// Must reach the same ListCommands object as the list commands above. The three strings name the
// list in the order branch, station, id; without the part the choice is not kept for later.
void BarDocServices::SetCurrentOrderList(const std::string &branch, const std::string &station, const std::string &id) {
  if (ListCommands *lists = ListCmds(*Doc().m_state->m_modules))
    lists->SetCurrentOrderList(branch, station, id);
}

} // namespace qel
