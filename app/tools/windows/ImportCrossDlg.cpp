/*
 * Fills a list of cross orders from a workbook range or from clipboard text, then sends the whole
 * list. Both inputs pass their rows through ValidateRow, which collects good rows in m_rows and
 * problems in a CrossImportErrors, and both end in ShowImportResult, which rebuilds the list
 * control and the count from m_rows. OnSend works on that same vector, so an import or a paste has
 * to come first, and rows that have left are erased from it. OnInitDialog settles m_qvr, which
 * picks the column set shared by reading, checking, display and the new sheet.
 */
#include "app/tools/windows/ImportCrossDlg.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include <fmt/format.h>

#include "app/foundation/windows/ExcelRange.h"
#include "app/tools/crosses/CrossImportSheet.h"
#include "app/tools/crosses/CrossView.h"
#include "app/ui/context/DialogKinds.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kImportCrossSource = "ImportCrossDlg.cpp";
constexpr const char *kImportCrossCaption = "QEL";
constexpr const char *kHintText =
    "Click \"Create New Excel Sheet\" to launch Excel with the columns formatted. Use the "
    "drop downs for Instr, Route, Type, Settlement, OurCap. and ContraCap.";
constexpr int32_t kSheetRows = 1048576;

// The lambda takes unsigned char because std::toupper is undefined for negative values, which
// bytes of 0x80 and above would be as plain char.
std::string ImportCrossUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string ImportCrossTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  // The length counts both ends: " a2 " has first 1 and last 2, so 2 - 1 + 1 = 2 characters are
  // kept.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A text cell holding an empty string counts as not filled, so it ends a run just as a missing
// cell does.
bool IsFilled(const WorkbookCell &cell) {
  return cell.kind != CellKind::kEmpty && !(cell.kind == CellKind::kText && cell.text.empty());
}

} // namespace

std::string ProposedCrossRangeEnd(const WorkbookSheet &sheet, bool qvr) {
  // As the spreadsheet's jump down from A1 lands: the end of the filled run
  // below it, or the next filled cell past a gap, or the sheet's last row.
  int32_t row = 0;
  const int32_t rows = sheet.RowCount();
  // A run is followed only when both A1 and A2 are filled: rows 0 to 4 filled leave row at 4,
  // which gives M5. Otherwise the search below skips the gap: with rows 0, 6 and 7 filled it stops
  // at row 6, which gives M7.
  if (IsFilled(sheet.At(0, 0)) && IsFilled(sheet.At(1, 0))) {
    while (row + 1 < rows && IsFilled(sheet.At(row + 1, 0)))
      ++row;
  } else {
    int32_t next = row + 1;
    while (next < rows && !IsFilled(sheet.At(next, 0)))
      ++next;
    // With nothing filled below A1 the row becomes 1048575, and its address M1048576 is then too
    // long for the size test at the end.
    row = next < rows ? next : kSheetRows - 1;
  }
  const std::string end = std::string(1, qvr ? 'Q' : 'M') + std::to_string(row + 1);
  // M9999 has five characters and is kept; M10000 has six and yields the empty string.
  return end.size() < 6 ? end : std::string();
}

const plat::DialogTemplate &CImportCrossDlg::Template() {
  // Built once, on the first call. The constructor hands it to the base class before any member
  // exists, so it cannot depend on the dialog's state.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Import Cross Orders from Excel";
    t.cx = 460;
    t.cy = 250;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "", 6, 4, 448, 186),
        Ctl(kList, ControlKind::kListView, "", 12, 14, 436, 170),
        Ctl(kHint, ControlKind::kStatic, kHintText, 6, 196, 296, 24),
        Ctl(kCountLabel, ControlKind::kStatic, "Number of Orders : ", 318, 198, 80, 8, plat::kCsRight),
        Ctl(kCount, ControlKind::kStatic, "0", 402, 198, 40, 8),
        Ctl(kImport, ControlKind::kButton, "&Import", 6, 226, 50, 18),
        Ctl(kPaste, ControlKind::kButton, "&Paste", 62, 226, 50, 18),
        Ctl(kCreateSheet, ControlKind::kButton, "Create New\nExcel Sheet", 118, 226, 64, 18, plat::kCsMultiline),
        Ctl(kSend, ControlKind::kButton, "&Send", 348, 226, 50, 18),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 404, 226, 50, 18),
    };
    return t;
  }();
  return tmpl;
}

