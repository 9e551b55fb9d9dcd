/*
 * Shows the rows of the template core in a list and turns button clicks, row presses and double
 * clicks into calls on that core. The core calls back into the window to show a message or to run
 * the modal editor. The selection is held as a template key and turned into a row index only when
 * needed, so it survives a rebuild of the list. Opening goes through a registered window kind,
 * which raises a manager that is already up before it tries to make one.
 */
#include "app/tools/windows/StreamingQuoteManager.h"

#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/windows/StreamingQuoteTemplateDlg.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {
constexpr const char *kStreamingQuoteManagerCaption = "QEL";
} // namespace

CStreamingQuoteManager::CStreamingQuoteManager(plat::WindowServices &services,
                                               StreamingQuoteTemplateCollection &templates,
                                               StreamingQuoteWindowList &windows)
    : CSizingDialog(services, Template()), m_templates(templates), m_core(templates, *this, *this, windows),
      m_list(services, *this) {
  OnCommand(kCreateNew, [this] {
    m_core.OnCreateNew();
    ShowRows();
  });
  OnCommand(kModify, [this] { OnModify(); });
  // The index is worked out at the click, so it fits the rows as they stand at that moment.
  OnCommand(kCopy, [this] { m_core.OnCopy(Selected()); });
  OnCommand(kPaste, [this] {
    m_core.OnPaste();
    ShowRows();
  });
  OnCommand(kDelete, [this] {
    m_core.OnDelete(Selected());
    ShowRows();
  });
}

bool CStreamingQuoteManager::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  Surface().SetIcon(kIcon);
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kGroup, 0, 100, 0, 100);
  header.AddControl(kList, 0, 100, 0, 100);
  for (const int id : {int(kCountLabel), int(kCount), int(kCreateNew), int(kPaste), int(kModify), int(kDelete),
                       int(kCopy), int(kClose)})
    header.AddControl(id, 100, 100, 0, 0);
  LoadWindowPlacement(kSection);
  m_list.SetParent(GetSafeHwnd());
  // The first column keeps the key out of sight.
  m_list.InsertColumn(0, "Name", plat::kHdfLeft, 0);
  m_list.InsertColumn(1, "Template", plat::kHdfLeft, 180);
  m_list.EnableFullRowSelect(1);
  Surface().AttachList(kList, &m_list);
  // The core must fill its rows before ShowRows copies them, and the columns must exist before the
  // rows' texts are set.
  m_core.FillList();
  ShowRows();
  return true;
}

void CStreamingQuoteManager::OnCancel() {
  // The placement is saved while the window still exists, before the base class closes it. The
  // Close button has the cancel id, so it comes through here too.
  SaveWindowPlacement(kSection);
  CSizingDialog::OnCancel();
}

// Rebuilds the whole list from the core with redraw off, so the half-filled list is not painted. A
// selected key that no longer has a row is cleared, which makes a later Delete or Modify act as if
// nothing was selected.
void CStreamingQuoteManager::ShowRows() {
  m_list.SetRedraw(false);
  m_list.DeleteAllItems();
  bool kept = false;
  for (const StreamingQuoteManagerRow &row : m_core.GetRows()) {
    const int at = m_list.InsertItem(m_list.GetItemCount(), row.key);
    m_list.SetItemText(at, 1, row.name);
    kept = kept || row.key == m_selectedKey;
  }
  if (!kept)
    m_selectedKey.clear();
  m_list.SetRedraw(true);
  Surface().SetText(kCount, m_core.GetCountText());
}

// Finds the row by key each time because indexes shift: with Template10 and Template2 listed,
// Template2 is row 1, and once Template0 is added it is row 2. Gives no value when nothing is
// selected or the key has gone.
std::optional<size_t> CStreamingQuoteManager::Selected() const {
  if (m_selectedKey.empty())
    return std::nullopt;
  const auto &rows = m_core.GetRows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].key == m_selectedKey)
      return i;
  return std::nullopt;
}

// A row outside the list, such as -1, clears the selection. The repaint is needed because the
// highlight is drawn from m_selectedKey through CellLookOf.
void CStreamingQuoteManager::SelectRow(int row) {
  const auto &rows = m_core.GetRows();
  m_selectedKey = row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].key : "";
  m_list.Invalidate();
}

void CStreamingQuoteManager::OnModify() {
  m_core.OnModify(Selected());
  ShowRows();
}

void CStreamingQuoteManager::ShowMessage(const std::string &text) {
  MessageBox(text, kStreamingQuoteManagerCaption, plat::kMbOk);
}

// Runs the editor modally over this window; a null template makes a new one. Only an OK close,
// which the editor gives after a successful save, returns true.
bool CStreamingQuoteManager::RunTemplateEditor(StreamingQuoteTemplate *quoteTemplate) {
  CStreamingQuoteTemplateDlg editor(Services(), m_templates, quoteTemplate);
  return editor.DoModal(GetSafeHwnd()) == plat::kIdOk;
}

plat::CellLook CStreamingQuoteManager::Rows::CellLookOf(int row, int) const {
  const std::optional<size_t> selected = m_owner.Selected();
  if (!selected || static_cast<int>(*selected) != row)
    return {};
  return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
}

void CStreamingQuoteManager::Rows::OnRowPress(int row, bool left, unsigned) {
  if (left)
    m_owner.SelectRow(row);
}

void CStreamingQuoteManager::Rows::OnRowDoubleClick(int row, int, bool) {
  // Without this check a double click outside the rows would clear the selection and still go on
  // to OnModify.
  if (row < 0 || row >= GetItemCount())
    return;
  m_owner.SelectRow(row);
  m_owner.OnModify();
}

bool CStreamingQuoteManager::Open(const WindowContext &context) {
  plat::WindowRegistry &windows = context.services.windows();
  // The title is the key that keeps the manager to one window, so it must match the caption in the
  // dialog template.
  if (const plat::WindowId open = windows.FindByTitle(kTitle, true)) {
    windows.Show(open, plat::kSwShow);
    windows.BringToTop(open);
    return true;
  }
  StreamingQuoteManagerView *view = context.Find<StreamingQuoteManagerView>();
  StreamingQuoteTemplateCollection *templates = view ? view->QuoteTemplates() : nullptr;
  if (!templates)
    return false;
  auto *window = new CStreamingQuoteManager(context.services, *templates, view->QuoteWindows());
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

namespace {

WindowAnswer<> OpenStreamingQuoteManagerKind(WindowContext &context, const NoWindowRecord &) {
  return {.opened = CStreamingQuoteManager::Open(context), .code = 0, .output = {}};
}

} // namespace

void RegisterStreamingQuoteManagerWindow(WindowKinds &kinds) {
  kinds.Add(kStreamingQuoteManagerKind,
            {.open = &OpenStreamingQuoteManagerKind, .needs = NeedsViews<StreamingQuoteManagerView>()});
}

} // namespace qel
