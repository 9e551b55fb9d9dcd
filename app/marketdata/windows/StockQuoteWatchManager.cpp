/*
 * Runs a modeless window that lists stock watches and turns its buttons into calls on the set of
 * open watches held in m_links. A one-second timer copies names from that set into the list, so
 * commands that make a watch leave the list alone. A row carries the number from its watch's key
 * as item data, and commands go from the selected row through that number back to the watch.
 * Import and paste are handed to StockWatchImport, with this window as the host it counts, creates
 * and asks through.
 */
#include "app/marketdata/windows/StockQuoteWatchManager.h"

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Clipboard.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockQuoteWatchManagerSource = "StockQuoteWatchManager";
// Any 32-bit number is accepted; OnInitDialog takes values above zero as on, so the default "0"
// and negative numbers mean off.
constexpr NumberSettingRow kStockQuoteWatchManagerTopRow =
    NumberRow(CStockQuoteWatchManager::kSection, "AlwaysOnTop", "0", INT32_MIN, INT32_MAX);

// The number of a key "Window0" … "Window14"; -1 for any other text.
int StockQuoteWatchManagerKeyNumber(const std::string &key) {
  constexpr std::string_view kPrefix = "Window";
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  // "Window7" goes on with "7" and gives 7; "MyWindow7" gives -1.
  if (key.rfind(kPrefix, 0) != 0)
    return -1;
  const dov::NumberOr<int32_t> n =
      dov::ReadInt32InRange(key.substr(kPrefix.size()), "watch key", 0, kMaxStockWatches - 1);
  return n ? *n : -1;
}

} // namespace

