/*
 * Puts the account checks and the order commands together over the send path, and answers their
 * questions about accounts, branches, credit and securities from other modules. Connect has to run
 * first: it finds the roles, builds the checks, then the commands that use them, and offers both.
 * A details change goes in two parts: StorePendingChange leaves a record with the appliers under
 * the order key, and the sender installed in Connect turns such a record into a new order through
 * SendReplacement.
 */
#include "app/document/CommandsModule.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/document/OrderClassification.h"
#include "app/document/StartupTables.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/KnownAccounts.h"
#include "app/positions/StationMessages.h"
#include "app/positions/options/PMACacheTables.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace qel {

namespace {

constexpr const char *kCommandsModuleSource = "BarDoc.cpp";

std::string Upper(std::string text) {
  // The cast to unsigned char matters: toupper on a negative char is undefined.
  for (auto &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The second argument has to be in upper case already. The exact lookup is tried first; the scan
// is for names stored in mixed case. With "abC1" in the set, "ABC1" is found by the scan, while
// "abc1" is not found at all.
bool ContainsUpper(const std::set<std::string> &names, const std::string &upper) {
  if (names.count(upper))
    return true;
  return std::any_of(names.begin(), names.end(), [&](const std::string &name) { return Upper(name) == upper; });
}

} // namespace

std::optional<HotKeyOrder> DocumentHotKeys::FindHotKey(const std::string &name) const {
  if (!m_station)
    return std::nullopt;
  const auto &keys = m_station->Tables().hotKeys;
  const auto found = keys.find(name);
  // A key without a stored request counts as no key, and the dereference below relies on that.
  if (found == keys.end() || !found->second.request)
    return std::nullopt;
  HotKeyOrder order;
  order.request = *found->second.request;
  // Type 2 stays 2 and everything else becomes 1, so a type of 0 or 3 gives 1.
  order.instrumentKind = found->second.securityType == 2 ? 2 : 1;
  order.strategyTemplate = found->second.strategy;
  return order;
}

// The offers have to match the Provide calls in Connect, and the needs the roles it looks up.
ModuleDeclaration CommandsModule::Declare() const {
  return {.needs = Interfaces<SendRole, ApplierRole, StationRole, PMACacheTables, TraderRights, CreditSessionLink>(),
          .optional = {},
          .offers = Interfaces<CommandsModule, AccountChecks, KnownAccounts, OrderCommands, OrderCommandHost,
                               OrderCommandHooks, HotKeyOrders, StockWindowDefaults>()};
}

void CommandsModule::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  m_appliers = context.Find<ApplierRole>();
  m_station = context.Find<StationRole>();
  m_lists = context.Find<StationRole>();
  m_rights = context.Find<TraderRights>();
  m_credit = context.Find<CreditSessionLink>();
  m_riskCache = context.Find<PMACacheTables>();
  // m_riskCache is left out, as GetCachedVolatility does without it. When the check fails nothing
  // is built, and Checks() and Commands() must not be called.
  QEL_ASSERT(m_send && m_appliers && m_station && m_lists && m_rights && m_credit, return );
  m_hotKeys.SetStation(m_station);
  TransmissionHost &host = m_send->Host();
  // The host fills four roles of the checks and this module two. The checks come before the
  // commands, which are built on them; m_checks is also declared first, so it is destroyed after
  // them.
  m_checks.emplace(host, host, host, host, *this, *this, m_limitSettings);
  m_commands.emplace(m_send->Transmission(), CommandSendRolesOf(RolesOf(host)), RolesOf(*this), *m_checks,
                     m_commandSettings);
  // An empty set still installs the module's own hot keys.
  SetPorts({});
  // The replacement of a details change leaves when its cancel is out.
  m_appliers->Appliers().SetCustomChangeSender(
      [this](const CustomChangeRecord &change, int32_t quantity) { return SendReplacement(change, quantity); });
  context.Provide<CommandsModule>(*this);
  // What the modules after it use: the checks, the order commands, their
  // host's answers and the hooks later areas fill.
  context.Provide<AccountChecks>(*m_checks);
  context.Provide<KnownAccounts>(*m_checks);
  context.Provide<OrderCommands>(*m_commands);
  context.Provide<HotKeyOrders>(*m_commands);
  context.Provide<OrderCommandHost>(*this);
  context.Provide<OrderCommandHooks>(*this);
  context.Provide<StockWindowDefaults>(*this);
}

std::string CommandsModule::DefaultStockAccount(const std::string &symbol) const {
  return m_send ? m_send->Transmission().GetDefaultCustomerForSymbol(symbol, false) : std::string();
}

int CommandsModule::HotKeyKind(const std::string &name) const {
  return m_station ? m_station->Tables().HotKeyKind(name) : 0;
}

std::optional<CustomerExtraEntry> CommandsModule::FirstCustomerExtraEntry() const {
  if (!m_station || m_station->Tables().customerExtraEntries.empty())
    return std::nullopt;
  const auto &first = *m_station->Tables().customerExtraEntries.begin();
  const std::string &type = first.second.second;
  return CustomerExtraEntry{.label = first.first, .type = type.empty() ? ' ' : type[0]};
}

bool CommandsModule::SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                                       const std::string &timeInForce, CancelOutcome *outcome) {
  const CancelOutcome result = m_commands->SendCancelRequest(text, order, route, timeInForce);
  if (outcome)
    *outcome = result;
  return Handled(result);
}

