#pragma once
// Stand-ins for the blotter and the messages pane until the blotter lands:
// the day's orders as a list filtered by tab (open, done, cancelled), and the
// notices. They answer what the frame, its panes and its tabs ask.
#include <string>
#include <vector>

#include "platform/ui/controls/ListSource.h"

namespace qel {

class DotOrderCollection;
class DotNoticeCollection;

// One order as the stand-in blotter shows it.
struct OrderRow {
  std::string time;
  std::string key;
  std::string side;
  int quantity = 0;
  std::string symbol;
  std::string price;
  std::string account;
  int executed = 0;
  int cancelled = 0;
  int leaves = 0;
  std::string route;
};

// The tab an order belongs to: 1 open (leaves above 0), 3 cancelled (nothing
// left and something cancelled), 2 done (nothing left otherwise).
int OrderViewFilterOf(const OrderRow &row);

class StandInOrderView : public plat::ListSource {
public:
  // The collection is the program's order collection (not owned).
  explicit StandInOrderView(DotOrderCollection *orders) : orders_(orders) {}

  // 0 shows every order; 1 to 3 a tab.
  void SetFilter(int filter);
  int Filter() const { return filter_; }
  // Reads the collection again; tells the viewers when the rows changed.
  void Refresh();
  // Column filters of the Ctrl+Alt+F command: symbol and branch.
  void SetColumnFilters(const std::string &symbol, const std::string &branch);
  bool HasFilters() const { return !symbol_filter_.empty() || !branch_filter_.empty(); }
  void DeselectAll() { selected_ = -1; }
  void SetBackground(plat::ColorRef color) { back_ = color; }
  plat::ColorRef Background() const { return back_; }
  // The router state code, which colours the list.
  void SetRouterState(int code) { router_state_ = code; }
  int RouterState() const { return router_state_; }
  std::string OpenSummary() const;
  std::string TradedSummary() const;

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  DotOrderCollection *orders_;
  int filter_ = 1;
  std::vector<OrderRow> rows_;
  std::string symbol_filter_;
  std::string branch_filter_;
  int selected_ = -1;
  plat::ColorRef back_ = plat::kDefaultColor;
  int router_state_ = 0;
};

class StandInNoticesView : public plat::ListSource {
public:
  explicit StandInNoticesView(DotNoticeCollection *notices) : notices_(notices) {}

  // A line the document filed.
  void AddLine(const std::string &text);
  // Adds the collection's notices not shown yet.
  void AddAllNotices();
  // Adds one notice of the collection by its index.
  void AddNotice(int index);
  void RedrawAll() { NotifyRowsChanged(0, RowCount() - 1); }
  // The document's notices the view shows (null: lines only).
  DotNoticeCollection *Collection() const { return notices_; }
  bool HasFilters() const { return false; }
  void SetBackground(plat::ColorRef color) { back_ = color; }
  plat::ColorRef Background() const { return back_; }

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  struct Row {
    std::string time, branch, symbol, text;
  };
  DotNoticeCollection *notices_;
  std::vector<Row> rows_;
  std::vector<int> shown_; // collection indexes already added
  plat::ColorRef back_ = plat::kDefaultColor;
};

} // namespace qel
