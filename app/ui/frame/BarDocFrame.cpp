/*
 * Links the main frame to the document's modules, the window kinds and the platform services.
 * BarDocFrame answers the frame's questions by reading those modules on each call, and
 * DocControlKitView does the same for lists and settings. FramePorts serves callers that need the
 * main window: it forwards to the frame, to the shell, clipboard and window registry, or to
 * windows it looks up. Its lookups share m_views, the set of offered roles, and its window kinds
 * open through m_kinds with a context that carries that same set. A role that nobody has offered
 * comes back null, so the methods here test for it before use.
 */
#include "app/ui/frame/BarDocFrame.h"

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/windows/BlotterWindowKinds.h"
#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/FromServer.h"
#include "app/document/RouterIntake.h"
#include "app/document/RouterLinks.h"
#include "app/document/StartupTables.h"
#include "app/document/StationMode.h"
#include "app/document/UserSession.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/windows/NewUserSettings.h"
#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/marketdata/IntegratedQuoteWatchMenu.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "app/marketdata/windows/SecurityStatusAlerts.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/marketdata/windows/StockAlertManagerDlg.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/DotOrder.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/windows/OrderWindowKinds.h"
#include "app/positions/windows/AccountDetail.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/FlexPL.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/tools/PendingCross.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/trading/windows/HotKeyOrder.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/TipOfTheDay.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/SettingsSheet.h"
#include "app/ui/windows/UiWindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {

void BarDocFrame::OnTimer(uintptr_t id) { m_doc.OnTimer(id); }
bool BarDocFrame::IsStartupMode() const { return m_router.IsStartupMode(); }
bool BarDocFrame::IsOptionsOnly() const { return m_mode.IsOptionsOnly(); }
std::string BarDocFrame::Trader() const { return m_session.GetTraderName(); }
std::string BarDocFrame::StationId() const { return m_session.GetStationId(); }
std::string BarDocFrame::Branch() const { return m_doc.GetBranch(); }
std::string BarDocFrame::QueToView() const { return m_session.GetQueToView(); }

// An empty result means there is no blotter logic to ask, which is different from totals that are
// all zero. Both the source and the logic it hands out may be null, so both are tested.
std::optional<BlotterTotals> BarDocFrame::CurrentShareTotals() {
  olvBusinessLogic *logic = m_blotterLogic ? m_blotterLogic->Logic() : nullptr;
  if (!logic)
    return std::nullopt;
  // Until the rows, tabs and filters report their changes, every refresh of
  // the bar counts as one; the interval rule keeps busy days cheap.
  logic->SetShareTotalsStale(false);
  const ShareTotals totals = logic->RefreshShareTotals();
  return BlotterTotals{totals.orders, totals.traded, totals.open};
}

// Takes a snapshot in two parts. The router facts are filled only when a client exists; without
// one they keep the defaults of StatusFacts, so a reader has to look at has_client before the
// other router fields. The feed, settings and session facts further down are filled in either
// case.
StatusFacts BarDocFrame::GetStatusFacts() const {
  StatusFacts f;
  CFromServer *client = m_router.FromServer();
  f.router.has_client = client != nullptr;
  if (client) {
    f.router.socket_open = client->GetSocket() != plat::kInvalidSocket;
    f.router.session_connected = client->IsSessionConnected();
    // This fact comes from the router module rather than the client, yet it too is read only while
    // a client exists.
    f.router.first_message = m_router.HasSeenFirstMessage();
    f.router.multiple_logon = client->IsMultipleLogon();
    f.router.minimum_version = client->IsMinimumVersion();
    // An unknown user and a wrong password are merged into one fact, so the status display cannot
    // tell them apart from this flag.
    f.router.user_refused = client->IsUserIdNotFound() || client->IsInvalidPassword();
    f.router.far_end_closed = client->IsDisconnected();
    f.router.error_state = client->GetState() == dov::SockFlop::kBroken;
  }
  const QuoteDisplaySettings &quotes = m_quoteDisplay;
  f.stock_feed_enabled = quotes.HasEnabledStockFeed();
  f.stock_connected = m_quotes.Stock()->IsConnected();
  f.option_feed_enabled = quotes.HasEnabledOptionFxIndexFeed();
  const DocumentSettings &settings = m_settings;
  f.show_share_total = settings.showShareTotal != 0;
  f.show_open_shares = settings.showOpenShares != 0;
  f.branch = m_doc.GetBranch();
  f.que_to_view = m_session.GetQueToView();
  f.base_currency = settings.baseCurrency;
  return f;
}

