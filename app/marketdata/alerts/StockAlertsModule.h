#pragma once
// The document's price alerts: the collection is made at the start-up step
// "StockAlerts" (reading section "StockAlerts" and subscribing the alerts'
// symbols) and let go at "StockAlerts.Close"; on the document's one-second
// timer (112), after the timed cancels, it checks the alerts while it holds
// any. The notification window is the port the alert windows implement,
// handed in through PriceAlertWindowsSlot; until one is given, triggered
// alerts go to the trace.
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/marketdata/alerts/IniStockAlertStore.h"
#include "app/marketdata/alerts/PriceAlertCount.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/alerts/StockAlertManager.h"

namespace qel {

class RouterRole;
class StationFactsRole;

class StockAlertsModule final : public DocumentModule,
                                public StockAlertHost,
                                public PriceAlertCount,
                                public PriceAlertWindowsSlot {
public:
  // window may be null (none yet).
  explicit StockAlertsModule(std::unique_ptr<PriceAlertNotification> window = nullptr);
  ~StockAlertsModule() override;
  StockAlertsModule(const StockAlertsModule &) = delete;
  StockAlertsModule &operator=(const StockAlertsModule &) = delete;

  const char *Name() const override { return "Price alerts"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // Null before the step "StockAlerts" and after its close.
  StockAlertManager *Manager() { return m_manager.get(); }
  const StockAlertManager *Manager() const { return m_manager.get(); }
  // The alerts the exit warning counts: the enabled ones.
  int ActiveCount() const override { return m_manager ? m_manager->GetEnabledCount() : 0; }

  // PriceAlertWindowsSlot
  StockAlertManager *PriceAlerts() override { return m_manager.get(); }
  void SetPriceAlertNotification(PriceAlertNotification *window) override { m_frameWindow = window; }
  bool HasPriceAlertNotification() const override { return m_frameWindow != nullptr; }

  // StockAlertHost
  Security *FindOrAddSecurity(const std::string &symbol) override;
  bool IsStartupMode() override;

private:
  void OnTimer();

  RouterRole *m_router = nullptr;
  StationFactsRole *m_station = nullptr;
  IniStockAlertStore m_store;
  std::unique_ptr<PriceAlertNotification> m_window;
  // The window side's notification window; the traced one without it.
  PriceAlertNotification *m_frameWindow = nullptr;
  std::unique_ptr<StockAlertManager> m_manager;
};

} // namespace qel
