// The customer P/L window's copies to the clipboard (tab-separated, for a
// spreadsheet) and its printout of the detail list. The texts are the
// lists' as shown; nothing is recomputed.
#include <ctime>
#include <string>

#include <fmt/printf.h>

#include "app/positions/windows/CustomerPL2.h"
#include "app/ui/controls/ListCtrlPrint.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Turns the lists of the customer P/L window into tab-separated clipboard text and sets up the
// print job for the detail list. OnEditCopy picks the list on show and takes its text from
// CopyListText; OnEditCopyLine settles which rows are meant and takes theirs from CopyLinesText.
// Both texts go through CustomerPL2CleanNumbers so that a spreadsheet can read the figures as
// numbers. Where there is no control surface, the window's own members or empty texts stand in for
// what the controls would say.
constexpr const char *kCustomerPL2CopySource = "CustomerPL";
constexpr const char *kCustomerPL2NothingToCopy = "There are no items to copy";

// "(1,234.50)" -> "-1234.50": the thousands separators go, and a pair of
// parentheses becomes a minus sign.
std::string CustomerPL2CleanNumbers(std::string text) {
  if (text.find(',') != std::string::npos)
    std::erase(text, ',');
  // Both parentheses have to be present before either is touched, so a text with a lone '(' keeps
  // it. The text may be one cell or a whole table, and the replacement covers all of it.
  if (text.find('(') != std::string::npos && text.find(')') != std::string::npos) {
    for (char &c : text)
      if (c == '(')
        c = '-';
    std::erase(text, ')');
  }
  return text;
}

} // namespace

std::string CCustomerPL2::CopyListText() const {
  // Tab index 1 is the account list. OnEditCopy makes the same choice for its empty check, so the
  // two conditions have to stay alike.
  const bool accounts = HasSurface() ? Surface().GetCurSel(kTab) == 1 : !m_positionPage;
  std::string text;
  if (accounts) {
    // The ten names stand for kColAccount to kColPmaMoney in that order, and the loop below relies
    // on those constants running on without a gap.
    text = "Customer\tBegin Eq\tP/L\tCurr Eq\t% Chg\tLong $\tShort $\tTotal $\tBuying Power $\tPMA Money\n";
    for (int row = 0; row < m_accountList.GetRowCount(); ++row)
      for (int column = kColAccount; column <= kColPmaMoney; ++column)
        text += m_accountList.GetCellText(row, column) + (column == kColPmaMoney ? "\n" : "\t");
    return CustomerPL2CleanNumbers(text);
  }
  const std::string combo = HasSurface() ? Surface().GetText(kDisplayType) : std::string();
  const bool with = combo == "Total Pos with Break Down";
  // Display type 2 gives the start columns, 1 the today columns and another value, such as 3, the
  // totals. The break-down text adds start and today to that, so with type 3 all three groups are
  // copied.
  const bool start = m_displayType == 2 || with;
  const bool today = m_displayType == 1 || with;
  const bool total = m_displayType != 1 && m_displayType != 2;
  const bool both = HasSurface() ? Surface().GetCheck(kBuysAndSells) == plat::kBstChecked : m_view == kViewBuysAndSells;
  const bool foreign = m_baseCurrency != "USD";
  struct Piece {
    bool on;
    const char *header;
    std::vector<int> columns;
  };
  // Headings and cells both come from this table, so an entry needs as many tab-ended names as it
  // has columns, in the same order; otherwise the cells slip under the wrong heading.
  const Piece pieces[] = {
      {true, "Symbol\t", {kColSymbol}},
      {both, "Instr\t", {kColInstr}},
      {start, "Start Pos\tPrevious Price\tStart Pos MktVal\t", {kColStartPos, kColPrevPrice, kColStartValue}},
      {today, "Today Position\tToday Avg ExPrice\tToday Cash Flow\t", {kColTodayPos, kColTodayAvg, kColTodayCash}},
      {total, "Total Position\tTotal Avg Cost\tTotal Cash Flow\t", {kColTotalPos, kColTotalAvg, kColTotalCash}},
      {true,
       "Current Price\tVWAP\tP/L\tCost vs VWAP\tCurrency\t",
       {kColCurrentPrice, kColVwap, kColPL, kColCostVsVwap, kColCurrency}},
  };
  for (const Piece &piece : pieces)
    if (piece.on)
      text += piece.header;
  if (foreign)
    text += "P/L (" + m_baseCurrency + ")\tFX Rate";
  text += '\n';
  for (int row = 0; row < m_detail.GetRowCount(); ++row) {
    for (const Piece &piece : pieces)
      if (piece.on)
        for (const int column : piece.columns)
          text += m_detail.GetCellText(row, column) + '\t';
    // These two cells follow the headings added above under the same condition. FX Rate ends the
    // line without a tab, while a USD line ends with the tab after Currency.
    if (foreign)
      text += m_detail.GetCellText(row, kColPLBase) + '\t' + m_detail.GetCellText(row, kColFxRate);
    text += '\n';
  }
  return CustomerPL2CleanNumbers(text);
}

