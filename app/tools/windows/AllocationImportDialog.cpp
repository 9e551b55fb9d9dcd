/*
 * Loads allocation rows from a spreadsheet range or the clipboard, matches them with executed
 * orders and sends the groups that balance. Both readers fill an AllocationImportRow, and TakeRow
 * keeps it in m_rows or reports its errors. RebuildGroups derives m_groups from those rows, the
 * branch box and the station's orders, keyed by symbol and side, and ValidateAllocs reports on the
 * result. Allocate checks again, runs a credit check, then sends group by group. Since m_groups
 * holds order pointers and is rebuilt often, references into it must not be kept across a rebuild.
 */
#include "app/tools/windows/AllocationImportDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/ui/context/DialogKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kAllocationImportSource = "AllocationImport";

// A quantity as a decimal number truncated to whole shares; refused (0,
// with a log line) when it is no number or past an order's quantity.
int32_t AllocationImportQuantity(double value, const std::string &text) {
  // Truncating before the range test lets 2147483647.9 through as 2147483647. The test has to come
  // before the cast, because converting a non-finite or out-of-range double to an integer is
  // undefined in C++.
  const double whole = std::trunc(value);
  if (!std::isfinite(whole) || whole > std::numeric_limits<int32_t>::max() ||
      whole < std::numeric_limits<int32_t>::min()) {
    BugOutLog(1, kAllocationImportSource, __LINE__, "CAllocationImportDialog: quantity \"%s\" refused: out of range",
              text.c_str());
    return 0;
  }
  return static_cast<int32_t>(whole);
}

// Thousands commas are dropped first, so "1,200" reads as 1200. Empty and unreadable text both
// give 0, which GetErrors later refuses as a quantity; just the unreadable one is logged.
int32_t AllocationImportQuantityText(std::string text) {
  std::erase(text, ',');
  if (TrimmedCopy(text).empty())
    return 0;
  const dov::NumberOr<double> read = dov::ReadPrice(text, "quantity");
  if (!read) {
    BugOutLog(1, kAllocationImportSource, __LINE__, "CAllocationImportDialog: %s", read.error().Describe().c_str());
    return 0;
  }
  return AllocationImportQuantity(*read, text);
}

// A commission: none for an empty text; a number that does not read, or is
// below zero, marks the row.
void AllocationImportCommissionText(std::string text, bool zeroIsNone, AllocationImportRow &row) {
  std::erase(text, ',');
  if (TrimmedCopy(text).empty())
    return;
  const dov::NumberOr<double> read = dov::ReadPrice(text, "commission");
  if (!read || *read < 0) {
    BugOutLog(1, kAllocationImportSource, __LINE__, "CAllocationImportDialog: commission \"%s\" refused", text.c_str());
    row.badCommission = true;
    return;
  }
  // Pasted lines pass true here, so a zero commission leaves the row as if none was given. Sheet
  // cells pass false, so a zero there is stored as a commission of type 0 and shows in the list.
  if (zeroIsNone && *read == 0)
    return;
  row.commissionType = 0;
  row.commission = *read;
}

// Returns the characters '1' and '2' as side codes, not the numbers 1 and 2. The same codes form
// half of the group key; 0 marks a side that was not recognised and makes GetErrors refuse the
// row.
int AllocationImportSideCode(const std::string &text) {
  const std::string side = UpperCopy(TrimmedCopy(text));
  if (side == "B" || side == "BUY")
    return '1';
  if (side == "S" || side == "SELL")
    return '2';
  return 0;
}

// Gives a cell as text, both for the line echoed in error messages and for reading a numeric
// commission through the same path as a typed one.
std::string AllocationImportCellText(const WorkbookCell &cell) {
  switch (cell.kind) {
  case CellKind::kInt:
    return std::to_string(cell.whole);
  case CellKind::kFloat:
    return fmt::format("{}", cell.number);
  case CellKind::kEmpty:
    return {};
  default:
    return cell.text;
  }
}

std::string AllocationImportSideWord(int code) { return code == '1' ? "BUY" : code == '2' ? "SELL" : ""; }

} // namespace

