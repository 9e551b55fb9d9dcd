/*
 * Reads orders from a workbook range or from the clipboard, lists the ones that pass the checks,
 * and sends them after one credit decision over the whole list. Both sources first empty the
 * window through ResetRows, then pass their reading through CheckImportReading to ShowRows, which
 * replaces m_rows and the visible list together. OnSend works from m_rows and hands the rows that
 * did not leave back to ShowRows, so a later send starts from those alone. The QVR setting is read
 * once when the window opens and then shapes the columns, the reading and the checks.
 */
#include "app/trading/windows/ImportOrder.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fmt/format.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/trading/fx/OrderImportSend.h"
#include "app/trading/windows/ImportOrderViews.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/controls/TIFComboBox.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kImportOrderSource = "ImportOrder";
constexpr const char *kImportOrderCaption = "QEL";
constexpr const char *kImportOrderOptionNote =
    "* For Options, Symbol Format is OptionSymbol_Type_Expiration_Strike_Open/Close";
constexpr int kImportOrderTifKind = 7;

struct ImportOrderColumn {
  const char *title;
  int width;
};
// The order here must match the item indexes ShowRows writes to. The last two columns are inserted
// for a QVR branch only, so a column for everyone has to stand before them.
constexpr ImportOrderColumn kImportOrderColumns[] = {
    {"Instr", 100},     {"Qty", 55}, {"Symbol", 125}, {"Tent. Limit", 63}, {"Cust", 90},       {"Route", 75},
    {"Cust Extra", 75}, {"TIF", 75}, {"Branch", 75},  {"Settlement", 75},  {"InfoSource", 75}, {"InfoTime", 75},
};

// The characters pass as unsigned char because toupper is undefined for negative values, which a
// plain char outside ASCII can have.
std::string ImportOrderUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

} // namespace

// Turns the range into rows, each with its cells joined as text and its fields filled by
// ApplyImportCell. Nothing is judged here beyond blank rows and the row limit; CheckImportReading
// does the rest.
ImportReading ReadImportSheet(const WorkbookSheet &sheet, const CellRange &range, bool qvr) {
  ImportReading reading;
  const CellRange reach = sheet.Reach(range);
  // Both ends are inclusive, hence the - 1: if the limit were 5, a range starting at column 2
  // would be read up to column 6 at most, or less where the sheet's reach ends earlier.
  const int32_t lastColumn = std::min(reach.lastColumn, range.firstColumn + kImportMaxColumns - 1);
  for (int32_t rowIndex = range.firstRow; rowIndex <= reach.lastRow; ++rowIndex) {
    // Only rows that were kept count towards the limit; blank ones are never added. The loop stops
    // at the first row past it and leaves a line for the trader, so the cut is not silent.
    if (static_cast<int32_t>(reading.rows.size()) >= kImportMaxRows) {
      reading.refusedLines.push_back(fmt::format("Rows past {} were not read.", kImportMaxRows));
      break;
    }
    ImportOrderRow row;
    for (int32_t column = range.firstColumn; column <= lastColumn; ++column) {
      const WorkbookCell &cell = sheet.At(rowIndex, column);
      // The kinds named here add their text and a space; any other kind adds nothing, which is how
      // a blank row is recognised below. The "{}" format keeps a number short: 1.25 stays "1.25",
      // where std::to_string would give "1.250000".
      if (cell.kind == CellKind::kText || cell.kind == CellKind::kOther || cell.kind == CellKind::kError)
        row.text += cell.text + " ";
      else if (cell.kind == CellKind::kInt)
        row.text += std::to_string(cell.whole) + " ";
      else if (cell.kind == CellKind::kFloat)
        row.text += fmt::format("{}", cell.number) + " ";
      // The column is passed relative to the range, so fields go by position within it: in a range
      // starting at C, column C is field 0.
      ApplyImportCell(row, column - range.firstColumn, cell, qvr);
    }
    if (TrimmedCopy(row.text).empty())
      continue; // a row of empty cells
    reading.rows.push_back(std::move(row));
  }
  return reading;
}