void CommandsModule::ShowChangePrice(DotOrder *order) {
  OrderBlotter *blotter = m_commands->Ports().blotter;
  if (blotter && order)
    blotter->ShowChangePrice(*order);
}

void CommandsModule::UpdatePingRouteOrder(DotOrder *order, const dov::ZovevAdmin *admin,
                                          const dov::ZovevReport *report) {
  if (!order)
    return;
  BugOutLog(4, "doc2.cpp", __LINE__, "CBarDoc::UpdatePingRouteOrder called- pDotOrder(%p), pAdmin(%p), pReport(%p)",
            static_cast<void *>(order), static_cast<const void *>(admin), static_cast<const void *>(report));
  // The two wire records are reduced to one event. hasAdmin and hasReport tell which half is
  // filled, so a zero quantity can be told from a missing record.
  PingOrderEvent event;
  if (admin) {
    event.hasAdmin = true;
    event.adminOut = (admin->flags & dov::kAdmUrOut) != 0;
    event.adminBusted = (admin->flags & dov::kAdmBusted) != 0;
    event.adminRemaining = admin->leaves;
  }
  if (report) {
    event.hasReport = true;
    event.reportExecuted = report->lastShares;
    event.reportLeaves = report->leaves;
  }
  m_commands->UpdatePingRouteOrder(*order, event);
}

// Gaps are filled from what this module remembers, so SetPorts({}) after SetSpreadBook(&book)
// still has the book, while a port that is named wins over the remembered one. Null therefore
// cannot take a remembered book away here; its own setter does that.
void CommandsModule::SetPorts(OrderCommandPorts ports) {
  if (!ports.hotKeys)
    ports.hotKeys = &m_hotKeys;
  if (!ports.parents)
    ports.parents = m_parents;
  if (!ports.spreads)
    ports.spreads = m_spreads;
  if (!ports.crosses)
    ports.crosses = m_crosses;
  m_commands->SetPorts(ports);
}

// Replaces the port in use only when it is the remembered one. Say m_crosses is A: with A in use,
// setting B puts B in use; with C in use, C stays and B is only remembered for the next SetPorts
// that names none.
void CommandsModule::SetCrossBook(CrossBook *crosses) {
  OrderCommandPorts ports = m_commands->Ports();
  // Has to be compared before m_crosses is overwritten below, or the old book would no longer be
  // recognised.
  if (ports.crosses == m_crosses)
    ports.crosses = crosses;
  m_crosses = crosses;
  m_commands->SetPorts(ports);
}

// Same rule as SetCrossBook. Passing null while the remembered book is in use leaves the commands
// with no spread book.
void CommandsModule::SetSpreadBook(SpreadBook *spreads) {
  OrderCommandPorts ports = m_commands->Ports();
  if (ports.spreads == m_spreads)
    ports.spreads = spreads;
  m_spreads = spreads;
  m_commands->SetPorts(ports);
}

void CommandsModule::SetParentOrderCommands(ParentOrderCommands *parents) {
  OrderCommandPorts ports = m_commands->Ports();
  if (ports.parents == m_parents)
    ports.parents = parents;
  m_parents = parents;
  m_commands->SetPorts(ports);
}

