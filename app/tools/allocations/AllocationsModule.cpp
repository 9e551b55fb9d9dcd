/*
 * Joins the allocation store to the rest of the document. Connect looks up the parts of other
 * modules, wraps them in a host and registers the router handlers; the store is built over that
 * host at its start-up step and dropped at the matching close or at tear-down. A router message
 * passes through Apply into the store, which can turn back to the host for identity, settings,
 * orders, positions and sends. The host holds plain pointers that may be null, and its methods
 * test them and give a neutral answer instead.
 */
#include "app/tools/allocations/AllocationsModule.h"

#include "app/tools/allocations/AllocationBlotterRows.h"

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/UserNotifier.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/orders/appliers/OrderRouterSession.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Shared by the read and the write below, so that a counter written under a key is found again
// under the same key.
constexpr const char *kAllocationSection = "Allocation";

} // namespace

// --- DocumentAllocationHost

DocumentAllocationHost::Parts DocumentAllocationHost::FindParts(ModuleContext &context) {
  // The one StationRole found fills both station pointers, each seen through its own narrower
  // type. machineName stays empty here because it comes from the module, not the context; Connect
  // sets it before building the host.
  return Parts{.foundation = context.Find<FoundationHost>(),
               .station = context.Find<StationRole>(),
               .stationLists = context.Find<StationRole>(),
               .appliers = context.Find<ApplierRole>(),
               .desk = context.Find<MainOrderBook>(),
               .branches = context.Find<BranchOwnership>(),
               .router = context.Find<OrderRouterSession>(),
               .positions = context.Find<CustomerPositionCollection>(),
               .machineName = {}};
}

std::string DocumentAllocationHost::GetMachineName() const {
  return m_parts.machineName ? m_parts.machineName() : std::string();
}
std::string DocumentAllocationHost::GetLogonBranch() const {
  return m_parts.foundation ? m_parts.foundation->GetBranch() : std::string();
}
std::string DocumentAllocationHost::GetStationId() const {
  return m_parts.foundation ? m_parts.foundation->GetStationId() : std::string();
}
std::string DocumentAllocationHost::GetTraderId() const {
  return m_parts.foundation ? m_parts.foundation->GetTraderName() : std::string();
}
std::string DocumentAllocationHost::GetFirmOnHeader() const {
  return m_parts.station ? m_parts.station->Settings().firmOnHeader : std::string();
}
bool DocumentAllocationHost::IsMyBranch(const std::string &branch) const {
  return m_parts.branches && m_parts.branches->IsMyBranch(branch);
}

// The two counters are written the moment an id is handed out or seen, so
// that a restart never hands one out again.
std::string DocumentAllocationHost::ReadAllocationSetting(const std::string &key) {
  return dov::GetIniString(kAllocationSection, key, "");
}
void DocumentAllocationHost::WriteAllocationSetting(const std::string &key, const std::string &value) {
  dov::WriteIniString(kAllocationSection, key, value);
}

bool DocumentAllocationHost::SuppressSubAccounts() const {
  return m_parts.station && m_parts.station->Settings().suppressSubAccounts;
}
void DocumentAllocationHost::RemoveCustomerChoice(const std::string &account) {
  if (m_parts.stationLists)
    m_parts.stationLists->AddCustomerChoice(account, true);
}

DotOrderCollection *DocumentAllocationHost::GetOrders() { return m_parts.desk ? &m_parts.desk->MainOrders() : nullptr; }

// The reference takes its id and kind from the record that was made, not from the type passed in.
// Without a router session, or when the trace store returns no record, the result is empty and the
// caller has to cope with an untraced message.
std::optional<RouterMessageRef> DocumentAllocationHost::TraceRouterMessage(std::string_view text, char type,
                                                                           const dov::RouterMessageHeader &header) {
  if (!m_parts.router)
    return std::nullopt;
  const std::unique_ptr<RouterTraceRecord> record =
      m_parts.router->TraceStore().TraceRouterMessage(text, type, &header);
  if (!record)
    return std::nullopt;
  return MakeRouterMessageRef(record->id, record->kind, text);
}

void DocumentAllocationHost::AddOrderToBlotter(DotOrder &order) {
  if (m_parts.appliers)
    m_parts.appliers->Appliers().Hooks().AddOrderToBlotter(order);
}

// Answers kNone until HandOver has passed in the rows, which happens after Connect.
AllocationHost::BlotterRow DocumentAllocationHost::GetBlotterRow(DotOrder &order) {
  return m_blotterRows ? m_blotterRows->RowOf(order) : BlotterRow::kNone;
}