// Collects every problem rather than stopping at the first, joined by commas, as in "Invalid
// symbol,Invalid account". An empty result is what TakeRow treats as a good row.
std::string AllocationImportRow::GetErrors() const {
  std::vector<std::string> errors;
  if (sideCode != '1' && sideCode != '2')
    errors.emplace_back("Side must be BUY or SELL");
  if (quantity <= 0)
    errors.emplace_back("Quantity must be greater than zero");
  if (symbol.empty())
    errors.emplace_back("Invalid symbol");
  if (account.empty())
    errors.emplace_back("Invalid account");
  if (badCommission)
    errors.emplace_back("Invalid commission");
  std::string text;
  for (const std::string &error : errors)
    text += (text.empty() ? "" : ",") + error;
  return text;
}

CAllocationImportDialog::CAllocationImportDialog(plat::WindowServices &services, AllocationImportStation &station,
                                                 const WorkbookReader &reader)
    : CSizingDialog(services, Template()), m_station(station), m_reader(reader), m_list(services) {
  BugOutLog(4, kAllocationImportSource, __LINE__, "CAllocationImportDialog::CAllocationImportDialog called");
  OnCommand(kLoad, [this] { OnLoadFromExcel(); });
  OnCommand(kPaste, [this] { OnPaste(); });
  OnCommand(kAllocate, [this] { OnBnClickedButtonAllocate(); });
  // This handler is bound to the branch box losing focus, not to each change of its text.
  OnCommand(
      kBranch, [this] { OnBranchKillFocus(); }, plat::kEnKillFocus);
}

CAllocationImportDialog::~CAllocationImportDialog() {
  BugOutLog(4, kAllocationImportSource, __LINE__, "CAllocationImportDialog::~CAllocationImportDialog called");
}

bool CAllocationImportDialog::OnInitDialog() {
  BugOutLog(4, kAllocationImportSource, __LINE__, "CAllocationImportDialog::OnInitDialog called");
  // The base class is initialised before its sizing header is used below.
  CSizingDialog::OnInitDialog();
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kListGroup, 0, 100, 0, 100);
  header.AddControl(kList, 0, 100, 0, 100);
  header.AddControl(kResultsGroup, 0, 100, 100, 100);
  header.AddControl(kResults, 0, 100, 100, 100);
  header.AddControl(kLoad, 0, 0, 100, 100);
  header.AddControl(kPaste, 0, 0, 100, 100);
  for (const int id : {int(kBranchLabel), int(kBranch), int(kBranchHint)})
    header.AddControl(id, 50, 50, 100, 100);
  header.AddControl(kAllocate, 100, 100, 100, 100);
  header.AddControl(plat::kIdCancel, 100, 100, 100, 100);

  m_list.SetParent(GetSafeHwnd());
  // The column layout is enabled before columns are added to it, and CreateColumns follows once
  // all five are in place.
  m_list.EnableColumnLayout(kLayoutName);
  m_list.m_pLayout->AddColumn("Side", 50, plat::kHdfCenter);
  m_list.m_pLayout->AddColumn("Quantity", 75, plat::kHdfRight);
  m_list.m_pLayout->AddColumn("Symbol", 100, plat::kHdfRight);
  m_list.m_pLayout->AddColumn("Account", 100, plat::kHdfRight);
  m_list.m_pLayout->AddColumn("Commission", 75, plat::kHdfRight);
  m_list.CreateColumns();
  m_list.m_bSortable = true;
  // One entry per column, in the order they were added: quantity and commission share one value,
  // the three text columns the other. A new column needs an entry here and a cell in FillList.
  m_list.SetColumnTypes(std::vector<uint8_t>{1, 5, 1, 1, 5});
  m_list.EnableFullRowSelect(0);
  // Row colours: the item data is the text colour.
  m_list.m_nColorMode = 1;
  Surface().AttachList(kList, &m_list);

  // The branch box is filled even when it is then hidden, because RebuildGroups and the notices
  // read their branch from it either way.
  Surface().SetText(kBranch, m_station.GetBranch());
  const bool branches = m_station.CanTradeAccount("");
  Surface().Show(kBranchLabel, branches);
  Surface().Show(kBranch, branches);
  Surface().Show(kPaste, true);
  Surface().SetText(kResults, "");
  return true;
}

int CAllocationImportDialog::Box(const std::string &text, uint32_t kind, const std::string &caption) {
  return MessageBox(text, caption, kind);
}

// Empties the rows and the display but leaves m_groups as it was. The groups are stale until the
// next ValidateAllocs, which the load, paste and allocate paths call before using them.
void CAllocationImportDialog::ClearRows() {
  m_rows.clear();
  m_list.DeleteAllItems();
  Surface().SetText(kResults, "");
}

