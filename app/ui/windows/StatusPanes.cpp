/*
 * Turns plain facts about connections and views into the text, icon and state of each status bar
 * pane, and redraws a pane only when it has changed. The computing functions depend on their
 * arguments alone; the pane object remembers the last state, text and width. An update computes a
 * pane, compares it with what was remembered and draws if they differ. The surface is optional:
 * without one the bookkeeping still runs.
 */
#include "app/ui/windows/StatusPanes.h"

#include <algorithm>

#include "libdov/text/NumberText.h"

namespace qel {

// The first matching test wins, so the order is the priority. A live session hides every older
// failure, and a multiple logon outranks a version or user refusal.
int RouterStateCode(const RouterStatus &s) {
  if (!s.has_client)
    return 1;
  // Connected but still without a first message is 3, and 2 once it has arrived; both show green.
  if (s.socket_open && s.session_connected)
    return s.first_message ? 2 : 3;
  if (s.multiple_logon)
    return 5;
  if (s.minimum_version)
    return 6;
  if (s.user_refused)
    return 4;
  // A far end that closes before any message has come is reported like a refused user; after a
  // first message the same close falls through to the later tests.
  if (s.far_end_closed && !s.first_message)
    return 4;
  if (s.socket_open && s.error_state)
    return 8;
  return 7;
}

int RouterStateIcon(int code) {
  switch (code) {
  case 1:
    return kIconGrey;
  case 2:
  case 3:
    return kIconGreen;
  case 4:
    return kIconYellow;
  case 5:
  case 6:
    return kIconPurple;
  case 8:
    return kIconOrange;
  default:
    return kIconRed;
  }
}

namespace {

// The icon doubles as the state, so a light is redrawn exactly when its colour changes.
PaneState Light(const char *text, int icon) { return PaneState{text, icon, icon, false}; }

std::string Limit127(std::string text) {
  if (text.size() > 127)
    text.resize(127);
  return text;
}

} // namespace

// An id with no case, the message pane among them, gives an empty pane.
PaneState ComputePane(int id, const StatusFacts &f, const ViewFacts &v) {
  switch (id) {
  case kPaneRouter: {
    int code = RouterStateCode(f.router);
    // The code, not the icon, is the state, so a move from 2 to 3 counts as a change although the
    // colour stays green.
    return PaneState{"Orders", RouterStateIcon(code), code, false};
  }
  case kPaneStock:
    if (!f.stock_feed_enabled)
      return Light("S", kIconGrey);
    return Light("S", f.stock_connected ? kIconGreen : kIconRed);
  case kPaneOptions:
    // Grey, for a feed that is absent or switched off, is decided before the connection is looked
    // at, so red always means a wanted feed is down.
    if (!f.has_option_processor || !f.option_feed_enabled)
      return Light("OF", kIconGrey);
    if (f.option_connected)
      return Light("OF", kIconGreen);
    return Light("OF", f.option_retry_waiting ? kIconOrange : kIconRed);
  case kPaneTimeSales:
    // Either feed is enough to make this light count.
    if (!(f.stock_feed_enabled || f.option_feed_enabled) || !f.has_time_sales)
      return Light("TS", kIconGrey);
    return Light("TS", f.time_sales_connected ? kIconGreen : kIconRed);
  case kPaneCredit:
    if (!f.has_credit)
      return Light("CL", kIconGrey);
    return Light("CL", f.credit_connected ? kIconGreen : kIconRed);
  case kPaneGateway: {
    if (!f.uses_gateway) {
      PaneState hidden = Light("Activ", kIconGrey);
      hidden.hidden = true;
      return hidden;
    }
    if (!f.stock_feed_enabled)
      return Light("Activ", kIconGrey);
    return Light("Activ", f.gateway_connected ? kIconGreen : kIconRed);
  }
  case kPaneShown:
    if (!f.show_share_total)
      return {};
    if (v.blotter_active)
      return PaneState{"Orders Shown: " + dov::FormatInteger(v.blotter_rows, false), 0, 0, false};
    return PaneState{"Msgs Shown: " + dov::FormatInteger(v.notice_rows, false), 0, 0, false};
  case kPaneOpenTotals:
    if (f.show_open_shares && v.blotter_active)
      return PaneState{"Open - " + v.open_summary, 0, 0, false};
    return {};
  case kPaneTradedTotals:
    if (f.show_share_total && v.blotter_active)
      return PaneState{"Traded - " + v.traded_summary, 0, 0, false};
    return {};
  case kPaneBranch: {
    std::string text = f.branch;
    // The viewed queue is added only when it differs: branch "A" viewing "B" reads "A (B)". The
    // limit applies to the joined text.
    if (f.que_to_view != f.branch)
      text += " (" + f.que_to_view + ")";
    return PaneState{Limit127(text), 0, 0, false};
  }
  case kPaneFilter: {
    bool on = v.blotter_active ? v.blotter_filtered : v.notices_filtered;
    return PaneState{on ? "ON" : "OFF", kIconFunnel, on ? 1 : 0, false};
  }
  case kPaneExcel: {
    bool on = f.rtd_connections > 0;
    return PaneState{on ? "ON" : "OFF", kIconExcel, on ? 1 : 0, false};
  }
  case kPaneCurrency:
    return PaneState{Limit127(f.base_currency), 0, 0, false};
  default:
    return {};
  }
}

// The message pane is left out because its text is set directly and not computed from facts.
const std::vector<int> &StatusPaneUpdateOrder() {
  static const std::vector<int> order = {kPaneRouter, kPaneStock,    kPaneOptions,    kPaneTimeSales,    kPaneCredit,
                                         kPaneBranch, kPaneShown,    kPaneOpenTotals, kPaneTradedTotals, kPaneFilter,
                                         kPaneExcel,  kPaneCurrency, kPaneGateway};
  return order;
}

const std::vector<int> &StatusPaneBarOrder() {
  static const std::vector<int> order = {kPaneMessage, kPaneShown,   kPaneOpenTotals, kPaneTradedTotals, kPaneRouter,
                                         kPaneStock,   kPaneOptions, kPaneTimeSales,  kPaneCredit,       kPaneBranch,
                                         kPaneFilter,  kPaneExcel,   kPaneCurrency,   kPaneGateway};
  return order;
}

const plat::DialogTemplate &CStatusPanes::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdStatusBar;
    t.cy = 12;
    for (int id : StatusPaneBarOrder()) {
      // The running width is also the next pane's left edge, so panes lie side by side in bar
      // order, 45 units each.
      t.controls.push_back(plat::Ctl(id, plat::ControlKind::kStatic, "", t.cx, 0, 45, 12));
      t.cx += 45;
    }
    return t;
  }();
  return tmpl;
}

