/*
 * Edits the short-sale stock rates in a list that works as a draft: the dialog fills it from the
 * store, and the store changes only when Apply runs. An in-place edit arrives as a pair of
 * messages. The begin message saves the old symbol and cell text, and the end message checks the
 * new text and uses those saved values to restore the cell or to tell a new row from an existing
 * one. Apply then parses all rows, replaces the table and hands the station one line of text to
 * save.
 */
#include "app/positions/windows/ShortSaleStockRateDlg.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/controls/InPlaceEdit.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockRateSource = "CShortSaleStockRateDlg";
// One entry per column, in the order of kColSymbol and kColRate; the count passed to
// SetColumnTypes must match.
const uint8_t kStockRateColumnTypes[] = {1, 5};

// A rate cell's number: separators dropped, "_" and an empty cell 0;
// nullopt (logged) for a text that is no finite number.
std::optional<double> ShortSaleStockRateRead(const std::string &cell) {
  std::string text = TrimmedCopy(cell);
  // FormatStockRate writes the separators, so a displayed "1,234.50" has to read back as 1234.50.
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  if (text.empty() || text == "_")
    return 0.0;
  const dov::NumberOr<double> rate = dov::ReadPrice(text, "stock rate");
  if (!rate) {
    BugOutLog(2, kStockRateSource, __LINE__, "CShortSaleStockRateDlg: %s", rate.error().Describe().c_str());
    return std::nullopt;
  }
  return *rate;
}

} // namespace

CShortSaleStockRateDlg::CShortSaleStockRateDlg(plat::WindowServices &services, COptionPositions &store,
                                               OptionInputsStation &station)
    : CDialogModel(services, Template()), m_store(store), m_station(station), m_list(*this, kList) {
  OnCommand(kAdd, [this] { AddRow(); });
  OnCommand(kRemove, [this] { RemoveSelected(); });
  OnCommand(kApply, [this] { Apply(); });
  // The message's second parameter is the address of the edit's item, column and text, read only
  // during the call.
  OnMessage(plat::kMsgInPlaceEditBegin, [this](plat::WParam, plat::LParam info) {
    const auto &begin = *reinterpret_cast<const plat::LvDispInfo *>(info);
    OnEditBegin(begin.item, begin.column);
    return plat::LResult{0};
  });
  OnMessage(plat::kMsgInPlaceEditEnd, [this](plat::WParam, plat::LParam info) {
    const auto &end = *reinterpret_cast<const plat::LvDispInfo *>(info);
    OnEditEnd(end.item, end.column, end.text);
    return plat::LResult{0};
  });
}

std::string CShortSaleStockRateDlg::FormatStockRate(double rate) {
  if (rate == 0)
    return "_";
  // Half a cent is added away from zero and the text is then cut after two decimals: 1234.567
  // becomes 1234.572, then "1234.57", then "1,234.57". A negative rate needs the opposite sign, or
  // it would round toward zero.
  std::string text = dov::FormatDoubleTrimmed(rate + (rate < 0 ? -0.005 : 0.005));
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    // Keeps the point and two digits; the min leaves a shorter text alone, since resize would
    // otherwise pad it with null characters.
    text.resize(std::min(text.size(), point + 3));
    if (text.back() == '.')
      text.pop_back();
  }
  dov::InsertThousandsSeparators(text);
  return text;
}

bool CShortSaleStockRateDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const plat::FontSpec small{.face = "Small Fonts", .height = plat::PointFontPixels(70)};
  s.SetFont(kAdd, small);
  s.SetFont(kRemove, small);
  m_list.SetParent(GetSafeHwnd());
  // Keep this order: the layout is enabled before columns are added through m_pLayout, and
  // CreateColumns comes after both.
  m_list.EnableColumnLayout(kLayout);
  m_list.m_pLayout->AddColumn("Symbol", 100, plat::kHdfLeft);
  m_list.m_pLayout->AddColumn("Rate", 100, plat::kHdfLeft);
  m_list.CreateColumns();
  m_list.SetColumnTypes(kStockRateColumnTypes, 2);
  s.AttachList(kList, &m_list);
  for (const auto &[symbol, rate] : m_store.ShortSaleStockRates()) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), symbol);
    m_list.SetItemText(row, kColRate, FormatStockRate(rate));
  }
  return true;
}

void CShortSaleStockRateDlg::AddRow() {
  // The empty symbol is what marks the row as new when its edit ends.
  const int row = m_list.InsertItem(m_list.GetItemCount(), "");
  Surface().SetFocus(kList);
  m_list.OnCellEditBegin(row, kColSymbol);
}

void CShortSaleStockRateDlg::RemoveSelected() {
  // The list keeps one chosen row: the focused one.
  const int row = m_list.m_nFocusedItem;
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  m_list.DeleteItem(row);
  // With no row focused, a second Remove does nothing until the user picks another row. The
  // station's table still holds the stock until Apply.
  m_list.m_nFocusedItem = -1;
}

