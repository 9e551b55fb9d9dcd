/*
 * Passes orders to an olvItemManager built in Connect and answers that manager's questions about
 * start-up mode and accounts through the router and the commands module. Connect puts this object
 * in the order-update slots, so new orders and changes come in through AddOrder and OnOrderUpdate,
 * while a router timer drives the manager. TearDown undoes the slot and drops the manager, after
 * which both order calls return at once.
 */
#include "app/document/DocumentBlotterRows.h"

#include <exception>

#include "app/blotter/olvBasicItems.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/CommandsModule.h"
#include "app/document/DocumentRoles.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/AccountChecks.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kRowsSource = "DocumentBlotterRows";

} // namespace

DocumentBlotterRows::DocumentBlotterRows(BlotterSettings settings, std::unique_ptr<olvItemFactory> factory)
    : m_settings(std::move(settings)), m_factory(std::move(factory)) {
  // Connect dereferences the factory, so it must never stay null.
  if (!m_factory)
    m_factory = std::make_unique<olvBasicItemFactory>();
}

// Defaulted here because the header only forward-declares olvItemManager, and unique_ptr needs the
// complete type to delete it.
DocumentBlotterRows::~DocumentBlotterRows() = default;

void DocumentBlotterRows::Connect(ModuleContext &context) {
  m_router = context.Find<RouterRole>();
  m_commands = context.Find<CommandsModule>();
  m_slots = context.Find<OrderUpdateSlots>();
  // Must run before the manager is built from m_settings; with no station, the constructor's
  // values stand.
  if (StationRole *station = context.Find<StationRole>()) {
    const DocumentSettings &settings = station->Settings();
    m_settings.autoMoveToDone = settings.autoMoveToDone != 0;
    m_settings.autoMoveToCancel = settings.autoMoveToCancel != 0;
    m_settings.refreshRateInSeconds = settings.refreshRateInSeconds;
  }
  m_manager = std::make_unique<olvItemManager>(this, nullptr, *m_factory, m_settings);
  if (m_slots)
    m_slots->SetBlotter(this);
  else
    BugOutLog(2, kRowsSource, __LINE__, "DocumentBlotterRows: no order fan-out; no orders reach the blotter");
  // TearDown leaves this timer registered, so a tick may come after the manager is gone.
  context.AddTimer(DocumentRouter::kRouterTimer, [this] {
    if (m_manager)
      m_manager->OnTimer();
  });
  context.Provide<DocumentBlotterRows>(*this);
}

void DocumentBlotterRows::TearDown() {
  // Clears the slot only while it still points here, so another follower set since then stays.
  if (m_slots && m_slots->Blotter() == this)
    m_slots->SetBlotter(nullptr);
  // Before the orders go: the rows let go of them.
  m_manager.reset();
}

bool DocumentBlotterRows::IsStartUpMode() { return m_router && m_router->IsStartupMode(); }

// Without a commands module no account counts as ours.
bool DocumentBlotterRows::IsMyCustomer(const std::string &account) {
  return m_commands && m_commands->Checks().IsMyCustomer(account);
}

bool DocumentBlotterRows::IsMyAllocationAccount(const std::string &account) {
  return m_commands && m_commands->Checks().IsMyAllocationAccount(account);
}

void DocumentBlotterRows::AddOrder(DotOrder &order) {
  if (!m_manager)
    return;
  try {
    m_manager->AddOrder(order);
  } catch (const std::exception &e) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::AddOrder(%s) %s", order.GetOrderKey().c_str(), e.what());
  } catch (...) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::AddOrder(%s) failed", order.GetOrderKey().c_str());
  }
}

void DocumentBlotterRows::OnOrderUpdate(DotOrder &order) {
  if (!m_manager)
    return;
  try {
    olvItem *item = m_manager->FindItemByOrder(&order);
    // An order first met through a change is added here, and the refresh and filter steps are
    // skipped.
    if (!item) {
      m_manager->AddOrder(order);
      return;
    }
    {
      // The lock covers only the refresh; the inner block releases it before the filter calls.
      std::lock_guard<plat::CriticalSection> lock(m_manager->GetLock());
      item->Refresh();
    }
    m_manager->RefilterItem(item);
    m_manager->RecheckAccountFilter(item);
  } catch (const std::exception &e) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::OnOrderUpdate(%s) %s", order.GetOrderKey().c_str(),
              e.what());
  } catch (...) {
    BugOutLog(1, kRowsSource, __LINE__, "DocumentBlotterRows::OnOrderUpdate(%s) failed", order.GetOrderKey().c_str());
  }
}

} // namespace qel
