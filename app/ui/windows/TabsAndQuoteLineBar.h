#pragma once
// The thin bar beside the main window's client area: four tabs that choose
// what the window shows (open, done or cancelled orders, or the messages)
// and the quote line of the current security.
#include <string>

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
  // main window: a choice switches nothing).
  CTabsAndQuoteLineBar(plat::ControlSurface &surface, FrameViews *views) : m_surface(surface), m_views(views) {}

  // Inserts the four tabs and selects "Open".
  void OnInitDialog();
  // Tab number 1 to 4: selects it and switches the view as the user's
  // choice would.
  void SelectTab(int number);
  // The tab control's selection changed.
  void OnSelChange();
  // The bar was resized: the quote line takes the width the tabs leave.
  void OnSize(int cx, int cy);
  // The quote line shows the security's symbol.
  void SetQuoteLine(const std::string &symbol, bool stock_mode);
  const std::string &QuoteSymbol() const { return m_quoteSymbol; }
  bool QuoteStockMode() const { return m_quoteStockMode; }
  // Where the tabs sit; the Qt host draws them there.
  void SetOnTop(bool on_top) { m_onTop = on_top; }
  bool OnTop() const { return m_onTop; }

private:
  plat::ControlSurface &m_surface;
  FrameViews *m_views;
  std::string m_quoteSymbol;
  bool m_quoteStockMode = false;
  bool m_onTop = false;
};

} // namespace qel
