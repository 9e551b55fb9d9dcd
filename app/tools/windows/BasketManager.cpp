/*
 * Turns button commands and list clicks into calls on the core, then redraws the window from the
 * core's state. Each command goes through Run: the rule executes, ShowRows rebuilds the list and
 * button states, and the dialog ends if the core reports OK. While a rule executes, the core calls
 * back into this window for its message boxes, file and range questions, clipboard and wait
 * cursor. The selection belongs to the core; the list only paints it.
 */
#include "app/tools/windows/BasketManager.h"

#include "app/foundation/windows/ExcelRange.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {
constexpr const char *kBasketManagerWindowSource = "BasketManager.cpp";
constexpr const char *kBasketManagerBoxCaption = "QEL";
} // namespace

// Members are built in declaration order, so the core receives this window as its prompts before
// m_list exists. Nothing may reach the list through the core until construction is done.
CBasketManager::CBasketManager(plat::WindowServices &services, BasketManagerHost &host, BasketManagerWindows &windows,
                               BasketTemplateStore &store, BasketManagerFileQuestion &files)
    : CSizingDialog(services, Template()), m_files(files), m_core(host, *this, windows, store),
      m_list(services, *this) {
  // The handlers capture this, so the dialog must stay at one address while they are registered.
  OnCommand(kCreateNew, [this] { Run([this] { m_core.OnCreateNew(); }); });
  OnCommand(kModify, [this] { Run([this] { m_core.OnModify(); }); });
  OnCommand(kImport, [this] { Run([this] { m_core.OnImport(); }); });
  OnCommand(kDelete, [this] { Run([this] { m_core.OnDelete(); }); });
  OnCommand(kSend, [this] { Run([this] { m_core.OnSend(); }); });
  OnCommand(kAnalyze, [this] { Run([this] { m_core.OnAnalyze(); }); });
  OnCommand(kCopy, [this] { Run([this] { m_core.OnCopy(); }); });
  OnCommand(kPaste, [this] { Run([this] { m_core.OnPaste(); }); });
  OnCommand(kPasteFromExcel, [this] { Run([this] { m_core.OnPasteFromExcel(); }); });
  OnCommand(kRefresh, [this] { Run([this] { m_core.OnRefresh(); }); });
  OnCommand(kStreamQuotes, [this] { Run([this] { m_core.OnStreamQuotes(); }); });
}

bool CBasketManager::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kGroup, 0, 100, 0, 100);
  header.AddControl(kList, 0, 100, 0, 100);
  for (const int id :
       {int(kCountLabel), int(kCount), int(kCreateNew), int(kImport), int(kPaste), int(kPasteFromExcel), int(kModify),
        int(kDelete), int(kCopy), int(kSend), int(kAnalyze), int(kStreamQuotes), int(kRefresh), int(kClose)})
    header.AddControl(id, 100, 100, 0, 0);
  header.AddControl(kImportHint, 0, 0, 100, 100);
  LoadWindowPlacement(kSection);
  // The list needs the dialog's window handle, which is why it is set up here and not in the
  // constructor.
  m_list.SetParent(GetSafeHwnd());
  m_list.InsertColumn(0, kBasketManagerNameColumn, plat::kHdfLeft, kBasketManagerNameWidth);
  m_list.InsertColumn(1, kBasketManagerDescriptionColumn, plat::kHdfLeft, kBasketManagerDescriptionWidth);
  m_list.EnableFullRowSelect(1);
  m_list.SetColumnTypes({kSortTextNoCase, kSortTextNoCase});
  Surface().AttachList(kList, &m_list);
  // A template marked for change opens its editor from here, so the list
  // must be on screen first.
  Run([this] { m_core.OnInitDialog(); });
  return true;
}

// The core hears of the close first, then the placement is saved while the window is still there,
// and the base class takes over last. This path bypasses Run, so the rows are not rebuilt.
void CBasketManager::OnCancel() {
  m_core.OnCancel();
  SaveWindowPlacement(kSection);
  CSizingDialog::OnCancel();
}

// A rule may open a modal editor or box; the list keeps its old rows until the rule returns. The
// template is defined in this source file, so code elsewhere cannot use it.
template <class Rule> void CBasketManager::Run(Rule rule) {
  rule();
  ShowRows();
  // Send and a new analysis window end the run with OK; the placement is
  // kept only by a close.
  if (m_core.End() == BasketManagerEnd::kOk)
    EndDialog(plat::kIdOk);
}

