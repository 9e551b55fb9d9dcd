#pragma once
// The document timers that reach the windows and the appliers' watches:
// timed cancels (112; the price alerts' module ticks on the same beat, after
// them), the blotter step with the reporter's title (121) and the watchdog of
// orders the router has not acknowledged (124); the windows and senders it
// reaches are the timer clients the frame installs, each of which may stay
// empty.
#include <cstdint>
#include <functional>
#include <utility>

#include "app/foundation/DocumentModule.h"
#include "app/foundation/VisibleRowsRefresh.h"
#include "app/foundation/WindowTimerSlots.h"

namespace qel {

class ApplierRole;
class DotOrder;
class RouterRole;
class SendRole;
class StationFactsRole;

struct DocumentTimerClients {
  std::function<bool(DotOrder &order)> cancelOrder;
  std::function<void()> blotterStep;
  std::function<void()> reporterTitle;
  std::function<void()> refreshVisibleRows;
};

class DocumentTimersModule final : public DocumentModule, public VisibleRowsRefresh, public WindowTimerSlots {
public:
  const char *Name() const override { return "Document timers"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  void SetClients(DocumentTimerClients clients) { m_clients = std::move(clients); }
  const DocumentTimerClients &Clients() const { return m_clients; }
  void SetReporterTitleClient(std::function<void()> client) override { m_clients.reporterTitle = std::move(client); }
  void SetVisibleRowsClient(std::function<void()> client) override { m_clients.refreshVisibleRows = std::move(client); }
  void RefreshVisibleRows() override {
    if (m_clients.refreshVisibleRows)
      m_clients.refreshVisibleRows();
  }

private:
  void OnTimedCancels();
  void OnBlotter();
  void OnUnackedOrders();

  RouterRole *m_router = nullptr;
  SendRole *m_send = nullptr;
  ApplierRole *m_appliers = nullptr;
  StationFactsRole *m_station = nullptr;
  DocumentTimerClients m_clients;
};

} // namespace qel
