/*
 * Builds the spread collection and plugs it into the modules that work with spreads, then unplugs
 * it again. Connect looks up the roles, makes the collection with this module as its host and
 * calls InstallPorts; TearDown runs InstallPorts the other way. Questions from the collection come
 * back through GetStationId, FindOrder, TraceRouterMessage and CancelOrder, which give an empty
 * answer or do nothing when their role is absent. The collection object outlives TearDown, so
 * m_tornDown, not a null pointer, is what closes the lookups.
 */
#include "app/trading/spreads/SpreadsModule.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderRouterSession.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "app/orders/transmission/OrderCommandHooks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "libdov/log/BugOut.h"

namespace qel {

SpreadsModule::SpreadsModule() = default;

// TearDown may have run already; its flag makes this second call do nothing. If it has not, the
// connected modules must still be alive here, because the ports are taken back through them.
SpreadsModule::~SpreadsModule() { TearDown(); }

ModuleDeclaration SpreadsModule::Declare() const {
  return {.needs = Interfaces<StationRole, MainOrderBook, OrderRouterSession, OrderCommands, OrderCommandHooks,
                              OrderUpdateSlots, GroupAccountsBook, OrderAppliers>(),
          .optional = {},
          .offers = Interfaces<SpreadCollectionSource, SpreadIdSource>()};
}

void SpreadsModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_orders = context.Find<MainOrderBook>();
  m_router = context.Find<OrderRouterSession>();
  m_commands = context.Find<OrderCommands>();
  m_commandHooks = context.Find<OrderCommandHooks>();
  m_slots = context.Find<OrderUpdateSlots>();
  m_customers = context.Find<GroupAccountsBook>();
  m_appliers = context.Find<OrderAppliers>();
  // The collection is made with the document, as its other collections are.
  m_collection = std::make_unique<SpreadCollection>(*this);
  context.Provide<SpreadCollectionSource>(*this);
  // Dereferences m_collection, so the collection has to be made before this line.
  context.Provide<SpreadIdSource>(*m_collection);
  InstallPorts(true);
}

void SpreadsModule::InstallPorts(bool on) {
  // Needs a collection: Connect has just made one, and TearDown returns early without one.
  SpreadCollection &collection = *m_collection;
  // When switching off, the slot is cleared only if it still holds this collection, so one set
  // later by someone else stays.
  if (m_slots && (on || m_slots->Spreads() == &collection))
    m_slots->SetSpreads(on ? &collection : nullptr);
  if (m_commandHooks)
    m_commandHooks->SetSpreadBook(on ? &collection : nullptr);

  // Works on a local copy and writes it back whole, so the members not touched below keep the
  // values they had.
  GroupAccounts groups = m_customers ? m_customers->Groups() : GroupAccounts{};
  if (on || groups.spreads == this) {
    groups.spreads = on ? this : nullptr;
    // Both callbacks capture this module, so they are dropped together with the pointer to it.
    groups.anySpread = nullptr;
    groups.spreadMessage = nullptr;
    if (on) {
      // The flag is tested on each call, so a copy of this callback that is run after TearDown
      // answers false although the collection still exists.
      groups.anySpread = [this] { return m_collection && !m_tornDown && !m_collection->Empty(); };
      // A message the collection refuses goes no further: its legs are not
      // applied and no cancel-reject notice is shown.
      groups.spreadMessage = [this](std::string_view text, const dov::RouterMessageHeader &header) {
        // -1 is the answer without a collection or after teardown; otherwise the collection's own
        // result is passed on.
        return m_collection && !m_tornDown ? m_collection->OnSpreadMessage(text, header) : -1;
      };
    }
    if (m_customers)
      m_customers->SetGroupAccounts(groups);
    if (m_appliers)
      m_appliers->SetGroupAccounts(groups);
  }
}

void SpreadsModule::TearDown() {
  if (m_tornDown)
    return;
  // Set before the ports are taken back, so a call arriving meanwhile already finds the module
  // closed.
  m_tornDown = true;
  if (!m_collection)
    return;
  InstallPorts(false);
  // Each wrapper refers to a Spread. Pointers handed out by FindSpread are invalid from here on.
  m_accountGroups.clear();
}

std::string SpreadsModule::GetStationId() { return m_station ? m_station->Identity().stationId : std::string(); }

DotOrder *SpreadsModule::FindOrder(const std::string &orderKey) {
  return m_orders && !orderKey.empty() ? m_orders->MainOrders().FindOrderByKey(orderKey.c_str()) : nullptr;
}

std::optional<RouterMessageRef> SpreadsModule::TraceRouterMessage(std::string_view text,
                                                                  const dov::RouterMessageHeader &header) {
  if (!m_router)
    return std::nullopt;
  const std::unique_ptr<RouterTraceRecord> record = m_router->TraceStore().TraceRouterMessage(text, 'X', &header);
  if (!record)
    return std::nullopt;
  return MakeRouterMessageRef(record->id, record->kind, text);
}

void SpreadsModule::CancelOrder(DotOrder &order) {
  if (m_commands)
    m_commands->CancelOrder(&order, false);
}

SpreadGroup *SpreadsModule::FindSpread(const std::string &groupId, const std::string &secondId) {
  if (!m_collection || m_tornDown || groupId.empty())
    return nullptr;
  // With an empty secondId, group "BAAA" is first sought under this station and then, by the scan
  // below, under any station. A named station that has no such group gives null without a scan.
  Spread *spread = m_collection->Find(secondId.empty() ? GetStationId() : secondId, groupId);
  if (!spread && secondId.empty()) {
    for (const auto &[key, candidate] : m_collection->Spreads()) {
      if (candidate->Group() == groupId) {
        spread = candidate.get();
        break;
      }
    }
  }
  if (!spread)
    return nullptr;
  // The index operator makes an empty entry on first use, which is then filled. Later calls for
  // the same key return the same wrapper, owned by this module, so callers must not delete it.
  std::unique_ptr<AccountGroup> &group = m_accountGroups[spread->GetKey()];
  if (!group)
    group = std::make_unique<AccountGroup>(*spread);
  return group.get();
}

bool SpreadsModule::AccountGroup::IsClosed() const { return m_spread.IsClosed(); }

bool SpreadsModule::AccountGroup::AnyLegHasAccount(const std::string &account) const {
  return m_spread.AnyLegHasAccount(account);
}

void SpreadsModule::AccountGroup::SetAccount(const std::string &account) {
  BugOutLog(2, "SpreadsModule", __LINE__, "Spread %s takes account %s", m_spread.GetKey().c_str(), account.c_str());
  m_spread.SetCustomer(account);
}

} // namespace qel
