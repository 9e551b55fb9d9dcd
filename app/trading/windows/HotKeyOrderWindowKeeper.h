#pragma once
// The one hot-key window the station keeps, which the document's command
// brings to the top and its strategy list refill reaches. The window reads
// the station through the views the document's modules offer: the
// document's own hot-key table (the one the hot-key send reads, so a key
// saved in the window sends at once), the appliers' routes and customers,
// and the strategy templates.
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/HotKeyOrder.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class HotKeyOrderWindowKeeper : public HotKeyOrderWindows {
public:
  HotKeyOrderWindowKeeper(plat::WindowServices &services, HotKeyOrderViews views);
  // The window's views as offered; none while the hot-key table or the
  // routes are not (the strategy templates may be missing: the window then
  // lists none).
  static std::optional<HotKeyOrderViews> ViewsOf(HotKeyTemplateTable *table, HotKeyRouteChoices *routes,
                                                 StrategyTemplateChoices *strategies);
  ~HotKeyOrderWindowKeeper() override;
  HotKeyOrderWindowKeeper(const HotKeyOrderWindowKeeper &) = delete;
  HotKeyOrderWindowKeeper &operator=(const HotKeyOrderWindowKeeper &) = delete;

  // Makes and shows the window on the desktop, or brings the open one to
  // the top; false when it could not be made.
  bool Open() override;
  // Shows the open window and brings it to the top; false when none is open.
  bool BringToTop() override;
  // The open window's strategy list is filled again.
  void FillStrategyList() override;
  // Null while no window is open.
  CHotKeyOrder *OpenWindow() const;
  // The open window closes; a shown one keeps its place (section "HotKey")
  // for the next start, as at the station's end.
  void CloseKeepingPlace();

private:
  class Window;

  plat::WindowServices &m_services;
  HotKeyOrderViews m_views;
  Window *m_open = nullptr; // owned by its window
};

} // namespace qel