// Built once, on the first call, and kept for the life of the program, so the returned reference
// stays valid.
const plat::DialogTemplate &CImportOrder::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Import Orders from Excel";
    t.cx = 470;
    t.cy = 260;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 6, 6, 392, 200),
        Ctl(kCountLabel, ControlKind::kStatic, "Number of Orders : ", 6, 212, 70, 8),
        Ctl(kCount, ControlKind::kStatic, "0", 78, 212, 40, 8),
        Ctl(kImport, ControlKind::kButton, "&Import", 406, 6, 58, 16),
        Ctl(kPaste, ControlKind::kButton, "&Paste", 406, 26, 58, 16),
        Ctl(kTif, ControlKind::kDropList, "", 406, 50, 58, 80, plat::kCsVScroll),
        Ctl(kBranch, ControlKind::kEdit, "", 406, 70, 58, 12),
        Ctl(kLocated, ControlKind::kCheck, "Located", 406, 88, 58, 10),
        Ctl(kDriver, ControlKind::kCheck, "Driver", 406, 102, 58, 10),
        Ctl(kSend, ControlKind::kButton, "&Send", 406, 170, 58, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 406, 190, 58, 16),
        Ctl(kFormat, ControlKind::kStatic, kFormatText, 6, 226, 458, 16, plat::kCsMultiline),
        Ctl(kOptionFormat, ControlKind::kStatic, kImportOrderOptionNote, 6, 244, 458, 8),
    };
    return t;
  }();
  return tmpl;
}

CImportOrder::CImportOrder(plat::WindowServices &services, ImportOrderRoles roles, const WorkbookReader &reader)
    : CSizingDialog(services, Template()), m_roles(roles), m_reader(reader), m_list(services) {
  OnCommand(kImport, [this] { OnImport(); });
  OnCommand(kPaste, [this] { OnPaste(); });
  OnCommand(kSend, [this] { OnSend(); });
}

bool CImportOrder::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  // Must come before the columns and the format text, which both depend on it.
  m_qvr = m_roles.desk.IsQvrBranch();
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kList, 0, 100, 0, 100);
  for (const int id : {int(kImport), int(kPaste), int(kTif), int(kBranch), int(kLocated), int(kDriver), int(kSend),
                       int(plat::kIdCancel), int(kCountLabel), int(kCount)})
    header.AddControl(id, 100, 100, 0, 0);
  m_list.SetParent(GetSafeHwnd());
  const int columns = m_qvr ? 12 : 10;
  for (int i = 0; i < columns; ++i)
    m_list.InsertColumn(i, kImportOrderColumns[i].title, plat::kHdfCenter, kImportOrderColumns[i].width);
  m_list.EnableFullRowSelect(0);
  Surface().AttachList(kList, &m_list);
  // A QVR branch gets the extra format text added to the standard one, to go with its two extra
  // columns.
  if (m_qvr)
    Surface().SetText(kFormat, std::string(kFormatText) + kQvrFormatText);
  for (const std::string &word : TifChoices().GetTifList(kImportOrderTifKind))
    Surface().AddString(kTif, word);
  Surface().Show(kBranch, m_roles.desk.CanTradeEmptyAccount());
  ResetRows();
  // Has to follow ResetRows, which puts the time-in-force box on its first entry.
  Surface().SelectString(kTif, "DAY");
  LoadWindowPlacement(kPlacementSection);
  return true;
}

void CImportOrder::OnCancel() {
  SaveWindowPlacement(kPlacementSection);
  CSizingDialog::OnCancel();
}

int CImportOrder::Box(const std::string &text, uint32_t kind) { return MessageBox(text, kImportOrderCaption, kind); }

// Runs before the source is even asked for, so a cancelled or failed import leaves an empty list,
// not the previous orders. Located and Driver are hidden because only the rows read next can call
// for them.
void CImportOrder::ResetRows() {
  m_rows.clear();
  m_list.DeleteAllItems();
  Surface().SetText(kCount, "0");
  if (Surface().GetCount(kTif) > 0)
    Surface().SetCurSel(kTif, 0);
  Surface().SetText(kBranch, m_roles.desk.GetBranch());
  Surface().SetCheck(kLocated, 0);
  Surface().Show(kLocated, false);
  Surface().Show(kDriver, false);
}

