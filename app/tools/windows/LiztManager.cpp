/*
 * Shows the station's own lists in a table and brings new ones in from text files, workbooks and
 * the clipboard. Each source is first turned into lines; ImportLines runs them through the line
 * grammar into one LiztImport, and ShowImportResult reports the refused lines and hands the good
 * rows to the editor. A list saved there comes back through AfterEditor, which refills the table
 * and opens the analysis. The table and the lists are tied together by list name, because a refill
 * or reload can change rows and objects alike; m_selected and m_current carry the choice from one
 * handler to the next.
 */
#include "app/tools/windows/LiztManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <system_error>

#include <fmt/printf.h>

#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/PriceText.h"
#include "app/tools/baskets/BasketImport.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/UserFile.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kLiztManagerSource = "LiztManager.cpp";
constexpr const char *kLiztManagerCaption = "QEL";
constexpr uint32_t kLiztManagerErrorBox = plat::kMbOk | plat::kMbIconError;
// The reasons end in a colon and a blank because the refused line, or a further reason, is put
// right behind them.
constexpr const char *kLiztBadLineReason = "Invalid Sym/Side/Quan: ";
constexpr const char *kLiztDuplicateReason = "Duplicate: ";
constexpr const char *kLiztStrategyReason = "Invalid Strategy: ";
constexpr const char *kLiztPriceReason = "Invalid Price: ";
// A list is an order list of a desk: a few thousand lines at most.
constexpr size_t kListImportLines = 100'000;

// Capitals only, so a line has to be in upper case before it is tested. T is not among them:
// ProcessLiztContentLine turns it into H first.
bool IsLiztSideLetter(char c) { return c == 'B' || c == 'C' || c == 'H' || c == 'S' || c == 'X'; }

// In comma mode a comma belongs to a number such as 1,000 and must not split it. Otherwise it
// separates fields like a semicolon or a tab.
std::string LiztSeparators(bool commaMode) { return commaMode ? std::string(";\t\r\n") : std::string(";\t\r\n,"); }

// Takes the thousands commas out before a number is read: 1,250 becomes 1250.
std::string LiztWithoutCommas(std::string text) {
  std::erase(text, ',');
  return text;
}