bool BarDocFrame::AnyPingRouteOrders() const { return m_pingRoutes.HasOrders(); }
bool BarDocFrame::AnyCrosses() const { return !m_pendingCrosses.IsEmpty(); }

// A change counts as open while its changed order still has quantity left. Entries without a
// changed order are passed over: with one null entry, one with 0 left and one with 300 left, the
// answer is true and comes from the third.
bool BarDocFrame::AnyOpenCustomChange() const {
  for (const auto &[key, change] : m_appliers.CustomChanges())
    if (change.changed && change.changed->GetLeavesQuantity() > 0)
      return true;
  return false;
}

bool BarDocFrame::HasRouterClient() const { return m_router.FromServer() != nullptr; }

// True means the outbox reported kSent. Every other outcome is folded into false, so a caller that
// needs the reason has to ask the outbox itself.
bool BarDocFrame::SendNotice(dov::NoticeMessage &notice) { return m_outbox.Notice(notice) == RouterOutbox::kSent; }

// With no client there is nothing to mark, and the change is not remembered here for a client
// created later.
void BarDocFrame::SetServersChanged() {
  if (CFromServer *client = m_router.FromServer())
    client->SetRouterChanged(true);
}

// The acknowledgement goes out only when a client exists and asynchronous message processing is
// switched on; otherwise the call does nothing.
void BarDocFrame::AckRouterMessage() {
  if (m_router.FromServer() && m_settings.asyncMsgProcessing)
    m_router.AckRouterMessage();
}

void BarDocFrame::RestoreWindows() {
  if (m_restoreHook)
    m_restoreHook();
}

// Sets the frame's own flag and tells the station mode as well. Call it before UploadIniOnClose,
// since the unattended form of that upload depends on closing having begun.
void BarDocFrame::SetClosing() {
  m_closing = true;
  m_mode.BeginClosing();
}

// With the closing flag set the upload is unattended: a short limit, no
// boxes, no messages pumped.
void BarDocFrame::UploadIniOnClose() { m_doc.OnUploadIniFile(); }

// When all customers are permitted, the answer is true even for an empty account, because that
// test comes first. Otherwise an empty account is refused and a named one must be in the customer
// set.
bool BarDocFrame::IsMyCustomer(const std::string &account) const {
  OrderAppliers &appliers = m_appliers;
  if (appliers.AllCustomers())
    return true;
  return !account.empty() && appliers.CustomerSet().count(account) != 0;
}

// The order differs from IsMyCustomer: an empty account is refused first, so it gets false even
// when all allocation accounts are permitted. Swapping the tests would change that answer.
bool BarDocFrame::IsMyAllocationAccount(const std::string &account) const {
  OrderAppliers &appliers = m_appliers;
  if (account.empty())
    return false;
  return appliers.AllAllocationAccounts() || appliers.AllocationAccounts().count(account) != 0;
}

void BarDocFrame::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  m_doc.SendHotKeyOrder(key, symbol);
}

bool BarDocFrame::UseBookQueue() const { return m_settings.useBookQueue; }