// Trims the branch box and puts the station's own branch back when it is blank, so that the check
// that follows has a pattern to match orders against.
void CAllocationImportDialog::PrepareBranch() {
  std::string branch = TrimmedCopy(Surface().GetText(kBranch));
  if (branch.empty())
    branch = m_station.GetBranch();
  Surface().SetText(kBranch, branch);
}

// The rows are dropped before the check, so leaving the box discards what was loaded and the check
// then finds no groups. Rows have to be loaded again under the new branch.
void CAllocationImportDialog::OnBranchKillFocus() {
  ClearRows();
  Surface().SetText(kResults, ValidateAllocs());
}

// ---- reading

void CAllocationImportDialog::ParsePastedLine(const std::string &line, AllocationImportRow &row) {
  std::string text = line.substr(0, std::min(line.size(), kMaxLine));
  // Trailing blanks and tabs go before tabs turn into separators, so a line ending in a tab does
  // not gain an extra field.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
    text.pop_back();
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ';');
  // An empty field becomes a blank one, so the split below keeps its place.
  for (size_t at = text.find(";;"); at != std::string::npos; at = text.find(";;", at))
    text.insert(at + 1, " ");
  std::vector<std::string> fields;
  size_t start = 0;
  while (fields.size() < 5 && start <= text.size()) {
    const size_t end = text.find(';', start);
    const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!field.empty())
      fields.push_back(field);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  // Short lines are padded with empty fields so the indexing below is valid. A missing commission
  // then reads as none, while a missing symbol or account makes the row fail GetErrors.
  fields.resize(5);
  row.sideCode = AllocationImportSideCode(fields[0]);
  row.quantity = AllocationImportQuantityText(fields[1]);
  row.symbol = UpperCopy(TrimmedCopy(fields[2]));
  row.account = UpperCopy(TrimmedCopy(fields[3]));
  AllocationImportCommissionText(fields[4], true, row);
}

// Reads cells by position: side, quantity, symbol, account, commission. Further columns are echoed
// but not used. A cell of an unexpected kind leaves its field untouched, so a numeric cell in the
// account column leaves the account empty and the row is refused.
void CAllocationImportDialog::ParseSheetRow(const std::vector<WorkbookCell> &cells, AllocationImportRow &row,
                                            std::string &echo) {
  for (size_t column = 0; column < cells.size(); ++column) {
    const WorkbookCell &cell = cells[column];
    // An error cell adds nothing to the echo or the row; its field keeps its initial value.
    if (cell.kind == CellKind::kError)
      continue;
    // The comma is added only after some text exists, so a row of empty cells gives an empty echo,
    // which TakeRow uses to recognise blank rows.
    if (!echo.empty())
      echo += ", ";
    echo += AllocationImportCellText(cell);
    const bool text = cell.kind == CellKind::kText;
    const bool number = cell.kind == CellKind::kInt || cell.kind == CellKind::kFloat;
    switch (column) {
    case 0:
      if (text)
        row.sideCode = AllocationImportSideCode(cell.text);
      break;
    case 1:
      if (number)
        row.quantity =
            AllocationImportQuantity(cell.kind == CellKind::kInt ? static_cast<double>(cell.whole) : cell.number,
                                     AllocationImportCellText(cell));
      else if (text)
        row.quantity = AllocationImportQuantityText(cell.text);
      break;
    case 2:
      if (text)
        row.symbol = UpperCopy(TrimmedCopy(cell.text));
      break;
    case 3:
      if (text)
        row.account = UpperCopy(TrimmedCopy(cell.text));
      break;
    case 4:
      if (number) {
        AllocationImportCommissionText(AllocationImportCellText(cell), false, row);
      } else if (text) {
        AllocationImportCommissionText(cell.text, false, row);
      }
      break;
    default:
      break;
    }
  }
}

// Keeps a row without problems, otherwise adds an error line. A faulty row whose source text is
// blank is dropped silently, so empty sheet rows and the empty piece after a final line break
// raise no complaint.
void CAllocationImportDialog::TakeRow(int line, const AllocationImportRow &row, const std::string &echo,
                                      std::string &errors) {
  const std::string problems = row.GetErrors();
  if (problems.empty()) {
    m_rows.push_back(row);
    return;
  }
  const std::string shown = TrimmedCopy(echo);
  if (!shown.empty())
    errors += fmt::sprintf("Line %d: %s (%s)\r\n", line, problems, shown);
}

