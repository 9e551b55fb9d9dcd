/*
 * Builds and runs the resizable dialog that holds one list control, served by a CReporterListView
 * the dialog owns. Messages that arrive with an order, an account or a sort request are handed
 * straight to that list, and the list sends title text back through a sink. OnInitDialog prepares
 * the list before attaching it to the control, OnSize keeps it filling the client area, and
 * OnDestroy detaches it. The hidden flag belongs to the owner, while the rectangle and the "Hide"
 * value go to the "Reporter" settings section.
 */
#include "app/blotter/windows/ReporterFrame.h"

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace qel {
namespace {

// An edge of the saved rectangle; false (logged) when the text is no whole
// number of 32 bits.
bool ReporterFrameEdge(const char *key, int &value) {
  // On every false return value stays untouched, so RestorePlacement keeps the window's current
  // edge for it. A missing key is silent; only unreadable text is logged.
  const std::string text = dov::GetIniString("Reporter", key, "");
  if (text.empty())
    return false;
  const dov::NumberOr<int32_t> read = dov::ReadInt32(text, key);
  if (!read) {
    BugOutLog(1, "QEL", __LINE__, "CReporterFrame::RestorePlacement() [Reporter] %s", read.error().Describe().c_str());
    return false;
  }
  value = *read;
  return true;
}

} // namespace

CReporterFrame::CReporterFrame(plat::WindowServices &services, ReporterHost &host, ReporterFrameOwner *owner)
    : plat::CDialogModel(services, Template()), m_pMainFrame(owner),
      m_pReporterListView(std::make_unique<CReporterListView>(services, host)) {
  // The sink captures this without guarding its lifetime, which holds because the frame owns the
  // list. HasSurface covers title updates that come before the window exists or after it is gone.
  m_pReporterListView->SetTitleSink([this](const std::string &title) {
    if (HasSurface())
      Surface().SetTitle(title);
  });
  // The order travels in wparam and the account as a C string in lparam, both as bare pointers, so
  // they must still be valid when the message is handled. Both null asks for a full rebuild.
  OnMessage(kMsgReporterFilterOrPermission, [this](plat::WParam wparam, plat::LParam lparam) -> plat::LResult {
    return m_pReporterListView->OnOrdersFilterOrPermissionChange(reinterpret_cast<DotOrder *>(wparam),
                                                                 reinterpret_cast<const char *>(lparam));
  });
  OnMessage(kMsgSortReports, [this](plat::WParam, plat::LParam) -> plat::LResult {
    m_pReporterListView->OnSortReports();
    return 0;
  });
}

CReporterFrame::~CReporterFrame() = default;

const plat::DialogTemplate &CReporterFrame::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Reporter";
    t.cx = 420;
    t.cy = 160;
    t.style = plat::kDsResizable;
    t.controls = {
        plat::Ctl(kReportList, plat::ControlKind::kListView, "", 0, 0, 420, 160, plat::kCsVScroll | plat::kCsHScroll)};
    return t;
  }();
  return tmpl;
}

bool CReporterFrame::OnInitDialog() {
  m_pReporterListView->SetWindow(GetSafeHwnd());
  m_pReporterListView->OnCreate();
  if (HasSurface()) {
    Surface().AttachList(kReportList, m_pReporterListView.get());
    const plat::Size client = Surface().GetClientSize();
    Surface().MoveControl(kReportList, plat::Rect{0, 0, client.cx, client.cy});
  }
  // Without an owner nobody holds a hidden flag, so the list counts as visible.
  m_pReporterListView->SetVisible(!(m_pMainFrame && m_pMainFrame->IsReporterHidden()));
  return true;
}

void CReporterFrame::OnSize(int, int cx, int cy) {
  if (HasSurface() && Surface().HasControl(kReportList))
    Surface().MoveControl(kReportList, plat::Rect{0, 0, cx, cy});
}

void CReporterFrame::ToggleHidden() {
  if (m_pMainFrame) {
    const bool hidden = !m_pMainFrame->IsReporterHidden();
    m_pMainFrame->SetReporterHidden(hidden);
    ShowWindow(hidden ? plat::kSwHide : plat::kSwShowNormal);
    dov::WriteIniInt("Reporter", "Hide", hidden ? 1 : 0);
    m_pReporterListView->SetVisible(!hidden);
    // ShowReport does not reset the rows while the list is not visible, so the list is redrawn
    // when it comes back.
    if (!hidden)
      m_pReporterListView->Repaint();
  }
  if (ColumnLayout *layout = m_pReporterListView->m_pColumnLayout.get())
    layout->ReadFromHeader(&m_pReporterListView->GetHeaderCtrl());
}

void CReporterFrame::RestorePlacement() {
  if (!HasSurface())
    return;
  plat::WindowPlacement placement;
  if (!Surface().GetPlacement(placement))
    return;
  plat::Rect rect = placement.normal;
  bool any = ReporterFrameEdge("WndLeft", rect.left);
  // The read stands left of || so that it always runs; the other way round, one good edge would
  // short-circuit the reads after it.
  any = ReporterFrameEdge("WndTop", rect.top) || any;
  any = ReporterFrameEdge("WndWidth", rect.right) || any;
  any = ReporterFrameEdge("WndHeight", rect.bottom) || any;
  // An empty or inside-out rectangle is no place to put the window.
  if (!any || rect.right <= rect.left || rect.bottom <= rect.top)
    return;
  placement.normal = rect;
  Surface().SetPlacement(placement);
}

void CReporterFrame::SavePlacement() {
  if (!HasSurface())
    return;
  plat::WindowPlacement placement;
  if (!Surface().GetPlacement(placement))
    return;
  dov::WriteIniInt("Reporter", "WndTop", placement.normal.top);
  dov::WriteIniInt("Reporter", "WndLeft", placement.normal.left);
  // Edges are written, not extents: a window from left 100 to right 520 stores WndWidth 520, and
  // RestorePlacement reads it back as the right edge.
  dov::WriteIniInt("Reporter", "WndHeight", placement.normal.bottom);
  dov::WriteIniInt("Reporter", "WndWidth", placement.normal.right);
}

void CReporterFrame::OnDestroy() {
  if (m_pMainFrame)
    m_pMainFrame->ForgetReporterFrame();
  SavePlacement();
  if (HasSurface())
    Surface().AttachList(kReportList, nullptr);
}

} // namespace qel