// Gathers what the quote line needs to decide how to show the current symbol; it reads no prices.
// The result is empty when neither the frame nor the document has a symbol.
std::optional<QuoteLineFacts> BarDocFrame::CurrentSecurity() const {
  // The frame's own choice, else the document's current security.
  const std::string symbol = m_currentSymbol.empty() ? m_currentSecurity.GetCurrentSecuritySymbol() : m_currentSymbol;
  if (symbol.empty())
    return std::nullopt;
  const QuoteDisplaySettings &quotes = m_quoteDisplay;
  QuoteLineFacts facts;
  facts.symbol = symbol;
  // An option or a currency shows in the line's option form, never as a
  // stock's quote.
  facts.kind = IsOptionSymbol(symbol.c_str()) ? 'O' : IsCurrencySymbol(symbol.c_str()) ? 'C' : 'S';
  facts.option_quotes_on = quotes.IsShown(QuoteDisplaySettings::kShowOptionQuotes);
  // Any one of these four display settings is enough for stock quotes to count as shown.
  facts.stock_quotes_shown = quotes.IsShown(QuoteDisplaySettings::kShowQuotes) ||
                             quotes.IsShown(QuoteDisplaySettings::kShowCanadaLevel1) ||
                             quotes.IsShown(QuoteDisplaySettings::kShowForeignLevel1) ||
                             quotes.IsShown(QuoteDisplaySettings::kShowOTCMarketsL1);
  facts.option_fx_index_feed = quotes.HasEnabledOptionFxIndexFeed();
  return facts;
}

