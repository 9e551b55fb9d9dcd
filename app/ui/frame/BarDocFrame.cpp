#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/windows/FeedbackDlg.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/FromServer.h"
#include "app/document/OrderAppliers.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/UserSession.h"
#include "app/orders/PingRoute.h"
#include "app/tools/PendingCross.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/ServerConnectionDetail.h"
#include "libdov/log/BugOut.h"

namespace qel {

void BarDocFrame::OnTimer(uintptr_t id) { doc_.OnTimer(id); }
bool BarDocFrame::IsStartupMode() const { return doc_.IsStartupMode(); }
bool BarDocFrame::IsOptionsOnly() const { return doc_.IsOptionsOnly(); }
std::string BarDocFrame::Trader() const { return doc_.GetTraderName(); }
std::string BarDocFrame::StationId() const { return doc_.GetStationId(); }
std::string BarDocFrame::Branch() const { return doc_.GetBranch(); }
std::string BarDocFrame::QueToView() const { return doc_.GetQueToView(); }

StatusFacts BarDocFrame::GetStatusFacts() const {
  StatusFacts f;
  CFromServer *client = doc_.GetFromServer();
  f.router.has_client = client != nullptr;
  if (client) {
    f.router.socket_open = client->GetSocket() != plat::kInvalidSocket;
    f.router.session_connected = client->IsSessionConnected();
    f.router.first_message = doc_.HasFirstRouterMessage();
    f.router.multiple_logon = client->IsMultipleLogon();
    f.router.minimum_version = client->IsMinimumVersion();
    f.router.user_refused = client->IsUserIdNotFound() || client->IsInvalidPassword();
    f.router.far_end_closed = client->IsDisconnected();
    f.router.error_state = client->GetState() == dov::SockFlop::kBroken;
  }
  const QuoteDisplaySettings &quotes = doc_.QuoteDisplay();
  f.stock_feed_enabled = quotes.HasEnabledStockFeed();
  f.stock_connected = doc_.StockQuoteProcessor().IsConnected();
  f.option_feed_enabled = quotes.HasEnabledOptionFxIndexFeed();
  const DocumentSettings &settings = doc_.Settings();
  f.show_share_total = settings.showShareTotal != 0;
  f.show_open_shares = settings.showOpenShares != 0;
  f.branch = doc_.GetBranch();
  f.que_to_view = doc_.GetQueToView();
  f.base_currency = settings.baseCurrency;
  return f;
}

bool BarDocFrame::AnyPingRouteOrders() const { return doc_.PingRoutes().HasOrders(); }
bool BarDocFrame::AnyCrosses() const { return !doc_.PendingCrosses().IsEmpty(); }

bool BarDocFrame::HasRouterClient() const { return doc_.GetFromServer() != nullptr; }

bool BarDocFrame::SendRouterMessage(const std::string &destination, char type, const std::string &text) {
  CFromServer *client = doc_.GetFromServer();
  return client && client->SendMsg(destination.c_str(), type, text.c_str()) == dov::RouterClient::kSent;
}

void BarDocFrame::SetServersChanged() {
  if (CFromServer *client = doc_.GetFromServer())
    client->SetRouterChanged(true);
}

void BarDocFrame::AckRouterMessage() {
  if (doc_.GetFromServer() && doc_.Settings().asyncMsgProcessing)
    doc_.AckRouterMessage();
}

void BarDocFrame::RestoreWindows() {
  if (restore_hook_)
    restore_hook_();
}

void BarDocFrame::UploadIniOnClose() {
  // The settings upload command comes with the document's menu commands;
  // closing asks for no upload until then.
  BugOutLog(3, "QEL", __LINE__, "CMainFrame::OnCloseProgram() no settings upload at close in this build");
}

bool BarDocFrame::IsMyCustomer(const std::string &account) const {
  OrderAppliers &appliers = doc_.Appliers();
  if (appliers.AllCustomers())
    return true;
  return !account.empty() && appliers.CustomerSet().count(account) != 0;
}

bool BarDocFrame::IsMyAllocationAccount(const std::string &account) const {
  OrderAppliers &appliers = doc_.Appliers();
  if (account.empty())
    return false;
  return appliers.AllAllocationAccounts() || appliers.AllocationAccounts().count(account) != 0;
}

void BarDocFrame::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  doc_.SendHotKeyOrder(key, symbol);
}

