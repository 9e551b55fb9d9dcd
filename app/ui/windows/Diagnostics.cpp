#include "app/ui/windows/Diagnostics.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/windows/DeploymentSettings.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/positions/CreditLinkView.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/session/RouterLinkView.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "platform/net/HostLookup.h"
#include "platform/net/Sockets.h"
#include "platform/ui/kernel/ChildProcess.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kSource = "QelUtil";
constexpr int kConnectTimeoutMs = 20'000;
constexpr int kTraceTimeoutMs = 120'000;

std::string Join(const std::vector<std::string> &items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i ? "," : "") + items[i];
  return text;
}

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to) {
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

CDiagnostics *&InstanceSlot() {
  static CDiagnostics *instance = nullptr;
  return instance;
}

} // namespace

void ReadDiagnosticsPorts(DiagnosticsServers &s) {
  s.credit_limit_port = dov::GetIniInt("Router", "Tarv6QuotePortNumber", 2360);
  const int router = dov::GetIniInt("Router", "OrderRtrPortNumber", 0);
  s.order_router_port = router == 0 ? 2090 : router;
  s.stock_quote_port =
      dov::GetIniInt("Router", "StockQuotePortNumber", dov::GetIniInt("PointNClick", "PortNumber", 2456));
  s.option_quote_port = dov::GetIniInt("Router", "OptionQuotePortNumber", 2460);
  s.time_and_sales_port = dov::GetIniInt("Router", "TimeAndSalesPortNumber", 2756);
  s.ftp_host = dov::GetIniString("Upload", "Host", "");
}

DiagnosticsServers ReadDiagnosticsServers(const WindowContext &context) {
  DiagnosticsServers s;
  s.trader = context.Find<LogonIdentity>()->GetTraderName();
  const std::vector<std::string> credit = context.Find<CreditLinkView>()->CreditLimitMachines();
  if (!credit.empty())
    s.credit_limit_machine = credit.front();
  s.router_hosts = context.Find<dov::RouterLinksView>()->RouterHosts();
  s.current_router = context.Find<dov::RouterLinksView>()->OrderRouter().current_host;
  const QuoteLinkMachines &quotes = *context.Find<QuoteLinksView>();
  s.quote_machines = quotes.QuoteMachines();
  s.current_stock_quote = quotes.StockQuoteMachine();
  if (quotes.HasTimeAndSales())
    s.current_time_and_sales = quotes.TimeAndSalesMachine();
  if (quotes.HasOptionProcessor())
    s.current_option_quote = quotes.OptionQuoteMachine();
  ReadDiagnosticsPorts(s);
  return s;
}

