/*
 * Runs the charts window: it keeps the curves its owner hands over, draws them as one draw list
 * and turns mouse, calendar and timer input into new state. Content goes in through
 * SetChartContent, which posts one paint; Paint draws it and refreshes the layout that the mouse
 * handlers then use to find buttons and charts. Zoom changes go to the owner at once, while a
 * chosen date waits for the next timer tick. The owner pointer is the shared link between both
 * sides, and Detach must drop it before either goes away.
 */
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"

#include <limits>

#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace qel {

namespace {

constexpr const char *kChartsSource = "OptionAnalyticsChartsDlg";
// The window's own paint request (WM_PAINT), posted so that a paint
// follows the hand-over once the loop turns.
constexpr uint32_t kChartsPaint = 0x000F;
// One day in the 100-nanosecond units of a file time: 24 * 3600 * 10,000,000.
constexpr int64_t kChartsDay = 864000000000LL;
// Wide enough for any one line of the picture.
constexpr int kChartsMeasureWidth = 1 << 20;

// Today's New York date, the time of day cleared.
plat::SystemTime ChartsToday() {
  plat::SystemTime today;
  plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), today);
  today.wHour = today.wMinute = today.wSecond = today.wMilliseconds = 0;
  return today;
}

// Keeps the time of day, unlike ChartsToday, whose cleared time is needed to compare whole days.
plat::SystemTime ChartsNow() {
  plat::SystemTime now;
  plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), now);
  return now;
}

} // namespace

COptionAnalyticsChartsDlg::COptionAnalyticsChartsDlg(plat::WindowServices &services, OptionChartsOwner *owner)
    : CDialogModel(services, Template()), m_owner(owner) {
  m_frame.asOf = ChartsNow();
  m_chosenDate = m_frame.asOf;
  OnMessage(kChartsPaint, [this](plat::WParam, plat::LParam) -> plat::LResult {
    // Cleared before painting, so that a Redraw from now on posts a new request instead of being
    // swallowed.
    m_paintPosted = false;
    Paint();
    return 0;
  });
  OnNotify(kCalendar, plat::kDtnDateTimeChange, [this](const plat::NotifyHeader &, plat::LParam) -> plat::LResult {
    OnSelectDate();
    return 0;
  });
}

// Covers a window destroyed without being closed. After an earlier Detach the owner is already
// null and is not called again.
COptionAnalyticsChartsDlg::~COptionAnalyticsChartsDlg() { Detach(); }

COptionAnalyticsChartsDlg *COptionAnalyticsChartsDlg::Open(plat::WindowServices &services, OptionChartsOwner &owner) {
  auto *window = new COptionAnalyticsChartsDlg(services, &owner);
  // Set before Create, because from here on the window frees itself, also when creation fails; the
  // pointer must not be used after that.
  window->SetAutoDelete(true);
  // The desktop is the parent: the charts stay when their owner is
  // minimised.
  if (!window->Create(0)) {
    BugOutLog(1, kChartsSource, __LINE__, "COptionAnalyticsChartsDlg::Create failed");
    return nullptr; // deleted by the failed creation
  }
  window->ShowWindow(plat::kSwShowNormal);
  window->Surface().BringToTop();
  return window;
}

bool COptionAnalyticsChartsDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_area.Attach(*this, kChartArea);
  Surface().SetIcon(4);
  const plat::Size client = Surface().GetClientSize();
  // The size must be known before the first Paint, which draws nothing at zero width or height.
  m_frame.cx = client.cx;
  m_frame.cy = client.cy;
  Surface().MoveControl(kChartArea, plat::Rect{0, 0, client.cx, client.cy});
  Surface().Show(kCalendar, false);
  // The timer runs until Detach; its ticks do nothing unless a date choice is pending.
  SetTimer(kTimer, kTimerMs);
  Paint();
  return true;
}

void COptionAnalyticsChartsDlg::Detach() {
  if (OptionChartsOwner *owner = m_owner) {
    // Cleared before the call, so that an owner that closes the charts from inside DetachCharts
    // comes back to a null pointer and is not called twice.
    m_owner = nullptr;
    owner->DetachCharts(*this);
  }
  // Detach also runs when the window is already gone, and then there is no timer left to stop.
  if (HasSurface())
    KillTimer(kTimer);
}

void COptionAnalyticsChartsDlg::OnCancel() {
  Detach();
  DestroyWindow();
}

void COptionAnalyticsChartsDlg::PostNcDestroy() {
  // Catches destruction that did not pass through OnCancel or CloseCharts. It precedes the base
  // call, after which a self-deleting window may no longer exist.
  Detach();
  CDialogModel::PostNcDestroy();
}