// Tells whether a position in the main securities list holds the current symbol, chosen by the
// same rule as in CurrentSecurity.
bool BarDocFrame::IsCurrentSecurityIndex(int index) const {
  const std::string symbol = m_currentSymbol.empty() ? m_currentSecurity.GetCurrentSecuritySymbol() : m_currentSymbol;
  const Securities *securities = m_quotes.GetSecurities();
  if (symbol.empty() || !securities || index < 0)
    return false;
  // The index is known to be zero or more by now, so the cast to size_t cannot wrap. In a list of
  // 3, index 2 is the last one accepted and 3 gives false. A slot may hold a null pointer, which
  // counts as no match.
  const std::vector<Security *> &list = securities->MainList();
  if (static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    return false;
  return list[static_cast<size_t>(index)]->GetSymbol() == symbol;
}

Securities *DocControlKitView::GetSecurities() { return m_quotes.GetSecurities(); }

std::vector<std::string> DocControlKitView::SymbolHistory() const {
  const auto &recent = m_tables.recentSymbols;
  return {recent.begin(), recent.end()};
}

std::vector<std::string> DocControlKitView::CustomerChoices() const { return m_tables.customerChoices; }
// The text shared with the controls is the document's base currency.
std::string DocControlKitView::GetDocSharedText() const { return m_doc.BaseCurrency().Get(); }
bool DocControlKitView::QuantityCalc() const { return m_settings.quantityCalc; }
int DocControlKitView::StockListMax() const { return m_settings.stockListMax; }

// Gives three answers, not two: empty text for a symbol missing from the table, "Yes" for a total
// above zero and "No" for a listed symbol with nothing available. A total of 500 gives "Yes", a
// total of 0 gives "No".
std::string DocControlKitView::EasyToBorrowText(const std::string &symbol) const {
  const auto &table = m_appliers.EasyToBorrow();
  auto it = table.find(symbol);
  if (it == table.end())
    return {};
  return it->second.total > 0 ? "Yes" : "No";
}

void FramePorts::UpdateStatusPanes() { m_frame.UpdateStatusPanes(); }

int FramePorts::OpenLink(const std::string &link) { return m_services.shell().Open(link, FrameWindow()); }

bool FramePorts::PutClipboardText(const std::string &text) { return m_services.clipboard().SetText(text); }

// Only the topmost setting needs the frame's surface, so that step is skipped while there is none.
// The gridlines of the blotter and the notices are set regardless.
void FramePorts::ApplyDisplaySettings(bool alwaysOnTop, bool showGridlines) {
  if (m_frame.HasSurface())
    m_frame.Surface().SetTopMost(alwaysOnTop);
  m_frame.Blotter().SetGridlines(showGridlines);
  m_frame.NoticesView().SetGridlines(showGridlines);
  BugOutLog(3, "QEL", __LINE__, "ApplyRestoredDisplaySettings() AlwaysOnTop %d ShowGridlines %d", alwaysOnTop ? 1 : 0,
            showGridlines ? 1 : 0);
}

// What is offered here are pointers to this object and to its own members, and Context copies the
// view set into each context. Nothing that keeps such a view may use it after this object is gone.
FramePorts::FramePorts(plat::WindowServices &services, CMainFrame &frame)
    : m_services(services), m_frame(frame), m_rangePrompt(services, frame) {
  // The window areas register their kinds as they connect
  // (ProgramWindowAreas).
  m_views.Offer<MainWindowView>(this);
  // The support commands' desktop: shell, clipboard, the restored display
  // settings.
  m_views.Offer<SupportDesktop>(this);
  m_views.Offer<OrderDetailsWindows>(&m_orderDetailsWindows);
  m_views.Offer<CellRangePrompt>(&m_rangePrompt);
}

// Three views are answered conditionally, so that a caller receiving a pointer knows the window
// behind it can be used at that moment; the rest come straight from m_views. The result is a bare
// void pointer, so it has to be cast to the requested interface before it is returned. Returning
// plain "this" would lose the address adjustment that a class with several bases can need.
void *FramePorts::FindView(std::type_index view) {
  // The report window's list, while the window is open.
  if (view == typeid(ReporterListPort)) {
    auto *list = static_cast<ReporterListPort *>(m_views.Get(view));
    return list && list->HasList() ? list : nullptr;
  }
  if (view == typeid(ImportOptionSpreadsWindow))
    return m_views.Get(typeid(SpreadImportStation)) ? static_cast<ImportOptionSpreadsWindow *>(this) : nullptr;
  if (view == typeid(ChangeLiztWindow))
    return HasKind(kChangeLiztKind.text) ? static_cast<ChangeLiztWindow *>(this) : nullptr;
  return m_views.Get(view);
}

WindowShown FramePorts::RunChangeLizt() {
  const auto result = Open(kChangeLiztKind, ChangeLiztRequest{});
  return {.shown = result.opened};
}

// Runs the window modally, so the call returns only after it closes and the local object can be
// destroyed. The station supplies the roles the window works with; without it nothing is shown.
void FramePorts::RunImportOptionSpreads() {
  auto *station = static_cast<SpreadImportStation *>(m_views.Get(typeid(SpreadImportStation)));
  if (!station)
    return;
  CImportOptionSpreads window(m_services, SpreadImportRoles::Of(*station));
  window.DoModal(m_frame.GetSafeHwnd());
}

// The set is moved into the lookup function, which therefore owns it; the caller's own set need
// not outlive this call.
void FramePorts::FindViewsIn(ViewSet roles) {
  m_views.Behind([roles = std::move(roles)](std::type_index type) { return roles.Get(type); });
}

// Built anew for each call, so a window sees the views offered up to that moment. The frame's
// handle is passed along as well.
WindowContext FramePorts::Context() {
  WindowContext context(m_services, m_frame.GetSafeHwnd());
  context.views = m_views;
  // The main order bar lives as long as the frame; it is offered as it is.
  context.Offer<COrderBar>(&m_frame.OrderBar());
  return context;
}

void FramePorts::ShowOrderDetails(COrderDetails *order) { Open(kOrderDetailsKind, order); }

void FramePorts::OpenCall(const WindowCall &call) {
  WindowContext context = Context();
  m_kinds.Open(call, context);
}

// A const query cannot use Context, so it builds a smaller one from the services and the views.
// That context has neither the frame's handle nor the order bar offered to it. IsSymbolShownByKind
// works the same way.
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

bool FramePorts::IsSymbolShownByKind(const std::string &kind, const std::string &symbol) const {
  WindowContext context(m_services);
  context.views = m_views;
  return m_kinds.Shows(kind, context, symbol);
}

// Opening the bar is not enough for success: the bar must also answer with code 1. Without a frame
// window nothing is tried.
bool FramePorts::LoadOrderBar(DotOrder *order, const std::string &routeKey) {
  if (m_frame.GetSafeHwnd() == 0)
    return false;
  const auto loaded = Open(kOrderBarKind, {.order = order, .routeKey = routeKey});
  return loaded.opened && loaded.code == 1;
}

bool FramePorts::PostToFrame(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  if (m_frame.GetSafeHwnd() == 0)
    return false;
  // The rebuild of the execution reporter goes on to the report window.
  auto *reporter = static_cast<ReporterFilterPost *>(m_views.Get(typeid(ReporterFilterPost)));
  // For this message wparam carries a DotOrder pointer and lparam a C string with the account,
  // which may be null and then becomes an empty string. The account is copied into a std::string
  // before it is passed on. With no reporter on offer the message goes to the frame like any
  // other.
  if (message == kMsgNewExecutionReport && reporter) {
    const auto *account = reinterpret_cast<const char *>(lparam);
    reporter->PostFilterOrPermissionChange(reinterpret_cast<DotOrder *>(wparam),
                                           account ? std::string(account) : std::string());
    return true;
  }
  return m_frame.PostMessage(message, wparam, lparam);
}

void FramePorts::AddNotice(const std::string &text) { m_frame.AddNotice(text); }

void FramePorts::FileNotice(const RouterNotice &notice) { m_frame.AddNotice(notice); }

void FramePorts::RefileNotices() { m_frame.RefileNotices(); }

plat::WindowId FramePorts::FrameWindow() const { return m_frame.GetSafeHwnd(); }

void FramePorts::LoadTheme() { m_frame.LoadTheme(); }

void FramePorts::SetCurrentSecurity(const std::string &, bool showQuote) {
  // The line reads the document's current security itself; without the
  // entitlement it keeps what it showed.
  if (showQuote)
    m_frame.RefreshQuoteLine();
}

// The two sets of windows are independent: if one is not on offer, the other still reloads its
// buttons.
void FramePorts::ReloadHotKeyButtons() {
  if (auto *ladders = m_views.Find<COptionPointNClickLiteSet>())
    ladders->ReloadHotKeyButtons();
  if (auto *stockWindows = m_views.Find<CStockPointNClickVector>())
    stockWindows->ReloadHotKeyButtonDialogs();
}

void FramePorts::FillPLMenu() {
  if (auto *opener = m_views.Find<CustomerPLOpening>())
    opener->FillPLMenu();
}

void FramePorts::FillIntegratedQuoteWatchMenu() {
  if (auto *fill = m_views.Find<IntegratedQuoteWatchMenuFill>())
    fill->FillIntegratedQuoteWatchMenu();
}

// The schemes are loaded before the option windows are told to load theirs. If no schemes are on
// offer, the option windows are left alone too.
void FramePorts::LoadColorSchemes() {
  auto *schemes = m_views.Find<PointNClickColorSchemes>();
  if (!schemes)
    return;
  schemes->LoadColorSchemes();
  if (auto *chains = m_views.Find<COptionPointNClickVector>())
    chains->LoadColorSchemes();
}

void FramePorts::SetOrderBarSymbol(const std::string &symbol) { m_frame.SetOrderBarSymbol(symbol); }
void FramePorts::UpdateShortSaleCheck() { m_frame.OrderBar().UpdateShortSaleCheck(false); }
void FramePorts::FillStrategyList() { m_frame.OrderBar().FillStrategyList(); }
void FramePorts::AddRoute(const std::string &route) { m_frame.OrderBar().AddRoute(route); }

void FramePorts::SetDefaultAccount(const std::string &account) { m_frame.SetOrderBarAccount(account); }

std::optional<plat::Rect> FramePorts::FirstViewRect() const {
  if (m_frame.HasSurface())
    return m_frame.Surface().GetWindowRect();
  return std::nullopt;
}

void FramePorts::ShowAccountControl(bool show) { m_frame.OrderBar().Show(COrderBar::kAccount, show); }

void FramePorts::BeginWaitCursor() { m_frame.BeginWaitCursor(); }

void FramePorts::ShowUpgradeRequired(const std::string &minimumVersion) {
  CQelUpgradeRequired box(m_services, minimumVersion);
  box.DoModal(m_frame.GetSafeHwnd());
}

bool FramePorts::SavePlacement(const std::string &title, const std::string &section) {
  const plat::WindowId window = m_services.windows().FindByTitle(title);
  plat::MessageLoop *loop = m_services.loop();
  if (window == 0 || !loop)
    return false;
  // The address of the section string travels in lparam, so the message is sent and not posted:
  // the string has to stay alive until the window has answered. The receiver must read it as a
  // pointer to std::string, and reply 1 to report that the placement was saved.
  return loop->SendMessage(window, kMsgSaveWindowPlacement, 0, reinterpret_cast<plat::LParam>(&section)) == 1;
}

// The title argument is ignored; the page names alone decide the content. The context is declared
// before the sheet and so outlives it.
int FramePorts::RunSettingsSheet(const std::string &, const std::vector<std::string> &pages, plat::WindowId parent) {
  WindowContext context = Context();
  CSettingsSheet sheet(context, SettingsSheetPagesFor(pages, context), {});
  return sheet.DoModal(parent);
}

bool FramePorts::FindByTitle(const std::string &title) const { return m_services.windows().FindByTitle(title) != 0; }

// The extra argument limits the search to shown windows. For a title whose only window is hidden,
// FindByTitle gives true and this gives false.
bool FramePorts::IsTitleVisible(const std::string &title) const {
  return m_services.windows().FindByTitle(title, true) != 0;
}

bool FramePorts::DestroyByTitle(const std::string &title) {
  plat::WindowId id = m_services.windows().FindByTitle(title);
  return id != 0 && m_services.windows().Close(id);
}

// Returns how many shown windows were visited, not how many changed, since the results of Show and
// Close are not examined. With the main window and two others shown under different titles, kClose
// asks the two to close and returns 3.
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
    // The main window is passed over here, while minimizing and restoring include it.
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
    Open(kTipOfTheDayKind);
}

