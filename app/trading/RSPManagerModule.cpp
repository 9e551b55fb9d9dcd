/*
 * Joins the quote manager to its document. Connect looks up the station, the sends and the applier
 * slots, and only with all three does it hook a relay in and offer the desk. Answers then reach
 * the manager through the relay, while the manager's questions about the trader and its sends come
 * back through the private station methods.
 */
#include "app/trading/RSPManagerModule.h"

#include <exception>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/transmission/DeskBookSends.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kRSPModuleSource = "RSPManagerModule";
}

// The module's place among the appliers' hooks: it answers the quote
// messages and nothing else. A bad message never reaches past it.
class RSPManagerModule::HookRelay final : public NullApplierHooks {
public:
  explicit HookRelay(RSPManager &manager) : m_manager(manager) {}
  void OnQuoteMessage(std::string_view text) override {
    try {
      m_manager.OnQuoteMessage(text);
    } catch (const std::exception &e) {
      BugOutLog(1, kRSPModuleSource, __LINE__, "RSPManager::OnQuoteMessage() !!!Catch!!! %s", e.what());
    }
  }

private:
  RSPManager &m_manager;
};

// Defaulted here and not in the header, where HookRelay is still incomplete and unique_ptr could
// not destroy it.
RSPManagerModule::RSPManagerModule() = default;
RSPManagerModule::~RSPManagerModule() = default;

ModuleDeclaration RSPManagerModule::Declare() const {
  return {.needs = Interfaces<StationRole, DeskBookSends, ApplierSlots>(),
          .optional = {},
          .offers = Interfaces<RSPQuoteDesk>()};
}

void RSPManagerModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_sends = context.Find<DeskBookSends>();
  m_applierSlots = context.Find<ApplierSlots>();
  // With one missing, neither hook nor desk is registered, and TearDown finds no relay to remove.
  if (!m_station || !m_sends || !m_applierSlots) {
    BugOutLog(1, kRSPModuleSource, __LINE__, "RSPManagerModule::Connect() a module it needs is missing");
    return;
  }
  m_relay = std::make_unique<HookRelay>(m_manager);
  m_applierSlots->AddHooks(*m_relay);
  context.Provide<RSPQuoteDesk>(*this);
}

void RSPManagerModule::TearDown() {
  // The relay leaves the slots before it is freed. A second call finds no relay and does nothing.
  if (m_applierSlots && m_relay)
    m_applierSlots->RemoveHooks(*m_relay);
  m_relay.reset();
}

std::string RSPManagerModule::LogonBranch() { return m_station ? m_station->Identity().branch : std::string(); }
std::string RSPManagerModule::TraderName() { return m_station ? m_station->Identity().trader : std::string(); }
std::string RSPManagerModule::StationId() { return m_station ? m_station->Identity().stationId : std::string(); }

int RSPManagerModule::SendRspMessage(const RouterRspMessage &message) {
  // Without the sends the answer is 0, which the manager takes as not sent.
  return m_sends ? m_sends->SendRspMessage(message) : 0;
}

} // namespace qel
