// The document's end: the layout and the lists are saved, both router
// sessions closed, the tool windows closed (the single ones keeping their
// placement) and the owned objects freed in an order where nothing that
// shows or feeds an object outlives it. Every object is looked at only when
// it exists, so a document whose initialisation never ran goes the same way.
#include "app/document/BarDocState.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/StartupTables.h"
#include "app/document/WindowLayout.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/DataFileStore.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CreditSessionModule.h"
#include "app/tools/baskets/StreamingQuoteManager.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

const char *const kTeardownSource = "app\\document\\BarDocTeardown";
// "Input" "Customers" stays below this many characters.
constexpr size_t kCustomersValueLimit = 4095;

} // namespace

void CBarDoc::State::WriteInputLists() {
  if (!m_bInputListsLoaded) {
    // Lists never read from the file would write it empty: the saved
    // symbols and accounts stay as they are.
    BugOutLog(2, kTeardownSource, __LINE__, "CBarDoc::~CBarDoc() the recent lists were not read; left as saved");
  } else {
    m_tables->SaveRecentLists(kCustomersValueLimit);
  }
  StartupTables::EraseOptionsList();
}

void CBarDoc::State::TearDownWindows() {
  DocumentWindows *windows = m_ports.windows;
  if (windows == nullptr) {
    WriteSecurityStatusAlertsOnStartup(false);
    return;
  }
  // A visible window keeps its placement in its section, then goes; a
  // hidden one is left alone.
  auto saveAndDestroy = [windows](const std::string &title, const std::string &section) {
    if (!windows->IsTitleVisible(title))
      return;
    windows->SavePlacement(title, section);
    windows->DestroyByTitle(title);
  };
  saveAndDestroy("Stock Quote Watch Manager", "QuoteWatch");
  for (int i = 1; i <= kIntegratedQuoteWatches; ++i) {
    const std::string section = "IQW" + std::to_string(i);
    const std::string name = IntegratedQuoteWatchName(i);
    const std::string title = "Quote Watch - " + name;
    // Visible or not, an integrated watch keeps its placement.
    if (!name.empty() && windows->FindByTitle(title)) {
      windows->SavePlacement(title, section);
      windows->DestroyByTitle(title);
    }
  }
  const bool alerts = windows->FindByTitle("Security Status Alerts");
  WriteSecurityStatusAlertsOnStartup(alerts);
  if (alerts)
    windows->DestroyByTitle("Security Status Alerts");
  saveAndDestroy("Option Quote Watch", "OptionQuoteWatch");
  saveAndDestroy("Index Quote Watch", "IndexQuoteWatch");
  saveAndDestroy("Currency Quote Watch", "CurrencyQuoteWatchEx");
  saveAndDestroy("Quick Basket Order", "QuickBasket");
  saveAndDestroy("Price Alert Notification", "Price Alert Notification");
  if (windows->IsTitleVisible("Book Foreign Exchange Trade"))
    windows->DestroyByTitle("Book Foreign Exchange Trade");
}