void CShortSaleStockRateDlg::OnEditBegin(int item, int column) {
  // Both values are needed at the end of the edit: an empty symbol means a new row, and the old
  // text replaces a rate that cannot be read.
  m_editSymbol = TrimmedCopy(m_list.GetItemText(item, kColSymbol));
  m_editText = m_list.GetItemText(item, column);
}

void CShortSaleStockRateDlg::OnEditEnd(int item, int column, const std::string &text) {
  if (item < 0 || item >= m_list.GetItemCount())
    return;
  if (column == kColRate) {
    // The typed text is rewritten in the list's form: "1234.5" shows as "1,234.50", and an emptied
    // cell as "_".
    const std::optional<double> rate = ShortSaleStockRateRead(text);
    // A text that is no number leaves the rate as it was.
    m_list.SetItemText(item, kColRate, rate ? FormatStockRate(*rate) : m_editText);
    return;
  }
  if (column == kColSymbol)
    OnSymbolEdited(item, text);
  Surface().SetFocus(kList);
}

// The comparison is exact, so it relies on the caller's trimmed, upper-case symbol. The edited row
// is left out because it already holds the new text.
int CShortSaleStockRateDlg::FindOtherRow(const std::string &symbol, int except) const {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (row != except && m_list.GetItemText(row, kColSymbol) == symbol)
      return row;
  return -1;
}

void CShortSaleStockRateDlg::OnSymbolEdited(int item, const std::string &typed) {
  const std::string symbol = UpperCopy(TrimmedCopy(typed));
  m_list.SetItemText(item, kColSymbol, symbol);
  const bool newRow = m_editSymbol.empty();
  // An empty symbol is never a duplicate; it is dealt with further down.
  const int other = symbol.empty() ? -1 : FindOtherRow(symbol, item);
  if (other >= 0) {
    if (newRow) {
      m_list.DeleteItem(item);
      // Deleting the new row moves the rows below it up by one: with item 1 and other 4, the
      // existing row ends at 3, while an other of 0 stays 0.
      m_list.m_nFocusedItem = other < item ? other : other - 1;
      return;
    }
    MessageBox(kDuplicateText, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    m_list.SetItemText(item, kColSymbol, m_editSymbol);
    return;
  }
  const std::optional<std::string> refusal = symbol.empty() ? std::nullopt : SymbolRefusal(symbol, false);
  if (!newRow) {
    // An existing row gets its old symbol back; the user is told only when there is a refusal to
    // show. An accepted new symbol keeps the row's rate.
    if (symbol.empty() || refusal) {
      if (refusal)
        MessageBox(*refusal, "QEL", plat::kMbOk | plat::kMbIconError);
      m_list.SetItemText(item, kColSymbol, m_editSymbol);
    }
    return;
  }
  // A new row has no earlier symbol to return to, so it is removed.
  if (symbol.empty() || refusal) {
    m_list.DeleteItem(item);
    return;
  }
  // Only a new row gets this starting rate; a default of 0 shows as "_".
  const double rate = GetDefaultInterestRate(m_store, 30);
  m_list.SetItemText(item, kColRate, rate != 0 ? dov::FormatMoney2(rate, false) : FormatStockRate(0));
}

bool CShortSaleStockRateDlg::Apply() {
  // Every rate is read before the table changes: a cell that is no number
  // leaves the station's rates as they were.
  std::vector<std::pair<std::string, double>> rows;
  std::vector<std::string> items;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const std::string symbol = TrimmedCopy(m_list.GetItemText(row, kColSymbol));
    // Rows without a symbol are neither stored nor saved.
    if (symbol.empty())
      continue;
    const std::string rateText = m_list.GetItemText(row, kColRate);
    const std::optional<double> rate = ShortSaleStockRateRead(rateText);
    if (!rate) {
      MessageBox("The rate of " + symbol + " is not a valid number.", "QEL", plat::kMbOk | plat::kMbIconError);
      return false;
    }
    rows.emplace_back(symbol, *rate);
    // The saved line takes the cell's own text, not the parsed number, giving entries such as
    // "IBM:4.50" or "IBM:_".
    items.push_back(symbol + ":" + rateText);
  }
  // Clearing first drops stocks removed from the list; setting rates alone would leave them in the
  // table.
  m_store.ClearShortSaleStockRates();
  for (const auto &[symbol, rate] : rows)
    m_store.SetShortSaleStockRate(symbol, rate);
  m_station.SaveStockRates(JoinTrimmedStrings(items, "|", true));
  return true;
}

void CShortSaleStockRateDlg::OnOK() {
  // A rate that cannot be read keeps the dialog open, with the list as the user left it.
  if (!Apply())
    return;
  EndDialog(plat::kIdOk);
}

} // namespace qel