// Tells the followers of an order that it left previousAccount: the positions first, then the
// blotter, then the streaming quotes. A missing part skips just the steps that use it.
void DocumentAllocationHost::OnOrderAccountChanged(DotOrder &order, const std::string &previousAccount) {
  if (m_parts.positions)
    m_parts.positions->AddOrder(&order, previousAccount.c_str(), nullptr);
  AddOrderToBlotter(order);
  // A streaming quote keeps its position from the orders it placed.
  StreamingQuoteFollower *quotes =
      m_parts.appliers ? m_parts.appliers->Appliers().GetOrderGroupHooks().streamingQuotes : nullptr;
  if (quotes)
    quotes->OnOrderUpdate(order);
}

bool DocumentAllocationHost::HasRouterClient() const { return m_parts.router && m_parts.router->Client(); }

int DocumentAllocationHost::SendAllocationDelete(const RouterAllocationDelete &remove) {
  return m_parts.router ? m_parts.router->Outbox().AllocationDelete(remove) : RouterOutbox::kNoSession;
}

void DocumentAllocationHost::ShowErrorBox(const std::string &text) {
  UserNotifier *notifier = m_parts.station ? m_parts.station->Notifier() : nullptr;
  if (notifier)
    notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// --- AllocationsModule

AllocationsModule::AllocationsModule(std::function<std::string()> machineName)
    : m_machineName(std::move(machineName)) {}

// Covers a module destroyed without a tear-down. The store has to go before m_host, because it
// works over roles taken from it.
AllocationsModule::~AllocationsModule() { TearDown(); }

// The needs are the parts FindParts looks up and the offers are what Connect provides, so these
// lists change together. The blotter rows are declared late because HandOver fetches them, not
// Connect.
ModuleDeclaration AllocationsModule::Declare() const {
  return {.needs = Interfaces<FoundationHost, StationRole, ApplierRole, BranchOwnership, OrderRouterSession,
                              CustomerPositionCollection, MainOrderBook>(),
          .optional = {},
          .offers = Interfaces<AllocationsModule, AllocationStoreSource, AllocationHost, CustomerPLRefreshSlot>(),
          .late = Interfaces<AllocationBlotterRows>()};
}

void AllocationsModule::HandOver(const ModuleContext &context) {
  if (m_host)
    m_host->SetBlotterRows(context.Find<AllocationBlotterRows>());
}

// The host is made before anything is offered, since AllocationHost is provided as a reference to
// it. The handlers capture this module, so it must outlive their registration.
void AllocationsModule::Connect(ModuleContext &context) {
  DocumentAllocationHost::Parts parts = DocumentAllocationHost::FindParts(context);
  parts.machineName = m_machineName;
  m_host = std::make_unique<DocumentAllocationHost>(std::move(parts));
  context.Provide<AllocationsModule>(*this);
  context.Provide<AllocationStoreSource>(*this);
  context.Provide<CustomerPLRefreshSlot>(*this);
  // What the allocations ask of the station, for whoever moves an order's
  // account as they do.
  context.Provide<AllocationHost>(*m_host);
  // The elements go whole; the account groups are cut by their reader.
  for (const char *prefix : {"<AllocAcctGrp", "<Allocation"}) {
    // Adding one to the prefix steps over the angle bracket, so "<Allocation" gets the name
    // "Allocation". The handler returns true even when Apply drops the message for want of a
    // store.
    context.AddRouterElement({.prefix = prefix, .name = prefix + 1, .handler = [this](const RouterMessage &m) {
                                Apply(m.full, m.header);
                                return true;
                              }});
  }
  // The text records go as the intake's 511-character copy.
  for (const char kind : {'l', 'a', 'd'})
    context.AddRouterLine(kind, [this](const RouterMessage &m) { Apply(m.copy, m.header); });
}

// Messages that arrive before the start-up step or after the close are dropped, not queued.
void AllocationsModule::Apply(std::string_view text, const dov::RouterMessageHeader &header) {
  if (m_store)
    m_store->AllocationMessage(text, header);
}

// Needs Connect to have run, as the store is built over the host. A repeated step keeps the
// existing store and its state. A refresh target set earlier is handed over here.
void AllocationsModule::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kAllocations && m_host && !m_store) {
    m_store = std::make_unique<CAllocations>(AllocationHostRoles::Of(*m_host));
    m_store->SetPLRefresh(m_plRefresh);
  }
}

void AllocationsModule::OnClose(ClosingPart part) {
  if (part == ClosingPart::kAllocations)
    m_store.reset();
}

void AllocationsModule::TearDown() { m_store.reset(); }

bool AllocationsModule::IsSubAccount(const std::string &account) const { return m_store && m_store->Contains(account); }

// Remembers the target as well as passing it on, so this call may come before or after the
// start-up step.
void AllocationsModule::SetPLRefresh(CustomerPLRefresh *refresh) {
  m_plRefresh = refresh;
  if (m_store)
    m_store->SetPLRefresh(refresh);
}

} // namespace qel