// --- OrderCommandHost

bool CommandsModule::IsAllCustomers() const { return m_appliers->Appliers().AllCustomers(); }
// Goes through ContainsUpper, so the account is expected in upper case. The all-customers flag is
// not looked at here; IsAllCustomers answers that separately.
bool CommandsModule::HasCustomer(const std::string &account) const {
  return ContainsUpper(m_appliers->Appliers().CustomerSet(), account);
}
bool CommandsModule::IsAllAllocationAccounts() const { return m_appliers->Appliers().AllAllocationAccounts(); }
bool CommandsModule::HasAllocationAccount(const std::string &account) const {
  return ContainsUpper(m_appliers->Appliers().AllocationAccounts(), account);
}
uint64_t CommandsModule::AccountListsVersion() const { return m_appliers->Appliers().AccountListsVersion(); }
bool CommandsModule::IsInHouseAccount(const std::string &account) {
  const CustomerRecord *record = m_appliers->FindKtwCustomer(account);
  return record && record->inHouse;
}
bool CommandsModule::IsSelfLocateAccount(const std::string &account) {
  const CustomerRecord *record = m_appliers->FindOrAddKtwCustomer(account);
  return record && record->selfLocate;
}
bool CommandsModule::IsAllBranches() const { return m_rights->anyBranch; }
// Looks at the listed branches only: with anyBranch set and an empty list this is still false, so
// IsAllBranches has to be asked separately.
bool CommandsModule::HasChangeBranch(const std::string &branch) const { return m_rights->branches.count(branch) != 0; }
bool CommandsModule::HasAnyChangeBranch() const { return !m_rights->branches.empty(); }
bool CommandsModule::IsMyBranch(const std::string &branch) const {
  return m_classification && m_classification->IsMyBranch(branch);
}
CreditLimitSession *CommandsModule::GetCreditSession() { return m_credit->Session(); }
CustomerPositionCollection *CommandsModule::GetPositions() { return &m_send->Positions(); }
void CommandsModule::RegisterCreditAccount(const std::string &account) { m_credit->AddCustomer(account); }
char CommandsModule::GetListingExchange(const std::string &symbol) {
  Securities *securities = m_station->GetSecurities();
  const Security *security = securities ? securities->Find(symbol.c_str(), 0) : nullptr;
  if (!security)
    return 0;
  // An override of 0 means none. With override 'Q' and market code 'N' the result is 'Q'; with
  // override 0 it is 'N'. An unknown symbol has already given 0.
  const char override = security->GetListingMarketOverride();
  return override != 0 ? override : security->GetListingMarketCode();
}
bool CommandsModule::IsQuotedByMarketMakers(const std::string &symbol) {
  Securities *securities = m_station->GetSecurities();
  const Security *security = securities && !symbol.empty() ? securities->Find(symbol.c_str(), 0) : nullptr;
  return security && security->IsMarketMakerQuoted();
}

std::optional<PriceTier> CommandsModule::GetPriceTier(const std::string &symbol, double price) {
  Securities *securities = m_station->GetSecurities();
  const Security *security = securities ? securities->Find(symbol.c_str(), 0) : nullptr;
  double tick = 0;
  int decimals = 0;
  if (!security || !security->IsStock() || !security->GetTierTickSize(price, tick, decimals))
    return std::nullopt;
  return PriceTier{.value = tick, .number = decimals};
}

double CommandsModule::GetCachedVolatility(const std::string &symbol) {
  return m_riskCache ? m_riskCache->GetCachedVolatility(symbol) : 0;
}

