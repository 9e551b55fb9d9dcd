#pragma once
// The thin bar beside the main window's client area: four tabs that choose
// what the window shows (open, done or cancelled orders, or the messages)
// and the quote line of the current security.
#include <string>

#include "app/ui/controls/QuoteInfo.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace qel {

// What a tab choice switches.
class FrameViews {
public:
  virtual ~FrameViews() = default;
  virtual void ShowOrderView(int filter) = 0;
  virtual void ShowNoticesView() = 0;
};

class CTabsAndQuoteLineBar {
public:
  enum : int { kIdd = 180, kTab = 1780, kQuoteLine = 1826 };
  enum : int { kTabOpen = 0, kTabDone = 1, kTabCancel = 2, kTabMessages = 3 };

  // The bar's layout (template 180): the tab control on the left, the quote
  // line in the rest. The main frame's layout starts with these rows.
  static const plat::DialogTemplate &Template();

  // The bar's controls live on the frame's surface; views may be null (no
  // main window: a choice switches nothing). The quote line takes its
  // securities through the kit's view (none: it shows no quote) and opens
  // pages through the services (may be null).
  CTabsAndQuoteLineBar(plat::ControlSurface &surface, FrameViews *views, ControlKitView *kit = nullptr,
                       plat::WindowServices *services = nullptr)
      : m_surface(surface), m_views(views), m_services(services), m_quoteLine(kit) {}
  ~CTabsAndQuoteLineBar();

  // Inserts the four tabs, selects "Open" and binds the quote line.
  void OnInitDialog();
  // Tab number 1 to 4: selects it and switches the view as the user's
  // choice would.
  void SelectTab(int number);
  // The tab control's selection changed.
  void OnSelChange();
  // The bar was resized: the quote line takes the width the tabs leave.
  void OnSize(int cx, int cy);
  // The quote line shows the security's quote.
  void SetQuoteLine(const std::string &symbol, bool stock_mode);
  CQuoteInfoBlotter &QuoteLine() { return m_quoteLine; }
  const std::string &QuoteSymbol() const { return m_quoteSymbol; }
  bool QuoteStockMode() const { return m_quoteStockMode; }
  // Where the tabs sit; the Qt host draws them there.
  void SetOnTop(bool on_top) { m_onTop = on_top; }
  bool OnTop() const { return m_onTop; }

private:
  plat::ControlSurface &m_surface;
  FrameViews *m_views;
  plat::WindowServices *m_services;
  CQuoteInfoBlotter m_quoteLine;
  std::string m_quoteSymbol;
  bool m_quoteStockMode = false;
  bool m_onTop = false;
};

} // namespace qel