// Puts the load errors first, then the quantity check on the rows that were kept. Rows that failed
// do not block the others.
void CAllocationImportDialog::ShowLoadResult(const std::string &errors) {
  std::string text = errors.empty() ? std::string("Load completed OK\r\n")
                                    : "The following errors were encountered during the load:\r\n" + errors;
  text += kRule;
  text += ValidateAllocs();
  FillList();
  Surface().SetText(kResults, text);
}

void CAllocationImportDialog::OnLoadFromExcel() {
  // The old rows go before the file is asked for, so cancelling any of the later prompts leaves an
  // empty table.
  ClearRows();
  PrepareBranch();
  const std::optional<std::string> path = m_station.AskOpenFile(kFileFilter);
  if (!path || path->empty())
    return;
  // The comparison is made in upper case, and ".XLS" also matches names ending in .xlsx or .xlsm.
  if (UpperCopy(*path).find(".XLS") == std::string::npos) {
    Box(kNotExcelText, plat::kMbOk);
    return;
  }
  WorkbookSheet sheet;
  std::string error;
  // The workbook is read before the range is asked for, so an unreadable file is reported without
  // asking the user for cells.
  if (!m_reader.ReadFile(*path, sheet, error)) {
    BugOutLog(1, kAllocationImportSource, __LINE__, "CAllocationImportDialog::OnLoadFromExcel: cannot read %s: %s",
              path->c_str(), error.c_str());
    Box(kNoExcelText, plat::kMbOk);
    return;
  }
  std::string first;
  std::string last;
  if (!AskExcelRange(Services(), GetSafeHwnd(), first, last))
    return;
  first = UpperCopy(TrimmedCopy(first));
  last = UpperCopy(TrimmedCopy(last));
  // A blank corner or two equal corners count as a bad range, so a single cell is refused along
  // with anything ParseCellRange cannot read.
  const std::optional<CellRange> range =
      first.empty() || last.empty() || first == last ? std::nullopt : ParseCellRange(first, last);
  if (!range) {
    Box(kBadRangeText, plat::kMbOk);
    return;
  }
  std::string errors;
  // Cells past the sheet's end are empty: a range to the sheet's far corner
  // reads as far as the sheet goes.
  const int32_t lastRow = std::min(range->lastRow, sheet.RowCount() - 1);
  for (int32_t r = range->firstRow; r <= lastRow; ++r) {
    std::vector<WorkbookCell> cells;
    for (int32_t column = range->firstColumn; column <= range->lastColumn; ++column)
      cells.push_back(sheet.At(r, column));
    AllocationImportRow row;
    std::string echo;
    ParseSheetRow(cells, row, echo);
    TakeRow(r - range->firstRow + 1, row, echo, errors);
  }
  ShowLoadResult(errors);
}

void CAllocationImportDialog::OnPaste() {
  ClearRows();
  std::string text;
  // An empty or unreadable clipboard ends here without a message, with the old rows already
  // cleared.
  if (!Services().clipboard().GetText(text) || text.empty())
    return;
  PrepareBranch();
  std::string errors;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // One character beyond the limit is kept so that a carriage return after a line of exactly
    // kMaxLine characters can still be removed; ParsePastedLine applies the limit itself.
    line.resize(std::min(line.size(), kMaxLine + 1));
    // Blank lines are counted too, so the number in an error message matches the line's place in
    // the pasted text.
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    AllocationImportRow row;
    ParsePastedLine(line, row);
    TakeRow(number, row, line, errors);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  ShowLoadResult(errors);
}

// ---- the check

