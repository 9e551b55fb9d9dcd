/*
 * Turns a list of page kinds into a sheet window and steers the page windows opened from it. One
 * row number ties the list box, m_pages and m_held together, so the two vectors keep equal length
 * and order for the sheet's whole life. OpenSettingsSheet resolves the kinds, creates the sheet,
 * and OnInitDialog fills the list and shows row 0; later picks go through ShowPage. Pages delete
 * themselves with their windows, so a held page pointer is used only after its window id is found
 * in the registry. OnOK, OnCancel and OnDestroy all empty the held rows.
 */
#include "app/ui/windows/SettingsSheet.h"

#include <utility>

#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {
constexpr const char *kSettingsSheetSource = "SettingsSheet.cpp";
} // namespace

std::vector<SettingsSheetPage> SettingsSheetPagesFor(const std::vector<std::string> &kinds,
                                                     const WindowContext &context) {
  std::vector<SettingsSheetPage> pages;
  const std::vector<SettingsSheetPage> &table = SettingsSheetPageTable();
  for (const std::string &kind : kinds) {
    // The scan has no early exit, so the last table entry of a kind would win. A kind asked for
    // twice gives two rows.
    const SettingsSheetPage *found = nullptr;
    for (const SettingsSheetPage &page : table)
      if (page.kind == kind)
        found = &page;
    // An empty `ready` counts as ready. The checks run in this order because `found` must be
    // non-null before `ready` is read.
    if (!found)
      BugOutLog(3, kSettingsSheetSource, __LINE__, "CSettingsSheet: no page '%s' in this program; left out",
                kind.c_str());
    else if (found->ready && !found->ready(context))
      BugOutLog(1, kSettingsSheetSource, __LINE__,
                "CSettingsSheet: the station's parts of page '%s' are not there; left out", kind.c_str());
    else
      pages.push_back(*found);
  }
  return pages;
}

const plat::DialogTemplate &CSettingsSheet::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Settings";
    t.cx = 150;
    t.cy = 190;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Pages:", 7, 7, 100, 9),
        Ctl(kPages, ControlKind::kListBox, "", 7, 18, 136, 146, plat::kCsVScroll | plat::kCsBorder),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 39, 170, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 93, 170, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// m_held takes its size from the member m_pages, since the parameter has been moved from by then.
// This relies on m_pages being declared before m_held.
CSettingsSheet::CSettingsSheet(const WindowContext &context, std::vector<SettingsSheetPage> pages,
                               std::function<void()> closed)
    : CDialogModel(context.services, Template()), m_context(context), m_pages(std::move(pages)), m_held(m_pages.size()),
      m_closed(std::move(closed)) {
  OnCommand(
      kPages, [this] { ShowPage(Surface().GetCurSel(kPages)); }, plat::kCbnSelChange);
}

CSettingsSheet::~CSettingsSheet() = default;

std::vector<std::string> CSettingsSheet::Captions() const {
  std::vector<std::string> captions;
  for (const SettingsSheetPage &page : m_pages)
    captions.push_back(page.caption);
  return captions;
}

bool CSettingsSheet::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // The pages are the sheet's own windows.
  m_context.owner = GetSafeHwnd();
  plat::ControlSurface &s = Surface();
  s.ResetContent(kPages);
  for (const SettingsSheetPage &page : m_pages)
    s.AddString(kPages, page.caption);
  if (!m_pages.empty()) {
    // The first page is shown by a direct call; an empty sheet selects and shows nothing.
    s.SetCurSel(kPages, 0);
    ShowPage(0);
  }
  return true;
}

// Asks the registry as well as the record, because a page closed by the user leaves its old id and
// pointer behind in m_held.
bool CSettingsSheet::IsPageOpen(int row) const {
  if (row < 0 || row >= static_cast<int>(m_held.size()))
    return false;
  const Held &held = m_held[static_cast<size_t>(row)];
  return held.window != 0 && Services().windows().Exists(held.window);
}

