#pragma once
// The stand-in for the blotter until the blotter lands: the day's orders as
// a list filtered by tab (open, done, cancelled). It answers what the frame,
// its panes and its tabs ask.
#include <string>
#include <vector>

#include "platform/ui/controls/ListSource.h"

namespace qel {

class DotOrderCollection;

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
  explicit StandInOrderView(DotOrderCollection *orders) : m_orders(orders) {}

  // 0 shows every order; 1 to 3 a tab.
  void SetFilter(int filter);
  int Filter() const { return m_filter; }
  // Reads the collection again; tells the viewers when the rows changed.
  void Refresh();
  // Column filters of the Ctrl+Alt+F command: symbol and branch.
  void SetColumnFilters(const std::string &symbol, const std::string &branch);
  bool HasFilters() const { return !m_symbolFilter.empty() || !m_branchFilter.empty(); }
  void DeselectAll() { m_selected = -1; }
  void SetBackground(plat::ColorRef color) { m_back = color; }
  plat::ColorRef Background() const { return m_back; }
  // The router state code, which colours the list.
  void SetRouterState(int code) { m_routerState = code; }
  int RouterState() const { return m_routerState; }
  std::string OpenSummary() const;
  std::string TradedSummary() const;

  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  DotOrderCollection *m_orders;
  int m_filter = 1;
  std::vector<OrderRow> m_rows;
  std::string m_symbolFilter;
  std::string m_branchFilter;
  int m_selected = -1;
  plat::ColorRef m_back = plat::kDefaultColor;
  int m_routerState = 0;
};

} // namespace qel
