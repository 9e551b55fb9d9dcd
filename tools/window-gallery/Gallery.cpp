#include "tools/window-gallery/Gallery.h"

#include "app/foundation/windows/Diagnostics.h"
#include "app/foundation/windows/NewUserSettings.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/positions/CreditLinkView.h"
#include "app/trading/windows/ConfirmExitMsgBox.h"
#include "app/trading/windows/MessageBox.h"
#include "app/ui/windows/ActivLogonDlg.h"
#include "app/ui/windows/AskLineDialog.h"
#include "app/ui/windows/FeedbackDlg.h"
#include "app/ui/windows/QELLogon.h"
#include "app/ui/windows/ServerConnectionDetail.h"
#include "app/ui/windows/StartupDialog.h"
#include "libdov/session/RouterLinkView.h"

namespace qel::gallery {

namespace {

using namespace qel;
using dov::RouterLinkState;

// A station whose links are all up on the loopback host, as the views of
// their owners show them.
class StandInLinks : public dov::RouterLinksView, public QuoteLinksView, public CreditLinkView {
public:
  bool InStartupMode() const override { return false; }
  bool FirstMessageArrived() const override { return true; }
  RouterLinkState OrderRouter() const override {
    RouterLinkState s;
    s.exists = s.has_socket = s.open = true;
    s.current_host = "127.0.0.1";
    s.queue = "NYC";
    return s;
  }
  RouterLinkState BookRouter() const override { return {}; }
  std::vector<std::string> RouterHosts() const override { return {"127.0.0.1", "localhost", ""}; }
  std::vector<std::string> QuoteMachines() const override { return {"127.0.0.1"}; }
  std::vector<std::string> CreditLimitMachines() const override { return {"127.0.0.1"}; }
  std::vector<std::string> GatewayMachines() const override { return {}; }
  void ChangeServers(bool) override {}
  bool AnyStockFeedShown() const override { return true; }
  bool HasEnabledStockFeed() const override { return true; }
  bool HasEnabledOptionFxIndexFeed() const override { return false; }
  bool AnyOptionFxIndexShown() const override { return false; }
  std::string StockQuoteMachine() const override { return "127.0.0.1"; }
  bool StockQuoteConnected() const override { return true; }
  void SwitchQuoteMachine(const std::string &) override {}
  bool HasActivGateway() const override { return false; }
  std::string ActivServer() const override { return {}; }
  bool IsActivConnected() const override { return false; }
  int ActivStatus() const override { return 0; }
  void SwitchActivServer(const std::string &) override {}
  bool HasOptionProcessor() const override { return false; }
  std::string OptionQuoteMachine() const override { return {}; }
  bool OptionConnected() const override { return false; }
  void ReconnectOption() override {}
  bool HasTimeAndSales() const override { return true; }
  std::string TimeAndSalesMachine() const override { return "127.0.0.1"; }
  bool TimeAndSalesConnected() const override { return false; }
  void RestartTimeAndSales() override {}
  bool HasCreditLimitProcessor() const override { return true; }
  bool HasCreditSession() const override { return false; }
  std::string CreditServerName() const override { return "127.0.0.1"; }
  bool CreditConnected() const override { return false; }
};

class StandInServers : public DiagnosticsHost {
public:
  DiagnosticsServers Servers() const override {
    DiagnosticsServers s;
    s.trader = "DEMO";
    s.router_hosts = {"127.0.0.1"};
    s.current_router = "127.0.0.1";
    return s;
  }
};

// Answers at once, so the gallery never waits on the network.
class StandInProbe : public NetworkProbe {
public:
  std::string GetIPFromName(const std::string &host) override { return host == "127.0.0.1" ? host : ""; }
  bool CanConnect(const std::string &, int, std::string *error) override {
    *error = "connect error 10061";
    return false;
  }
  std::string RunTraceRoute(const std::string &host) override { return " 1:  " + host + "  0.05ms reached\n"; }
};

StandInLinks &Links() {
  static StandInLinks links;
  return links;
}
// The context a window gets from the frame; the gallery has no main window.
WindowContext Context(plat::WindowServices &services) {
  return WindowContext{.services = services, .routers = &Links(), .quotes = &Links(), .credit = &Links()};
}
StandInServers &Servers() {
  static StandInServers servers;
  return servers;
}
StandInProbe &Probe() {
  static StandInProbe probe;
  return probe;
}

} // namespace

const std::vector<Entry> &Entries() {
  static const std::vector<Entry> entries = {
      {"logon", CQELLogon::kIdd, "CQELLogon",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CQELLogon(s, nullptr); }},
      {"message-box", CMessageBox::kIdd, "CMessageBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *box = new CMessageBox(s, "Order rejected by the router: price is outside the band.", "", "Rejected");
         box->SetDontShowAgain("FlexPL", "ConfimBranchStartPos");
         return box;
       }},
      {"price-filter", CPriceFilter::kIdd, "CPriceFilter",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CPriceFilter(s, nullptr); }},
      {"new-user-settings", CNewUserSettings::kIdd, "CNewUserSettings",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CNewUserSettings(s); }},
      {"upgrade-required", CQelUpgradeRequired::kIdd, "CQelUpgradeRequired",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CQelUpgradeRequired(s, "10.7.3.0"); }},
      {"server-connection-detail", CServerConnectionDetail::kIdd, "CServerConnectionDetail",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CServerConnectionDetail(Context(s)); }},
      {"diagnostics", CDiagnostics::kIdd, "CDiagnostics",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return CDiagnostics::GetInstance(s, Servers(), Probe());
       }},
      {"activ-logon", CActivLogonDlg::kIdd, "CActivLogonDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CActivLogonDlg(s); }},
      {"feedback", CFeedbackDlg::kIdd, "CFeedbackDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CFeedbackDlg(s, FeedbackText{.title = "Feedback",
                                                 .message = "Tell the desk how the new order bar works for you.",
                                                 .url = "http://127.0.0.1/survey",
                                                 .toolTip = "Opens the survey",
                                                 .buttonText = "Take the survey"});
       }},
      {"primary-exchange", CPrimaryExchangeDlg::kIdd, "CPrimaryExchangeDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CPrimaryExchangeDlg(s);
         dialog->m_symbol = "IBM";
         return dialog;
       }},
      {"startup", CStartupDialog::kIdd, "CStartupDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CStartupDialog(s, []() -> std::optional<MessageClock> { return MessageClock{9, 31, 5}; });
       }},
      {"ask-line", CAskLineDialog::kIdd, "CAskLineDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CAskLineDialog(s, "Change Account", "Account for the spread orders:", "ACCT1");
       }},
      {"stock-alert", CStockAlertMessageBox::kIdd, "CStockAlertMessageBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CStockAlertMessageBox(s); }},
      {"confirm-exit", CConfirmExitMsgBox::kIdd, "CConfirmExitMsgBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CConfirmExitMsgBox(s, "There are 3 open orders. Exit anyway?");
       }},
  };
  return entries;
}

const Entry *FindEntry(const std::string &name) {
  for (const Entry &entry : Entries())
    if (entry.name == name)
      return &entry;
  return nullptr;
}

plat::CDialogModel *Open(const Entry &entry, plat::WindowServices &services) {
  plat::CDialogModel *dialog = entry.make(services);
  if (!dialog)
    return nullptr;
  if (!dialog->HasSurface()) { // the diagnostics make their own window
    dialog->SetAutoDelete(true);
    if (!dialog->Create(0))
      return nullptr;
  }
  dialog->ShowWindow(plat::kSwShowNormal);
  return dialog;
}

} // namespace qel::gallery