std::string GetIdTextItem(const std::string &text, const std::string &key) {
  const std::string haystack = "|" + text;
  const std::string needle = "|" + key + "=";
  const size_t at = haystack.find(needle);
  if (at == std::string::npos)
    return {};
  const size_t start = at + needle.size();
  const size_t end = haystack.find('|', start);
  return haystack.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// ---- The real network calls.

std::string PlatformNetworkProbe::GetIPFromName(const std::string &host) {
  plat::HostEntry entry;
  const int rc = plat::GetHostByName(host, entry);
  if (rc != 0 || entry.addresses.empty()) {
    BugOutLog(1, kSource, __LINE__, "GetIPFromName(const char *HostName ='%s') failed rc=%d\n", host.c_str(), rc);
    return {};
  }
  return plat::AddressToText(entry.addresses.front());
}

bool PlatformNetworkProbe::CanConnect(const std::string &host, int port, std::string *error) {
  std::string failure;
  plat::Socket s = plat::CreateTcpSocket();
  if (s == plat::kInvalidSocket) {
    failure = fmt::sprintf("Socket create error %i", plat::WsaGetLastError());
  } else {
    plat::SetSocketOption(s, plat::SocketOption::kRcvBuf, 32000);
    plat::SetSocketOption(s, plat::SocketOption::kSndBuf, 32000);
    plat::SetSocketOption(s, plat::SocketOption::kDontLinger, 1);
    plat::HostEntry entry;
    const int rc = plat::GetHostByName(host, entry);
    if (rc != 0 || entry.addresses.empty()) {
      failure = fmt::sprintf("gethostbyname error %i", rc != 0 ? rc : static_cast<int>(plat::kWsaNoData));
    } else {
      // Connects wait at most 20 s, so one silent server cannot hold the
      // station for the platform's minutes.
      plat::SetNonBlocking(s, true);
      int err = 0;
      if (plat::Connect(s, {entry.addresses.front(), static_cast<uint16_t>(port)}) != 0) {
        err = plat::WsaGetLastError();
        if (err == plat::kWsaEWouldBlock || err == plat::kWsaEInProgress) {
          std::vector<plat::SelectItem> items(1);
          items[0].socket = s;
          items[0].want_write = true;
          items[0].want_except = true;
          const int ready = plat::Select(items, kConnectTimeoutMs);
          if (ready == 0)
            err = plat::kWsaETimedOut;
          else if (ready < 0)
            err = plat::WsaGetLastError();
          else if (plat::GetSocketError(s, err) != 0)
            err = plat::WsaGetLastError();
        }
      }
      if (err != 0)
        failure = fmt::sprintf("connect error %i", err);
    }
  }
  if (s != plat::kInvalidSocket)
    plat::CloseSocket(s);
  if (error)
    *error = failure;
  if (failure.empty())
    return true;
  BugOutLog(1, kSource, __LINE__, "CanConnect(): %s", failure.c_str());
  return false;
}

std::string PlatformNetworkProbe::RunTraceRoute(const std::string &host) {
  // A host name that looks like an option is not passed on.
  if (host.empty() || host[0] == '-')
    return "Invalid host name for the route tracer.";
  std::string tool = plat::FindOnPath("tracepath");
  if (tool.empty())
    tool = plat::FindOnPath("traceroute");
  if (tool.empty())
    return "No route tracer (tracepath or traceroute) was found.";
  const plat::ChildResult result = plat::RunChildProcess(tool, {tool, host}, kTraceTimeoutMs);
  if (!result.started)
    return "The route tracer could not be started.";
  if (result.timed_out)
    return result.output + "\nThe route tracer was stopped after 120 seconds.";
  return result.output;
}

// ---- The window.

const plat::DialogTemplate &CDiagnostics::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Diagnostics";
    t.cx = 320;
    t.cy = 220;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kReport, ControlKind::kEdit, "", 7, 7, 306, 184,
            plat::kCsMultiline | plat::kCsReadOnly | plat::kCsVScroll | plat::kCsHScroll),
        Ctl(kCopy, ControlKind::kButton, "Copy To Clipboard", 7, 199, 80, 14, plat::kCsDefault),
        Ctl(kEmail, ControlKind::kButton, "Launch Email", 120, 199, 80, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "Close Window", 233, 199, 80, 14),
    };
    return t;
  }();
  return tmpl;
}

CDiagnostics::CDiagnostics(const WindowContext &context, NetworkProbe &probe)
    : CSizingDialog(context.services, Template()), m_context(context), m_probe(probe) {
  OnCommand(kCopy, [this] { OnCopyToClipboard(); });
  OnCommand(kEmail, [this] { OnLaunchEmail(); });
  // "Close Window" carries the OK id; it closes like the close box.
  OnCommand(plat::kIdOk, [this] { OnCancel(); });
}

CDiagnostics::~CDiagnostics() {
  if (InstanceSlot() == this)
    InstanceSlot() = nullptr;
}

CDiagnostics *CDiagnostics::Current() { return InstanceSlot(); }

bool CDiagnostics::CanOpen(const WindowContext &context) {
  return context.Find<LogonIdentity>() && context.Find<dov::RouterLinksView>() && context.Find<QuoteLinksView>() &&
         context.Find<CreditLinkView>();
}

