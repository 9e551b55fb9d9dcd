#pragma once
// The connection diagnostics: a report for the support desk of the station's
// configuration, every server name resolved, every server port tried and a
// route trace to each server that could not be reached; stored in the
// diagnostics file, put on the clipboard and offered as a mail. One window
// at a time; its steps run on the user-interface thread, one per tick.
//
// It reads the servers through the views its WindowContext holds (the
// trader's logon identity, the router, quote and credit links), as the
// server connection detail does; the ports come from the settings.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/ui/context/WindowContext.h"

namespace qel {

// The servers the station uses, as the report lists them.
struct DiagnosticsServers {
  std::string trader;               // the trader's logon name
  std::string credit_limit_machine; // the primary credit-limit machine
  std::vector<std::string> router_hosts;
  std::string current_router; // empty without an order-router client
  std::vector<std::string> quote_machines;
  std::string current_stock_quote;
  std::string current_time_and_sales; // empty without the processor
  std::string current_option_quote;   // empty without the processor
  std::string ftp_host;
  int credit_limit_port = 2360;
  int order_router_port = 2090;
  int stock_quote_port = 2456;
  int option_quote_port = 2460;
  int time_and_sales_port = 2756;
};
// The ports and the support upload host as the settings give them.
void ReadDiagnosticsPorts(DiagnosticsServers &servers);
// The servers as the context's views show them, with the ports of the
// settings. The context must hold the identity and the three link views.
DiagnosticsServers ReadDiagnosticsServers(const WindowContext &context);

// The blocking network calls; tests fake them.
class NetworkProbe {
public:
  virtual ~NetworkProbe() = default;
  // The first IPv4 address in dotted form, or empty.
  virtual std::string GetIPFromName(const std::string &host) = 0;
  // True when a TCP connection succeeds; else the error text.
  virtual bool CanConnect(const std::string &host, int port, std::string *error) = 0;
  virtual std::string RunTraceRoute(const std::string &host) = 0;
};

// The real calls: lookups and connects through the platform's sockets
// (connects give up after 20 s), "tracepath" or else "traceroute" from PATH
// with the host as its own argument, at most 120 s per host.
class PlatformNetworkProbe : public NetworkProbe {
public:
  std::string GetIPFromName(const std::string &host) override;
  bool CanConnect(const std::string &host, int port, std::string *error) override;
  std::string RunTraceRoute(const std::string &host) override;
};

// The value of one "key=value" item of a station identity text.
std::string GetIdTextItem(const std::string &text, const std::string &key);

class CDiagnostics : public CSizingDialog {
public:
  enum : int {
    kIdd = 406,
    kReport = 3447,
    kCopy = 1713,
    kEmail = 3446,
    kStepTimer = 1,
  };

  static const plat::DialogTemplate &Template();
  // The one window, made (hidden) when there is none. Null when the context
  // lacks a view the window needs, or the window could not be made.
  static CDiagnostics *GetInstance(const WindowContext &context, NetworkProbe &probe);
  // Whether the context holds every view the window reads.
  static bool CanOpen(const WindowContext &context);
  // The one window if there is one.
  static CDiagnostics *Current();

  const std::string &report() const { return m_report; }
  int step() const { return m_step; }

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t timer_id) override;
  void OnCancel() override;
  void OnClose() override { OnCancel(); }

private:
  CDiagnostics(const WindowContext &context, NetworkProbe &probe);
  ~CDiagnostics() override;

  void Line(const std::string &text) { m_report += text + "\r\n"; }
  void Step0();
  void Step1();
  void Step2();
  void Step3();
  void NextStep(int step, const char *wait_line);
  void OnCopyToClipboard();
  void OnLaunchEmail();

  WindowContext m_context;
  NetworkProbe &m_probe;
  std::string m_report;
  int m_step = 0;
  std::set<std::pair<std::string, int>> m_checks;
  std::set<std::string> m_resolved;
  std::set<std::string> m_failed;
};

// The document's "Dia&gnostics..." command: warns that the station will not
// answer meanwhile and, on Yes, shows the diagnostics window. False when the
// context lacks a view the window needs (nothing is asked then).
bool RunDiagnosticsCommand(const WindowContext &context, NetworkProbe &probe);

} // namespace qel