// The fields between separators; a run of separators is one (no empty
// field), as the line grammar reads them.
std::vector<std::string> LiztFields(const std::string &line, const std::string &separators) {
  std::vector<std::string> fields;
  size_t start = 0;
  // The bound includes line.size() for a line that ends in a separator: start then stands at the
  // end, nothing is added and the loop stops. B;;100 gives just B and 100, so a caller that needs
  // the empty column has to put a blank into it first.
  while (start <= line.size()) {
    const size_t end = line.find_first_of(separators, start);
    const size_t stop = end == std::string::npos ? line.size() : end;
    if (stop > start)
      fields.push_back(line.substr(start, stop - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return fields;
}

// A target quantity: a decimal number above 0 that an order's quantity can
// hold. Anything else, a number with text after it included, refuses the
// line (logged when asked).
bool LiztQuantity(const std::string &text, bool log, double &quantity) {
  const dov::NumberOr<double> read = dov::ReadPrice(text, "list item quantity");
  if (!read) {
    if (log)
      BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager::ProcessLiztContentLine() %s",
                read.error().Describe().c_str());
    return false;
  }
  // Written as a negated comparison so that a value that is not a number would be refused along
  // with 0 and negative ones.
  if (!(*read > 0))
    return false;
  // 2147483647 still passes and 2147483648 does not.
  if (*read > std::numeric_limits<int32_t>::max()) {
    if (log)
      BugOutLog(1, kLiztManagerSource, __LINE__,
                "CLiztManager::ProcessLiztContentLine() quantity %s refused: above an order's largest quantity",
                text.c_str());
    return false;
  }
  // Set only here, so a refused text leaves the caller's quantity as it was.
  quantity = *read;
  return true;
}

} // namespace

// ---- the line grammar

bool CLiztManager::IsImportableSymbol(const std::string &symbol) {
  if (symbol.empty())
    return false;
  if (IsImportSymbolValid(symbol))
    return true;
  // An option symbol passes by its _CALL_ or _PUT_ part. The search starts at the second
  // character, so something has to stand in front: IBM_CALL_17JAN15_120 passes here, _CALL_17JAN15
  // does not.
  return symbol.find("_CALL_", 1) != std::string::npos || symbol.find("_PUT_", 1) != std::string::npos;
}

// Answers 1 for side, quantity, symbol, 2 for symbol, side, quantity, and 0 when the line fits
// neither. Blank fields are dropped before the count, so the positions are those of the filled
// fields, and each kept field has a first character to test.
int CLiztManager::DetectLineFormat(const std::string &line, bool commaMode) {
  std::vector<std::string> kept;
  for (const std::string &field : LiztFields(line, LiztSeparators(commaMode)))
    if (std::string trimmed = TrimmedCopy(field); !trimmed.empty())
      kept.push_back(std::move(trimmed));
  if (kept.size() < 3)
    return 0;
  double quantity = 0;
  // A first letter that is a side proves little, so the other two fields have to fit as well.
  // CSCO;B;100 starts with C, but its second field B is no quantity, so the line falls through to
  // the symbol-first test and gives 2.
  if (IsLiztSideLetter(kept[0][0])) {
    // A copy, because slashes and dots are turned into blanks for this test alone; the row later
    // takes the symbol as it was written.
    std::string symbol = kept[2];
    for (char &c : symbol)
      if (c == '/' || c == '.')
        c = ' ';
    if (IsImportableSymbol(symbol) && LiztQuantity(commaMode ? LiztWithoutCommas(kept[1]) : kept[1], false, quantity))
      return 1;
  }
  if (IsImportableSymbol(kept[0]) && IsLiztSideLetter(kept[1][0]) &&
      LiztQuantity(commaMode ? LiztWithoutCommas(kept[2]) : kept[2], false, quantity))
    return 2;
  return 0;
}

// Adds the line to import.rows and answers true, or answers false for a header or a refused line.
// The import is carried from line to line: it holds the column order, the symbols already taken
// and the errors so far, so the lines of one source have to go through the same object in order.
bool CLiztManager::ProcessLiztContentLine(const std::string &text, LiztImport &import, bool commaMode,
                                          const std::function<bool(const std::string &)> &strategies) {
  std::string line = text.substr(0, kMaxLineLength);
  // A carriage return goes too: lines of a file or the clipboard written
  // with CR LF read as the same lines.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  // A header is passed over without counting as an error.
  if (IsLiztHeaderLine(line))
    return false;
  // Side letters are tested in capitals, so this comes before any parsing. The client order id and
  // the strategy become upper case too, and the strategy is looked up that way.
  line = UpperCopy(line);
  // The first line that fits settles the column order for the rest of the import. Until then the
  // format stays 0, the line is read with the side first, and the next line tries again.
  if (import.format == 0)
    import.format = DetectLineFormat(line, commaMode);

  std::string fieldsText = line;
  for (char &c : fieldsText)
    if (c != ';' && LiztSeparators(commaMode).find(c) != std::string::npos)
      c = ';';
  // Puts a blank into each empty column so that LiztFields keeps it. B;100;IBM;;ID1 becomes
  // B;100;IBM; ;ID1: the price is blank and ID1 is still the fifth field, where it would otherwise
  // be taken for the price.
  for (size_t at = fieldsText.find(";;"); at != std::string::npos; at = fieldsText.find(";;", at))
    fieldsText.insert(at + 1, " ");
  const std::vector<std::string> fields = LiztFields(fieldsText, ";");

  std::string reasons;
  ListImportRow row;
  bool valid = fields.size() >= 3;
  if (valid) {
    const bool symbolFirst = import.format == 2;
    std::string side = TrimmedCopy(fields[symbolFirst ? 1 : 0]);
    std::string quantity = TrimmedCopy(fields[symbolFirst ? 2 : 1]);
    row.symbol = TrimmedCopy(fields[symbolFirst ? 0 : 2]);
    if (commaMode)
      quantity = LiztWithoutCommas(quantity);
    if (side == "T")
      side = "H";
    // Only the first letter counts, so BUY reads as B. An empty side gives 0, which is no side
    // letter and refuses the line.
    row.side = side.empty() ? 0 : side[0];
    // The quantity is tested last because it logs its refusal and fills the row; a line with a bad
    // side or symbol never gets that far.
    valid = IsLiztSideLetter(row.side) && IsImportableSymbol(row.symbol) && LiztQuantity(quantity, true, row.quantity);
  }
  if (!valid) {
    reasons = kLiztBadLineReason;
  } else {
    // A price column that holds no price ("NAN", "inf", a negative number)
    // refuses the line: dropping it would send the item at market.
    if (fields.size() > 3) {
      const std::string price = TrimmedCopy(commaMode ? LiztWithoutCommas(fields[3]) : fields[3]);
      row.price = NormalizePriceText(price, false, false);
      // A price of 0 is the list's own way of writing no price.
      const dov::NumberOr<double> zero = dov::ReadPrice(price, "list item price");
      // An empty result from NormalizePriceText is accepted only when the column was blank or held
      // a zero. A text such as ABC also comes out empty, but it reads as no number, so the line is
      // refused.
      if (!price.empty() && row.price.empty() && !(zero && *zero == 0)) {
        BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager::ProcessLiztContentLine() price \"%s\" refused",
                  price.c_str());
        reasons += kLiztPriceReason;
      }
    }
    if (fields.size() > 4)
      row.clOrdId = TrimmedCopy(fields[4]);
    if (fields.size() > 5)
      row.strategy = TrimmedCopy(fields[5]);
    // Without a lookup function no strategy can be confirmed, so a line that names one is refused.
    const bool badStrategy = !row.strategy.empty() && !(strategies && strategies(row.strategy));
    bool duplicate = false;
    // Only accepted rows are compared, so the first good line of a symbol wins, and a symbol whose
    // line was refused may come again.
    for (const ListImportRow &taken : import.rows)
      duplicate = duplicate || taken.symbol == row.symbol;
    if (duplicate)
      reasons += kLiztDuplicateReason;
    if (badStrategy)
      reasons += kLiztStrategyReason;
  }
  // Reasons add up: a line with a bad price and a symbol already taken is listed with both in
  // front of it.
  if (reasons.empty()) {
    import.rows.push_back(std::move(row));
    return true;
  }
  ++import.errorCount;
  BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager::ProcessLiztContentLine() Parse Failed for line: '%s'",
            line.c_str());
  // The first kListedErrors lines are listed in full, the next one adds the dots once, and later
  // ones only raise the count, so the box cannot grow with the file.
  if (import.errorCount <= kListedErrors)
    import.errorText += reasons + line + "\n";
  else if (import.errorCount == kListedErrors + 1)
    import.errorText += "...";
  return false;
}