void CAllocationImportDialog::RebuildGroups() {
  std::vector<std::string> patterns;
  {
    // The branch text is a comma-separated list of wildcard patterns, upper-cased; empty pieces
    // are dropped.
    const std::string branches = UpperCopy(TrimmedCopy(Surface().GetText(kBranch)));
    size_t start = 0;
    while (start <= branches.size()) {
      const size_t end = branches.find(',', start);
      std::string piece = branches.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!piece.empty())
        patterns.push_back(std::move(piece));
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
  }
  m_groups.clear();
  for (const AllocationImportRow &row : m_rows)
    m_groups[{row.symbol, row.sideCode}].allocationQuantity += row.quantity;

  DotOrderCollection *orders = m_station.Orders();
  if (!orders)
    return;
  for (int32_t i = 0; i < orders->GetOrderCount(); ++i) {
    DotOrder *order = orders->GetOrderAt(i);
    // An order qualifies when it belongs to one of the user's customers, has no master link, has
    // traded and has nothing left to trade. Partly filled orders with shares still open are left
    // out, as their executed quantity could yet change.
    if (!order || !m_station.IsMyCustomer(order->GetAccount()) || order->HasMasterLink() ||
        order->GetExecutedQuantity() <= 0 || order->GetLeavesQuantity() > 0)
      continue;
    const std::string branch = order->GetBranch();
    // An order without a branch passes whatever the patterns are; one with a branch must match at
    // least one of them.
    if (!branch.empty() && std::none_of(patterns.begin(), patterns.end(), [&branch](const std::string &pattern) {
          return WildcardMatch(pattern, branch);
        }))
      continue;
    std::string symbol = order->GetDisplaySymbol();
    // Option symbols carry their open or close marking in the key, so opening and closing trades
    // are balanced apart. A row has to spell its symbol the same way, with _OPEN or _CLOSE at the
    // end, to match.
    if (order->IsOption() && order->GetOpenClose() == 'O')
      symbol += "_OPEN";
    else if (order->IsOption() && order->GetOpenClose() == 'C')
      symbol += "_CLOSE";
    const std::string side = order->GetSide();
    // A side text starting with S counts as a sell, and any other, even an empty one, as a buy.
    const int code = !side.empty() && side[0] == 'S' ? '2' : '1';
    auto group = m_groups.find({symbol, code});
    // An order allocated in either form is not offered again.
    if (group == m_groups.end() || !order->GetMatchText().empty() || !order->GetTypeXAllocationId().empty())
      continue;
    group->second.orders.push_back(order);
    group->second.executedQuantity += order->GetExecutedQuantity();
    BugOutLog(4, kAllocationImportSource, __LINE__, "CAllocationImportDialog::ValidateAllocs: found %s",
              order->GetOrderKey().c_str());
  }
}

// Returns the report text but does more than check: it rebuilds the groups, redraws the list and,
// when a group does not balance, sends a notice through the station. Each call with unbalanced
// groups sends that notice again.
std::string CAllocationImportDialog::ValidateAllocs() {
  RebuildGroups();
  bool anyValid = false;
  std::string errorLines;
  for (const auto &[key, group] : m_groups) {
    if (group.IsBalanced()) {
      anyValid = true;
      continue;
    }
    errorLines += fmt::sprintf("%s,%s: Executed quantity (%d) doesn't match allocation quantity(%d).\r\n", key.first,
                               GetSideWord(key.second, 1), group.executedQuantity, group.allocationQuantity);
  }
  std::string text;
  if (!errorLines.empty()) {
    // Unbalanced groups are skipped, not fatal, so this line is added just when no group at all
    // can go. With no rows loaded there are no error lines either, and the other branch gives the
    // same message.
    if (!anyValid)
      text += "No symbols are valid for allocation.\r\n";
    text += "Errors exist in the following symbols:\r\n" + errorLines + "These symbols will be skipped.\r\n";
    m_station.SendNotice("Allocation Import Error: " + errorLines, Surface().GetText(kBranch));
  } else {
    text += anyValid ? "Allocation quantities are OK.\r\n" : "No symbols are valid for allocation.\r\n";
  }
  text += kRule;
  FillList();
  return text;
}

// Redraws the rows from m_rows and colours each by its group's state, so m_groups must already be
// current. Rows of one symbol and side share a colour, since they balance or fail together.
void CAllocationImportDialog::FillList() {
  m_list.DeleteAllItems();
  for (const AllocationImportRow &row : m_rows) {
    const int item = m_list.InsertItem(m_list.GetItemCount(), AllocationImportSideWord(row.sideCode));
    m_list.SetItemText(item, 1, fmt::sprintf("%i", row.quantity));
    m_list.SetItemText(item, 2, row.symbol);
    m_list.SetItemText(item, 3, row.account);
    m_list.SetItemText(item, 4, row.commissionType == 0 ? dov::FormatPriceText(row.commission) : std::string());
    const auto group = m_groups.find({row.symbol, row.sideCode});
    const plat::ColorRef color = group == m_groups.end()      ? kNoGroupColor
                                 : group->second.IsBalanced() ? kBalancedColor
                                                              : kUnbalancedColor;
    m_list.SetItemData(item, color);
  }
}