void CCustomerPL2::OnEditCopy() {
  const bool accounts = HasSurface() ? Surface().GetCurSel(kTab) == 1 : !m_positionPage;
  const CListCtrlEx2 &list = accounts ? m_accountList : m_detail;
  // With an empty list the user is told so and the clipboard keeps what it held.
  if (list.GetRowCount() == 0) {
    MessageBox(kCustomerPL2NothingToCopy, "", plat::kMbOk | plat::kMbIconError);
    return;
  }
  static_cast<void>(Services().clipboard().SetText(CopyListText()));
}

std::string CCustomerPL2::CopyLinesText(const std::vector<int> &rows) const {
  // The columns the user sees, in the order shown.
  const plat::ListHeader &header = m_detail.GetHeaderCtrl();
  std::vector<int> shown;
  // A column of width 0 is hidden and left out. With the order 2, 0, 1 and column 0 at width 0,
  // shown becomes 2, 1.
  for (const int column : header.GetOrderArray())
    if (const plat::ListHeaderItem *item = header.GetItem(column); item && item->width != 0)
      shown.push_back(column);
  std::string text;
  for (const int row : rows) {
    if (row < 0 || row >= m_detail.GetRowCount())
      continue;
    // Cleaning cell by cell keeps a '(' in one cell from pairing with a ')' in another.
    for (size_t i = 0; i < shown.size(); ++i)
      text += CustomerPL2CleanNumbers(m_detail.GetCellText(row, shown[i])) + (i + 1 == shown.size() ? "\n" : "\t");
  }
  return text;
}

void CCustomerPL2::OnEditCopyLine(const std::vector<int> &rows) {
  std::vector<int> chosen = rows;
  // With no rows passed in, the focused row is taken, provided it still lies within the list.
  if (chosen.empty() && m_detail.m_nFocusedItem >= 0 && m_detail.m_nFocusedItem < m_detail.GetRowCount())
    chosen.push_back(m_detail.m_nFocusedItem);
  if (chosen.empty()) {
    MessageBox(kCustomerPL2NothingToCopy, "", plat::kMbOk | plat::kMbIconError);
    return;
  }
  // CopyLinesText walks the order array, so an array of another length than the column count would
  // drop or repeat columns. The copy is given up and logged instead.
  if (m_detail.GetHeaderCtrl().GetOrderArray().size() != static_cast<size_t>(m_detail.GetColumnCount())) {
    BugOutLog(1, kCustomerPL2CopySource, __LINE__, "CCustomerPL2::OnEditCopyLine(): Couldn't get column order");
    return;
  }
  static_cast<void>(Services().clipboard().SetText(CopyLinesText(chosen)));
}

std::string CCustomerPL2::PrintHeaderText() const {
  std::string view;
  if (HasSurface()) {
    const plat::ControlSurface &s = Surface();
    const std::pair<int, const char *> radios[] = {
        {kNet, "NET VIEW"}, {kBuys, "BUYS VIEW"}, {kSells, "SELLS VIEW"}, {kBuysAndSells, "BUYS AND SELLS VIEW"}};
    // The first checked button names the view; with none checked the name stays empty.
    for (const auto &[id, name] : radios)
      if (s.GetCheck(id) == plat::kBstChecked) {
        view = name;
        break;
      }
  }
  const auto shown = [this](int id) { return HasSurface() ? Surface().GetText(id) : std::string(); };
  // The figures are the texts of the window's own fields, right-aligned to 13 characters; a longer
  // text is not cut.
  return fmt::sprintf("\r\n\r\nP&&L for Customer = %s               View = %s\r\n\r\n", m_selection, view) +
         fmt::sprintf("Begin Net Liq Eq ($) : %13s          Percent Change (%%) : %13s\r\n", shown(kBeginEquityValue),
                      shown(kPctChangeValue)) +
         fmt::sprintf("Combined P&L ($)     : %13s\r\n", shown(kCurrentPLValue)) +
         fmt::sprintf("Current Equity ($)   : %13s          Buying Power ($) : %13s\r\n", shown(kCurrentEquityValue),
                      shown(kBuyingPowerValue));
}

void CCustomerPL2::OnFilePrint() {
  // The C library's own form of the UTC time, with its line end.
  const std::time_t now = static_cast<std::time_t>(plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()));
  std::tm utc{};
  char stamp[32] = {};
  // asctime_r writes 26 bytes with the line end and the terminator, which fit the 32. If either
  // call fails, the footer is left with the sentence alone.
  if (!gmtime_r(&now, &utc) || !asctime_r(&utc, stamp))
    stamp[0] = '\0';
  CListCtrlPrint job(Services(), GetSafeHwnd());
  job.m_strJobName = "Customer P/L";
  // The job points at the live detail list, whichever tab is on show.
  job.m_pList = &m_detail;
  job.m_strTitle = PrintHeaderText();
  job.m_strFooter =
      fmt::sprintf("%s%s", stamp, "This report is not to be relied upon as an official confirmation of any trade.");
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
}

} // namespace qel