void CommandsModule::StoreCurrencyRatio(const std::string &code, double rate) {
  m_lists->Ratios().SetRatio(code, rate);
}
double CommandsModule::LookupCurrencyRatio(const std::string &code) { return m_lists->Ratios().Lookup(code); }
void CommandsModule::AddToSymbolHistory(const std::string &symbol) { m_lists->AddToSymbolHistory(symbol); }
void CommandsModule::AddCustomerChoice(const std::string &account) { m_lists->AddCustomerChoice(account, false); }
std::string CommandsModule::GetCustomerOverride(const std::string &symbol) {
  const auto &overrides = m_station->Tables().customerOverrides;
  // No entry gives an empty string, so an override stored as empty text looks the same as none.
  const auto found = overrides.find(symbol);
  return found == overrides.end() ? std::string() : found->second;
}
char CommandsModule::ProgramTradeLetter(char capacity, bool programTrade) {
  return OrderAppliers::ProgramTradeRule80A(capacity, programTrade);
}
PingRouteBook &CommandsModule::PingRoutes() { return m_lists->PingRoutes(); }
// Keeps what SendReplacement needs later. The record holds the order by pointer, so the order has
// to live until the change is sent or dropped. A second change under the same key replaces the
// first.
void CommandsModule::StorePendingChange(const std::string &orderKey, const PendingDetailsChange &change) {
  CustomChangeRecord record;
  record.changed = change.order;
  record.route = change.route;
  record.peg = change.peg;
  record.discretion = change.discretion;
  record.maxShow = change.maxShow;
  record.priceText = change.priceText;
  record.timeInForce = change.timeInForce;
  record.quantityChange = change.quantityChange;
  record.leavesAtRequest = change.openQuantity;
  record.executedAtRequest = change.executedQuantity;
  m_appliers->Appliers().CustomChanges()[orderKey] = record;
}
void CommandsModule::DropPendingChange(const std::string &orderKey) {
  m_appliers->Appliers().CustomChanges().erase(orderKey);
}

bool CommandsModule::SendReplacement(const CustomChangeRecord &change, int32_t quantity) {
  DotOrder *order = change.changed;
  // A zero or negative quantity leaves nothing to replace, so no order goes out.
  if (!order || quantity <= 0)
    return false;
  NewOrderRequest request;
  // Peg and discretion travel as the P- and I- items of the customer
  // extra; read first, as reading the items clears the others.
  std::string items;
  // The pairs hold copies, so cutting the prefix leaves the record as it was. The prefix is cut if
  // present and then put on, so it is not doubled: a peg of "P-0.05" and a discretion of "0.02"
  // give "P-0.05 I-0.02 ". A peg of just "P-" ends up empty and adds nothing.
  for (auto [prefix, value] : {std::pair{"P-", change.peg}, std::pair{"I-", change.discretion}}) {
    if (value.starts_with(prefix))
      value.erase(0, 2);
    if (!value.empty())
      items += prefix + value + " ";
  }
  if (!items.empty())
    request.ParseCustomerExtra(items);
  request.SetSideText(order->GetSide());
  request.SetQuantity(quantity);
  request.SetSymbol(order->GetSymbol());
  // An empty field in the change means no change: price, time in force and route fall back to the
  // order's own value. With an empty priceText and an order at "10.50" the replacement goes out at
  // "10.50".
  const std::string price = change.priceText.empty() ? order->GetPriceText() : change.priceText;
  request.SetPriceText(price.c_str());
  request.SetTimeInForce(change.timeInForce.empty() ? order->GetTimeInForce() : change.timeInForce);
  request.SetCustomer(order->GetAccount());
  // The station is this one, not taken from the order as the branch and the account are.
  request.SetStation(m_station->Identity().stationId);
  request.SetBranch(order->GetBranch());
  if (!change.maxShow.empty())
    request.SetOrderTextField8(change.maxShow);
  // An order that is not an option leaves these fields untouched. For 'P' put is 1 and call 0, for
  // 'C' the reverse; any other letter sets both to 0.
  if (order->IsOption()) {
    request.SetPut(order->GetPutCall() == 'P' ? 1 : 0);
    request.SetCall(order->GetPutCall() == 'C' ? 1 : 0);
    request.SetMaturity(order->GetExpiryDay(), order->GetExpiryMonth(), order->GetExpiryYear());
    request.SetStrike(order->GetStrike());
    request.SetOpenClose(order->GetOpenClose());
  }
  const std::string route = change.route.empty() ? order->GetRoute() : change.route;
  BugOutLog(4, kCommandsModuleSource, __LINE__, "CBarDoc::AppendAdmin() replacement of %s: %s %d %s %s to %s",
            order->GetOrderKey().c_str(), order->GetSide().c_str(), quantity, order->GetSymbol().c_str(), price.c_str(),
            route.c_str());
  return m_send->SendNewOrder(request, route, true);
}

} // namespace qel