plat::CDialogModel *CSettingsSheet::OpenPage(int row) const {
  return IsPageOpen(row) ? m_held[static_cast<size_t>(row)].page : nullptr;
}

bool CSettingsSheet::ShowPage(int row) {
  if (row < 0 || row >= static_cast<int>(m_pages.size()))
    return false;
  plat::WindowRegistry &windows = Services().windows();
  Held &held = m_held[static_cast<size_t>(row)];
  if (IsPageOpen(row)) {
    windows.Show(held.window, plat::kSwShowNormal);
    windows.BringToTop(held.window);
    return true;
  }
  const SettingsSheetPage &page = m_pages[static_cast<size_t>(row)];
  // Drops a stale record first, so the row reads as not open if another window has the caption or
  // the making fails.
  held = {};
  // The page opened on its own from the menu stays its own window: the
  // sheet brings it forward and leaves its apply to it.
  if (const plat::WindowId open = windows.FindByTitle(page.caption, true)) {
    windows.BringToTop(open);
    return true;
  }
  plat::CDialogModel *made = page.make ? page.make(m_context) : nullptr;
  if (!made) {
    BugOutLog(1, kSettingsSheetSource, __LINE__, "CSettingsSheet: page '%s' could not be made", page.kind.c_str());
    return false;
  }
  held = {made, made->GetSafeHwnd()};
  return true;
}

void CSettingsSheet::OnOK() {
  for (int row = 0; row < static_cast<int>(m_pages.size()); ++row) {
    plat::CDialogModel *page = OpenPage(row);
    if (!page)
      continue;
    // The id is copied before the dispatch: an accepting page may be deleted by it, and `page`
    // must not be touched afterwards.
    const plat::WindowId window = m_held[static_cast<size_t>(row)].window;
    // The page's own OK: it applies and closes, or refuses and stays.
    page->Dispatch(plat::kWmCommand, plat::MakeWParam(plat::kIdOk, plat::kBnClicked), 0);
    // A window still registered is the only sign of a refusal. ShowPage then takes its
    // already-open branch and makes nothing new.
    if (Services().windows().Exists(window)) {
      Surface().SetCurSel(kPages, row);
      ShowPage(row);
      return;
    }
    // An applied row is emptied, so if row 1 refuses after row 0 applied, the next OK starts its
    // work at row 1.
    m_held[static_cast<size_t>(row)] = {};
  }
  // Modeless from the menu, modal from the logon: the sheet goes either way.
  EndDialog(plat::kIdOk);
}

void CSettingsSheet::OnCancel() {
  CloseHeldPages();
  EndDialog(plat::kIdCancel);
}

void CSettingsSheet::OnDestroy() {
  // Covers ways out other than OK and Cancel; after those the rows are already empty and this does
  // nothing.
  CloseHeldPages();
  Closed();
}

void CSettingsSheet::CloseHeldPages() {
  plat::WindowRegistry &windows = Services().windows();
  for (int row = 0; row < static_cast<int>(m_held.size()); ++row) {
    if (IsPageOpen(row))
      windows.Close(m_held[static_cast<size_t>(row)].window);
    m_held[static_cast<size_t>(row)] = {};
  }
}

void CSettingsSheet::Closed() {
  if (!m_closed)
    return;
  // The step is moved out and the member cleared before the call, so a call that leads back here
  // finds nothing to run.
  std::function<void()> closed = std::move(m_closed);
  m_closed = nullptr;
  closed();
}

bool OpenSettingsSheet(const WindowContext &context, const SettingsSheetRequest &request) {
  plat::WindowRegistry &windows = context.services.windows();
  if (const plat::WindowId open = windows.FindByKind("CSettingsSheet")) {
    windows.Show(open, plat::kSwShowNormal);
    windows.BringToTop(open);
    return true;
  }
  auto *sheet = new CSettingsSheet(context, SettingsSheetPagesFor(request.pages, context), request.closed);
  sheet->SetAutoDelete(true);
  if (!sheet->Create(context.owner))
    return false;
  sheet->ShowWindow(plat::kSwShowNormal);
  return true;
}

} // namespace qel