// Writes each sheet row as one line with a comma after each value, to be parsed with commaMode
// false so that the commas separate.
std::vector<std::string> CLiztManager::LinesOfCells(const WorkbookSheet &cells) {
  std::vector<std::string> lines;
  const int32_t columns = cells.ColumnCount();
  for (int32_t row = 0; row < cells.RowCount(); ++row) {
    std::string line;
    for (int32_t column = 0; column < columns; ++column) {
      const WorkbookCell &cell = cells.At(row, column);
      switch (cell.kind) {
      case CellKind::kEmpty:
        // The blank keeps an empty cell's column; two bare commas would not be needed to hold it
        // apart later.
        line += " ,";
        break;
      case CellKind::kInt:
        line += std::to_string(cell.whole) + ",";
        break;
      case CellKind::kFloat:
        line += dov::FormatPriceText(cell.number) + ",";
        break;
      case CellKind::kText:
        line += UpperCopy(TrimmedCopy(cell.text)) + ",";
        break;
      case CellKind::kError:
      case CellKind::kOther:
        // Dates, yes/no values and errors add nothing, not even the comma:
        // the later cells of the row move one field to the left.
        break;
      }
    }
    // Trimming takes the blank of an empty first cell, and the bare comma left in front makes no
    // field. A row of an empty cell, B, 100 and IBM thus becomes ,B,100,IBM, and still reads as
    // side, quantity and symbol.
    lines.push_back(UpperCopy(TrimmedCopy(line)));
  }
  return lines;
}

// ---- the window