// The owner's way to close the window; it still gets its DetachCharts call. Nothing may touch
// members after DestroyWindow, since the object may be deleted.
void COptionAnalyticsChartsDlg::CloseCharts() {
  Detach();
  if (HasSurface())
    DestroyWindow();
}

void COptionAnalyticsChartsDlg::SetChartContent(const OptionChartContent &content) {
  m_content = content;
  Redraw();
}

void COptionAnalyticsChartsDlg::Redraw() {
  // Several hand-overs in one turn of the loop share one paint. Without a surface the content just
  // waits for the paint in OnInitDialog.
  if (m_paintPosted || !HasSurface())
    return;
  m_paintPosted = PostMessage(kChartsPaint);
  if (!m_paintPosted)
    Paint();
}

void COptionAnalyticsChartsDlg::Paint() {
  if (!HasSurface() || m_frame.cx <= 0 || m_frame.cy <= 0)
    return;
  const plat::ControlSurface &surface = Surface();
  // Also renews m_layout, so hit tests match what is on screen. The list is kept because
  // PressButton looks up the button's item in it.
  m_lastDrawing = DrawOptionCharts(
      m_content, m_frame,
      [&surface](const std::string &text) { return surface.MeasureText(kChartArea, text, kChartsMeasureWidth); },
      m_layout);
  Surface().SetDrawList(kChartArea, m_lastDrawing);
}

void COptionAnalyticsChartsDlg::OnSize(int type, int cx, int cy) {
  if (type == plat::kSizeMinimized) {
    // Zero size makes Paint return early until a later OnSize brings real numbers.
    m_frame.cx = m_frame.cy = 0;
    return;
  }
  m_frame.cx = cx;
  m_frame.cy = cy;
  if (!HasSurface())
    return;
  Surface().MoveControl(kChartArea, plat::Rect{0, 0, cx, cy});
  Paint();
}

void COptionAnalyticsChartsDlg::OnTimer(uintptr_t id) {
  if (id != kTimer || !m_pending)
    return;
  // Cleared first, so each choice reaches the owner at most once.
  m_pending = false;
  if (!m_owner || m_dayOffset < 0) {
    m_dayOffset = 0;
    return;
  }
  // Choosing the day already in force skips the recalculation but still updates the date shown.
  if (m_owner->GetChartDayOffset() != m_dayOffset) {
    m_owner->SetChartDayOffset(m_dayOffset);
    m_owner->RefreshCharts();
  }
  m_frame.asOf = m_chosenDate;
  Paint();
}

void COptionAnalyticsChartsDlg::PressButton(int button) {
  // The pressed button shows in its pressed colours until the next paint.
  const plat::Rect &rect = m_layout.buttons[static_cast<size_t>(button)];
  for (const plat::DrawItem &item : m_lastDrawing.items) {
    if (item.rect != rect || item.text != kChartButtonTexts[button])
      continue;
    plat::DrawItem pressed = item;
    pressed.text_color = kChartPressedText;
    pressed.fill = kChartPressedBack;
    m_lastDrawing.Apply({pressed});
    Surface().UpdateDrawItems(kChartArea, {pressed});
    break;
  }
  switch (button) {
  case kChartZoomOut:
    if (!m_owner)
      return;
    // From 2 the factor drops to 1 and the curves are refreshed; from 1 it would reach 0, so it
    // stays 1 with no refresh.
    if (m_owner->GetChartZoomFactor() - 1 < 1) {
      m_owner->SetChartZoomFactor(1);
      return;
    }
    m_owner->SetChartZoomFactor(m_owner->GetChartZoomFactor() - 1);
    m_owner->RefreshCharts();
    return;
  case kChartZoomIn:
    if (!m_owner)
      return;
    // No limit but the number's own.
    if (m_owner->GetChartZoomFactor() < std::numeric_limits<int32_t>::max())
      m_owner->SetChartZoomFactor(m_owner->GetChartZoomFactor() + 1);
    m_owner->RefreshCharts();
    return;
  case kChartZoomReset:
    if (!m_owner)
      return;
    m_owner->SetChartZoomFactor(2);
    m_owner->RefreshCharts();
    return;
  case kChartAdjustDate: {
    // The calendar opens on the last choice, 2 pixels under the button and with its own size kept.
    Surface().SetDateTime(kCalendar, &m_chosenDate);
    const plat::Rect &adj = m_layout.buttons[kChartAdjustDate];
    const plat::Rect now = Surface().GetControlRect(kCalendar);
    Surface().MoveControl(kCalendar,
                          plat::Rect{adj.left, adj.bottom + 2, adj.left + now.Width(), adj.bottom + 2 + now.Height()});
    Surface().Show(kCalendar, true);
    return;
  }
  default:
    return;
  }
}

