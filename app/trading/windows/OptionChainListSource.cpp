/*
 * Answers a list control's questions about the option chain from the model at the moment of
 * asking, so no cell text is stored. Column numbers tie the parts together: titles, weights,
 * texts, bold and highlight use the same 26 positions, with calls at 3 to 12, series at 13 to 15
 * and puts at 16 to 25. Layout both shares out the width and keeps the column set that CellText
 * consults later. Presses, double clicks and page changes go on to the listeners the owner has
 * set.
 */
#include "app/trading/windows/OptionChainListSource.h"

#include <array>

namespace qel {
namespace {

struct OptionChainListSourceColumn {
  const char *title;
  plat::ColumnAlign align;
  int width;
};

// The order here is the column numbering that the index tests below rely on, so an entry cannot
// move without them. The widths are starting values that Layout overwrites.
constexpr std::array<OptionChainListSourceColumn, 26> kOptionChainListSourceColumns = {{
    {"Volatility", plat::ColumnAlign::kLeft, 0},     {"Rev / Conv", plat::ColumnAlign::kLeft, 0},
    {"Rev/Conv Sz", plat::ColumnAlign::kLeft, 0},    {"Call Bid", plat::ColumnAlign::kLeft, 35},
    {"Call Ask", plat::ColumnAlign::kLeft, 35},      {"Vol Bid", plat::ColumnAlign::kLeft, 45},
    {"Vol Ask", plat::ColumnAlign::kLeft, 45},       {"Open Int", plat::ColumnAlign::kLeft, 30},
    {"Call Vol", plat::ColumnAlign::kLeft, 25},      {"Call Size", plat::ColumnAlign::kLeft, 60},
    {"Call Position", plat::ColumnAlign::kRight, 0}, {"Theo Val", plat::ColumnAlign::kRight, 0},
    {"Theo Delta", plat::ColumnAlign::kRight, 0},    {"Series", plat::ColumnAlign::kCenter, 0},
    {"Series", plat::ColumnAlign::kCenter, 110},     {"Series", plat::ColumnAlign::kCenter, 0},
    {"Put Bid", plat::ColumnAlign::kLeft, 35},       {"Put Ask", plat::ColumnAlign::kLeft, 35},
    {"Vol Bid", plat::ColumnAlign::kLeft, 45},       {"Vol Ask", plat::ColumnAlign::kLeft, 45},
    {"Open Int", plat::ColumnAlign::kLeft, 30},      {"Put Vol", plat::ColumnAlign::kLeft, 25},
    {"Put Size", plat::ColumnAlign::kLeft, 60},      {"Put Position", plat::ColumnAlign::kRight, 0},
    {"Theo Val", plat::ColumnAlign::kRight, 0},      {"Theo Delta", plat::ColumnAlign::kRight, 0},
}};

// The weight of a side's column (3 to 12) under the column set.
int OptionChainListSourceSideWeight(int offset, const OptionChainColumnSet &set) {
  // The offset counts from the side's first column, and both sides run in the same order: offset 5
  // is column 8, "Call Vol", and column 21, "Put Vol". A weight of 0 gives the column no width.
  switch (offset) {
  case 0:
  case 1:
    return 35;
  case 2:
  case 3:
    return set.impliedVolAndDelta ? 55 : 0;
  case 4:
    return set.openInterest ? 40 : 0;
  case 5:
    return set.volume ? 40 : 0;
  case 6:
    return 55;
  case 7:
    return set.position ? 50 : 0;
  case 8:
    return set.volTheoPriceDelta ? 40 : 0;
  case 9:
    return set.volTheoPriceDelta ? 44 : 0;
  default:
    return 0;
  }
}

} // namespace

OptionChainListSource::OptionChainListSource(const OptionChainModel &model) : m_model(model) {
  for (const OptionChainListSourceColumn &column : kOptionChainListSourceColumns)
    m_columns.push_back({.title = column.title, .width = column.width, .align = column.align});
}

void OptionChainListSource::Layout(const OptionChainColumnSet &set, int width) {
  m_set = set;
  const bool anySide = set.calls || set.puts;
  const int seriesWeight = set.abbreviatedSeries ? 70 : 100;
  std::array<int, 26> weights{};
  // The three leading columns need a visible side as well as their own flag, so a chain showing
  // only its series leaves them at 0.
  weights[0] = anySide && set.volTheoPriceDelta ? 40 : 0;
  weights[1] = anySide && set.conversionPrice ? 55 : 0;
  weights[2] = anySide && set.conversionSize ? 55 : 0;
  for (int offset = 0; offset < 10; ++offset) {
    weights[3 + offset] = set.calls ? OptionChainListSourceSideWeight(offset, set) : 0;
    weights[16 + offset] = set.puts ? OptionChainListSourceSideWeight(offset, set) : 0;
  }
  // One series column gets the weight, 15 when abbreviated and 14 otherwise; column 13 stays at 0.
  weights[set.abbreviatedSeries ? 15 : 14] = seriesWeight;
  int total = 0;
  for (int weight : weights)
    total += weight;
  // Widths are cut to whole pixels, so their sum can fall a little short: 510 * 35 / 275 gives 64.
  // The product is taken in 64 bits so that it cannot overflow before the division.
  for (size_t i = 0; i < weights.size(); ++i)
    m_columns[i].width =
        total > 0 && width > 0 ? static_cast<int>(static_cast<int64_t>(width) * weights[i] / total) : 0;
}

int OptionChainListSource::RowCount() const { return static_cast<int>(m_model.Rows().size()); }

std::string OptionChainListSource::CellText(int row, int column) const {
  const OptionChainRow *chainRow = m_model.Rows().At(row);
  if (!chainRow)
    return {};
  // These columns have no text of their own here; the window's callback supplies it.
  const bool positionColumn = column == 0 || (column >= 10 && column <= 12) || (column >= 23 && column <= 25);
  if (positionColumn)
    return m_positionCells ? m_positionCells(*chainRow, column) : std::string();
  if (column == 5 || column == 6 || column == 18 || column == 19)
    return m_set.impliedVolAndDelta && m_volatilityCells ? m_volatilityCells(*chainRow, column) : std::string();
  const OptionChainDisplay display{
      .openInterest = m_set.openInterest, .volume = m_set.volume, .conversionPrice = m_set.conversionPrice};
  return OptionChainCellText(*chainRow, column, display);
}

plat::CellLook OptionChainListSource::CellLookOf(int row, int column) const {
  plat::CellLook look;
  const OptionChainRow *chainRow = m_model.Rows().At(row);
  if (!chainRow)
    return look;
  // A row whose index lies outside the twelve colours keeps the default background.
  const int index = chainRow->colourIndex;
  if (index >= 0 && index < static_cast<int>(m_colours.size()))
    look.back = m_colours[static_cast<size_t>(index)];
  look.bold = column >= 13 && column <= 15;
  if (row != m_selectedRow || (m_selectedSide != 1 && m_selectedSide != 2))
    return look;
  // Columns 0 and 14 are lit for either side, while column 3 is lit only for a call and column 16
  // only for a put.
  const bool highlighted = m_selectedSide == 1 ? column <= 14 : column == 0 || column >= 14;
  if (highlighted) {
    look.back = plat::kSelectionBack;
    look.text = plat::kSelectionText;
  } else {
    // The other half of the selected row keeps its group's shade and gets black text.
    look.text = plat::Rgb(0, 0, 0);
  }
  return look;
}

plat::ListHeaderLook OptionChainListSource::HeaderLook() const {
  plat::ListHeaderLook look;
  look.view_pixels = true;
  look.hide_grid = !m_gridlines;
  return look;
}

// The page is stored before the listener runs, so a listener that asks PageTop() or RowsPerPage()
// gets the new values.
void OptionChainListSource::OnPageShown(int top, int rowsPerPage) {
  m_pageTop = top;
  m_rowsPerPage = rowsPerPage;
  if (m_pageListener)
    m_pageListener(top, rowsPerPage);
}

// A listener takes the press over completely; the base class sees it only when no listener is set
// for that button or the row does not exist.
void OptionChainListSource::OnCellPress(int row, int column, bool left, unsigned keys) {
  if (!left && m_rightClickListener && m_model.Rows().At(row)) {
    m_rightClickListener(row, column);
    return;
  }
  if (left && m_clickListener && m_model.Rows().At(row)) {
    m_clickListener(row, column);
    return;
  }
  plat::ListSource::OnCellPress(row, column, left, keys);
}

void OptionChainListSource::OnRowDoubleClick(int row, int column, bool) {
  if (m_cellListener && m_model.Rows().At(row))
    m_cellListener(row, column);
}

} // namespace qel
