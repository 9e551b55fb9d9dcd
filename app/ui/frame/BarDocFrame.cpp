#include "app/ui/frame/BarDocFrame.h"

#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/windows/BlotterWindowKinds.h"
#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/CreditSessionModule.h"
#include "app/document/CustomersModule.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/RouterIntake.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/positions/CreditLimitSession.h"
#include "app/tools/PendingCross.h"
#include "app/trading/windows/TipOfTheDay.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/frame/FrameReporter.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/UiWindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {

void BarDocFrame::OnTimer(uintptr_t id) { m_doc.OnTimer(id); }
bool BarDocFrame::IsStartupMode() const { return m_doc.Router().IsStartupMode(); }
bool BarDocFrame::IsOptionsOnly() const { return m_doc.Side().IsOptionsOnly(); }
std::string BarDocFrame::Trader() const { return m_doc.Session().GetTraderName(); }
std::string BarDocFrame::StationId() const { return m_doc.Session().GetStationId(); }
std::string BarDocFrame::Branch() const { return m_doc.GetBranch(); }
std::string BarDocFrame::QueToView() const { return m_doc.Session().GetQueToView(); }

std::optional<BlotterTotals> BarDocFrame::CurrentShareTotals() {
  BlotterLogicSource *module = m_doc.Modules().Find<BlotterLogicSource>();
  olvBusinessLogic *logic = module ? module->Logic() : nullptr;
  if (!logic)
    return std::nullopt;
  // Until the rows, tabs and filters report their changes, every refresh of
  // the bar counts as one; the interval rule keeps busy days cheap.
  logic->SetShareTotalsStale(false);
  const ShareTotals totals = logic->RefreshShareTotals();
  return BlotterTotals{totals.orders, totals.traded, totals.open};
}

StatusFacts BarDocFrame::GetStatusFacts() const {
  StatusFacts f;
  CFromServer *client = m_doc.Router().FromServer();
  f.router.has_client = client != nullptr;
  if (client) {
    f.router.socket_open = client->GetSocket() != plat::kInvalidSocket;
    f.router.session_connected = client->IsSessionConnected();
    f.router.first_message = m_doc.Router().Intake().HasSeenFirstMessage();
    f.router.multiple_logon = client->IsMultipleLogon();
    f.router.minimum_version = client->IsMinimumVersion();
    f.router.user_refused = client->IsUserIdNotFound() || client->IsInvalidPassword();
    f.router.far_end_closed = client->IsDisconnected();
    f.router.error_state = client->GetState() == dov::SockFlop::kBroken;
  }
  const QuoteDisplaySettings &quotes = m_doc.QuoteDisplay();
  f.stock_feed_enabled = quotes.HasEnabledStockFeed();
  f.stock_connected = m_doc.Quotes().Stock()->IsConnected();
  f.option_feed_enabled = quotes.HasEnabledOptionFxIndexFeed();
  const DocumentSettings &settings = m_doc.Settings();
  f.show_share_total = settings.showShareTotal != 0;
  f.show_open_shares = settings.showOpenShares != 0;
  f.branch = m_doc.GetBranch();
  f.que_to_view = m_doc.Session().GetQueToView();
  f.base_currency = settings.baseCurrency;
  return f;
}

bool BarDocFrame::AnyPingRouteOrders() const { return m_doc.PingRoutes().HasOrders(); }
bool BarDocFrame::AnyCrosses() const { return !m_doc.PendingCrosses().IsEmpty(); }

bool BarDocFrame::HasRouterClient() const { return m_doc.Router().FromServer() != nullptr; }

bool BarDocFrame::SendRouterMessage(const RouterTextMessage &message) {
  return RouterOutbox(m_doc.Router().FromServer()).TextMessage(message) == RouterOutbox::kSent;
}

void BarDocFrame::SetServersChanged() {
  if (CFromServer *client = m_doc.Router().FromServer())
    client->SetRouterChanged(true);
}

void BarDocFrame::AckRouterMessage() {
  if (m_doc.Router().FromServer() && m_doc.Settings().asyncMsgProcessing)
    m_doc.Router().AckRouterMessage();
}

void BarDocFrame::RestoreWindows() {
  if (m_restoreHook)
    m_restoreHook();
}