// ---- the send

std::vector<DotOrder *> CAllocationImportDialog::GroupOrders(const AllocationImportGroup &group) const {
  std::vector<DotOrder *> orders;
  for (DotOrder *order : group.orders) {
    MasterOrder *parent = order->GetMasterOrder();
    if (!parent) {
      orders.push_back(order);
      continue;
    }
    // A parent order is allocated through its children that traded.
    for (const auto &child : parent->GetSlaves())
      if (DotOrder *childOrder = child ? child->GetOrder() : nullptr)
        if (childOrder->GetExecutedQuantity() > 0)
          orders.push_back(childOrder);
  }
  return orders;
}

// Returns whether sending may go on, not whether the check passed: a house desk branch sees the
// error and still gets true. Unbalanced groups and groups without orders send no request, and if
// that leaves nothing the user is told and the send stops.
bool CAllocationImportDialog::PassesCreditCheck() {
  // One request per row, copied from the first order of its group.
  std::vector<AllocationImportCheckItem> items;
  for (const auto &[key, group] : m_groups) {
    if (!group.IsBalanced() || group.orders.empty())
      continue;
    for (const AllocationImportRow &row : m_rows)
      if (row.symbol == key.first && row.sideCode == key.second)
        items.push_back(
            {.order = group.orders.front(), .account = row.account.substr(0, 21), .quantity = row.quantity});
  }
  if (items.empty()) {
    Box(kNothingValidText, plat::kMbOk);
    return false;
  }
  std::string error;
  if (m_station.CheckGroupOrders(items, error))
    return true;
  // The extra text tells a house desk user that the send continues. The same wording goes into the
  // notice, so it is added before both.
  const bool houseDesk = m_station.IsHouseDeskBranch();
  if (houseDesk)
    error += kHouseDeskGoesOn;
  Box(error, plat::kMbOk | plat::kMbIconError, kCreditFailedCaption);
  m_station.SendNotice(error, Surface().GetText(kBranch));
  return houseDesk;
}

// Checks the connections, validates again, runs the credit check, then sends each balanced group.
// The first failed send ends the loop, while success closes the dialog.
void CAllocationImportDialog::OnBnClickedButtonAllocate() {
  // Message boxes and sends can let window messages run, so a second click could arrive during a
  // send. Each path out after the flag is set has to clear it, or the button would stay dead.
  if (m_sending)
    return;
  if (!m_station.HasRouterClient()) {
    Box(kNotHookedUpText, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal, kSendCaption);
    return;
  }
  if (!m_station.HasBusinessLogic()) {
    // Without it no dialect allocation can go, and the text records alone
    // would book half an allocation.
    BugOutLog(2, kAllocationImportSource, __LINE__,
              "CAllocationImportDialog::OnBnClickedButtonAllocate(): Invalid pointer");
    return;
  }
  Surface().SetText(kResults, ValidateAllocs());
  plat::SystemTime newYork;
  // The New York time is taken once, so the records of all groups in this run carry the same time.
  dov::GetNewYorkSystemTime(newYork);
  m_sending = true;
  if (!PassesCreditCheck()) {
    m_sending = false;
    return;
  }
  // The groups that passed, by key: a box or a send may let the loop run,
  // so each group's orders are found again just before it goes.
  std::vector<GroupKey> balanced;
  for (const auto &[key, group] : m_groups)
    if (group.IsBalanced() && !group.orders.empty())
      balanced.push_back(key);
  std::set<GroupKey> sent;
  bool failed = false;
  for (const GroupKey &key : balanced) {
    RebuildGroups();
    const auto found = m_groups.find(key);
    // A group can vanish, lose its balance or lose its orders while an earlier one is being sent,
    // for instance if its orders were allocated meanwhile. It is then passed over without counting
    // as a failure.
    if (found == m_groups.end() || !found->second.IsBalanced() || found->second.orders.empty())
      continue;
    bool groupSent = false;
    const bool ok = SendGroup(key, found->second, newYork, groupSent);
    // Recorded before the result is looked at, because a group can have gone in part and still
    // come back as failed.
    if (groupSent)
      sent.insert(key);
    if (!ok) {
      failed = true;
      break;
    }
  }
  m_sending = false;
  if (failed) {
    Box(kSendFailedText, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal, kSendCaption);
    // The groups that went (wholly or in part) leave the table, so a second
    // Allocate never books them twice.
    std::erase_if(m_rows, [&sent](const AllocationImportRow &row) { return sent.count({row.symbol, row.sideCode}); });
    Surface().SetText(kResults, ValidateAllocs());
    return;
  }
  Box(kCompletedText, plat::kMbOk);
  OnCancel();
}