CImportCrossDlg::CImportCrossDlg(plat::WindowServices &services, CrossImportRoles station, CrossView &crosses,
                                 const WorkbookReader &reader)
    : CSizingDialog(services, Template()), m_station(station), m_crosses(crosses), m_reader(reader), m_list(services) {
  OnCommand(kImport, [this] { OnImport(); });
  OnCommand(kPaste, [this] { OnPaste(); });
  OnCommand(kSend, [this] { OnSend(); });
  OnCommand(kCreateSheet, [this] { OnCreateSheet(); });
}

bool CImportCrossDlg::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  // Has to be known before the columns are inserted: the list gets 13 of them, or 17 for a QVR
  // branch. Until this line runs m_qvr is false.
  m_qvr = CompareQvrBranch(m_station.facts.GetBranch());
  ControlInfo::Header &header = SizingHeader();
  // The list and its group box get the same numbers, so the frame keeps enclosing the list when
  // the window is resized.
  header.AddControl(kList, 0, 100, 0, 100);
  header.AddControl(kGroup, 0, 100, 0, 100);
  for (const int id : {int(kHint), int(kImport), int(kPaste), int(kCreateSheet)})
    header.AddControl(id, 0, 0, 100, 100);
  for (const int id : {int(kCountLabel), int(kCount), int(kSend), int(plat::kIdCancel)})
    header.AddControl(id, 100, 100, 100, 100);
  m_list.SetParent(GetSafeHwnd());
  const std::vector<CrossImportColumnInfo> &columns = CrossImportColumnTable();
  for (int i = 0; i < CrossImportColumnCount(m_qvr); ++i)
    m_list.InsertColumn(i, columns[static_cast<size_t>(i)].title, plat::kHdfCenter,
                        columns[static_cast<size_t>(i)].width);
  m_list.EnableFullRowSelect(0);
  Surface().AttachList(kList, &m_list);
  LoadWindowPlacement(kPlacementSection);
  ClearRows();
  EnableButtons(true);
  return true;
}

// Also the way out after a complete send, so the placement is saved there as well as on Cancel.
void CImportCrossDlg::OnCancel() {
  SaveWindowPlacement(kPlacementSection);
  CSizingDialog::OnCancel();
}

int CImportCrossDlg::Box(const std::string &text, uint32_t kind) { return MessageBox(text, kImportCrossCaption, kind); }

void CImportCrossDlg::EnableButtons(bool enable) {
  for (const int id : {int(kImport), int(kPaste), int(kSend), int(kCreateSheet)})
    Surface().Enable(id, enable);
}

void CImportCrossDlg::ClearRows() {
  m_rows.clear();
  m_list.DeleteAllItems();
  Surface().SetText(kCount, "0");
}