void BarDocFrame::SetClosing() {
  m_closing = true;
  m_doc.Side().BeginClosing();
}

// With the closing flag set the upload is unattended: a short limit, no
// boxes, no messages pumped.
void BarDocFrame::UploadIniOnClose() { m_doc.OnUploadIniFile(); }

bool BarDocFrame::IsMyCustomer(const std::string &account) const {
  OrderAppliers &appliers = m_doc.Appliers();
  if (appliers.AllCustomers())
    return true;
  return !account.empty() && appliers.CustomerSet().count(account) != 0;
}

bool BarDocFrame::IsMyAllocationAccount(const std::string &account) const {
  OrderAppliers &appliers = m_doc.Appliers();
  if (account.empty())
    return false;
  return appliers.AllAllocationAccounts() || appliers.AllocationAccounts().count(account) != 0;
}

void BarDocFrame::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  m_doc.SendHotKeyOrder(key, symbol);
}

bool BarDocFrame::UseBookQueue() const { return m_doc.Settings().useBookQueue; }

std::optional<QuoteLineFacts> BarDocFrame::CurrentSecurity() const {
  // The frame's own choice, else the document's current security.
  const std::string symbol = m_currentSymbol.empty() ? m_doc.Customers().GetCurrentSecuritySymbol() : m_currentSymbol;
  if (symbol.empty())
    return std::nullopt;
  const QuoteDisplaySettings &quotes = m_doc.QuoteDisplay();
  QuoteLineFacts facts;
  facts.symbol = symbol;
  facts.kind = 'S';
  facts.stock_quotes_shown = quotes.IsShown(QuoteDisplaySettings::kShowQuotes) ||
                             quotes.IsShown(QuoteDisplaySettings::kShowCanadaLevel1) ||
                             quotes.IsShown(QuoteDisplaySettings::kShowForeignLevel1) ||
                             quotes.IsShown(QuoteDisplaySettings::kShowOTCMarketsL1);
  facts.option_fx_index_feed = quotes.HasEnabledOptionFxIndexFeed();
  return facts;
}

Securities *DocControlKitView::GetSecurities() { return m_doc.Quotes().GetSecurities(); }

std::vector<std::string> DocControlKitView::SymbolHistory() const {
  const auto &recent = m_doc.Tables().recentSymbols;
  return {recent.begin(), recent.end()};
}

std::vector<std::string> DocControlKitView::CustomerChoices() const { return m_doc.Tables().customerChoices; }
std::string DocControlKitView::GetDocSharedText() const { return m_doc.BaseCurrency().Get(); }
bool DocControlKitView::QuantityCalc() const { return m_doc.Settings().quantityCalc; }
int DocControlKitView::StockListMax() const { return m_doc.Settings().stockListMax; }

std::string DocControlKitView::EasyToBorrowText(const std::string &symbol) const {
  const auto &table = m_doc.Appliers().EasyToBorrow();
  auto it = table.find(symbol);
  if (it == table.end())
    return {};
  return it->second.total > 0 ? "Yes" : "No";
}

bool DocLinkViews::InStartupMode() const { return m_doc.Router().IsStartupMode(); }
std::optional<dov::RouterMessageTime> DocLinkViews::ReplayedMessageTime() const {
  if (!m_doc.Router().IsStartupMode())
    return std::nullopt;
  const dov::RouterMessageHeader &header = m_doc.Router().Intake().CurrentHeader();
  return dov::RouterMessageTime{.hour = header.hour, .minute = header.minute, .second = header.second};
}
bool DocLinkViews::FirstMessageArrived() const { return m_doc.Router().Intake().HasSeenFirstMessage(); }

dov::RouterLinkState DocLinkViews::OrderRouter() const {
  dov::RouterLinkState link;
  CFromServer *client = m_doc.Router().FromServer();
  if (!client)
    return link;
  link.exists = true;
  link.current_host = client->GetHost();
  link.queue = client->GetQueueName();
  link.logged_elsewhere = client->IsMultipleLogon();
  link.min_version = client->IsMinimumVersion();
  link.auth_failed = client->IsUserIdNotFound() || client->IsInvalidPassword();
  link.has_socket = client->GetSocket() != plat::kInvalidSocket;
  link.open = link.has_socket && client->IsSessionConnected();
  return link;
}

