/*
 * Ties the alert manager to the document's start-up, closing and timer. Connect finds the roles
 * and hooks the timer, the start-up step builds the manager over the module's own store, and each
 * tick tells the manager which window to report to. The manager is given this module as its host
 * and calls back for securities and the start-up state, so it must not outlive the module.
 */
#include "app/marketdata/alerts/StockAlertsModule.h"

#include <map>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentTimerIds.h"
#include "app/marketdata/securities/Securities.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kStockAlertsModuleSource = "StockAlertManager";

// Until the notification window is built: each alert's text goes to the
// trace when it changes, so that no alert passes unrecorded.
class TracedAlertNotification final : public PriceAlertNotification {
public:
  bool ShowOpenWindow() override { return true; }
  void OpenWindow() override {}
  void Beep() override {}
  void AddAlertRow(const std::string &symbol, const std::string &text) override {
    // A symbol seen for the first time gets an empty entry here, so its first text differs and is
    // logged. The same text on the next ticks is dropped; A, B, A gives three lines.
    std::string &last = m_lastText[symbol];
    if (last == text)
      return;
    last = text;
    BugOutLog(1, kStockAlertsModuleSource, __LINE__, "StockAlertManager::CheckAlerts() [%s] %s", symbol.c_str(),
              text.c_str());
  }

private:
  std::map<std::string, std::string> m_lastText;
};

} // namespace

// m_window is never null after this, which lets OnTimer dereference it unchecked.
StockAlertsModule::StockAlertsModule(std::unique_ptr<PriceAlertNotification> window)
    : m_window(window ? std::move(window) : std::make_unique<TracedAlertNotification>()) {}

StockAlertsModule::~StockAlertsModule() { TearDown(); }

ModuleDeclaration StockAlertsModule::Declare() const {
  return {.needs = Interfaces<RouterRole, StationRole>(),
          .optional = {},
          .offers = Interfaces<StockAlertsModule, PriceAlertCount, PriceAlertWindowsSlot>()};
}

void StockAlertsModule::Connect(ModuleContext &context) {
  m_router = context.Find<RouterRole>();
  m_station = context.Find<StationRole>();
  // On the beat of the timed cancels, after them: the document timers'
  // module is connected before this one.
  context.AddTimer(DocumentTimerIds::kTimedCancelTimer, [this] { OnTimer(); });
  context.Provide<StockAlertsModule>(*this);
  context.Provide<PriceAlertCount>(*this);
  context.Provide<PriceAlertWindowsSlot>(*this);
}

void StockAlertsModule::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kStockAlerts) {
    // The old manager goes before the new one is built, so two never work on m_store at once.
    m_manager.reset();
    m_manager = std::make_unique<StockAlertManager>(*this, m_store);
    BugOutLog(3, kStockAlertsModuleSource, __LINE__, "CBarDoc::Init() %d price alerts read",
              static_cast<int>(m_manager->Count()));
  }
}

void StockAlertsModule::OnClose(ClosingPart part) {
  if (part == ClosingPart::kStockAlerts)
    m_manager.reset();
}

void StockAlertsModule::TearDown() { m_manager.reset(); }

void StockAlertsModule::OnTimer() {
  // The window handed in wins over m_window. It is only borrowed: its owner has to set null here
  // before destroying it.
  if (m_manager && m_manager->Count() > 0)
    m_manager->CheckAlerts(m_frameWindow ? *m_frameWindow : *m_window);
}

Security *StockAlertsModule::FindOrAddSecurity(const std::string &symbol) {
  // Without a station or its securities the manager gets null for the symbol.
  Securities *securities = m_station ? m_station->GetSecurities() : nullptr;
  return securities ? securities->FindOrAdd(symbol, nullptr, 0, false) : nullptr;
}

bool StockAlertsModule::IsStartupMode() { return m_router && m_router->IsStartupMode(); }

} // namespace qel