// m_list receives *this while the manager is still being built. That works because Rows only
// stores the reference; its constructor must not read members such as m_selected, which are
// initialised later.
CStockQuoteWatchManager::CStockQuoteWatchManager(plat::WindowServices &services, Links links)
    : CSizingDialog(services, Template()), m_links(links), m_list(services, *this) {
  OnCommand(kCreateNew, [this] { OnCreateNew(); });
  OnCommand(kView, [this] { OnViewModify(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kPin, [this] { OnAlwaysOnTop(); });
  OnCommand(kImport, [this] { OnButtonImport(); });
  OnCommand(kPaste, [this] { OnButtonPaste(); });
}

CStockQuoteWatchManager::~CStockQuoteWatchManager() = default;

bool CStockQuoteWatchManager::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(kIcon);
  auto &sizing = SizingHeader();
  // Group and list take up the growth in both directions, while the buttons keep their size and
  // follow the right edge.
  sizing.AddControl(kGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  for (const int button :
       {static_cast<int>(kCreateNew), static_cast<int>(kImport), static_cast<int>(kPaste), static_cast<int>(kView),
        static_cast<int>(kDelete), static_cast<int>(plat::kIdCancel), static_cast<int>(kPin)})
    sizing.AddControl(button, 100, 100, 0, 0);
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  m_list.InsertColumn(0, "Name", plat::kHdfCenter, 200);
  m_list.SetColumnTypes(std::vector<uint8_t>{kSortTextNoCase});
  m_list.m_bSortable = true;
  s.AttachList(kList, &m_list);
  m_onTop = ReadSetting(kStockQuoteWatchManagerTopRow) > 0;
  // The box must be set before OnAlwaysOnTop runs, because that handler reads the state back from
  // the box and stores it. Called first, it would overwrite a stored 1 with the state of an unset
  // box. A stored 5 checks the box and is written back as 1.
  s.SetCheck(kPin, m_onTop ? plat::kBstChecked : plat::kBstUnchecked);
  OnAlwaysOnTop();
  LoadWindowPlacement(kSection);
  SetTimer(kTimer, kTimerPeriodMs);
  // The posted timer message fills the list as soon as messages are handled, instead of after the
  // first full period.
  PostMessage(plat::kWmTimer, kTimer, 0);
  return true;
}

void CStockQuoteWatchManager::OnTimer(uintptr_t id) {
  if (id == kTimer)
    RefreshList();
}

// Adds rows for new watches and updates changed names; it never removes a row, which is left to
// OnDelete. Watches whose key has no valid number are skipped.
void CStockQuoteWatchManager::RefreshList() {
  for (CStockQuoteWatch *watch : m_links.open.Watches()) {
    const int number = StockQuoteWatchManagerKeyNumber(watch->Key());
    if (number < 0)
      continue;
    int row = 0;
    // Rows are matched by stored number, not by position or name: the list is sortable, and names
    // can change or be equal.
    while (row < m_list.GetItemCount() && m_list.GetItemData(row) != static_cast<uint32_t>(number))
      ++row;
    if (row == m_list.GetItemCount()) {
      row = m_list.InsertItem(row, watch->Name());
      m_list.SetItemData(row, static_cast<uint32_t>(number));
    }
    // Writing only on a difference spares an unchanged row a text update every second.
    if (m_list.GetItemText(row, 0) != watch->Name())
      m_list.SetItemText(row, 0, watch->Name());
  }
}

// The one place that changes the selection. A row outside the list becomes -1, meaning none, and
// the repaint lets Rows::CellLookOf move the highlight.
void CStockQuoteWatchManager::SelectRow(int row) {
  m_selected = row >= 0 && row < m_list.GetItemCount() ? row : -1;
  m_list.m_nFocusedItem = m_selected;
  m_list.Invalidate();
}

// Null has two causes: no valid row is selected, or the row's watch is no longer in the open set.
CStockQuoteWatch *CStockQuoteWatchManager::SelectedWatch() const {
  if (m_selected < 0 || m_selected >= m_list.GetItemCount())
    return nullptr;
  return m_links.open.FindByKey(StockWatchKey(static_cast<long>(m_list.GetItemData(m_selected))));
}

// Not a pure test: at the limit it also tells the user, so callers just return. With a limit of
// 15, a count of 14 passes and 15 is refused.
bool CStockQuoteWatchManager::AtLimit() {
  if (m_links.open.size() < static_cast<size_t>(kMaxStockWatches))
    return false;
  ShowMessage(kMaxStockWatchesText);
  return true;
}

// Key, name and rectangle are passed empty, so callers choose only the list and the visibility.
// Null means that no watch was made.
CStockQuoteWatch *CStockQuoteWatchManager::MakeWatch(const std::string &storedList, bool visible) {
  return MakeStockQuoteWatch(
      Services(), m_links.station, m_links.prompts, m_links.open,
      StockQuoteWatchSetup{.key = {}, .name = {}, .storedList = storedList, .rect = {}, .visible = visible});
}

// The new watch has an empty list and starts hidden; it is shown through its row, by View or a
// double click.
void CStockQuoteWatchManager::OnCreateNew() {
  if (AtLimit())
    return;
  if (!MakeWatch({}, false))
    BugOutLog(2, kStockQuoteWatchManagerSource, __LINE__, "CStockQuoteWatchManager::OnButtonCreateNew() none made");
}

void CStockQuoteWatchManager::OnViewModify() {
  CStockQuoteWatch *watch = SelectedWatch();
  if (!watch) {
    ShowMessage(kSelectToView);
    return;
  }
  watch->ShowAndRaise();
}

// Works from the row rather than from SelectedWatch, so the row and the stored record go even when
// no open watch has that key.
void CStockQuoteWatchManager::OnDelete() {
  if (m_selected < 0 || m_selected >= m_list.GetItemCount()) {
    ShowMessage(kSelectToDelete);
    return;
  }
  // The key is built first because the row's number is lost once the row is deleted.
  const std::string key = StockWatchKey(static_cast<long>(m_list.GetItemData(m_selected)));
  m_list.DeleteItem(m_selected);
  SelectRow(-1);
  EmptyStockWatchRecord(key);
  if (CStockQuoteWatch *watch = m_links.open.FindByKey(key))
    m_links.open.CloseWatch(watch);
}

void CStockQuoteWatchManager::OnAlwaysOnTop() {
  m_onTop = Surface().GetCheck(kPin) == plat::kBstChecked;
  Surface().SetTopMost(m_onTop);
  WriteSetting(kStockQuoteWatchManagerTopRow, m_onTop ? 1 : 0);
}

void CStockQuoteWatchManager::OnButtonImport() {
  if (AtLimit())
    return;
  // Both links may be null in a station, and the range question is dereferenced below, so both are
  // checked before the user is asked for a file.
  if (!m_links.files || !m_links.range) {
    BugOutLog(1, kStockQuoteWatchManagerSource, __LINE__,
              "CStockQuoteWatchManager::OnButtonImport() no file or range question in this station");
    return;
  }
  const std::optional<std::string> path = m_links.files->AskImportFile(kImportFilter, GetSafeHwnd());
  if (!path || path->empty())
    return;
  StockWatchImport import(*this, *m_links.range, m_reader);
  import.OnButtonImport(*path);
}

void CStockQuoteWatchManager::OnButtonPaste() {
  std::string text;
  // Stays empty when the clipboard gives no text, which the import can tell apart from a text of
  // length zero.
  std::optional<std::string> clipboard;
  if (Services().clipboard().GetText(text))
    clipboard = std::move(text);
  CellRangePrompt *range = m_links.range;
  // A paste asks no range; the import only needs one for workbooks.
  class NoRange final : public CellRangePrompt {
  public:
    bool AskRange(std::string &, std::string &) override { return false; }
  } none;
  // The import needs a reference even without a range question in the station. The local object is
  // declared before the import and so outlives it.
  StockWatchImport import(*this, range ? *range : none, m_reader);
  import.OnButtonPaste(clipboard);
}

size_t CStockQuoteWatchManager::OpenStockWatchCount() const { return m_links.open.size(); }

bool CStockQuoteWatchManager::MakeVisibleWatch(const std::string &storedList) {
  return MakeWatch(storedList, true) != nullptr;
}

void CStockQuoteWatchManager::ShowMessage(const std::string &text) { MessageBox(text, kTitle, plat::kMbOk); }

// Any answer other than Yes counts as no.
bool CStockQuoteWatchManager::AskYesNo(const std::string &text) {
  return MessageBox(text, kTitle, plat::kMbYesNo) == plat::kIdYes;
}

// The placement is saved while the window still exists. DestroyWindow comes last because a manager
// made by Open deletes itself, so no member may be used after it.
void CStockQuoteWatchManager::OnCancel() {
  SaveWindowPlacement(kSection);
  KillTimer(kTimer);
  DestroyWindow();
}

plat::CellLook CStockQuoteWatchManager::Rows::CellLookOf(int row, int column) const {
  if (row == m_owner.m_selected)
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  return CListCtrlEx::CellLookOf(row, column);
}

// Button and modifier keys are ignored: any press on a row selects that single row.
void CStockQuoteWatchManager::Rows::OnRowPress(int row, bool, unsigned) { m_owner.SelectRow(row); }

void CStockQuoteWatchManager::Rows::OnRowDoubleClick(int row, int, bool) {
  // The selection must be set first, since OnViewModify acts on m_selected and not on the clicked
  // row.
  m_owner.SelectRow(row);
  m_owner.OnViewModify();
}

// The window is found again by its title, so kTitle has to remain the caption that Template sets.
// False means that a required view is absent or creation failed.
bool CStockQuoteWatchManager::Open(const WindowContext &context) {
  plat::WindowRegistry &windows = context.services.windows();
  if (const plat::WindowId open = windows.FindByTitle(kTitle, true)) {
    windows.Show(open, plat::kSwShow);
    windows.BringToTop(open);
    return true;
  }
  StockQuoteWatchStation *station = context.Find<StockQuoteWatchStation>();
  CStockQuoteWatchVector *watches = context.Find<CStockQuoteWatchVector>();
  // Only these two are required; prompts, range and files are passed on as null when the context
  // lacks them.
  if (!station || !watches)
    return false;
  auto manager =
      std::make_unique<CStockQuoteWatchManager>(context.services, Links{.station = *station,
                                                                        .prompts = context.Find<QuoteWatchPrompts>(),
                                                                        .open = *watches,
                                                                        .range = context.Find<CellRangePrompt>(),
                                                                        .files = context.Find<StockQuoteWatchFiles>()});
  manager->SetAutoDelete(true);
  // On failure the unique_ptr still owns the manager and frees it. Only after success is it
  // released, to live until its window is destroyed.
  if (!manager->Create(0))
    return false;
  CStockQuoteWatchManager *made = manager.release();
  made->ShowWindow(plat::kSwShow);
  return true;
}

// The needs name the same two views that Open refuses to work without; keep them in step.
void RegisterStockQuoteWatchManagerWindow(WindowKinds &kinds) {
  kinds.Add(kStockQuoteWatchManagerKind, {.open =
                                              [](WindowContext &context, const NoWindowRecord &) {
                                                return WindowAnswer<>{.opened = CStockQuoteWatchManager::Open(context)};
                                              },
                                          .needs = NeedsViews<StockQuoteWatchStation, CStockQuoteWatchVector>()});
}

} // namespace qel
