/*
 * Keeps the report window and answers its questions about the station. Create makes the window and
 * registers its menu commands with the main frame; reports, timer ticks and filter changes then go
 * to the window's list, and are dropped while there is no window. The window asks back through
 * this object, which draws on the document, the settings, the order appliers and the main frame.
 * The hidden and always-on-top flags are kept by the main frame, so they are read from there each
 * time.
 */
#include "app/ui/frame/FrameReporter.h"

#include <algorithm>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/RouterLinks.h"
#include "app/foundation/DocAccess.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

FrameReporter::FrameReporter(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                             CMainFrame &frame)
    : m_services(services), m_doc(doc), m_router(roles.router), m_appliers(roles.appliers), m_settings(roles.settings),
      m_frame(frame) {}

FrameReporter::~FrameReporter() { Destroy(); }

bool FrameReporter::Create() {
  auto *window = new CReporterFrame(m_services, *this, this);
  // The window deletes itself once destroyed, so m_window is not an owning pointer and must never
  // be deleted here.
  window->SetAutoDelete(true);
  if (!window->Create(m_frame.GetSafeHwnd())) {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() the report window could not be created");
    return false;
  }
  // Stored only after the window was created. After a failure m_window stays null, and the methods
  // that test it do nothing.
  m_window = window;
  m_window->RestorePlacement();
  if (m_window->HasSurface())
    m_window->Surface().SetTopMost(m_frame.ReporterOnTop());
  // Shown last, after placement and topmost state are set, so the window does not first appear in
  // the wrong place.
  m_window->ShowWindow(IsReporterHidden() ? plat::kSwHide : plat::kSwShowNormal);

  m_frame.SetCommandHandler(kCmdReporterTypeface, [this] { OnReporterTypeface(); });
  // The test reads m_window each time it is called, so it follows the window's life after Create.
  // The typeface command is registered without it, and its handler tests for the window itself.
  auto exists = [this] { return m_window != nullptr; };
  m_frame.SetCommandHandler(
      kCmdReporterAlwaysOnTop, [this] { OnReporterAlwaysOnTop(); }, exists);
  m_frame.SetCommandHandler(
      kCmdReporterHide, [this] { OnReporterHide(); }, exists);
  m_frame.SetCommandHandler(
      kCmdReporterFilter, [this] { OnReporterFilter(); }, exists);
  return true;
}

// May be called more than once: a second call finds m_window null and does nothing. The destructor
// relies on this when the window is already gone.
void FrameReporter::Destroy() {
  if (m_window)
    m_window->DestroyWindow(); // forgets itself through ForgetReporterFrame
  m_window = nullptr;
}

void FrameReporter::AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t number, std::string_view text) {
  if (m_window)
    m_window->List().AddReport(ReporterRecordOf(report, order), order, number, text);
}

void FrameReporter::OnTitleTimer() {
  if (!m_window)
    return;
  CReporterListView &list = m_window->List();
  // While the list is still adding, the changed mark is left set, so the title is brought up to
  // date on a later tick instead of being lost.
  if (!list.SelectionChanged() || list.IsAdding())
    return;
  list.UpdateFrameTitle();
  list.ClearSelectionChanged();
}

void FrameReporter::PostFilterOrPermissionChange(DotOrder *order, const std::string &account) {
  plat::MessageLoop *loop = m_services.loop();
  if (!loop || !m_window)
    return;
  // The message carries the account's text by address, read after the
  // caller's text is gone: it points into the texts kept here for the day
  // (a set never moves its elements).
  const char *text = nullptr;
  // An order takes precedence, and the account is then not sent. With neither, both message
  // parameters are null. An account posted before is not stored again: insert returns the element
  // already in the set, so its address is reused.
  if (!order && !account.empty())
    text = m_postedAccounts.insert(account).first->c_str();
  loop->PostMessage(m_window->GetSafeHwnd(), kMsgReporterFilterOrPermission, reinterpret_cast<plat::WParam>(order),
                    reinterpret_cast<plat::LParam>(text));
}

bool FrameReporter::IsShownInBlotter(DotOrder &order) const { return m_frame.Blotter().IsShownInBlotter(order); }

void FrameReporter::OnReporterTypeface() {
  if (!m_window)
    return;
  CReporterListView &list = m_window->List();
  // The choice starts from the list's present font and is changed in place by the dialog. A cancel
  // returns before the list is touched.
  plat::FontChoice font{list.FontFace(), list.FontPoints()};
  if (!m_services.fonts().ChooseFont(font, m_frame.GetSafeHwnd()))
    return;
  list.SetReporterFont(font.face, font.points);
}