// These starting states are ones a computed pane does not use for its first comparison: router
// codes begin at 1, while the filter and Excel panes use 0 for OFF and so start at -1. Their first
// update therefore draws. Panes given no entry here are compared by text or always drawn.
CStatusPanes::CStatusPanes() {
  for (int id : {kPaneRouter, kPaneStock, kPaneOptions, kPaneTimeSales, kPaneCredit, kPaneGateway})
    m_lastState[id] = 0;
  for (int id : {kPaneFilter, kPaneExcel})
    m_lastState[id] = -1;
  m_shown[kPaneShown].text = "Orders Shown";
  m_shown[kPaneCurrency].text = "Base Currency: ";
}

const PaneState &CStatusPanes::Shown(int id) const {
  static const PaneState empty;
  auto found = m_shown.find(id);
  return found == m_shown.end() ? empty : found->second;
}

// A pane that has not been drawn or hidden yet reports 100.
int CStatusPanes::Width(int id) const {
  auto found = m_width.find(id);
  return found == m_width.end() ? 100 : found->second;
}

// Returns true only when the pane was drawn; hiding the gateway pane returns false.
bool CStatusPanes::Update(int id, const StatusFacts &facts, const ViewFacts &views) {
  PaneState pane = ComputePane(id, facts, views);
  bool draw = false;
  auto state = m_lastState.find(id);
  if (id == kPaneGateway && pane.hidden) {
    // Without the gateway the pane keeps no width, every time.
    m_width[id] = 0;
    if (m_surface && m_surface->HasControl(id))
      m_surface->Show(id, false);
    return false;
  }
  if (state != m_lastState.end()) {
    draw = state->second != pane.state;
    // The new state is stored even when nothing is drawn.
    state->second = pane.state;
  } else if (id == kPaneBranch || id == kPaneCurrency) {
    draw = true;
  } else {
    // Panes without a state compare text, so an empty total that was never shown draws nothing.
    draw = Shown(id).text != pane.text;
  }
  if (!draw)
    return false;
  Draw(id, pane);
  return true;
}

void CStatusPanes::Draw(int id, const PaneState &pane) {
  m_shown[id] = pane;
  ++m_redraws;
  // Without a surface the text adds no width, leaving only the icon's share.
  int width = 0;
  if (m_surface && m_surface->HasControl(id)) {
    width = std::max(0, m_surface->MeasureText(id, pane.text, 10000).cx);
    m_surface->SetText(id, pane.text);
    if (pane.icon)
      m_surface->SetImage(id, pane.icon);
    m_surface->Show(id, true);
    m_surface->Invalidate();
  }
  if (pane.icon)
    width += kIconWidth + 4;
  m_width[id] = width;
}

void CStatusPanes::SetMessage(const std::string &text) {
  // The text is kept even when there is no surface to show it.
  m_message = text;
  if (m_surface && m_surface->HasControl(kPaneMessage))
    m_surface->SetText(kPaneMessage, text);
}

} // namespace qel