// Sends one group in two steps: CreditCheckAllocation with text lines for the customers, then the
// records by shares. Returning false stops the whole run; sent tells the caller whether the first
// step was accepted.
bool CAllocationImportDialog::SendGroup(const GroupKey &key, const AllocationImportGroup &group,
                                        const plat::SystemTime &newYork, bool &sent) {
  // The orders are copied out of the group first, and nothing later in this method reads the group
  // again.
  const std::vector<DotOrder *> orders = GroupOrders(group);
  const std::string trader = m_station.GetTraderId();
  std::vector<std::string> customerLines;
  int32_t total = 0;
  for (const AllocationImportRow &row : m_rows) {
    if (row.symbol != key.first || row.sideCode != key.second)
      continue;
    std::string account = row.account;
    // Underscores in the account become asterisks in the text line, leaving the one before NOEX.
    // Account AB_1 with 300 shares, commission 1.5, trader T1 and type 0 gives
    // "AB*1[300]$1.50(T1)Total_NOEX". The records further down keep the account's underscores.
    std::replace(account.begin(), account.end(), '_', '*');
    customerLines.push_back(fmt::sprintf("%s[%d]$%0.2f(%s)%s_NOEX", account, row.quantity, row.commission, trader,
                                         row.commissionType == 2 ? "Table" : "Total"));
    total += row.quantity;
  }
  const std::string typeXId = m_station.NextAllocationId(true);
  // A refusal here returns true with sent still false: the caller goes on to the next group, and
  // no records are sent for this one.
  if (!m_station.CreditCheckAllocation(total, orders, customerLines, typeXId))
    return true;
  // Set before the records go out, so if they fail the group still counts as sent and its rows
  // leave the table.
  sent = true;
  // The records by shares: the group's orders, then each of its rows in
  // load order.
  RouterAllocationRecords records{.form = RouterAllocationForm::kImport,
                                  .firmOnHeader = m_station.GetFirmOnHeader(),
                                  .branch = m_station.GetBranch(),
                                  .trader = trader,
                                  .newYork = newYork,
                                  .sequence = m_station.NextAllocationId(false)};
  for (DotOrder *order : orders)
    records.orders.push_back({.branch = order->GetBranch(),
                              .sequence = order->GetSequence(),
                              .symbol = order->GetSymbol(),
                              .year = order->GetFullYear(),
                              .month = order->GetMonth(),
                              .day = order->GetDay()});
  // Walks the rows with the same test and order as the customer lines above, so both forms
  // describe the same shares. A zero commission is written as "00".
  for (const AllocationImportRow &row : m_rows)
    if (row.symbol == key.first && row.sideCode == key.second)
      records.shares.push_back(
          {.account = row.account + " ",
           .quantity = std::to_string(row.quantity),
           .commission = row.commission == 0 ? std::string("00") : dov::FormatPriceText(row.commission),
           .rep = trader,
           .basis = row.commissionType == 2 ? "Table" : "Total",
           .extra = "NOEX"});
  const int code = m_station.SendAllocationRecords(records);
  if (code != 0) {
    BugOutLog(1, kAllocationImportSource, __LINE__,
              "CAllocationImportDialog::SendGroup: records of allocation %s (sequence %s) not sent (%d)",
              typeXId.c_str(), records.sequence.c_str(), code);
    return false;
  }
  return true;
}

namespace {

// Runs the dialog modally, so the answer is ready once it closes. The dereference relies on the
// station view being listed under needs in the registration below.
WindowAnswer<> RunAllocationImportDialog(WindowContext &context, const NoWindowRecord &) {
  CAllocationImportDialog dialog(context.services, *context.Find<AllocationImportStation>());
  return {.opened = true, .code = dialog.DoModal(context.owner)};
}

} // namespace

void RegisterAllocationImportWindow(WindowKinds &kinds) {
  kinds.Add(kAllocationImportKind,
            {.open = &RunAllocationImportDialog, .needs = NeedsViews<AllocationImportStation>()});
}

} // namespace qel