void CImportOrder::OnImport() {
  ResetRows();
  const std::optional<std::string> path = m_roles.desk.AskOpenFile(kFileFilter);
  if (!path || path->empty())
    return;
  const WorkbookFormat format = WorkbookReader::FormatOfPath(*path);
  // Refused only when both signs are missing: ".xls" in the path, in any case, and a format the
  // reader recognises from it.
  if (ImportOrderUpper(*path).find(".XLS") == std::string::npos && format == WorkbookFormat::kUnknown) {
    Box("Please Import Orders through Excel File format.", plat::kMbOk);
    return;
  }
  WorkbookSheet sheet;
  std::string error;
  // The file is read before the range is asked for, so the trader is not questioned about a file
  // that cannot be opened.
  if (!m_reader.ReadFile(*path, sheet, error)) {
    BugOutLog(1, kImportOrderSource, __LINE__, "CImportOrder::OnImport: cannot read %s: %s", path->c_str(),
              error.c_str());
    Box("Cannot initiate communication with Excel.  Import failed.", plat::kMbOk);
    return;
  }
  std::string first;
  std::string last;
  if (!m_roles.desk.AskRange(first, last))
    return;
  // Trimming and upper case come before the comparison below, so " a2" and "A2" count as the same
  // cell. A range of one cell is refused, as is one with an empty end.
  first = ImportOrderUpper(TrimmedCopy(first));
  last = ImportOrderUpper(TrimmedCopy(last));
  const std::optional<CellRange> range =
      first.empty() || last.empty() || first == last ? std::nullopt : ParseCellRange(first, last);
  if (!range) {
    Box("The specified range is empty or invalid", plat::kMbOk);
    return;
  }
  ShowRows(CheckImportReading(ReadImportSheet(sheet, *range, m_qvr), m_roles.rows, m_qvr));
}

void CImportOrder::OnPaste() {
  ResetRows();
  std::string text;
  // An empty clipboard, or one without readable text, ends quietly with the list already cleared.
  if (!Services().clipboard().GetText(text) || text.empty())
    return;
  ShowRows(CheckImportReading(ReadImportClipboard(text, m_qvr), m_roles.rows, m_qvr));
}

