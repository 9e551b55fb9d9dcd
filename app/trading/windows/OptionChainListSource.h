#pragma once
// The chain list as the window shows it: 26 owner-data columns over the
// chain's rows, cells made only for the rows in view, each row in its colour
// group's shade, and the page in view told back for the subscriptions.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/trading/options/OptionChainModel.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

// Which column groups the chain shows.
struct OptionChainColumnSet {
  bool calls = true;
  bool puts = true;
  bool impliedVolAndDelta = false;
  bool openInterest = true;
  bool volume = true;
  bool position = false;
  bool volTheoPriceDelta = false;
  bool conversionPrice = false;
  bool conversionSize = false;
  bool abbreviatedSeries = false;
};

class OptionChainListSource : public plat::ListSource {
public:
  explicit OptionChainListSource(const OptionChainModel &model);

  // The twelve row colours (six groups of two shades) of the colour scheme.
  void SetRowColours(const std::array<plat::ColorRef, 12> &colours) { m_colours = colours; }
  // Widths shared out over width pixels by the columns' weights.
  void Layout(const OptionChainColumnSet &set, int width);
  const OptionChainColumnSet &ColumnSet() const { return m_set; }
  // Told when the rows in view change: (top row, rows per page).
  void SetPageListener(std::function<void(int, int)> listener) { m_pageListener = std::move(listener); }
  // Told of a double click on a cell: (row, column).
  void SetCellListener(std::function<void(int, int)> listener) { m_cellListener = std::move(listener); }
  // The "Vol Bid" and "Vol Ask" cells (5, 6, 18, 19), which the window
  // works out from its analytics while that display is on.
  void SetVolatilityCells(std::function<std::string(const OptionChainRow &, int)> cells) {
    m_volatilityCells = std::move(cells);
  }
  // Told of a left-button press on a cell: (row, column).
  void SetClickListener(std::function<void(int, int)> listener) { m_clickListener = std::move(listener); }
  // Told of a right-button press on a cell: (row, column).
  void SetRightClickListener(std::function<void(int, int)> listener) { m_rightClickListener = std::move(listener); }
  // The texts of the position columns (0, 10 to 12, 23 to 25) of a row;
  // none: they stay empty.
  void SetPositionCells(std::function<std::string(const OptionChainRow &, int)> cells) {
    m_positionCells = std::move(cells);
  }
  // Grid lines between the cells (the station's "ShowGridlines").
  void SetGridlines(bool on) { m_gridlines = on; }
  // The rows changed: the viewers show them again.
  void Changed() { NotifyReset(); }
  // The selected row and its side (1 call, 2 put, 0 none): the half of the
  // row of the option chosen is highlighted, the series columns with it; a
  // row with neither chosen shows no highlight.
  // True when it changed.
  bool SetSelection(int64_t row, int callPut) {
    if (row == m_selectedRow && callPut == m_selectedSide)
      return false;
    m_selectedRow = row;
    m_selectedSide = callPut;
    return true;
  }
  int PageTop() const { return m_pageTop; }
  int RowsPerPage() const { return m_rowsPerPage; }

  int RowCount() const override;
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ListHeaderLook HeaderLook() const override;
  void OnPageShown(int top, int rowsPerPage) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  void OnCellPress(int row, int column, bool left, unsigned keys) override;

private:
  const OptionChainModel &m_model;
  std::vector<plat::ListColumn> m_columns;
  OptionChainColumnSet m_set;
  std::array<plat::ColorRef, 12> m_colours{};
  std::function<void(int, int)> m_pageListener;
  std::function<void(int, int)> m_cellListener;
  std::function<void(int, int)> m_rightClickListener;
  std::function<std::string(const OptionChainRow &, int)> m_volatilityCells;
  std::function<void(int, int)> m_clickListener;
  std::function<std::string(const OptionChainRow &, int)> m_positionCells;
  int m_pageTop = 0;
  int m_rowsPerPage = 0;
  int64_t m_selectedRow = -1;
  int m_selectedSide = 0;
  bool m_gridlines = true;
};

} // namespace qel
