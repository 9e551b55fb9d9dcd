#pragma once
// The main window's status bar: the message pane, counts and totals of the
// blotter, and the lights of the router, the quote feeds, the credit-limit
// server and the outside gateway. Panes are computed from facts the frame
// gathers every two seconds and redrawn only when they changed, so an idle
// station does not flicker.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace qel {

// Pane ids (their command ids), in bar order after the message pane.
enum : int {
  kPaneMessage = 59392, // pane 0, the status-line message
  kPaneShown = 20173,
  kPaneOpenTotals = 21136,
  kPaneTradedTotals = 20171,
  kPaneRouter = 20172,
  kPaneStock = 21090,
  kPaneOptions = 21091,
  kPaneTimeSales = 21092,
  kPaneCredit = 21093,
  kPaneBranch = 21094,
  kPaneFilter = 20043,
  kPaneExcel = 20328,
  kPaneCurrency = 20401,
  kPaneGateway = 21095,
};

// Status icons (resource ids).
enum : int {
  kIconGreen = 160,
  kIconRed = 161,
  kIconGrey = 240,
  kIconYellow = 245,
  kIconOrange = 420,
  kIconPurple = 453,
  kIconExcel = 290,
  kIconFunnel = 292,
};

// The order router session as the router pane sees it.
struct RouterStatus {
  bool has_client = false;
  bool socket_open = false;
  bool session_connected = false;
  bool first_message = false; // a router message arrived in this run
  bool multiple_logon = false;
  bool minimum_version = false;
  bool user_refused = false; // user id not found or invalid password
  bool far_end_closed = false;
  bool error_state = false;
};

// 1 no client, 2 connected with messages, 3 connected without, 4 refused or
// closed before the first message, 5 signed on elsewhere, 6 version too old,
// 7 not connected, 8 socket open in the error state.
int RouterStateCode(const RouterStatus &status);
int RouterStateIcon(int code);

// What the document tells the panes.
struct StatusFacts {
  RouterStatus router;
  bool stock_feed_enabled = false;
  bool stock_connected = false;
  bool has_option_processor = false;
  bool option_feed_enabled = false;
  bool option_connected = false;
  bool option_retry_waiting = false;
  bool has_time_sales = false;
  bool time_sales_connected = false;
  bool has_credit = false;
  bool credit_connected = false;
  bool uses_gateway = false;
  bool gateway_connected = false;
  bool show_share_total = true;
  bool show_open_shares = false;
  int rtd_connections = -1; // -1: no Excel link manager
  std::string branch;
  std::string que_to_view;
  std::string base_currency;
};

// What the views tell the panes.
struct ViewFacts {
  bool blotter_active = true;
  int blotter_rows = 0;
  int notice_rows = 0;
  std::string open_summary;
  std::string traded_summary;
  bool blotter_filtered = false;
  bool notices_filtered = false;
};

struct PaneState {
  std::string text;
  int icon = 0;  // 0: no icon
  int state = 0; // what an icon pane compares to decide a redraw
  bool hidden = false;
  bool operator==(const PaneState &) const = default;
};

PaneState ComputePane(int id, const StatusFacts &facts, const ViewFacts &views);
// The panes UpdateStatusPanes updates, in its order.
const std::vector<int> &StatusPaneUpdateOrder();
// Every pane in bar order, the message pane first.
const std::vector<int> &StatusPaneBarOrder();

class CStatusPanes {
public:
  static constexpr int kIconWidth = 16; // the small-icon width
  // The status bar's window id.
  enum : int { kIdStatusBar = 59393 };
  // The status bar's layout: one static per pane in bar order, the message
  // pane first, on one row from the bar's top. The main frame puts the row
  // at its foot.
  static const plat::DialogTemplate &Template();
  // Starts the icon panes at their construction states.
  CStatusPanes();

  void Attach(plat::ControlSurface *surface) { m_surface = surface; }
  // Computes one pane and draws it when its rule says so; true when drawn.
  bool Update(int id, const StatusFacts &facts, const ViewFacts &views);
  // The status-line message.
  void SetMessage(const std::string &text);
  const std::string &Message() const { return m_message; }
  // The router code last drawn (0 before the first update).
  int RouterCode() const { return m_lastState.at(kPaneRouter); }
  const PaneState &Shown(int id) const;
  int Width(int id) const;
  int Redraws() const { return m_redraws; }

private:
  void Draw(int id, const PaneState &pane);

  plat::ControlSurface *m_surface = nullptr;
  std::map<int, int> m_lastState;
  std::map<int, PaneState> m_shown;
  std::map<int, int> m_width;
  std::string m_message;
  int m_redraws = 0;
};

} // namespace qel
