#pragma once
// The report window beside the main window: made at start-up, hidden or
// shown and kept on top by the main window's flags, fed the document's
// execution reports, titled on the document's 500 ms tick, and served by the
// four report commands (typeface, always on top, hide, filter) the blotter's
// window area adds. It answers the reporter's questions from the document's
// roles and the main window.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "app/blotter/windows/ReporterFrame.h"
#include "app/ui/context/MainWindowLists.h"
#include "platform/ui/kernel/WindowServices.h"

namespace dov {
struct ZovevReport;
} // namespace dov

namespace qel {

class BlotterMainWindow;
class CustomerTradingRights;
class OrderAppliers;
class RouterRole;
class StationFactsRole;

// The report commands.
enum : int {
  kCmdReporterTypeface = 20161,
  kCmdReporterAlwaysOnTop = 20008,
  kCmdReporterHide = 20006,
  kCmdReporterFilter = 20123,
};

class ReporterStation final : public ReporterHost,
                              public ReporterFrameOwner,
                              public ExecutionReportsPort,
                              public ReporterFilterPost {
public:
  // What it reads of the document.
  struct Roles {
    RouterRole &router;
    StationFactsRole &station;
    OrderAppliers &appliers;
    CustomerTradingRights &rights;
  };
  ReporterStation(plat::WindowServices &services, Roles roles, BlotterMainWindow &main);
  ~ReporterStation() override;
  ReporterStation(const ReporterStation &) = delete;
  ReporterStation &operator=(const ReporterStation &) = delete;

  // Makes the window (placement from the settings, hidden when the flag
  // says so); false when it cannot.
  bool Create();
  // The window goes (and saves its placement).
  void Destroy();
  CReporterFrame *Window() const { return m_window; }

  void AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t number, std::string_view text) override;
  // The document's 500 ms tick: the title follows a changed selection.
  void OnTitleTimer();
  // 0x802D to the report window (posted: handled after the current
  // message): an order's filter mark changed, an account's permission (an
  // empty account: none), or with neither the blotter's whole filter.
  void PostFilterOrPermissionChange(DotOrder *order, const std::string &account = {}) override;

  void OnReporterTypeface();
  void OnReporterAlwaysOnTop();
  void OnReporterHide();
  void OnReporterFilter();

  // ReporterFrameOwner
  bool IsReporterHidden() const override;
  void SetReporterHidden(bool hidden) override;
  void ForgetReporterFrame() override { m_window = nullptr; }

  // ReporterHost
  bool HasActiveDocument() const override;
  bool IsStartupMode() const override;
  bool IsMyCustomer(const std::string &account) const override;
  bool IsMyAllocationAccount(const std::string &account) const override;
  bool IsKnownAccount(const std::string &account) const override;
  bool CanTradeAccount(const std::string &branch) const override;
  std::string StationBranch() const override;
  bool IsHouseDeskBranch() const override;
  // The order's row passes the blotter's column filters (an order without
  // a row is shown).
  bool IsShownInBlotter(DotOrder &order) const override;
  std::string OrderTrader(DotOrder &order) const override;
  std::string UnderlyingSymbol(DotOrder &order) const override;
  // An option order's further route: the routing code its order text or
  // tag 217 named (the exchange's own routing), empty when none.
  std::string OptionRouteText(DotOrder &order) const override;
  // The route the router serves by the queue an order went to ("Update
  // OutQue"); empty for a queue it never named.
  std::string DestinationDisplayName(const std::string &destination) const override;
  bool BeepOnReport() const override;
  bool ShowReportAlert() const override;
  bool ReportFlash() const override;
  ReporterSound ReportSound(bool buy, bool foreign) const override;
  bool IsMainWindowMinimized() const override;
  // The main window's own flash.
  void FlashMainWindow() override;
  // The main window's taskbar pop-up.
  void ShowReportNotifier(const std::string &text, plat::ColorRef color, DotOrder *order) override;

private:
  plat::WindowId Owner() const;

  plat::WindowServices &m_services;
  Roles m_roles;
  BlotterMainWindow &m_main;
  CReporterFrame *m_window = nullptr; // deletes itself with its window
  // Every account text posted to the report window (see
  // PostFilterOrPermissionChange).
  std::set<std::string> m_postedAccounts;
};

} // namespace qel