void CImportCrossDlg::OnImport() {
  // Runs before the file question, so the old rows are gone even when the user cancels that
  // question or the file is refused.
  ClearRows();
  const std::optional<std::string> path = m_station.desk.AskOpenFile(kFileFilter);
  if (!path || path->empty())
    return;
  // The reader takes comma- and tab-separated text as well as workbooks; any
  // other file is no sheet.
  const WorkbookFormat format = WorkbookReader::FormatOfPath(*path);
  // A path is refused only when both tests fail. A .csv file has no ".XLS" but a format the reader
  // knows, so it goes on; a .doc file has neither.
  if (ImportCrossUpper(*path).find(".XLS") == std::string::npos && format == WorkbookFormat::kUnknown) {
    Box(kNotExcelText, plat::kMbOk);
    return;
  }
  WorkbookSheet sheet;
  std::string error;
  if (!m_reader.ReadFile(*path, sheet, error)) {
    BugOutLog(1, kImportCrossSource, __LINE__, "CImportCrossDlg::OnImport: cannot read %s: %s", path->c_str(),
              error.c_str());
    Box(kNoExcelText, plat::kMbOk);
    return;
  }
  std::string first;
  // With a proposed end the start is A2, which leaves out a heading row. Without one both cells
  // stay empty and the user has to type the range.
  std::string last = ProposedCrossRangeEnd(sheet, m_qvr);
  if (!last.empty())
    first = "A2";
  if (!AskExcelRange(Services(), GetSafeHwnd(), first, last))
    return;
  first = ImportCrossUpper(ImportCrossTrim(first));
  last = ImportCrossUpper(ImportCrossTrim(last));
  // Trimming and upper-casing come first so that "A1" and "a1" compare equal and a blank answer
  // becomes empty. Either case is refused before the parser sees it.
  const std::optional<CellRange> range =
      first.empty() || last.empty() || first == last ? std::nullopt : ParseCellRange(first, last);
  if (!range) {
    Box(kBadRangeText, plat::kMbOk);
    return;
  }
  CrossImportErrors errors;
  ImportSheet(sheet, *range, errors);
  ShowImportResult(errors);
}

void CImportCrossDlg::ImportSheet(const WorkbookSheet &sheet, const CellRange &range, CrossImportErrors &errors) {
  const CellRange reach = sheet.Reach(range);
  // Both ends of the range are included, so A1 to M1 is one row. The errors of all the rows gather
  // in one object and are shown in a single box afterwards.
  for (int32_t row = reach.firstRow; row <= reach.lastRow; ++row)
    ValidateRow(ReadCrossSheetRow(sheet.RangeCells(row, reach), m_qvr), errors);
}

// A blank row is neither an error nor an order. What the reader found wrong with a row travels in
// read.error, so reading and checking problems end up in the same report.
void CImportCrossDlg::ValidateRow(const CrossImportRawRow &read, CrossImportErrors &errors) {
  if (read.rawText.empty())
    return; // a blank row
  ValidateCrossImportRow(read.row, read.error, m_qvr, m_station.facts, errors, m_rows);
}

void CImportCrossDlg::OnPaste() {
  ClearRows();
  CrossImportErrors errors;
  std::string text;
  // An empty clipboard skips the loop but still reaches ShowImportResult, which then shows no box
  // and a count of 0.
  if (Services().clipboard().GetText(text) && !text.empty()) {
    for (const CrossClipboardLine &line : SplitCrossClipboardText(CrossClipboardTextToUtf8(text))) {
      if (line.tooLong) {
        // Cutting the line could leave a row that reads well but lost its end.
        BugOutLog(2, kImportCrossSource, __LINE__, "CImportCrossDlg::OnPaste: a line of %zu bytes refused",
                  line.text.size());
        // The refused line never reaches ValidateRow, so its error has to be recorded here for the
        // report to mention it.
        errors.Add("255", kLongLineText);
        errors.AddRow();
        continue;
      }
      ValidateRow(ReadCrossClipboardLine(line.text, m_qvr), errors);
    }
  }
  ShowImportResult(errors);
}