// Reports the refused rows, then replaces the listed orders with the good ones. It shows the
// Driver and Located boxes when the flags call for them but never hides them, so after a partial
// send a visible box stays visible.
void CImportOrder::ShowRows(ImportChecked checked) {
  for (const std::string &box : ImportReadingReport(checked))
    Box(box, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  // Must run before checked.good is moved into m_rows, which leaves nothing dependable to loop
  // over.
  for (const ImportOrderRow &row : checked.good)
    m_roles.outlet.FindOrAddSecurity(row.lookupSymbol);
  if (checked.flags.masterRoute)
    Surface().Show(kDriver, true);
  // The default tick is applied only when the box first appears. Without the visibility test, a
  // second call would overwrite the trader's own choice.
  if (checked.flags.shortSelfLocated && !Surface().IsVisible(kLocated)) {
    Surface().Show(kLocated, true);
    if (m_roles.desk.DefaultToLocated())
      Surface().SetCheck(kLocated, 1);
  }
  m_rows = std::move(checked.good);
  m_list.DeleteAllItems();
  for (const ImportOrderRow &row : m_rows) {
    const int item = m_list.InsertItem(m_list.GetItemCount(), ImportListSide(row));
    m_list.SetItemText(item, 1, std::to_string(row.quantity));
    m_list.SetItemText(item, 2, row.displaySymbol);
    m_list.SetItemText(item, 3, row.priceText);
    m_list.SetItemText(item, 4, row.customer);
    m_list.SetItemText(item, 5, row.route);
    m_list.SetItemText(item, 6, row.customerExtra);
    m_list.SetItemText(item, 7, row.tif);
    m_list.SetItemText(item, 8, row.branch);
    // A negative settlement means none was given and leaves the cell blank; 0 is a value and is
    // shown.
    if (row.settlement >= 0)
      m_list.SetItemText(item, 9, std::to_string(row.settlement));
    // Columns 10 and 11 exist only for a QVR branch, and other than stock rows leave them blank.
    if (m_qvr && row.IsStockRow()) {
      m_list.SetItemText(item, 10, row.infoSource);
      m_list.SetItemText(item, 11, row.infoTime);
    }
  }
  Surface().SetText(kCount, std::to_string(m_rows.size()));
}

// Runs the checks in order: time in force, branch, rows, the trader's consent, the credit server.
// The two outputs may be filled even when it returns false, so they count only after true.
bool CImportOrder::CheckSendPreconditions(std::string &tif, std::string &branch) {
  const int selected = Surface().GetCurSel(kTif);
  if (selected < 0) {
    Box("Please select a time-in-force.", plat::kMbOk);
    Surface().SetFocus(kTif);
    return false;
  }
  tif = GetTifEntryName(Surface().GetItemText(kTif, selected).c_str());
  branch = m_roles.desk.GetBranch();
  // The branch box is shown on this same condition. Such a trader's typed branch replaces the
  // desk's and must not be empty; everyone else sends with the desk's branch.
  if (m_roles.desk.CanTradeEmptyAccount()) {
    branch = TrimmedCopy(Surface().GetText(kBranch));
    std::optional<std::string> refusal;
    if (branch.empty()) {
      Box("No Branch.", plat::kMbOk);
      Surface().SetFocus(kBranch);
      return false;
    }
    if ((refusal = BranchRefusal(branch, false))) {
      Box(*refusal, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      Surface().SetFocus(kBranch);
      return false;
    }
    // Puts the accepted value back, so the box shows the branch the orders go out with.
    Surface().SetText(kBranch, branch);
  }
  if (m_rows.empty()) {
    Box("No orders to send.", plat::kMbOk);
    return false;
  }
  // Without the confirm setting the question is skipped. When it is asked, anything but Yes stops
  // the send.
  if (m_roles.desk.ConfirmOrderTransmit() &&
      MessageBox("Send Imported Orders?", "Imported Orders", plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
    return false;
  if (!m_roles.desk.IsTarv6Available()) {
    m_roles.desk.ReportTarv6Down("Tarv6 connection is down.  Import of orders NOT ALLOWED.");
    return false;
  }
  return true;
}

void CImportOrder::OnSend() {
  // Ignores a Send that arrives while one is still running. The flag is set once the preconditions
  // hold and must be cleared on both exits after that, or the window would refuse every later
  // send.
  if (m_sending)
    return;
  std::string tif;
  std::string branch;
  if (!CheckSendPreconditions(tif, branch))
    return;
  m_sending = true;
  // One decision covers the whole batch. A refusal sends nothing and leaves the list as it was.
  const OrderImportCreditDecision decision = DecideImportCredit(
      m_rows, branch, m_roles.outlet.Station(),
      {m_roles.outlet.CreditServer(), m_roles.outlet.LocalCredit(), m_roles.outlet.Notices(), m_roles.prices});
  if (!decision.send) {
    Box(decision.summary, plat::kMbOk);
    m_sending = false;
    return;
  }
  // Read once, so every row of the batch goes out with the same choices. A hidden box counts as
  // unticked whatever state it holds.
  const ImportSendChoices choices{.tif = tif,
                                  .branch = branch,
                                  .located = Surface().IsVisible(kLocated) && Surface().GetCheck(kLocated) != 0,
                                  .driver = Surface().IsVisible(kDriver) && Surface().GetCheck(kDriver) != 0};
  const ImportSendIdentity identity = m_roles.outlet.Identity();
  std::vector<ImportOrderRow> kept;
  size_t sent = 0;
  for (const ImportOrderRow &row : m_rows) {
    // A row whose customer has no record is kept in the list, and the rows after it still go out.
    const std::optional<ImportSendCustomer> customer = m_roles.outlet.FindSendCustomer(row.customer);
    if (!customer) {
      BugOutLog(2, kImportOrderSource, __LINE__, "CImportOrder::OnSend: no record of %s, row skipped",
                row.customer.c_str());
      kept.push_back(row);
      continue;
    }
    // Declared inside the loop, so no field carries over from the previous order.
    NewOrderRequest request;
    FillImportOrderRequest(row, choices, identity, *customer, m_roles.prices.ResolveRowDestination(row), request);
    if (m_roles.outlet.SendImportedOrder(request, ImportOrderArgs(row)))
      ++sent;
    else
      kept.push_back(row);
  }
  BugOutLog(2, kImportOrderSource, __LINE__, "CImportOrder::OnSend: %zu of %zu imported orders sent", sent,
            m_rows.size());
  m_sending = false;
  // The preconditions refused an empty list, so nothing kept means every order left, and the
  // window closes with OK.
  if (kept.empty()) {
    m_rows.clear();
    m_list.DeleteAllItems();
    EndDialog(plat::kIdOk);
    return;
  }
  // The rows that did not leave stay listed, so a second Send never sends a
  // row twice.
  Box(fmt::format("{} of {} imported orders sent.  The orders not sent stay listed.", sent, m_rows.size()),
      plat::kMbOk | plat::kMbIconError);
  // The message above needs the old size of m_rows, which ShowRows replaces: with 5 orders and 2
  // kept it says "3 of 5", and then the list and count show 2.
  ImportChecked rest;
  rest.good = std::move(kept);
  ShowRows(std::move(rest));
}

namespace {

// The station is dereferenced without a test here; the registration below names it as a need of
// this window. The code returned is the dialog's, kIdOk after a full send.
WindowAnswer<> RunImportOrder(WindowContext &context, const NoWindowRecord &) {
  CImportOrder dialog(context.services, ImportOrderRoles::Of(*context.Find<ImportOrderStation>()));
  return {.opened = true, .code = dialog.DoModal(context.owner)};
}

} // namespace

void RegisterImportOrderWindow(WindowKinds &kinds) {
  kinds.Add(kImportOrderKind, {.open = &RunImportOrder, .needs = NeedsViews<ImportOrderStation>()});
}

} // namespace qel