CLiztManager::CLiztManager(plat::WindowServices &services, LiztManagerStation &station, LiztManagerEditor &editor,
                           LiztManagerAnalysis &analysis, const WorkbookReader &reader)
    : CSizingDialog(services, Template()), m_station(station), m_editor(editor), m_analysis(analysis), m_reader(reader),
      m_list(services, *this) {
  OnCommand(kCreateNew, [this] { OnCreateNew(); });
  OnCommand(kImport, [this] { OnImport(); });
  OnCommand(kPaste, [this] { OnPaste(); });
  OnCommand(kPasteFromExcel, [this] { OnPasteFromExcel(); });
  OnCommand(kCopy, [this] { OnCopy(); });
  OnCommand(kAnalyzeSend, [this] { OnAnalyzeSend(); });
  OnCommand(kRefresh, [this] { OnRefresh(); });
}

bool CLiztManager::OnInitDialog() {
  // Cleared on each opening, so a true value after closing comes from OnAnalyzeSend in this run.
  m_bAnalyze = false;
  CSizingDialog::OnInitDialog();
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kGroup, 0, 100, 0, 100);
  header.AddControl(kList, 0, 100, 0, 100);
  for (const int id : {int(kCountLabel), int(kCount), int(kCreateNew), int(kImport), int(kPaste), int(kPasteFromExcel),
                       int(kCopy), int(kAnalyzeSend), int(kRefresh), int(plat::kIdCancel)})
    header.AddControl(id, 100, 100, 0, 0);
  header.AddControl(kFormatNote, 0, 0, 100, 100);
  LoadWindowPlacement(kSection);
  m_list.SetParent(GetSafeHwnd());
  // Column 0 is more than display: the handlers read the name back from it to find the list.
  m_list.InsertColumn(0, "File Name", plat::kHdfLeft, 180);
  m_list.InsertColumn(1, "List", plat::kHdfLeft, 180);
  m_list.EnableFullRowSelect(1);
  Surface().AttachList(kList, &m_list);
  // Comes after the columns, since filling writes the description into column 1.
  FillListTable();
  return true;
}

void CLiztManager::OnCancel() {
  SaveWindowPlacement(kSection);
  CSizingDialog::OnCancel();
}

int CLiztManager::Box(const std::string &text, uint32_t kind) { return MessageBox(text, kLiztManagerCaption, kind); }

// Rebuilds the table from the collection. Row numbers do not survive that, so the selected name is
// noted first and looked for while the rows are added; if it is gone, nothing is selected. Without
// a collection the table is empty and the count 0.
void CLiztManager::FillListTable() {
  const std::string selected = m_selected >= 0 ? m_list.GetItemText(m_selected, 0) : std::string();
  m_list.DeleteAllItems();
  m_selected = -1;
  if (LiztCollection *lists = m_station.Lizts()) {
    for (const auto &[key, list] : lists->Lists()) {
      if (!list || !list->m_IOriginatedThisList)
        continue;
      list->RefreshItems();
      list->RecalculateTotals();
      list->ComputeTargetValues();
      int row = 0;
      // A list whose name already has a row shares it, and the later description stands, so the
      // count shows names and not collection entries.
      while (row < m_list.GetItemCount() && m_list.GetItemText(row, 0) != list->m_ListName)
        ++row;
      if (row == m_list.GetItemCount())
        row = m_list.InsertItem(row, list->m_ListName);
      m_list.SetItemText(row, 1, list->m_Description);
      if (!selected.empty() && list->m_ListName == selected)
        m_selected = row;
    }
  }
  Surface().SetText(kCount, fmt::sprintf("%d", m_list.GetItemCount()));
  m_list.Invalidate();
}

// A row outside the table clears the selection, but m_current keeps its list, because
// SelectCurrentList does nothing without a selection.
void CLiztManager::SelectRow(int row) {
  m_selected = row >= 0 && row < m_list.GetItemCount() ? row : -1;
  m_list.Invalidate();
  SelectCurrentList();
}

void CLiztManager::SelectCurrentList() {
  if (m_selected < 0)
    return;
  LiztCollection *lists = m_station.Lizts();
  if (Lizt *list = lists ? lists->FindByName(m_list.GetItemText(m_selected, 0)) : nullptr)
    m_current = list;
}