// Passing an empty function removes the closer, and CloseByKind then goes back to the window
// registry. An empty function must not be stored, because CloseByKind calls what it finds without
// testing it, and calling an empty std::function throws.
void FramePorts::SetKindCloser(const std::string &kind, std::function<int()> closer) {
  if (closer)
    m_kindClosers[kind] = std::move(closer);
  else
    m_kindClosers.erase(kind);
}

// A registered closer replaces the registry loop entirely, and its return value is passed on as
// the count. The closer runs from its place in the map, so it must not replace or remove its own
// entry while it runs.
int FramePorts::CloseByKind(const std::string &kind) {
  if (const auto closer = m_kindClosers.find(kind); closer != m_kindClosers.end())
    return closer->second();
  // Three windows that really close give 3, and the loop ends when none is found. A single window
  // that only hides is closed once, found again with the same id, and gives 1. A refused Close
  // also ends the loop, leaving any further windows of the kind open.
  int closed = 0;
  plat::WindowRegistry &windows = m_services.windows();
  plat::WindowId last = 0;
  while (plat::WindowId id = windows.FindByKind(kind)) {
    // A window that closing only hides (the book window) is found again:
    // it was asked once, and asking again would never end.
    if (id == last || !windows.Close(id))
      break;
    last = id;
    ++closed;
  }
  return closed;
}

// ---- raising a window: the hot-key window through its keeper

bool FramePorts::BringToTopByTitle(const std::string &title) {
  // The hot-key window's keeper is tried first. If it is not on offer, or cannot raise the window,
  // the title goes through the registry like any other.
  HotKeyOrderWindows *hotKeys = m_views.Find<HotKeyOrderWindows>();
  if (hotKeys && title == CHotKeyOrder::kTitle && hotKeys->BringToTop())
    return true;
  // Another window is shown; only its owner can raise it.
  plat::WindowRegistry &windows = m_services.windows();
  const plat::WindowId id = windows.FindByTitle(title);
  return id != 0 && windows.Show(id, plat::kSwShow);
}

bool FramePorts::BringToTopById(uint64_t window) {
  plat::WindowRegistry &windows = m_services.windows();
  const auto id = static_cast<plat::WindowId>(window);
  // Each step runs only if the one before it succeeded: an id that no longer exists is refused at
  // once, and the window is shown before it is raised.
  return windows.Exists(id) && windows.Show(id, plat::kSwShow) && windows.BringToTop(id);
}

} // namespace qel