dov::RouterLinkState DocLinkViews::BookRouter() const {
  dov::RouterLinkState link;
  CBookServer *client = m_doc.Router().BookServer();
  if (!client)
    return link;
  link.exists = true;
  link.current_host = client->GetHost();
  link.queue = client->GetQueueName();
  link.has_socket = client->GetSocket() != plat::kInvalidSocket;
  link.open = link.has_socket && client->IsSessionConnected();
  return link;
}

std::vector<std::string> DocLinkViews::RouterHosts() const { return m_doc.Connection().routerMachines; }
std::vector<std::string> DocLinkViews::QuoteMachines() const { return m_doc.Connection().quoteMachines; }
std::vector<std::string> DocLinkViews::CreditLimitMachines() const { return m_doc.Connection().creditLimitMachines; }
std::vector<std::string> DocLinkViews::GatewayMachines() const { return m_doc.Quotes().Stock()->GetActivLocations(); }

void DocLinkViews::ChangeServers(bool book) {
  if (book) {
    if (CBookServer *client = m_doc.Router().BookServer())
      client->ChangeServers();
  } else if (CFromServer *client = m_doc.Router().FromServer()) {
    client->ChangeServers();
  }
}

bool DocLinkViews::AnyStockFeedShown() const { return m_doc.QuoteDisplay().AnyStockFeedShown(); }
bool DocLinkViews::HasEnabledStockFeed() const { return m_doc.QuoteDisplay().HasEnabledStockFeed(); }
bool DocLinkViews::HasEnabledOptionFxIndexFeed() const { return m_doc.QuoteDisplay().HasEnabledOptionFxIndexFeed(); }
bool DocLinkViews::AnyOptionFxIndexShown() const {
  const QuoteDisplaySettings &q = m_doc.QuoteDisplay();
  using Q = QuoteDisplaySettings;
  return q.IsShown(Q::kShowOptionQuotes) || q.IsShown(Q::kShowFXQuotes) || q.IsShown(Q::kShowSpxIndexQuotes) ||
         q.IsShown(Q::kShowNasdaqIndexQuotes);
}

std::string DocLinkViews::StockQuoteMachine() const { return m_doc.Quotes().Stock()->GetQuoteMachine(); }
bool DocLinkViews::StockQuoteConnected() const { return m_doc.Quotes().Stock()->IsConnected(); }
void DocLinkViews::SwitchQuoteMachine(const std::string &machine) {
  m_doc.Quotes().Stock()->SwitchQuoteMachine(machine);
}
bool DocLinkViews::HasActivGateway() const { return m_doc.Quotes().Stock()->GetActivGateway() != nullptr; }
std::string DocLinkViews::ActivServer() const { return m_doc.Quotes().Stock()->GetActivLocation(); }
bool DocLinkViews::IsActivConnected() const { return m_doc.Quotes().Stock()->IsActivConnected(); }
int DocLinkViews::ActivStatus() const { return m_doc.Quotes().Stock()->GetActivState(); }
void DocLinkViews::SwitchActivServer(const std::string &machine) {
  m_doc.Quotes().Stock()->SwitchActivLocation(machine);
}

bool DocLinkViews::HasOptionProcessor() const { return m_doc.Quotes().Option() != nullptr; }
std::string DocLinkViews::OptionQuoteMachine() const {
  COptionFutureQuoteProcessor *options = m_doc.Quotes().Option();
  return options ? options->GetQuoteMachine() : std::string();
}
bool DocLinkViews::OptionConnected() const {
  COptionFutureQuoteProcessor *options = m_doc.Quotes().Option();
  return options && options->IsConnected();
}
bool DocLinkViews::HasTimeAndSales() const { return m_doc.Quotes().TimeAndSales() != nullptr; }
std::string DocLinkViews::TimeAndSalesMachine() const {
  CTimeAndSalesProcessor *processor = m_doc.Quotes().TimeAndSales();
  return processor ? processor->GetQuoteMachine() : std::string();
}
bool DocLinkViews::TimeAndSalesConnected() const {
  CTimeAndSalesProcessor *processor = m_doc.Quotes().TimeAndSales();
  return processor && processor->IsConnected();
}
void DocLinkViews::RestartTimeAndSales() {
  if (CTimeAndSalesProcessor *processor = m_doc.Quotes().TimeAndSales()) {
    processor->CloseSessions();
    processor->Arm();
    processor->ConnectToQuoteServer();
  }
}