CDiagnostics *CDiagnostics::GetInstance(const WindowContext &context, NetworkProbe &probe) {
  if (InstanceSlot())
    return InstanceSlot();
  if (!CanOpen(context)) {
    BugOutLog(2, "Diagnostics", __LINE__, "CDiagnostics::GetInstance() the station's views are missing");
    return nullptr;
  }
  BugOutLog(4, "Diagnostics", __LINE__, "CDiagnostics::GetInstance() Creating instance");
  auto *dialog = new CDiagnostics(context, probe);
  dialog->SetAutoDelete(true);
  InstanceSlot() = dialog;
  if (!dialog->Create(0))
    return nullptr; // the failed creation deleted it, and with it the slot
  return dialog;
}

bool CDiagnostics::OnInitDialog() {
  const bool result = InitSizing(0);
  auto &header = SizingHeader();
  header.AddControl(kReport, 0, 100, 0, 100);
  header.AddControl(kCopy, 0, 0, 100, 100);
  header.AddControl(kEmail, 50, 50, 100, 100);
  header.AddControl(plat::kIdOk, 100, 100, 100, 100);
  SetTimer(kStepTimer, 100);
  return result;
}

void CDiagnostics::NextStep(int step, const char *wait_line) {
  Line("");
  Line(wait_line);
  m_step = step;
  SetTimer(kStepTimer, 100);
}

void CDiagnostics::OnTimer(uintptr_t timer_id) {
  if (timer_id != kStepTimer)
    return;
  KillTimer(kStepTimer);
  switch (m_step) {
  case 0:
    Step0();
    break;
  case 1:
    Step1();
    break;
  case 2:
    Step2();
    break;
  default:
    Step3();
    break;
  }
  if (HasSurface())
    Surface().SetText(kReport, m_report);
}

void CDiagnostics::Step0() {
  m_checks.clear();
  m_resolved.clear();
  m_failed.clear();
  const DiagnosticsServers s = ReadDiagnosticsServers(m_context);
  std::string id;
  dov::QelID::UserInfo1 info(dov::GetIniPath().c_str());
  info.BuildIdText("Qel2000", s.trader.c_str(), id, 510, nullptr);
  Line("QEL Version: " + GetIdTextItem(id, "Vp"));
  Line("TraderID: " + GetIdTextItem(id, "Au"));
  Line("Branch: " + GetIdTextItem(id, "Br"));
  Line("Queue-to-View: " + GetIdTextItem(id, "Q2v"));
  Line("StationID: " + GetIdTextItem(id, "SID"));
  Line("Windows Operating System version: " + GetIdTextItem(id, "OS"));
  Line("CreditLimit Server:" + s.credit_limit_machine);
  m_checks.insert({s.credit_limit_machine, s.credit_limit_port});
  Line("List of RTR hosts: " + Join(s.router_hosts));
  for (const std::string &host : s.router_hosts)
    m_checks.insert({host, s.order_router_port});
  Line("Current RTR: " + s.current_router);
  m_checks.insert({s.current_router, s.order_router_port});
  Line("List of Stock Quote servers: " + Join(s.quote_machines));
  for (const std::string &host : s.quote_machines)
    m_checks.insert({host, s.stock_quote_port});
  Line("Current Stock Quote Server: " + s.current_stock_quote);
  m_checks.insert({s.current_stock_quote, s.stock_quote_port});
  Line("Current Time and Sales Quote Server: " + s.current_time_and_sales);
  m_checks.insert({s.current_time_and_sales, s.time_and_sales_port});
  Line("List of Option Quote servers: " + Join(s.quote_machines));
  for (const std::string &host : s.quote_machines)
    m_checks.insert({host, s.option_quote_port});
  Line("Current Option Quote Server: " + s.current_option_quote);
  m_checks.insert({s.current_option_quote, s.option_quote_port});
  Line("FTP Server: " + s.ftp_host);
  m_checks.insert({s.ftp_host, 21});
  Line("IP address of the local PC: " + GetIdTextItem(id, "IP"));
  NextStep(1, "Resolving names to addresses. Please wait.");
}