// Also called with no errors after a send that ended early, just to redraw the rows that are left.
void CImportCrossDlg::ShowImportResult(const CrossImportErrors &errors) {
  if (errors.Count() > 0)
    Box(CrossImportResultText(errors), plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  m_list.DeleteAllItems();
  const int columns = CrossImportColumnCount(m_qvr);
  for (const CrossImportRow &row : m_rows) {
    // InsertItem creates the line together with the text of column 0, which is why the inner loop
    // starts at 1.
    const int item = m_list.InsertItem(m_list.GetItemCount(), row.ColumnText(0));
    for (int column = 1; column < columns; ++column)
      m_list.SetItemText(item, column, row.ColumnText(column));
  }
  Surface().SetText(kCount, std::to_string(m_rows.size()));
}

void CImportCrossDlg::OnSend() {
  // The buttons are disabled during a send as well, but this test also stops a call that does not
  // come from a click.
  if (m_sending)
    return;
  if (m_rows.empty()) {
    Box(kNoOrdersText, plat::kMbOk);
    return;
  }
  m_sending = true;
  // Import and Paste are disabled too, since either would clear m_rows while the boxes are open or
  // the send is reading it.
  EnableButtons(false);
  bool done = false;
  // When the station asks for no confirmation the box is skipped. The credit check follows the
  // answer and comes before the first row leaves, so a refusal sends nothing and keeps the rows.
  if (!m_station.desk.ConfirmOrderTransmit() ||
      MessageBox(kConfirmText, kConfirmTitle, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes) {
    if (CheckCrossImportCredit(m_rows, m_station.sends)) {
      const CrossImportSendResult result = SendCrossImportRows(m_rows, m_station.sends, m_crosses, m_crosses);
      BugOutLog(4, kImportCrossSource, __LINE__, "CImportCrossDlg::OnSend: %d sent, %d skipped%s", result.sent,
                result.skipped, result.endedEarly ? ", ended early" : "");
      // sentRows holds indexes into m_rows. Erasing from the back keeps the smaller ones valid:
      // with 0 and 2 sent out of three rows, 2 goes first and 0 still names the same row. This
      // relies on the indexes being in rising order.
      done = !result.endedEarly;
      // A send that ended early keeps the rows that did not leave, so a
      // second Send never crosses a row twice.
      for (auto sent = result.sentRows.rbegin(); sent != result.sentRows.rend(); ++sent)
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*sent));
      if (!done)
        ShowImportResult(CrossImportErrors());
    }
  }
  m_sending = false;
  EnableButtons(true);
  if (done)
    OnCancel();
}

void CImportCrossDlg::OnCreateSheet() {
  const std::optional<std::string> path = m_station.desk.AskSaveFile(kSheetFilter, kSheetName);
  if (!path || path->empty())
    return;
  std::string error;
  // The file must be complete on disk before the shell is asked to open it.
  if (!WriteWorkbook(*path, CrossImportWorkbook(m_qvr, CrossSheetRouteNames(m_station.desk.RouteTable())), error)) {
    BugOutLog(1, kImportCrossSource, __LINE__, "CImportCrossDlg::OnCreateSheet: %s not written: %s", path->c_str(),
              error.c_str());
    Box(kNoExcelText, plat::kMbOk);
    return;
  }
  const int opened = Services().shell().Open(*path, GetSafeHwnd());
  // Values up to 32 mean failure, as with ShellExecute on Windows. The sheet has been written by
  // then, so this is only logged.
  if (opened <= 32)
    BugOutLog(1, kImportCrossSource, __LINE__, "CImportCrossDlg::OnCreateSheet: %s not opened (%d)", path->c_str(),
              opened);
}

namespace {

WindowAnswer<> RunImportCrossDlg(WindowContext &context, const NoWindowRecord &) {
  // Both Find results are dereferenced without a test. The needs entry in
  // RegisterImportCrossWindow names the same two types, and the two places must stay in step.
  CImportCrossDlg dialog(context.services, CrossImportRoles::Of(*context.Find<CrossImportStation>()),
                         *context.Find<CrossView>());
  return {.opened = true, .code = dialog.DoModal(context.owner)};
}

} // namespace

void RegisterImportCrossWindow(WindowKinds &kinds) {
  kinds.Add(kImportCrossKind, {.open = &RunImportCrossDlg, .needs = NeedsViews<CrossImportStation, CrossView>()});
}

} // namespace qel
