#pragma once
// Tests: the main frame's surroundings, recording what the frame asked and
// answering from fields the test sets.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/frame/FrameChrome.h"
#include "app/ui/frame/FrameServices.h"
#include "app/ui/frame/Themes.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/dialect/Notice.h"
#include "platform/ui/testing/FakeSurface.h"

namespace qel {

class FakeFrameDocument : public FrameDocument {
public:
  void OnTimer(uintptr_t id) override { ticks.push_back(id); }
  bool IsStartupMode() const override { return startup_mode; }
  bool IsOptionsOnly() const override { return options_only; }
  void SetTimeChanged() override { ++time_changed; }
  std::string Trader() const override { return "TRD1"; }
  std::string StationId() const override { return "STA9"; }
  std::string Branch() const override { return "NY1"; }
  std::string QueToView() const override { return que_to_view; }
  StatusFacts GetStatusFacts() const override { return facts; }
  std::optional<BlotterTotals> CurrentShareTotals() override { return totals; }
  bool HasRouterClient() const override { return has_router; }
  bool SendNotice(dov::NoticeMessage &notice) override {
    sent.push_back({"NOTICE", "X" + notice.Format()});
    return true;
  }
  void SetServersChanged() override { ++servers_changed; }
  void AckRouterMessage() override { ++acks; }
  void RestoreWindows() override { ++restores; }
  void SetClosing() override { closing = true; }
  void UploadIniOnClose() override { ++uploads; }
  bool AnyOpenCustomTif() const override { return custom_tif; }
  bool AnyOpenCustomChange() const override { return custom_change; }
  bool AnyPingRouteOrders() const override { return ping_routes; }
  bool AnyCrosses() const override { return crosses; }
  bool IsMyCustomer(const std::string &account) const override {
    return sees_all || (!account.empty() && my_accounts.count(account));
  }
  bool IsMyAllocationAccount(const std::string &) const override { return false; }
  void SendHotKeyOrder(const std::string &key, const std::string &symbol) override {
    hot_keys.emplace_back(key, symbol);
  }
  bool UseBookQueue() const override { return false; }
  std::optional<QuoteLineFacts> CurrentSecurity() const override { return security; }
  bool IsCurrentSecurityIndex(int index) const override { return index == current_index; }

  bool startup_mode = false;
  bool options_only = false;
  bool has_router = true;
  bool custom_tif = false, custom_change = false, ping_routes = false, crosses = false;
  bool sees_all = true;
  std::map<std::string, int> my_accounts;
  std::string que_to_view = "NY1";
  StatusFacts facts;
  std::optional<BlotterTotals> totals;
  std::optional<QuoteLineFacts> security;
  int current_index = -1;
  int time_changed = 0, servers_changed = 0, acks = 0, restores = 0, uploads = 0;
  bool closing = false;
  std::vector<uintptr_t> ticks;
  std::vector<std::pair<std::string, std::string>> sent;
  std::vector<std::pair<std::string, std::string>> hot_keys;
};

// An order-entry bar that keeps its fields and records the frame's calls.
class RecordingOrderBar : public COrderBar {
public:
  void SendOrder() override { sends.push_back(m_strTif); }
  void ClearOrderEntry() override {
    ++clears;
    COrderBar::ClearOrderEntry();
  }
  void SetExtraCustomerText(const std::string &text) override {
    calls.push_back("SetExtraCustomerText(" + text + ")");
    COrderBar::SetExtraCustomerText(text);
  }
  void OnSelChangeRoute() override { calls.push_back("OnSelChangeRoute"); }
  void OnKillFocusSymbol() override {
    calls.push_back("OnKillFocusSymbol");
    COrderBar::OnKillFocusSymbol();
  }
  void ForgetRememberedValues() override { calls.push_back("ForgetRememberedValues"); }

  std::vector<std::string> sends; // the time in force of each send
  std::vector<std::string> calls;
  int clears = 0;
};

class RecordingChrome : public FrameChrome {
public:
  void EnableMenus(bool options_only) override { menus = options_only ? "options-only" : "all"; }
  void AppendToolsItem(int command, const std::string &text) override { tools_items.emplace_back(command, text); }
  void SetMenuTail(const std::string &title, const std::vector<std::pair<int, std::string>> &items) override {
    menu_tails[title] = items;
  }
  void EnableToolBar(int band_id, bool enable) override { toolbar_enabled[band_id] = enable; }
  void EnableOrderBar(bool enable) override { order_bar_enabled = enable; }
  void ShowOrderBar(bool show) override { order_bar_shown = show; }
  // With own_bar_row set, the bar gets a row of its own controls.
  plat::ControlSurface *MakeOrderBarSurface(plat::CWndModel &owner, const plat::DialogTemplate &tmpl) override {
    if (!own_bar_row)
      return nullptr;
    bar_row = std::make_unique<plat::FakeSurface>(tmpl);
    bar_row->Bind(&owner);
    return bar_row.get();
  }
  void RebarChanged() override { ++rebar_changes; }
  void SyncRebar() override { ++syncs; }
  void PlaceTabs(bool on_top) override { tabs_on_top = on_top; }
  void ShowBlotter(bool blotter) override { blotter_shown = blotter; }
  void RepaintAll() override { ++repaints; }

  std::string menus = "disabled";
  std::vector<std::pair<int, std::string>> tools_items;
  std::map<std::string, std::vector<std::pair<int, std::string>>> menu_tails;
  std::map<int, bool> toolbar_enabled;
  bool order_bar_enabled = false;
  bool order_bar_shown = false;
  bool own_bar_row = false;
  std::unique_ptr<plat::FakeSurface> bar_row;
  int rebar_changes = 0;
  int syncs = 0;
  bool tabs_on_top = false;
  bool blotter_shown = true;
  int repaints = 0;
};

class RecordingSkin : public SkinEngine {
public:
  void LoadSkin(const std::string &style_path, const std::string &sheet_path) override {
    loads.emplace_back(style_path, sheet_path);
  }
  std::vector<std::pair<std::string, std::string>> loads;
};

struct FakeWork : PriceAlerts,
                  PairsCollection,
                  StrategyExitCheck,
                  ConditionalOrderExitCheck,
                  StreamingQuotes,
                  ExcelRtdManager {
  int ActiveCount() const override { return alerts; }
  int PairCount() const override { return pairs; }
  bool Exists() const override { return true; }
  bool AnyRunning() const override { return strategies_running; }
  void PauseAllRunningStrategies() override { ++pauses; }
  bool AnyLive() const override { return conditional_live; }
  bool AnyActive() const override { return streaming; }
  int ConnectionCount() const override { return rtd_connections; }
  void Disconnect() override { ++rtd_disconnects; }

  int alerts = 0, pairs = 0, rtd_connections = 0;
  bool strategies_running = false, conditional_live = false, streaming = false;
  int pauses = 0, rtd_disconnects = 0;
};

} // namespace qel