// Rebuilds the whole list after every rule, whether or not anything changed. Rows are appended in
// the core's order, so the third row inserted has index 2 in both; SelectRow and CellLookOf pass
// indexes between the two without translation.
void CBasketManager::ShowRows() {
  const std::vector<BasketManagerRow> &rows = m_core.Rows();
  // Redrawing is held off so that the emptied list does not flicker while it is refilled.
  m_list.SetRedraw(false);
  m_list.DeleteAllItems();
  for (const BasketManagerRow &row : rows) {
    const int at = m_list.InsertItem(m_list.GetItemCount(), row.name);
    m_list.SetItemText(at, 1, row.description);
  }
  m_list.m_nFocusedItem = m_core.Selection() ? static_cast<int>(*m_core.Selection()) : -1;
  m_list.SetRedraw(true);
  plat::ControlSurface &s = Surface();
  s.SetText(kCount, m_core.CountText());
  s.Enable(kModify, m_core.IsModifyEnabled());
  s.Enable(kStreamQuotes, m_core.IsStreamQuotesEnabled());
}

void CBasketManager::SelectRow(int row) {
  // An index outside the list clears the selection: with three rows, 2 selects the last one, while
  // 3 and -1 select nothing.
  const std::optional<size_t> chosen =
      row >= 0 && row < m_list.GetItemCount() ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt;
  Run([this, chosen] { m_core.SelectRow(chosen); });
}

void CBasketManager::OnRowDoubleClick(int row) {
  // Checked here as well, because SelectRow would take a bad index as a request to clear the
  // selection.
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  // Selecting first makes OnModify act on the row that was double-clicked.
  SelectRow(row);
  Run([this] { m_core.OnModify(); });
}

// ---- the boxes

void CBasketManager::ShowErrorBox(const std::string &text) {
  // Differs from ShowError only by the system-modal flag.
  MessageBox(text, kBasketManagerBoxCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void CBasketManager::ShowError(const std::string &text) {
  MessageBox(text, kBasketManagerBoxCaption, plat::kMbOk | plat::kMbIconError);
}

void CBasketManager::ShowMessage(const std::string &text) { MessageBox(text, kBasketManagerBoxCaption, plat::kMbOk); }

bool CBasketManager::AskYesNo(const std::string &text) {
  return MessageBox(text, kBasketManagerBoxCaption, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

std::optional<std::string> CBasketManager::AskOpenFile(const std::string &filter) {
  return m_files.AskOpenFile(GetSafeHwnd(), filter);
}

bool CBasketManager::AskExcelRange(std::string &startCell, std::string &endCell) {
  // The qualifier reaches the free function, which this member's own name would otherwise hide.
  return qel::AskExcelRange(Services(), GetSafeHwnd(), startCell, endCell);
}

std::optional<std::string> CBasketManager::GetClipboardText() {
  std::string text;
  // An empty clipboard and one without text both read as no text.
  if (!Services().clipboard().GetText(text))
    return std::string();
  return text;
}

void CBasketManager::ShowWaitCursor(bool on) {
  plat::CursorService *cursor = Services().cursor();
  // The cursor service is optional. Where there is one, every switch on needs a matching switch
  // off from the caller.
  if (!cursor)
    return;
  if (on)
    cursor->BeginWait();
  else
    cursor->EndWait();
}

bool CBasketManager::PutClipboardText(const std::string &text) {
  if (Services().clipboard().SetText(text))
    return true;
  BugOutLog(1, kBasketManagerWindowSource, __LINE__, "CBasketManager::OnCopy() the clipboard refused the text");
  return false;
}

// ---- the list

plat::CellLook CBasketManager::Rows::CellLookOf(int row, int) const {
  // The highlight follows the core's selection and ignores the column, so the full row is
  // coloured.
  const std::optional<size_t> selected = m_owner.m_core.Selection();
  if (!selected || static_cast<int>(*selected) != row)
    return {};
  return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
}

void CBasketManager::Rows::OnRowPress(int row, bool left, unsigned) {
  // Presses of other buttons leave the selection as it is.
  if (left)
    m_owner.SelectRow(row);
}

void CBasketManager::Rows::OnRowDoubleClick(int row, int, bool) { m_owner.OnRowDoubleClick(row); }

} // namespace qel