void COptionAnalyticsChartsDlg::OnLButtonDown(int x, int y) {
  m_leftDown = true;
  const int button = ChartButtonAt(m_layout, x, y);
  if (button >= 0)
    PressButton(button);
  // A press inside a chart starts the readout at once.
  OnMouseMove(x, y);
}

// A readout stays on screen until the next mouse move, which finds the button up and clears it.
void COptionAnalyticsChartsDlg::OnLButtonUp(int, int) { m_leftDown = false; }

void COptionAnalyticsChartsDlg::OnMouseMove(int x, int y) {
  bool had = false;
  // At most one band shows a readout: all flags are cleared, then one may be set. The old state is
  // kept so that leaving a chart repaints once to erase it.
  for (bool &flag : m_frame.readout) {
    had = had || flag;
    flag = false;
  }
  m_frame.readoutX = m_frame.readoutY = 0;
  const int band = ChartBandAt(m_layout, y);
  // Both edges are excluded: with left 50 and plotWidth 400, x from 51 to 449 counts.
  if (m_leftDown && m_layout.left < x && x < m_layout.left + m_layout.plotWidth && band >= 0) {
    m_frame.readout[static_cast<size_t>(band)] = true;
    m_frame.readoutX = x;
    m_frame.readoutY = y;
    Paint();
    return;
  }
  if (had)
    Paint();
}

void COptionAnalyticsChartsDlg::OnLButtonDblClk(int x, int y) {
  if (x >= m_layout.left + m_layout.plotWidth)
    return;
  const int band = ChartGridBandAt(m_layout, y);
  if (band < 0)
    return;
  m_frame.grid[static_cast<size_t>(band)] = !m_frame.grid[static_cast<size_t>(band)];
  Paint();
}

void COptionAnalyticsChartsDlg::OnSelectDate() {
  plat::SystemTime picked;
  if (!Surface().GetDateTime(kCalendar, picked))
    return;
  // With both times of day cleared, the difference is a whole number of days: 30 January to 4
  // February gives 5.
  picked.wHour = picked.wMinute = picked.wSecond = picked.wMilliseconds = 0;
  Surface().Show(kCalendar, false);
  const plat::SystemTime today = ChartsToday();
  plat::FileTime pickedTime = 0, todayTime = 0;
  if (!plat::SystemTimeToFileTime(picked, pickedTime) || !plat::SystemTimeToFileTime(today, todayTime))
    return;
  if (pickedTime < todayTime) {
    // The past cannot be valued: the choice returns to today.
    m_chosenDate = today;
    Surface().SetDateTime(kCalendar, &today);
    return;
  }
  m_chosenDate = picked;
  const int64_t days = (pickedTime - todayTime) / kChartsDay;
  m_dayOffset =
      days > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(days);
  // OnTimer passes the offset on; until then the picture keeps the old date.
  m_pending = true;
  Paint();
}

// Coordinates pass unchanged because the area is placed at the client area's origin. The other
// three handlers rely on this too.
bool COptionAnalyticsChartsDlg::ChartArea::OnLButtonDown(int x, int y) {
  m_owner.OnLButtonDown(x, y);
  return true;
}

bool COptionAnalyticsChartsDlg::ChartArea::OnLButtonUp(int x, int y) {
  m_owner.OnLButtonUp(x, y);
  return true;
}

bool COptionAnalyticsChartsDlg::ChartArea::OnMouseMove(int x, int y) {
  m_owner.OnMouseMove(x, y);
  return true;
}

bool COptionAnalyticsChartsDlg::ChartArea::OnLButtonDblClkAt(int x, int y) {
  m_owner.OnLButtonDblClk(x, y);
  return true;
}

void RegisterOptionChartsWindow(WindowKinds &kinds) {
  kinds.Add(
      kOptionChartsWindowKind,
      {.open = [](WindowContext &context, const OptionChartsRequest &request) -> WindowAnswer<OptionChartsDisplay *> {
        const OptionChartsRequest *input = &request;
        // A request without an owner is refused here, although the constructor would accept one.
        if (!input->owner) {
          BugOutLog(2, kChartsSource, __LINE__, "COptionAnalyticsChartsDlg: opened without an owner");
          return {};
        }
        COptionAnalyticsChartsDlg *window = COptionAnalyticsChartsDlg::Open(context.services, *input->owner);
        if (!window)
          return {};
        // The caller gets a pointer it does not own: the window deletes itself, so the pointer is
        // good only until DetachCharts is called.
        return {.opened = true, .code = 0, .output = static_cast<OptionChartsDisplay *>(window)};
      }});
}

} // namespace qel
