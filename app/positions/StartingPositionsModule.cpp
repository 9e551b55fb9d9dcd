/*
 * Wires the starting positions into the document. Connect looks up the roles, builds the positions
 * object over the send role's collection and the module's own symbol index, and hands it callbacks
 * that reach back through those roles. The router's elements and the timer's ticks then both enter
 * through Starting(), which renews the securities pointer before any work is done.
 */
#include "app/positions/StartingPositionsModule.h"

#include <string>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentTimerIds.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "libdov/log/QelAssert.h"

namespace qel {

// The needs are the four roles Connect looks up and the offers are the three interfaces it
// provides, so a change to one must be made in the other.
ModuleDeclaration StartingPositionsModule::Declare() const {
  return {.needs = Interfaces<RouterRole, SendRole, ApplierRole, StationRole>(),
          .optional = {},
          .offers = Interfaces<StartingPositionsModule, AccountSymbolIndex, StartingPositionsSource>()};
}

void StartingPositionsModule::Connect(ModuleContext &context) {
  m_router = context.Find<RouterRole>();
  m_send = context.Find<SendRole>();
  m_appliers = context.Find<ApplierRole>();
  m_station = context.Find<StationRole>();
  QEL_ASSERT(m_router && m_send && m_appliers && m_station, return );
  // The object keeps references to the collection and to m_index, not copies. m_index is declared
  // before m_starting in the class and so is destroyed after it.
  m_starting = std::make_unique<StartingPositions>(m_send->Positions(), m_index);
  m_starting->SetShowTradesInCommGroup(m_showTradesInCommGroup);
  // The callbacks capture this and go through the role pointers at each call, so they need the
  // module and its roles to be alive for as long as the positions can call them.
  m_starting->SetServices(StartingPositions::Services{
      .isKnownFxPair = [this](const std::string &currency) { return m_station->IsKnownFxPair(currency); },
      .ensureCustomer =
          [this](const std::string &account) { return m_appliers->FindOrAddKtwCustomer(account) != nullptr; },
      .refreshProfitLoss =
          [this](const std::string &account) { m_send->Positions().Host().RefreshProfitLossWindows(account, 0); },
      .pendingTimer =
          [this](bool on) {
            if (on)
              m_router->ArmTimer(DocumentTimerIds::kPendingPositionTimer, DocumentTimerIds::kPendingPositionPeriod);
            else
              m_router->StopTimer(DocumentTimerIds::kPendingPositionTimer);
          },
  });
  // The result of the pass is dropped here, because the positions object stops the timer itself
  // through its pendingTimer service.
  context.AddTimer(DocumentTimerIds::kPendingPositionTimer, [this] { Starting().ApplyPendingPositions(); });
  // The handler returns true whatever the parse gave, so a -1 for an unreadable element goes no
  // further than this.
  context.AddRouterElement({.prefix = "<Position", .name = "Position", .handler = [this](const RouterMessage &m) {
                              Starting().ParseStartingPosition(m.full);
                              return true;
                            }});
  context.Provide<StartingPositionsModule>(*this);
  context.Provide<StartingPositionsSource>(*this);
  // The option positions follow the accounts' symbols.
  context.Provide<AccountSymbolIndex>(m_index);
}

// Must not be called before Connect has built m_starting, which is dereferenced without a check.
StartingPositions &StartingPositionsModule::Starting() {
  m_starting->SetSecurities(m_station->GetSecurities());
  return *m_starting;
}

} // namespace qel