bool BarDocFrame::UseBookQueue() const { return doc_.Settings().useBookQueue; }

std::optional<QuoteLineFacts> BarDocFrame::CurrentSecurity() const {
  // The frame's own choice, else the document's current security.
  const std::string symbol = current_symbol_.empty() ? doc_.GetCurrentSecuritySymbol() : current_symbol_;
  if (symbol.empty())
    return std::nullopt;
  const QuoteDisplaySettings &quotes = doc_.QuoteDisplay();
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

bool DocLinkViews::InStartupMode() const { return doc_.IsStartupMode(); }
bool DocLinkViews::FirstMessageArrived() const { return doc_.HasFirstRouterMessage(); }

dov::RouterLinkState DocLinkViews::OrderRouter() const {
  dov::RouterLinkState link;
  CFromServer *client = doc_.GetFromServer();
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
  CBookServer *client = doc_.Router().BookServer();
  if (!client)
    return link;
  link.exists = true;
  link.current_host = client->GetHost();
  link.queue = client->GetQueueName();
  link.has_socket = client->GetSocket() != plat::kInvalidSocket;
  link.open = link.has_socket && client->IsSessionConnected();
  return link;
}

std::vector<std::string> DocLinkViews::RouterHosts() const { return doc_.Connection().routerMachines; }
std::vector<std::string> DocLinkViews::QuoteMachines() const { return doc_.Connection().quoteMachines; }
std::vector<std::string> DocLinkViews::CreditLimitMachines() const { return doc_.Connection().creditLimitMachines; }
std::vector<std::string> DocLinkViews::GatewayMachines() const {
  return doc_.StockQuoteProcessor().GetActivLocations();
}

void DocLinkViews::ChangeServers(bool book) {
  if (book) {
    if (CBookServer *client = doc_.Router().BookServer())
      client->ChangeServers();
  } else if (CFromServer *client = doc_.GetFromServer()) {
    client->ChangeServers();
  }
}

bool DocLinkViews::AnyStockFeedShown() const { return doc_.QuoteDisplay().AnyStockFeedShown(); }
bool DocLinkViews::HasEnabledStockFeed() const { return doc_.QuoteDisplay().HasEnabledStockFeed(); }
bool DocLinkViews::HasEnabledOptionFxIndexFeed() const { return doc_.QuoteDisplay().HasEnabledOptionFxIndexFeed(); }
bool DocLinkViews::AnyOptionFxIndexShown() const {
  const QuoteDisplaySettings &q = doc_.QuoteDisplay();
  using Q = QuoteDisplaySettings;
  return q.IsShown(Q::kShowOptionQuotes) || q.IsShown(Q::kShowFXQuotes) || q.IsShown(Q::kShowSpxIndexQuotes) ||
         q.IsShown(Q::kShowNasdaqIndexQuotes);
}

std::string DocLinkViews::StockQuoteMachine() const { return doc_.StockQuoteProcessor().GetQuoteMachine(); }
bool DocLinkViews::StockQuoteConnected() const { return doc_.StockQuoteProcessor().IsConnected(); }
void DocLinkViews::SwitchQuoteMachine(const std::string &machine) {
  doc_.StockQuoteProcessor().SwitchQuoteMachine(machine);
}
bool DocLinkViews::HasActivGateway() const { return doc_.StockQuoteProcessor().GetActivGateway() != nullptr; }
std::string DocLinkViews::ActivServer() const { return doc_.StockQuoteProcessor().GetActivLocation(); }
bool DocLinkViews::IsActivConnected() const { return doc_.StockQuoteProcessor().IsActivConnected(); }
int DocLinkViews::ActivStatus() const { return doc_.StockQuoteProcessor().GetActivState(); }
void DocLinkViews::SwitchActivServer(const std::string &machine) {
  doc_.StockQuoteProcessor().SwitchActivLocation(machine);
}

bool DocLinkViews::HasOptionProcessor() const { return doc_.OptionQuoteProcessor() != nullptr; }
std::string DocLinkViews::OptionQuoteMachine() const {
  COptionFutureQuoteProcessor *options = doc_.OptionQuoteProcessor();
  return options ? options->GetQuoteMachine() : std::string();
}
bool DocLinkViews::OptionConnected() const {
  COptionFutureQuoteProcessor *options = doc_.OptionQuoteProcessor();
  return options && options->IsConnected();
}
void DocLinkViews::ReconnectOption() {
  if (COptionFutureQuoteProcessor *options = doc_.OptionQuoteProcessor()) {
    options->CloseSessions();
    options->Arm();
    options->ConnectToPriceServer();
  }
}

void FramePorts::UpdateStatusPanes() { frame_.UpdateStatusPanes(); }

WindowContext FramePorts::Context() {
  return WindowContext{
      .services = services_, .mainWindow = this, .routers = links_, .quotes = links_, .credit = links_};
}

DiagnosticsServers DocDiagnosticsHost::Servers() const {
  DiagnosticsServers servers;
  servers.trader = doc_.GetTraderName();
  const DocumentConnection &c = doc_.Connection();
  servers.router_hosts = c.routerMachines;
  servers.quote_machines = c.quoteMachines;
  if (!c.creditLimitMachines.empty())
    servers.credit_limit_machine = c.creditLimitMachines.front();
  if (CFromServer *client = doc_.GetFromServer())
    servers.current_router = client->GetHost();
  ReadDiagnosticsPorts(servers);
  return servers;
}

bool FramePorts::PostToFrame(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  return frame_.GetSafeHwnd() != 0 && frame_.PostMessage(message, wparam, lparam);
}

void FramePorts::AddNotice(const std::string &text) { frame_.AddNotice(text); }

plat::WindowId FramePorts::FrameWindow() const { return frame_.GetSafeHwnd(); }

void FramePorts::LoadTheme() { frame_.LoadTheme(); }

void FramePorts::SetOrderBarSymbol(const std::string &symbol) { frame_.SetOrderBarSymbol(symbol); }

void FramePorts::SetDefaultAccount(const std::string &account) { frame_.SetOrderBarAccount(account); }

bool FramePorts::FindByTitle(const std::string &title) const { return services_.windows().FindByTitle(title) != 0; }

bool FramePorts::IsTitleVisible(const std::string &title) const {
  return services_.windows().FindByTitle(title, true) != 0;
}

bool FramePorts::DestroyByTitle(const std::string &title) {
  plat::WindowId id = services_.windows().FindByTitle(title);
  return id != 0 && services_.windows().Close(id);
}

bool FramePorts::OpenByKind(const std::string &kind, const std::string &) {
  if (kind == "StartupDialog" && startup_) {
    plat::CDialogModel *box = startup_();
    box->SetAutoDelete(true);
    if (!box->Create(frame_.GetSafeHwnd()))
      return false;
    box->ShowWindow(plat::kSwShow);
    return true;
  }
  if (kind == "ServerConnectionDetail")
    return OpenServerConnectionDetail(Context());
  if (kind == "Diagnostics" && diagnostics_host_ && probe_) {
    RunDiagnosticsCommand(services_, *diagnostics_host_, *probe_);
    return true;
  }
  BugOutLog(3, "QEL", __LINE__, "FramePorts::OpenByKind() no window of kind %s in this build", kind.c_str());
  return false;
}

bool FramePorts::ShowFeedback(const FeedbackWindowText &feedback) {
  // Owned by its window once made; the runner deletes it when it cannot be.
  auto *window = new CFeedbackDlg(services_, FeedbackText{.title = feedback.title,
                                                          .message = feedback.message,
                                                          .url = feedback.url,
                                                          .toolTip = feedback.toolTip,
                                                          .buttonText = feedback.buttonText});
  window->SetAutoDelete(true);
  if (!window->Create(frame_.GetSafeHwnd()))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

int FramePorts::AskPrimaryExchange(const std::string &symbol) {
  CPrimaryExchangeDlg dialog(services_);
  dialog.m_symbol = symbol;
  if (dialog.DoModal(frame_.GetSafeHwnd()) != plat::kIdOk)
    return 0;
  return static_cast<unsigned char>(dialog.m_letter);
}

int FramePorts::CloseByKind(const std::string &kind) {
  int closed = 0;
  plat::WindowRegistry &windows = services_.windows();
  while (plat::WindowId id = windows.FindByKind(kind)) {
    if (!windows.Close(id))
      break;
    ++closed;
  }
  return closed;
}

} // namespace qel