void CBarDoc::State::TearDown() {
  m_bClosing = true;
  BugOutLog(4, kTeardownSource, __LINE__, "CBarDoc::~CBarDoc() starting.");
  const long ignored = static_cast<long>(m_orderAppliers->MessagesToIgnore().size());
  const long orphans = static_cast<long>(Router().TraceStore().Orphans().size());
  BugOutLog(2, kTeardownSource, __LINE__,
            "CBarDoc::~CBarDoc MessagesToIgnoreVector %ld, PrinterSearchWndVector %ld, DotOrder %ld, ExecutionsOnly "
            "%ld, m_OrderNameToCustomerMap %ld",
            ignored, orphans, static_cast<long>(m_orderDesk->MainOrders().GetOrderCount()),
            static_cast<long>(m_tables->executionsOnly.size()), 0L);

  m_layout->SaveOpenWindows();

  // The sessions close before any window or model goes: no router message
  // arrives during the rest.
  {
    DocumentRouter &router = Router();
    if (CFromServer *client = router.FromServer()) {
      client->Close();
      client->Shutdown();
    }
    if (CBookServer *book = router.BookServer()) {
      book->Close();
      book->Shutdown();
    }
  }
  // The credit session's thread asks the router for the logon: it goes with
  // the sessions.
  m_credit->Drop();
  // The areas' modules close their parts one at a time, in this order.
  auto drop = [this](ClosingPart part) { m_modules->Close(part); };
  m_side->DropQelIniUpdater();
  drop(ClosingPart::kAllocations);

  // The tool windows of the lists close before the models they show.
  if (DocumentWindows *windows = m_ports.windows) {
    for (const char *kind : {kStockPointNClickKind.text, kOptionPointNClickKind.text, kStockQuoteWatchKind.text,
                             kOptionAnalyticsLayout.text, kTimeAndSalesKind.text, kQelChartKind.text})
      windows->CloseByKind(kind);
  }
  WriteInputLists();
  if (DocumentWindows *windows = m_ports.windows) {
    for (const char *kind : {kCustomerPlLayout.text, kBasketDeltasLayout.text, kStockOrderBarLayout.text,
                             kBasketOrderBarLayout.text, kFxTradeLayout.text})
      windows->CloseByKind(kind);
  }
  {
    BugOutLog(2, kTeardownSource, __LINE__, "CBarDoc::~CBarDoc Total number of KtwCustomers: %ld",
              static_cast<long>(m_orderAppliers->Customers().size()));
    m_orderAppliers->ClearCustomers();
  }
  TearDownWindows();

  drop(ClosingPart::kStockAlerts);
  drop(ClosingPart::kLizts);
  drop(ClosingPart::kOrderLists);
  if (m_ports.windows) {
    m_ports.windows->CloseByKind(kBasketAnalysisKind.text);
    m_ports.windows->CloseByKind(kBasketPLKind.text);
  }
  drop(ClosingPart::kBasketTemplates);
  drop(ClosingPart::kBaskets);
  if (m_ports.windows)
    m_ports.windows->CloseByKind(kStreamingQuotesKind.text);
  drop(ClosingPart::kStreamingQuoteTemplates);
  drop(ClosingPart::kStreamingQuotes);
  if (DocumentWindows *windows = m_ports.windows) {
    for (const char *title : {"Basket P&L Selection", "Find", "List Analysis", "Server Connection Detail"})
      windows->DestroyByTitle(title);
    windows->DestroyByTitle("Flex P/L");
    if (windows->SavePlacement("Book Orders", "BookOrders"))
      windows->DestroyByTitle("Book Orders");
    if (windows->IsTitleVisible("Hot Keys"))
      windows->SavePlacement("Hot Keys", "HotKey");
    windows->DestroyByTitle("Hot Keys");
    windows->CloseByKind(kOrderDetailsKind.text);
  }
  m_tables->hotKeys.clear();
  BugOutLog(2, kTeardownSource, __LINE__, "Total size: %ld", orphans);
  Router().TraceStore().Orphans().clear();
  m_pPrintedTickets.reset();
  Router().SetPrintedTickets(nullptr);
  if (DocumentWindows *windows = m_ports.windows) {
    for (const char *title : {"Pairs Manager", "Book Notifier", "Book Orders"})
      windows->DestroyByTitle(title);
  }
  drop(ClosingPart::kArbTemplates);
  drop(ClosingPart::kArbs);
  // The option positions write their checkpoint files as they go.
  drop(ClosingPart::kOptionPositions);
  drop(ClosingPart::kStrategyTemplates);
  WriteDocumentSetting(&DocumentSettings::currentStrategyReference, m_settings.currentStrategyReference);
  drop(ClosingPart::kStrategyManager);
  drop(ClosingPart::kMasterSlaveManager);
  m_quotes->DropTimeAndSales();
  m_quotes->DropOptionProcessor();
  drop(ClosingPart::kRtdManager);
  BugOutLog(4, kTeardownSource, __LINE__, "CBarDoc::~CBarDoc() complete.");
  // The rest goes with the members; the spray and ping managers first, the
  // ratio store writing its file before the quote processors and securities.
  drop(ClosingPart::kSprayManager);
  m_currencyRatios->Save();
  // The router clients hold the session registry, which goes with the
  // members; the router module itself goes with the modules, last.
  Router().ReleaseSessions();
}

// --- the facade's operations

void CBarDoc::SaveOpenWindows() { m_state->m_layout->SaveOpenWindows(); }
void CBarDoc::RestoreWindows(bool fromProfile, bool calledBack) { m_state->m_layout->Restore(fromProfile, calledBack); }
void CBarDoc::OnWindowLayoutSave() { m_state->m_layout->Save(); }

} // namespace qel