bool DocLinkViews::HasCreditLimitProcessor() const { return m_doc.Credit().Session() != nullptr; }
bool DocLinkViews::HasCreditSession() const {
  const CreditLimitSession *session = m_doc.Credit().Session();
  return session && session->HasServerSession();
}
std::string DocLinkViews::CreditServerName() const {
  const CreditLimitSession *session = m_doc.Credit().Session();
  return session ? session->GetServerName() : std::string();
}
bool DocLinkViews::CreditConnected() const {
  const CreditLimitSession *session = m_doc.Credit().Session();
  return session && session->HasServerSession() && session->IsServerConnected();
}

void DocLinkViews::ReconnectOption() {
  if (COptionFutureQuoteProcessor *options = m_doc.Quotes().Option()) {
    options->CloseSessions();
    options->Arm();
    options->ConnectToPriceServer();
  }
}

void FramePorts::UpdateStatusPanes() { m_frame.UpdateStatusPanes(); }

int FramePorts::OpenLink(const std::string &link) { return m_services.shell().Open(link, FrameWindow()); }

bool FramePorts::PutClipboardText(const std::string &text) { return m_services.clipboard().SetText(text); }

void FramePorts::ApplyDisplaySettings(bool alwaysOnTop, bool showGridlines) {
  if (m_frame.HasSurface())
    m_frame.Surface().SetTopMost(alwaysOnTop);
  // The Qt host's lists draw no grid lines yet: the setting is only traced.
  BugOutLog(3, "QEL", __LINE__, "ApplyRestoredDisplaySettings() AlwaysOnTop %d ShowGridlines %d", alwaysOnTop ? 1 : 0,
            showGridlines ? 1 : 0);
}

FramePorts::FramePorts(plat::WindowServices &services, CMainFrame &frame) : m_services(services), m_frame(frame) {
  // Each window area's kinds, one line each.
  RegisterUiWindows(m_kinds);
  RegisterTradingWindows(m_kinds);
  RegisterBlotterWindows(m_kinds);
  m_views.Offer<MainWindowView>(this);
  m_views.Offer<OrderDetailsWindows>(&m_orderDetailsWindows);
  m_views.Offer<NoticesListPort>(&m_noticesList);
  m_views.Offer<ReporterListPort>(&m_reporterList);
  // The order-entry dialogs' windows the document's commands run.
  m_views.Offer<CancelBasketWindow>(this);
  m_views.Offer<CancelLiztWindow>(this);
}

void *FramePorts::FindView(std::type_index view) {
  if (view == typeid(ReporterListPort) && !m_reporterList.HasList())
    return nullptr;
  return m_views.Get(view);
}

void FramePorts::SetReporter(FrameReporter *reporter) {
  m_reporter = reporter;
  m_reporterList.SetReporter(reporter);
  m_views.Offer<ExecutionReportsPort>(reporter);
}

void FramePorts::SetLinkViews(DocLinkViews *links) {
  m_views.Offer<dov::RouterLinksView>(links);
  m_views.Offer<QuoteLinksView>(links);
  m_views.Offer<CreditLinkView>(links);
}

WindowContext FramePorts::Context() {
  WindowContext context(m_services, m_frame.GetSafeHwnd());
  context.views = m_views;
  // The main order bar lives as long as the frame; it is offered as it is.
  context.Offer<COrderBar>(&m_frame.OrderBar());
  return context;
}

void FramePorts::ShowOrderDetails(COrderDetails *order) { Open("OrderDetails", {.input = order}); }

WindowResult FramePorts::Open(const std::string &kind, const WindowRequest &request) {
  WindowContext context = Context();
  return m_kinds.Open(kind, context, request);
}

bool FramePorts::HasKind(const std::string &kind) const {
  WindowContext context(m_services);
  context.views = m_views;
  return m_kinds.CanOpen(kind, context);
}

void FramePorts::NotifyKind(const std::string &kind, WindowNote note) {
  WindowContext context = Context();
  m_kinds.Notify(kind, context, note);
}

void FramePorts::NotifyAll(WindowNote note, const std::string &argument) {
  WindowContext context = Context();
  m_kinds.NotifyAll(context, note, argument);
}