void CDiagnostics::Step1() {
  std::set<std::string> hosts;
  for (const auto &[host, port] : m_checks)
    hosts.insert(host);
  for (const std::string &host : hosts) {
    if (host.empty())
      continue;
    const std::string address = m_probe.GetIPFromName(host);
    Line(host + " = " + address);
    if (!address.empty())
      m_resolved.insert(host);
  }
  NextStep(2, "Checking we can connect to ports. Please wait.");
}

void CDiagnostics::Step2() {
  for (const auto &[host, port] : m_checks) {
    if (!m_resolved.count(host))
      continue;
    std::string error;
    const bool ok = m_probe.CanConnect(host, port, &error);
    std::string line = fmt::sprintf("%s:%i = %s", host, port, ok ? "OK" : "FAILED");
    if (!ok) {
      line += " (" + error + ")";
      m_failed.insert(host);
    }
    Line(line);
  }
  NextStep(3, "Doing traceroute. Please wait.");
}

void CDiagnostics::Step3() {
  for (const std::string &host : m_failed) {
    Line("");
    Line("Traceroute to " + host);
    m_report += ReplaceAll(m_probe.RunTraceRoute(host), "\r\r", "\r") + "\r\n";
  }
  if (!m_failed.empty())
    Line("");
  // The file's former content is replaced; a file that cannot be opened is
  // skipped and the run goes on.
  plat::FileHandle file = plat::CreateFile(dov::GetDiagnosticsFilePath(), plat::kGenericRead | plat::kGenericWrite,
                                           plat::kShareRead, plat::kOpenAlways);
  if (file.Valid()) {
    uint32_t written = 0;
    plat::SetEndOfFile(file);
    plat::WriteFile(file, m_report.data(), static_cast<uint32_t>(m_report.size()), &written);
    plat::SetEndOfFile(file);
  }
  const bool copied = !m_report.empty() && Services().clipboard().SetText(m_report);
  const std::string body = copied ? "Click%20here%20and%20select%20Edit\\Paste%20to%20insert%20results."
                                  : "Please%20copy%20and%20paste%20the%20text%20from%20the%20diagnostics%20screen%"
                                    "20and%20paste%20it%20here.";
  Services().shell().Open("mailto:" + GetSupportMailbox() + "?subject=QEL%20Diagnostics&body=" + body, 0);
  m_step = 0;
  MessageBox("Diagnostics complete.", kProgramTitle, plat::kMbOk);
}

void CDiagnostics::OnCopyToClipboard() {
  if (!m_report.empty() && Services().clipboard().SetText(m_report))
    MessageBox("Text copied to clipboard.", kProgramTitle, plat::kMbOk);
  else
    MessageBox("Copy to clipboard failed.  Please try manually selecting and copying the text.", kProgramTitle,
               plat::kMbOk);
}

void CDiagnostics::OnLaunchEmail() {
  if (Services().shell().Open("mailto:" + GetSupportMailbox() + "?subject=QEL%20Diagnostics", 0) <= 32)
    MessageBox("Could not launch email.", kProgramTitle, plat::kMbOk);
}

void CDiagnostics::OnCancel() {
  BugOutLog(4, "Diagnostics", __LINE__, "CDiagnostics::OnCancel() called");
  EndDialog(plat::kIdCancel);
}

bool RunDiagnosticsCommand(const WindowContext &context, NetworkProbe &probe) {
  if (!CDiagnostics::CanOpen(context))
    return false;
  const int answer =
      context.services.prompt().MessageBox(0,
                                           "Running diagnostics can take up to 10 minutes and\nQEL will be "
                                           "UNRESPONSIVE for that time.\n\nDo you want to run diagnostics?",
                                           kProgramTitle, plat::kMbYesNo);
  if (answer != plat::kIdYes)
    return true;
  if (CDiagnostics *dialog = CDiagnostics::GetInstance(context, probe))
    dialog->ShowWindow(plat::kSwShowNormal);
  return true;
}

} // namespace qel
