/*
 * Shows the commentary of one strategy in its own window, with ordinary lines in a list and lines
 * marked "*" in a status text. An open request finds the window already showing that strategy or
 * creates one, which enters itself in a shared list of open windows. Change notes look the window
 * up there and make it fetch the lines it has not taken yet, counted by m_shown. The window keeps
 * the strategy's id and looks the strategy up on each use, so it must cope with the strategy being
 * gone.
 */
#include "app/tools/windows/StrategyCommentary.h"

#include <algorithm>

#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/windows/StrategyWindowSource.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kCommentarySource = "StrategyCommentary";
// The time stamp in front of every commentary line: "hh:mm:ss.mmm  ".
constexpr size_t kCommentaryStampLength = 14;
// 20 seconds, counted in the 100-nanosecond units of the system file time.
constexpr int64_t kCommentaryStatusLifetime = 20 * 10'000'000LL;

} // namespace

// Destroying a window changes the list under this loop, so the last entry is fetched afresh each
// time instead of iterating. The loop relies on the windows deleting themselves when destroyed.
StrategyCommentaryWindows::~StrategyCommentaryWindows() {
  while (!m_open.empty()) {
    CStrategyCommentaryDisplay *window = m_open.back();
    if (window->HasSurface())
      window->DestroyWindow(); // deletes it, and with it its entry
    else
      m_open.pop_back();
  }
}

// Entries without a surface are passed over, because a window is listed from its constructor on,
// before it has been created on screen.
CStrategyCommentaryDisplay *StrategyCommentaryWindows::Find(int32_t strategyId) const {
  for (CStrategyCommentaryDisplay *window : m_open)
    if (window->StrategyId() == strategyId && window->HasSurface())
      return window;
  return nullptr;
}

// Built once, on the first call, and shared by all windows of this kind.
const plat::DialogTemplate &CStrategyCommentaryDisplay::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Strategy Commentary";
    t.cx = 560;
    t.cy = 142;
    t.style = plat::kDsResizable;
    t.controls = {
        plat::Ctl(kClose, plat::ControlKind::kButton, "Close", 4, 4, 40, 14),
        plat::Ctl(kStatus, plat::ControlKind::kStatic, "Star Msg", 50, 7, 506, 8),
        plat::Ctl(kList, plat::ControlKind::kListBox, "", 4, 22, 552, 116, plat::kCsVScroll | plat::kCsHScroll),
    };
    return t;
  }();
  return tmpl;
}

// Enters the window in the list, which must outlive it because the destructor takes the entry out
// again.
CStrategyCommentaryDisplay::CStrategyCommentaryDisplay(plat::WindowServices &services, StrategyWindowSource &source,
                                                       StrategyCommentaryWindows &windows, int32_t strategyId)
    : CDialogModel(services, Template()), m_source(source), m_windows(windows), m_strategyId(strategyId) {
  m_windows.m_open.push_back(this);
}