bool FramePorts::LoadOrderBar(DotOrder *order, const std::string &routeKey) {
  if (m_frame.GetSafeHwnd() == 0)
    return false;
  const WindowResult loaded = Open("OrderBar", {.input = OrderBarLoadRequest{.order = order, .routeKey = routeKey}});
  return loaded.opened && loaded.code == 1;
}

std::optional<std::string> DocLinkViews::ReadRouterMessage(int32_t number) {
  std::string text = m_doc.Router().TraceStore().ReadBack(number);
  if (text.empty())
    return std::nullopt;
  return text;
}

bool FramePorts::PostToFrame(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  if (m_frame.GetSafeHwnd() == 0)
    return false;
  // The rebuild of the execution reporter goes on to the report window.
  if (message == kMsgNewExecutionReport && m_reporter) {
    m_reporter->PostFilterOrPermissionChange(reinterpret_cast<DotOrder *>(wparam),
                                             reinterpret_cast<const char *>(lparam));
    return true;
  }
  return m_frame.PostMessage(message, wparam, lparam);
}

void FramePorts::AddNotice(const std::string &text) { m_frame.AddNotice(text); }

void FramePorts::FileNotice(const RouterNotice &notice) { m_frame.AddNotice(notice); }

void FramePorts::RefileNotices() { m_frame.RefileNotices(); }

plat::WindowId FramePorts::FrameWindow() const { return m_frame.GetSafeHwnd(); }

void FramePorts::LoadTheme() { m_frame.LoadTheme(); }

void FramePorts::SetOrderBarSymbol(const std::string &symbol) { m_frame.SetOrderBarSymbol(symbol); }
void FramePorts::UpdateShortSaleCheck() { m_frame.OrderBar().UpdateShortSaleCheck(false); }
void FramePorts::FillStrategyList() { m_frame.OrderBar().FillStrategyList(); }
void FramePorts::AddRoute(const std::string &route) { m_frame.OrderBar().AddRoute(route); }

void FramePorts::SetDefaultAccount(const std::string &account) { m_frame.SetOrderBarAccount(account); }

bool FramePorts::FindByTitle(const std::string &title) const { return m_services.windows().FindByTitle(title) != 0; }

bool FramePorts::IsTitleVisible(const std::string &title) const {
  return m_services.windows().FindByTitle(title, true) != 0;
}

bool FramePorts::DestroyByTitle(const std::string &title) {
  plat::WindowId id = m_services.windows().FindByTitle(title);
  return id != 0 && m_services.windows().Close(id);
}

int FramePorts::SweepWindows(WindowSweepMode mode) {
  plat::WindowRegistry &registry = m_services.windows();
  const plat::WindowId mainWindow = FrameWindow();
  int counted = 0;
  for (const plat::WindowId id : registry.Enumerate()) {
    // The registry answers visibility by title: a window counts as shown
    // when it is the first shown window of its title.
    const std::string title = registry.TitleOf(id);
    if (registry.FindByTitle(title, true) != id)
      continue;
    switch (mode) {
    case WindowSweepMode::kMinimize:
      registry.Show(id, plat::kSwShowMinimized);
      break;
    case WindowSweepMode::kRestore:
      registry.Show(id, plat::kSwShowNormal);
      break;
    case WindowSweepMode::kClose:
      if (id != mainWindow)
        registry.Close(id);
      break;
    }
    ++counted;
  }
  return counted;
}

bool FramePorts::SetClipboardText(const std::string &text) { return m_services.clipboard().SetText(text); }

// The path is handed to the desktop as one local file, never run as a
// command line.
int FramePorts::OpenFileInEditor(const std::string &path) { return m_services.shell().Open(path, FrameWindow()); }

int FramePorts::OpenWebPage(const std::string &address) { return m_services.shell().Open(address, FrameWindow()); }

void FramePorts::ShowStartupTip() {
  if (CQelTipOfTheDay::ShowsAtStartup())
    OpenByKind("TipOfTheDay", "");
}

int FramePorts::CloseByKind(const std::string &kind) {
  int closed = 0;
  plat::WindowRegistry &windows = m_services.windows();
  while (plat::WindowId id = windows.FindByKind(kind)) {
    if (!windows.Close(id))
      break;
    ++closed;
  }
  return closed;
}

} // namespace qel