void CLiztManager::OnCreateNew() { AfterEditor(m_editor.RunLiztEditor(GetSafeHwnd(), {})); }

// Null means that the editor closed without a save, and then nothing changes here.
void CLiztManager::AfterEditor(Lizt *saved) {
  if (!saved)
    return;
  // The editor made the saved list the current one; the table's rows go
  // and come back, so the list is found again by its name afterwards.
  const std::string name = saved->m_ListName;
  m_current = saved;
  FillListTable();
  LiztCollection *lists = m_station.Lizts();
  // An empty name is not looked up. When the list is not found the analysis stays closed, since it
  // needs a list from the collection.
  Lizt *list = lists && !name.empty() ? lists->FindByName(name) : nullptr;
  if (!list) {
    BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager: the saved list '%s' is not among the lists",
              name.c_str());
    return;
  }
  m_current = list;
  m_analysis.ShowAnalysisAndSend(*list);
}

void CLiztManager::OnAnalyzeSend() {
  m_bAnalyze = true;
  m_analysis.RefillAnalysisLists();
  EndDialog(plat::kIdOk);
}

void CLiztManager::OnRefresh() {
  if (LiztCollection *lists = m_station.Lizts()) {
    // The reload may drop lists: the current one is found again by name.
    const std::string current = m_current ? m_current->m_ListName : std::string();
    // Cleared before the reload so that no pointer to a dropped list remains. If the name does not
    // come back, there is no current list afterwards.
    m_current = nullptr;
    lists->ReloadFiles(lists->GetSecurities());
    if (!current.empty())
      m_current = lists->FindByName(current);
  }
  FillListTable();
}

void CLiztManager::OnCopy() {
  if (m_selected < 0) {
    Box(kSelectToCopyText, kLiztManagerErrorBox);
    return;
  }
  LiztCollection *lists = m_station.Lizts();
  const Lizt *list = lists ? lists->FindByName(m_list.GetItemText(m_selected, 0)) : nullptr;
  // A list that has gone since the table was filled and a list with nothing to copy both give an
  // empty text, and so the same box.
  const std::string text = list ? list->FormatCopyText() : std::string();
  if (text.empty()) {
    Box(kNothingToCopyText, kLiztManagerErrorBox);
    return;
  }
  if (!Services().clipboard().SetText(text)) {
    BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager::OnCopy() the clipboard refused the list");
    Box("The list could not be copied to the clipboard.", kLiztManagerErrorBox);
  }
}

void CLiztManager::OnImport() {
  const std::optional<std::string> path = m_station.AskOpenFile(kFileFilter);
  // No path means that the user gave up, so there is no box.
  if (!path || path->empty())
    return;
  // Compared in upper case and without the ending's last letters, so .xls and .xlsx both go to the
  // workbook reader.
  if (UpperCopy(*path).find(".XLS") == std::string::npos) {
    ImportFile(*path);
    return;
  }
  // The whole workbook is read before the range is asked: a workbook the
  // reader cannot open is the import's "no Excel".
  WorkbookSheet sheet;
  std::string error;
  if (!m_reader.ReadFile(*path, sheet, error)) {
    BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager::OnImport('%s') %s", path->c_str(), error.c_str());
    Box(kNoExcelText, kLiztManagerErrorBox);
    return;
  }
  std::string first;
  std::string last;
  if (!m_station.AskExcelRange(GetSafeHwnd(), first, last))
    return;
  first = UpperCopy(TrimmedCopy(first));
  last = UpperCopy(TrimmedCopy(last));
  // Both corners are needed and must differ, so A1 to A1 is refused like an empty or unreadable
  // corner.
  const std::optional<CellRange> range =
      first.empty() || last.empty() || first == last ? std::nullopt : ParseCellRange(first, last);
  if (!range) {
    Box(kBadRangeText, kLiztManagerErrorBox);
    return;
  }
  // Cropped before the lines are made, so the first column of the range becomes the first field of
  // each line.
  sheet.Crop(*range);
  ImportLines(LinesOfCells(sheet), false);
}