void FrameReporter::OnReporterAlwaysOnTop() {
  if (!m_window)
    return;
  const bool onTop = !m_frame.ReporterOnTop();
  // The frame sets both flags in one call, so the hidden flag is read and handed back unchanged.
  // The new state is recorded even when the window has no surface to apply it to.
  m_frame.SetReporterFlags(m_frame.ReporterHidden(), onTop);
  if (m_window->HasSurface())
    m_window->Surface().SetTopMost(onTop);
}

void FrameReporter::OnReporterHide() {
  if (m_window)
    m_window->ToggleHidden();
}

void FrameReporter::OnReporterFilter() {
  if (!m_window)
    return;
  CReporterListView &list = m_window->List();
  list.m_bFilter = !list.m_bFilter;
  // The flag is flipped and saved before the message is posted, so whoever handles the message
  // finds the new filter state.
  WriteSetting(kReporterFilterRow, list.m_bFilter ? 1 : 0);
  PostFilterOrPermissionChange(nullptr);
}

bool FrameReporter::IsReporterHidden() const { return m_frame.ReporterHidden(); }
void FrameReporter::SetReporterHidden(bool hidden) { m_frame.SetReporterFlags(hidden, m_frame.ReporterOnTop()); }

// Judged by whether the main window has a handle, not by looking at a document.
bool FrameReporter::HasActiveDocument() const { return m_frame.GetSafeHwnd() != 0; }
bool FrameReporter::IsStartupMode() const { return m_router.IsStartupMode(); }

bool FrameReporter::IsMyCustomer(const std::string &account) const {
  // The frame may have no document; no account then counts as the trader's.
  const FrameStationFacts *doc = m_frame.Document();
  return doc && doc->IsMyCustomer(account);
}

bool FrameReporter::IsMyAllocationAccount(const std::string &account) const {
  const FrameStationFacts *doc = m_frame.Document();
  return doc && doc->IsMyAllocationAccount(account);
}

// The trader's own accounts: a customer or an allocation account of the trader.
bool FrameReporter::IsKnownAccount(const std::string &account) const {
  return IsMyCustomer(account) || IsMyAllocationAccount(account);
}
bool FrameReporter::CanTradeAccount(const std::string &branch) const { return m_doc.CanTradeAccount(branch); }
std::string FrameReporter::StationBranch() const { return m_doc.GetBranch(); }
bool FrameReporter::IsHouseDeskBranch() const { return qel::IsHouseDeskBranch(m_doc.GetBranch()); }

std::string FrameReporter::OrderTrader(DotOrder &order) const {
  const OrderData *data = order.GetOrderData();
  // An order without data gives an empty trader name.
  return data ? data->trader : std::string();
}

std::string FrameReporter::DestinationDisplayName(const std::string &destination) const {
  return m_appliers.Destinations().RouteForQueue(destination);
}

std::string FrameReporter::OptionRouteText(DotOrder &order) const { return order.GetRoutingId(); }

std::string FrameReporter::UnderlyingSymbol(DotOrder &order) const {
  const Security *security = order.GetSecurity();
  return security ? security->GetUnderlyingSymbol() : std::string();
}

bool FrameReporter::BeepOnReport() const { return m_settings.beepOnReport != 0; }
bool FrameReporter::ShowReportAlert() const { return m_settings.showReportAlert != 0; }
void FrameReporter::FlashMainWindow() { m_frame.FlashMainWindow(); }

bool FrameReporter::ReportFlash() const { return m_settings.reportFlash != 0; }

bool FrameReporter::IsMainWindowMinimized() const {
  // A main window without a surface, or whose placement cannot be read, counts as not minimized.
  plat::WindowPlacement placement;
  return m_frame.HasSurface() && m_frame.Surface().GetPlacement(placement) &&
         placement.show_cmd == plat::kSwShowMinimized;
}

void FrameReporter::ShowReportNotifier(const std::string &text, plat::ColorRef color, DotOrder *) {
  m_frame.ShowReportNotifier(text, color);
}

ReporterSound FrameReporter::ReportSound(bool buy, bool foreign) const {
  ExecutionSounds &sounds = m_frame.Sounds();
  const ExecutionSound &sound =
      foreign ? (buy ? sounds.BuyForeign() : sounds.SellForeign()) : (buy ? sounds.Buy() : sounds.Sell());
  // Just one half of the answer carries the sound: a beep code with an empty path, or a wave path
  // with code 0.
  if (sound.beep != kBeepWaveFile)
    return ReporterSound{"", static_cast<uint32_t>(sound.beep)};
  // The settings pages write Windows paths; the file is looked for under its
  // Linux spelling.
  std::string path = sound.wave;
  // Only the separators change: sounds\buy.wav becomes sounds/buy.wav, while letter case and any
  // drive letter stay.
  std::replace(path.begin(), path.end(), '\\', '/');
  return ReporterSound{path, 0};
}

} // namespace qel