CStrategyCommentaryDisplay::~CStrategyCommentaryDisplay() {
  auto &open = m_windows.m_open;
  // Does nothing if the entry has already been dropped from the list.
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// Once m_gone is set the source is no longer asked, so every caller has to handle null.
Strategy *CStrategyCommentaryDisplay::Find() { return m_gone ? nullptr : m_source.FindStrategy(m_strategyId); }

// Returns null when the context lacks a view, the strategy is unknown or the dialog cannot be
// created. A window already open only gets the new title and comes to the front.
CStrategyCommentaryDisplay *CStrategyCommentaryDisplay::Show(const WindowContext &context, int32_t strategyId,
                                                             const std::string &title) {
  auto *source = context.Find<StrategyWindowSource>();
  auto *windows = context.Find<StrategyCommentaryWindows>();
  if (source == nullptr || windows == nullptr || source->FindStrategy(strategyId) == nullptr)
    return nullptr;
  CStrategyCommentaryDisplay *window = windows->Find(strategyId);
  if (window == nullptr) {
    window = new CStrategyCommentaryDisplay(context.services, *source, *windows, strategyId);
    // The window owns itself from here on: destroying it deletes it, so callers must not delete
    // the pointer they get.
    window->SetAutoDelete(true);
    if (!window->Create(0)) {
      BugOutLog(4, kCommentarySource, __LINE__, "Strategy[%d]::ShowCommentary() Create Dialog failed.",
                static_cast<int>(strategyId));
      return nullptr;
    }
  }
  window->Surface().SetTitle(title);
  window->ShowWindow(plat::kSwShowNormal);
  window->Surface().BringToTop();
  return window;
}

bool CStrategyCommentaryDisplay::OnInitDialog() {
  Surface().SetText(kStatus, "");
  Strategy *strategy = Find();
  if (strategy != nullptr && strategy->GetManager() != nullptr) {
    int x = 0;
    int y = 0;
    strategy->GetManager()->GetNextWindowPosition(x, y);
    plat::WindowPlacement placement;
    if (Surface().GetPlacement(placement)) {
      const int width = placement.normal.Width();
      const int height = placement.normal.Height();
      // Only the corner moves and the size is kept. A window 500 by 150 placed at 30, 40 becomes
      // 30, 40, 530, 190.
      placement.normal = plat::Rect{x, y, x + width, y + height};
      Surface().SetPlacement(placement);
    }
  }
  RefreshLines();
  if (strategy != nullptr) {
    const std::string report = strategy->GetReportText();
    // An empty report leaves the clipboard as the user had it.
    if (!report.empty())
      Services().clipboard().SetText(report);
  }
  return true;
}

// Appends only what is new since the last call, so it can be called for every change note. Without
// a surface or a strategy it leaves the shown lines alone.
void CStrategyCommentaryDisplay::RefreshLines() {
  if (!HasSurface())
    return;
  Strategy *strategy = Find();
  if (strategy == nullptr)
    return;
  plat::ControlSurface &s = Surface();
  const int count = s.GetCount(kList);
  // The list follows new lines while its last line is the chosen one (or
  // none is chosen); a line the user picked higher up keeps the view.
  const int chosen = s.GetCurSel(kList);
  // Must be worked out before lines are added, since the old last row is no longer the last one
  // afterwards.
  const bool atEnd = chosen < 0 || chosen >= count - 1;
  const size_t shownBefore = m_shown;
  const std::vector<std::string> &lines = strategy->GetCommentary();
  const int64_t now = plat::GetSystemTimeAsFileTime();
  // If the commentary has become shorter than m_shown, the start is capped at its size and nothing
  // is added.
  for (size_t i = std::min(m_shown, lines.size()); i < lines.size(); ++i) {
    const std::string &line = lines[i];
    // In "09:30:00.000  *Paused" the stamp and its two spaces fill positions 0 to 13, so the mark
    // is at 14. The length is tested first to keep the index in range.
    if (line.size() > kCommentaryStampLength && line[kCommentaryStampLength] == '*') {
      s.SetText(kStatus, line);
      m_statusTime = now;
    } else {
      s.AddString(kList, line);
    }
  }
  m_shown = lines.size();
  // The strategy's own "*" status line, as it last set it.
  const std::string &status = strategy->GetCommentaryStatus();
  // Only a status newer than the one shown is taken, so an older one cannot replace a "*" line
  // just read.
  if (!status.empty() && strategy->m_StatusTextTime > m_statusTime) {
    s.SetText(kStatus, status);
    m_statusTime = strategy->m_StatusTextTime;
  }
  // Has to follow the block above. Clearing resets the time to 0, so an old status is taken up
  // again on the next refresh and must be cleared in that same call.
  if (m_statusTime != 0 && now - m_statusTime > kCommentaryStatusLifetime) {
    s.SetText(kStatus, "");
    m_statusTime = 0;
  }
  const int total = s.GetCount(kList);
  // Selects the last row only if rows were added. Until ten commentary lines had been taken, "*"
  // lines included, it does so even when the user picked a higher row.
  if ((atEnd || shownBefore < 10) && total > 0 && total != count)
    s.SetCurSel(kList, total - 1);
}

// Stretches both controls to the new right edge, and the list to the bottom as well, while their
// top left corners stay. Nothing moves until more than three lines have been taken.
void CStrategyCommentaryDisplay::OnSize(int type, int cx, int cy) {
  if (type != plat::kSizeRestored || m_shown <= 3 || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const plat::Rect list = s.GetControlRect(kList);
  s.MoveControl(kList, plat::Rect{list.left, list.top, cx, cy});
  const plat::Rect status = s.GetControlRect(kStatus);
  s.MoveControl(kStatus, plat::Rect{status.left, status.top, cx, status.bottom});
}

void CStrategyCommentaryDisplay::OnDestroy() {
  // Only a strategy still there hears that its window went.
  if (Strategy *strategy = Find())
    strategy->OnCommentaryWindowClosed();
}

void RegisterStrategyCommentaryWindow(WindowKinds &kinds) {
  kinds.Add(kStrategyCommentaryKind,
            {.open = [](WindowContext &context, const StrategyCommentaryRequest &request) -> WindowAnswer<> {
               const auto id = dov::ReadInt32(request.strategyId, "strategy id");
               // An id that is not a number is logged and answered as not opened. The notes below
               // ignore such an id silently.
               if (!id) {
                 BugOutLog(1, kCommentarySource, __LINE__, "%s", id.error().Describe().c_str());
                 return {};
               }
               return {.opened = CStrategyCommentaryDisplay::Show(context, *id, request.title) != nullptr};
             },
             .needs = NeedsViews<StrategyWindowSource, StrategyCommentaryWindows>(),
             .notify =
                 [](WindowContext &context, WindowNote note, const std::string &argument) {
                   // Other notes are dropped before their argument is read, since only these two
                   // are taken to carry a strategy id.
                   if (note != WindowNote::kStrategyChanged && note != WindowNote::kStrategyGone)
                     return;
                   auto *windows = context.Find<StrategyCommentaryWindows>();
                   const auto id = dov::ReadInt32(argument, "strategy id");
                   if (windows == nullptr || !id)
                     return;
                   CStrategyCommentaryDisplay *window = windows->Find(*id);
                   if (window == nullptr)
                     return;
                   if (note == WindowNote::kStrategyGone)
                     window->LetGo();
                   else
                     window->RefreshLines();
                 }});
}

} // namespace qel