void CLiztManager::ImportFile(const std::string &path) {
  // The byte bound is borrowed from the workbook reader's limits, so changing that limit also
  // changes how large a text file may be.
  const plat::UserFileBounds bounds{
      .kind = "list import file", .maxBytes = m_reader.Limits().maxPartBytes, .maxItems = kListImportLines};
  const plat::UserFileText file = plat::ReadUserFile(path, bounds);
  if (!file) {
    BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager::ImportFile('%s') Error: %d = %s", path.c_str(),
              file.error, file.refusal.c_str());
    Box(file.error == EFBIG ? fmt::sprintf("The file '%s' is too large to be a list.  Nothing was imported.", path)
                            : fmt::sprintf("The file '%s' could not be read.  Nothing was imported.", path),
        kLiztManagerErrorBox);
    return;
  }
  if (plat::LineCount(*file.text) > bounds.maxItems) {
    const std::string refusal = plat::ItemBoundRefusal(path, bounds);
    BugOutLog(1, kLiztManagerSource, __LINE__, "CLiztManager::ImportFile('%s') Error: %s", path.c_str(),
              refusal.c_str());
    Box(refusal + "  Nothing was imported.", kLiztManagerErrorBox);
    return;
  }
  // A line longer than the parser reads is parsed as several.
  std::vector<std::string> lines;
  std::istringstream in(*file.text);
  std::string line;
  // The at == 0 test lets an empty line through as one empty piece. A line one character longer
  // than kMaxLineLength gives two pieces, and the second is parsed as a line of its own.
  while (std::getline(in, line))
    for (size_t at = 0; at == 0 || at < line.size(); at += kMaxLineLength)
      lines.push_back(line.substr(at, kMaxLineLength));
  ImportLines(lines, false);
}

void CLiztManager::PasteFromClipboard(bool commaMode) {
  std::string text;
  if (!Services().clipboard().GetText(text) || text.empty())
    return;
  std::vector<std::string> lines;
  size_t start = 0;
  // Text that ends in a line feed gives no extra empty line, because start is then at the end.
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string::npos ? text.size() : end;
    // A pasted line that is too long is cut and its rest dropped, unlike in ImportFile, where the
    // rest becomes further lines.
    lines.push_back(text.substr(start, std::min(stop - start, kMaxLineLength)));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  ImportLines(lines, commaMode);
}

// One LiztImport serves all the lines, so duplicates are found and errors counted across the whole
// source. The result of each call can be ignored because refusals are already noted in it.
void CLiztManager::ImportLines(const std::vector<std::string> &lines, bool commaMode) {
  LiztImport import;
  const auto strategies = [this](const std::string &name) { return m_station.IsStrategyTemplate(name); };
  for (const std::string &line : lines)
    ProcessLiztContentLine(line, import, commaMode, strategies);
  ShowImportResult(import);
}

// Errors do not stop an import: after the box the good rows still go to the editor. If no row is
// left, the user sees the error box and then the one for no items, and the editor stays closed.
void CLiztManager::ShowImportResult(const LiztImport &import) {
  if (import.errorCount > 0)
    Box(fmt::sprintf("Errors occurred on '%ld' items.\n\n%s", import.errorCount, import.errorText),
        kLiztManagerErrorBox);
  if (import.rows.empty()) {
    Box(kNoItemsText, kLiztManagerErrorBox);
    return;
  }
  AfterEditor(m_editor.RunLiztEditor(GetSafeHwnd(), import.rows));
}

// ---- the table's rows

plat::CellLook CLiztManager::Rows::CellLookOf(int row, int) const {
  // The highlight is worked out from m_selected at drawing time, so a change of the selection
  // shows only after an Invalidate, as SelectRow does.
  if (row != m_owner.m_selected)
    return {};
  return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
}

void CLiztManager::Rows::OnRowPress(int row, bool left, unsigned) {
  if (left)
    m_owner.SelectRow(row);
}

void CLiztManager::Rows::OnRowDoubleClick(int row, int, bool) {
  // A double click outside the rows must not close the dialog.
  if (row < 0 || row >= GetItemCount())
    return;
  // Selects first, because OnAnalyzeSend ends the dialog and m_current has to name the clicked
  // list by then.
  m_owner.SelectRow(row);
  m_owner.OnAnalyzeSend();
}

} // namespace qel
