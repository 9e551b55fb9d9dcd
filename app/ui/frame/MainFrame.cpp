/*
 * Runs the station's main window, turning posted messages, commands and timer ticks into calls on
 * the order bar, the blotter, the notices list, the status panes and the document. The constructor
 * wires the handlers, OnCreate ties the models to their controls, and the tool bars stay disabled
 * until OnFirstRouterMessage. Exits that ask questions and exits that do not both end in
 * OnCloseProgram, which destroys the window; m_closing keeps timer work from running once an
 * unasked close has begun. The document and several subsystems may be absent, so they are tested
 * before use.
 */
#include "app/ui/frame/MainFrame.h"

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <utility>

#include "app/blotter/windows/ReporterListView.h"
#include "app/orders/DotNoticeCollection.h"
#include "app/trading/windows/ConfirmExitMsgBox.h"
#include "app/ui/controls/ControlSettings.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/dialect/Notice.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// The blotter's background colour, a 32-bit colour; -1 for none.
struct BackgroundColor {
  // Signed 64 bits hold the -1 beside the highest colour, 4294967295, and leave 0, black, as a
  // real choice.
  int64_t value = -1;
};
constexpr SettingRowOf<BackgroundColor> kBackgroundColorRow = {"Input",   "ColorBackground", SettingType::kInt64Text,
                                                               "-1",      WriteBack::kNone,  &BackgroundColor::value,
                                                               nullptr,   nullptr,           0,
                                                               0xFFFFFFFF};

using plat::ControlKind;
using plat::Ctl;

// File times count steps of 100 nanoseconds, so 5,000,000 of them make half a second.
constexpr plat::FileTime kHalfSecond = 5'000'000;
constexpr plat::FileTime kTwoSeconds = 20'000'000;
// The second button, No, is the default, so a stray Enter does not end the program.
constexpr uint32_t kExitQuestion = plat::kMbYesNo | plat::kMbDefButton2 | plat::kMbIconQuestion | plat::kMbSystemModal;

std::string TrimBoth(const std::string &text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  // A non-blank is known to exist here, so this search cannot fail: "  AB " gives first 2, last 3
  // and a length of 2.
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  return text;
}

} // namespace

const plat::DialogTemplate &CMainFrame::Template() {
  // Built once, on first use, and shared by later calls.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 2;
    t.caption = "QEL";
    t.cx = 640;
    t.cy = 400;
    t.style = plat::kDsResizable;
    // The tab and quote-line bar on top, the two lists under it and the
    // status bar at the foot, each bar from its own layout.
    t.controls = CTabsAndQuoteLineBar::Template().controls;
    t.controls.push_back(Ctl(kBlotterPane, ControlKind::kListView, "", 0, 14, 640, 370));
    // The notices list takes the same rectangle as the blotter, so the two views swap by showing
    // one and hiding the other.
    t.controls.push_back(Ctl(kNoticesPane, ControlKind::kListView, "", 0, 14, 640, 370, plat::kCsHidden));
    for (plat::ControlTemplate pane : CStatusPanes::Template().controls) {
      // The panes' own layout counts from its own top. Moved down by 388, a pane at 0 lies just
      // under the lists, which end at 14 + 370 = 384.
      pane.y += 388;
      t.controls.push_back(pane);
    }
    return t;
  }();
  return tmpl;
}

// The order bar, rebar, blotter and notices are dereferenced here and must not be null. Chrome may
// be missing, in which case m_nullChrome stands in and later calls need no test; the skin stays a
// pointer and is tested at each use.
CMainFrame::CMainFrame(plat::WindowServices &services, Parts parts)
    : CWndModel(services), m_doc(parts.document), m_bar(*parts.order_bar), m_rebar(*parts.rebar),
      m_chrome(parts.chrome ? *parts.chrome : m_nullChrome), m_skin(parts.skin), m_subsystems(parts.subsystems),
      m_blotter(*parts.blotter), m_notices(*parts.notices), m_noticeCollection(parts.notice_collection),
      m_fallbackStyles(std::move(parts.fallback_styles_folder)), m_sounds(services.sound()) {
  // The trading date: 23:59:00 New York time of the day the frame is made.
  dov::GetNewYorkSystemTime(m_startDay);
  m_startDay.wHour = 23;
  m_startDay.wMinute = 59;
  m_startDay.wSecond = 0;
  m_startDay.wMilliseconds = 0;
  // The deadline and NewYorkNow() are both New York times, so OnTimer can compare them directly. A
  // frame made at 08:00 closes on the first tick after 23:59:00 that day. OnTimeChange uses the
  // date in m_startDay again.
  plat::SystemTimeToFileTime(m_startDay, m_deadline);

  OnMessage(kMsgSecurityChange, [this](plat::WParam w, plat::LParam) {
    // The cast through intptr_t gives a negative index its sign back after the trip through the
    // unsigned parameter.
    OnSecurityChange(static_cast<int>(static_cast<intptr_t>(w)));
    return 0;
  });
  OnMessage(kMsgEndWaitCursor, [this](plat::WParam, plat::LParam) {
    // Each message ends one wait begun by BeginWaitCursor; the count keeps a surplus message from
    // ending a wait nobody began.
    if (m_waitCursors > 0 && Services().cursor()) {
      --m_waitCursors;
      Services().cursor()->EndWait();
    }
    return 0;
  });
  OnMessage(kMsgServersChanged, [this](plat::WParam, plat::LParam) {
    if (m_doc)
      m_doc.router->SetServersChanged();
    return 0;
  });
  OnMessage(kMsgFirstMessage, [this](plat::WParam, plat::LParam) {
    OnFirstRouterMessage();
    return 0;
  });
  OnMessage(kMsgRestoreWindows, [this](plat::WParam, plat::LParam) {
    if (m_doc)
      m_doc.life->RestoreWindows();
    return 0;
  });
  OnMessage(kMsgAckMessage, [this](plat::WParam, plat::LParam) {
    if (m_doc)
      m_doc.router->AckRouterMessage();
    return 0;
  });
  OnMessage(kMsgCloseProgramFrame, [this](plat::WParam, plat::LParam) { return OnCloseProgram(); });
  OnMessage(kMsgCloseUnasked, [this](plat::WParam, plat::LParam) {
    OnCloseUnasked();
    return 0;
  });
  OnMessage(kMsgChartLink, [this](plat::WParam, plat::LParam) {
    OnChartLinkMessage();
    return 0;
  });
  // A click on the taskbar pop-up brings nothing forward: the station never
  // answered it.
  OnMessage(kMsgNotifierClick, [](plat::WParam, plat::LParam) { return 0; });
  OnMessage(kMsgClearOrderBar, [this](plat::WParam, plat::LParam) {
    m_bar.ClearOrderEntry();
    return 0;
  });
  OnMessage(kMsgTypeInstruction, [this](plat::WParam w, plat::LParam l) {
    m_bar.TypeChar(COrderBar::kSideWord, static_cast<char>(w), static_cast<unsigned>(l));
    return 0;
  });
  // The casts cut the value to 32 bits and then restore the sign, so 0xFFFFFFFF shows as -1.
  OnMessage(kMsgSetQuantity, [this](plat::WParam, plat::LParam l) {
    // The quantity travels as a signed 32-bit number; the bar's own checks
    // judge it at send time.
    m_bar.SetFieldText(COrderBar::kQuantity, std::to_string(static_cast<int32_t>(static_cast<uint32_t>(l))));
    return 0;
  });
  OnMessage(kMsgTypeSymbol, [this](plat::WParam w, plat::LParam l) {
    m_bar.TypeChar(COrderBar::kSymbol, static_cast<char>(w), static_cast<unsigned>(l));
    return 0;
  });
  // The price grows by one character a message, by reading the field and writing it back: "12."
  // and then '5' gives "12.5". The messages must therefore arrive in typing order.
  OnMessage(kMsgAppendPrice, [this](plat::WParam w, plat::LParam) {
    m_bar.SetFieldText(COrderBar::kPrice, m_bar.GetFieldText(COrderBar::kPrice) + static_cast<char>(w));
    return 0;
  });
  OnMessage(kMsgFinishEntry, [this](plat::WParam, plat::LParam) {
    OnFinishEntry();
    return 0;
  });
  OnMessage(kMsgTypeExtraInfo, [this](plat::WParam w, plat::LParam l) {
    m_bar.TypeChar(COrderBar::kExtraInfo, static_cast<char>(w), static_cast<unsigned>(l));
    return 0;
  });
  OnMessage(kWmSysCommand, [this](plat::WParam w, plat::LParam) {
    // The low four bits of a system command belong to the system, so they are masked off before
    // the comparison.
    if ((w & 0xFFF0) == kScRestore)
      OnRestoreRequest();
    return 0;
  });
  m_barSideKeys.Attach(*this, COrderBar::kSideWord);
  m_barQuantityKeys.Attach(*this, COrderBar::kQuantity);
  // The order-entry bar's fields, when it stands on the frame's controls.
  OnCommand(
      COrderBar::kSideWord, [this] { m_bar.OnEditInstruction(); }, plat::kEnChange);
  OnCommand(
      COrderBar::kSideWord, [this] { m_bar.OnKillFocusInstruction(); }, plat::kEnKillFocus);
  OnCommand(
      COrderBar::kSymbol, [this] { m_bar.OnEditChangeSymbol(); }, plat::kCbnEditChange);
  OnCommand(
      COrderBar::kSymbol, [this] { m_bar.OnSelChangeSymbol(m_bar.GetFieldText(COrderBar::kSymbol)); },
      plat::kCbnSelChange);
  OnCommand(
      COrderBar::kSymbol, [this] { m_bar.OnKillFocusSymbol(); }, plat::kCbnKillFocus);
  OnCommand(
      COrderBar::kAccount, [this] { m_bar.OnSelChangeAccount(m_bar.GetFieldText(COrderBar::kAccount)); },
      plat::kCbnSelChange);
  OnCommand(
      COrderBar::kAccount, [this] { m_bar.OnEditChangeAccount(); }, plat::kCbnEditChange);
  OnCommand(
      COrderBar::kAccount, [this] { m_bar.OnKillFocusAccount(); }, plat::kCbnKillFocus);
  OnCommand(
      COrderBar::kRoute, [this] { m_bar.OnSelChangeRoute(); }, plat::kCbnSelChange);
  OnCommand(COrderBar::kCompetingMarketMaker, [this] { m_bar.OnClickCompetingMarketMaker(); });
  OnCommand(COrderBar::kClear, [this] { m_bar.OnClickClear(); });
  OnCommand(kCmdSendOrder, [this] { SendWithTif("DAY "); });
  // The configured text may or may not end in blanks. Trimming and then adding one gives it the
  // single trailing blank the other time-in-force texts have: "GTC" and "GTC  " both become "GTC
  // ".
  OnCommand(kCmdQuickGtc, [this] { SendWithTif(TrimRight(m_bar.m_strQuickTif) + " "); });
  OnCommand(kCmdQuickOpg, [this] { SendWithTif("OPG "); });
  OnCommand(kCmdQuickNh, [this] { SendWithTif("NH DAY "); });
  OnCommand(kCmdClearOrderInput, [this] { m_bar.ClearOrderEntry(); });
  OnCommand(kCmdFocusInstruction, [this] { m_bar.FocusField(COrderBar::kSideWord); });
  // The filter takes pointers, so the trimmed texts are stored in the bar's members first; those
  // remain valid after this handler returns.
  OnCommand(kCmdFilterBySymbol, [this] {
    m_bar.m_strSymbol = TrimBoth(m_bar.GetFieldText(COrderBar::kSymbol));
    m_bar.m_strBranch = TrimBoth(m_bar.GetFieldText(COrderBar::kCustomerBranch));
    m_blotter.SetColumnFilters(&m_bar.m_strSymbol, nullptr, nullptr, &m_bar.m_strBranch, nullptr);
  });
  OnCommand(kCmdExit, [this] { OnClose(); });
  OnCommand(
      CTabsAndQuoteLineBar::kTab,
      [this] {
        // This command is wired before OnCreate makes the tabs, so it may run while there are
        // none.
        if (m_tabs)
          m_tabs->OnSelChange();
      },
      plat::kCbnSelChange);
}

// The bar belongs to somebody else and outlives the frame, so it must not keep a surface that is
// going away. OnDestroy takes the same two steps; after it, both tests here find nothing left to
// do.
CMainFrame::~CMainFrame() {
  if (m_bar.IsAttached())
    m_bar.Attach(nullptr);
  if (CTaskbarNotifier *notifier = std::exchange(m_wndTaskbarNotifier, nullptr))
    notifier->DestroyWindow();
}

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

// A later call for the same id replaces both functions. The form without an enabler replaces the
// handler alone and leaves an earlier enabler in force.
void CMainFrame::SetCommandHandler(int id, std::function<void()> handler, std::function<bool()> enabled) {
  m_commands[id] = std::move(handler);
  m_enablers[id] = std::move(enabled);
}

// Commands of the order bar follow the bar's own state. For the others a registered enabler
// decides first, then the blotter for its selection commands while it is shown, and last the mere
// presence of a handler.
bool CMainFrame::IsCommandEnabled(int id) const {
  switch (id) {
  case kCmdSendOrder:
  case kCmdQuickGtc:
  case kCmdQuickOpg:
  case kCmdQuickNh:
  case kCmdClearOrderInput:
  case kCmdFocusInstruction:
    return m_bar.IsEnabled();
  case kCmdFilterBySymbol:
  case kCmdExit:
    return true;
  default:
    // The document's enable tables decide the commands it serves; the
    // blotter's own table only those the blotter runs itself, computed
    // afresh whenever it is shown.
    if (const auto enabler = m_enablers.find(id); enabler != m_enablers.end() && enabler->second)
      return enabler->second();
    if (m_blotterActive && COrderListView::IsSelectionCommand(id)) {
      m_blotter.MarkSelectionStale();
      return m_blotter.IsCommandEnabled(id);
    }
    // A command with a handler but no enabler counts as enabled; one nobody registered is greyed.
    return m_commands.count(id) != 0;
  }
}

bool CMainFrame::OnUnhandledCommand(int id, int) {
  // The blotter's commands on its selection first, when it is shown; they
  // run only as the enabling table allows, also by their accelerators.
  if (m_blotterActive && COrderListView::IsSelectionCommand(id)) {
    if (m_blotter.OnSelectionCommand(id))
      return true;
    // A disabled selection command is reported as handled, so it stops here and does not fall
    // through to a document handler under the same id.
    if (!IsCommandEnabled(id))
      return true;
  }
  return RunCommandHandler(id);
}

// The result tells whether a handler was registered, not whether its work succeeded. A registered
// function must not be empty, as calling it would throw.
bool CMainFrame::RunCommandHandler(int id) {
  auto found = m_commands.find(id);
  if (found == m_commands.end())
    return false;
  found->second();
  return true;
}

bool CMainFrame::PreTranslateMessage(const plat::KeyMessage &) { return false; }

// Returning false gives up the window, which happens when a control the frame cannot do without is
// missing. The order of steps matters: m_tabs must exist before its quote line gets a font, and
// m_barOnFrame must be settled before ShowToolBars reads it.
bool CMainFrame::OnCreate() {
  plat::ControlSurface &s = Surface();
  // Status bar.
  if (!s.HasControl(kPaneMessage)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create status bar");
    return false;
  }
  m_panes.Attach(&s);
  bool show_status = ReadSetting(kShowStatusBarRow) >= 1;
  for (int id : StatusPaneBarOrder())
    s.Show(id, show_status);
  s.SetText(kPaneShown, "Orders Shown");
  s.SetText(kPaneCurrency, "Base Currency: ");

  // Order-entry bar.
  const int tab_by_default = ReadSetting(kTabByDefaultRow);
  // Writing back the value just read puts the default into the settings when none was there.
  WriteSetting(kTabByDefaultRow, tab_by_default);
  m_bar.SetTabByDefault(tab_by_default != 0);
  m_bar.m_strQuickTif = ReadSetting(kQuickTifRow);

  // Tool bars: all disabled until the first router message.
  for (const ToolBarSpec &spec : ToolBarSpecs())
    m_chrome.EnableToolBar(spec.band_id, false);
  m_bar.Enable(false);
  m_chrome.EnableOrderBar(false);

  // Tab and quote-line bar.
  if (!s.HasControl(CTabsAndQuoteLineBar::kTab)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create view dialog bar");
    return false;
  }
  m_tabs =
      std::make_unique<CTabsAndQuoteLineBar>(s, this, m_doc ? m_doc.quoteLine->ControlKit() : nullptr, &Services());
  // The order-entry bar on the frame's own controls, where the host gives
  // the frame template 183's fields.
  if (s.HasControl(COrderBar::kSideWord) && s.HasControl(COrderBar::kPrice)) {
    m_bar.Attach(&s);
    // From here on the chrome is not asked to show or enable a separate order bar.
    m_barOnFrame = true;
  } else if (plat::ControlSurface *own = m_chrome.MakeOrderBarSurface(*this, COrderBar::Template())) {
    // Else on the bar's own row of controls, whose actions come here.
    m_bar.Attach(own);
    // The bar was disabled above, before it had these controls; the repeat brings the new controls
    // into the same state.
    m_bar.Enable(false);
  }
  m_tabs->OnInitDialog();
  const std::string face = ReadSetting(kQuoteTypeFaceRow);
  const int points10 = ReadSetting(kQuotePointSizeRow);
  m_tabs->QuoteLine().SetTextFont(face, points10);
  ShowToolBars(ReadSetting(kOpenDoneOnTopRow) != 0);

  // Client area: the blotter first, the messages pane hidden.
  if (!s.HasControl(kBlotterPane)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create Order listview.");
    return false;
  }
  if (!s.HasControl(kNoticesPane)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create Notices listview.");
    return false;
  }
  s.AttachList(kBlotterPane, &m_blotter);
  s.AttachList(kNoticesPane, &m_notices);
  s.Show(kNoticesPane, false);
  // The host and window are set before the initial update, so that the update can already use
  // them.
  m_notices.SetHost(this);
  m_notices.SetWindow(GetSafeHwnd());
  m_notices.OnInitialUpdate();

  LoadToolBars();
  LoadOrderSounds();
  LoadTheme();

  // The taskbar pop-up, hidden until a report shows in it; its text in black
  // (blue-ish while hovered) inside the skin's border.
  auto *notifier = new CTaskbarNotifier(Services());
  // The pop-up frees itself along with its window. The frame therefore keeps a bare pointer and
  // lets go of it through DestroyWindow, not delete.
  notifier->SetAutoDelete(true);
  // The frame comes up even without the pop-up: the pointer is stored on success alone, and
  // ShowReportNotifier does nothing while it is null.
  if (notifier->Create(GetSafeHwnd())) {
    m_wndTaskbarNotifier = notifier;
    notifier->SetFonts();
    const plat::Size skin{176, 98};
    if (notifier->SetSkin(CTaskbarNotifier::kSkinPicture, skin)) {
      notifier->SetTextColor(plat::Rgb(0, 0, 0), plat::Rgb(0, 0, 200));
      // With a skin of 176 by 98 the text runs from 10, 20 to 166, 88, which keeps it off the
      // border.
      notifier->SetTextRect({10, 20, skin.cx - 10, skin.cy - 10});
    }
  } else {
    BugOutLog(1, "QEL", __LINE__, "CMainFrame::OnCreate() the taskbar pop-up could not be created");
  }
  return true;
}

bool CMainFrame::IsMainWindowMinimized() const {
  plat::WindowPlacement placement;
  return HasSurface() && Surface().GetPlacement(placement) && placement.show_cmd == plat::kSwShowMinimized;
}

void CMainFrame::FlashMainWindow() { Services().windows().Flash(GetSafeHwnd()); }

// Picks one of four configured sounds by side and by foreign or not. The answer is either a beep
// code with an empty path, or a wave file's path with code 0.
ReporterSound CMainFrame::ReportSound(bool buy, bool foreign) {
  const ExecutionSound &sound =
      foreign ? (buy ? m_sounds.BuyForeign() : m_sounds.SellForeign()) : (buy ? m_sounds.Buy() : m_sounds.Sell());
  if (sound.beep != kBeepWaveFile)
    return ReporterSound{"", static_cast<uint32_t>(sound.beep)};
  // The settings pages write Windows paths; the file is looked for under its
  // Linux spelling.
  std::string path = sound.wave;
  // For example, "sounds\buy.wav" becomes "sounds/buy.wav".
  std::replace(path.begin(), path.end(), '\\', '/');
  return ReporterSound{path, 0};
}

void CMainFrame::ShowReportNotifier(const std::string &text, plat::ColorRef color) {
  if (!m_wndTaskbarNotifier)
    return;
  // The same colour serves for the plain and the hovered text, so the pair set in OnCreate lasts
  // only until the first report.
  m_wndTaskbarNotifier->SetTextColor(color, color);
  m_wndTaskbarNotifier->Show(text);
}

void CMainFrame::StartTimers() {
  SetTimer(kTimerRouter, 250);
  SetTimer(kTimerFrame, 2000);
  SetTimer(kTimerCancels, 1000);
  SetTimer(kTimerSmall, 500);
  SetTimer(kTimerParent, 5000);
  const int unacked = ReadSetting(kUnackedTimerIntervalRow);
  // Zero or a negative setting falls back to 30011 ms. Without the test, the cast would turn -5
  // into an interval of some 49 days.
  SetTimer(kTimerUnacked, static_cast<uint32_t>(unacked > 0 ? unacked : 30011));
  SetTimer(kTimerLogon, 2000);
  SetTimer(kTimerCredit, 2000);
  // The two readings form the baseline for CheckClockJump and must be taken together, or the gap
  // between them would count as a clock movement.
  m_lastWall = plat::GetSystemTimeAsFileTime();
  m_lastTick = plat::GetTickCount64();
}

plat::FileTime CMainFrame::NewYorkNow() const { return dov::GetLocalNewYorkFileTime(); }

// Compares the wall clock with the tick counter, which does not move when somebody sets the clock.
// Whatever the wall clock gained or lost beyond the elapsed ticks is the jump.
void CMainFrame::CheckClockJump() {
  plat::FileTime wall = plat::GetSystemTimeAsFileTime();
  uint64_t tick = plat::GetTickCount64();
  if (m_lastTick != 0) {
    // A tick count is in milliseconds, each 10,000 file-time steps. If 250 ms passed, the wall
    // should be 2,500,000 further; if it is 30,000,000 further, the jump is 27,500,000, above the
    // two-second limit, and is logged as 2750 ms.
    plat::FileTime expected = m_lastWall + static_cast<plat::FileTime>(tick - m_lastTick) * 10'000;
    plat::FileTime jump = wall - expected;
    if (jump > kTwoSeconds || jump < -kTwoSeconds) {
      BugOutLog(2, "QEL", __LINE__, "CMainFrame::OnTimer() the system clock moved by %lld ms",
                static_cast<long long>(jump / 10'000));
      // The baseline moves before OnTimeChange runs, or the next tick would find the same jump
      // again, even while that call's message box is still open.
      m_lastWall = wall;
      m_lastTick = tick;
      OnTimeChange();
      return;
    }
  }
  // The baseline moves on every ordinary tick too, so a slow drift never adds up to a reported
  // jump.
  m_lastWall = wall;
  m_lastTick = tick;
}

void CMainFrame::OnTimer(uintptr_t id) {
  if (m_closing)
    return;
  CheckClockJump();
  // The clock check can itself begin the close, through OnTimeChange, so the flag is read a second
  // time.
  if (m_closing)
    return;
  if (NewYorkNow() > m_deadline) {
    // The flag is set before the message is posted, so ticks that arrive in between do not post it
    // again. This path goes straight to OnCloseProgram, without the exit questions or the notice
    // about stopped work.
    m_closing = true;
    BugOutLog(2, "QEL", __LINE__, "CMainFrame::OnTimer() end of the trading day, closing");
    CloseMsgBoxes();
    PostMessage(kMsgCloseProgramFrame, 0, 0);
    return;
  }
  plat::FileTime utc = plat::GetSystemTimeAsFileTime();
  // Catches up on changes OnSecurityChange put off. Any of the timers serves, and several put-off
  // changes cost one refresh.
  if (m_quotePending && utc - m_lastQuoteRefresh > kHalfSecond) {
    m_lastQuoteRefresh = utc;
    m_quotePending = false;
    RefreshQuoteLine();
  }
  if (!m_doc)
    return;
  // The frame's own timer ends here; the ticks of all the others go to the document.
  if (id == kTimerFrame) {
    UpdateStatusPanes();
    return;
  }
  m_doc.life->OnTimer(id);
}

// Finds boxes by window class and exact caption together. The exit questions are captioned "QEL"
// and so are among them, while the "QEL Log Off" window does not match, which is why callers close
// that one by its title.
void CMainFrame::CloseMsgBoxes() {
  plat::WindowRegistry &windows = Services().windows();
  for (plat::WindowId id : windows.Enumerate()) {
    if (windows.ClassOf(id) != "#32770" || windows.TitleOf(id) != "QEL")
      continue;
    BugOutLog(3, "QEL", __LINE__, "CloseMsgBoxCallback Closing window 0x%X", static_cast<unsigned>(id));
    windows.Close(id);
  }
}

void CMainFrame::OnTimeChange() {
  if (m_closing)
    return;
  plat::SystemTime now{};
  plat::FileTimeToSystemTime(NewYorkNow(), now);
  if (m_doc)
    m_doc.life->SetTimeChanged();
  // A move within the trading date, say from 10:00 to 10:05, needs no more than the flag just set
  // on the document. Another date would make m_deadline wrong, so the program has to close.
  if (now.wYear == m_startDay.wYear && now.wMonth == m_startDay.wMonth && now.wDay == m_startDay.wDay)
    return;
  // Set before the message box opens, because timers can still fire while it waits for an answer.
  m_closing = true;
  MessageBox("The system clock date has been changed.  You will need to restart the application.", "QEL",
             plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  plat::WindowRegistry &windows = Services().windows();
  if (plat::WindowId logoff = windows.FindByTitle("QEL Log Off"))
    windows.Close(logoff);
  PostMessage(kMsgCloseProgramFrame, 0, 0);
}

// Limits how often a busy security redraws the quote line. The first change redraws at once;
// changes within the next half second just set m_quotePending, which OnTimer settles later. A
// change to a security other than the current one takes the pending path too.
void CMainFrame::OnSecurityChange(int index) {
  plat::FileTime utc = plat::GetSystemTimeAsFileTime();
  if (utc - m_lastQuoteRefresh > kHalfSecond && m_doc && m_doc.quoteLine->IsCurrentSecurityIndex(index)) {
    m_lastQuoteRefresh = utc;
    RefreshQuoteLine();
    return;
  }
  m_quotePending = true;
}

void CMainFrame::RefreshQuoteLine() {
  if (!m_doc || !m_tabs)
    return;
  std::optional<QuoteLineFacts> security = m_doc.quoteLine->CurrentSecurity();
  if (!security)
    return;
  // Each kind depends on its own display or feed switch. When that is off, or the kind is another
  // one, the line stays as it was.
  if (security->kind == 'S' && security->stock_quotes_shown)
    m_tabs->SetQuoteLine(security->symbol, true);
  else if (security->kind == 'O' && security->option_quotes_on)
    m_tabs->SetQuoteLine(security->symbol, false);
  else if (security->kind == 'C' && security->option_fx_index_feed)
    m_tabs->SetQuoteLine(security->symbol, false);
}

void CMainFrame::ReleaseQuoteLine() {
  if (m_tabs)
    m_tabs->SetQuoteLine("", true);
}

void CMainFrame::OnFirstRouterMessage() {
  // Without a document the frame counts as not options-only, so everything below is enabled.
  bool options_only = m_doc && m_doc.facts->IsOptionsOnly();
  m_chrome.EnableMenus(options_only);
  for (const ToolBarSpec &spec : ToolBarSpecs()) {
    // An options-only station keeps the Basket (3) and List (4) bars disabled, and the order bar
    // as well.
    bool basket_or_list = spec.band_id == 3 || spec.band_id == 4;
    m_chrome.EnableToolBar(spec.band_id, !basket_or_list || !options_only);
  }
  if (!options_only) {
    m_bar.Enable(true);
    if (!m_barOnFrame)
      m_chrome.EnableOrderBar(m_bar.IsEnabled());
  }
  if (m_doc && m_doc.facts->UseBookQueue())
    m_chrome.AppendToolsItem(kCmdBookQueue, "QELbook...");
  // The chart link waits for the first router message because the keys it brings in are sent on as
  // orders.
  if (ChartLink *link = m_subsystems.chart_link; link && link->Exists() && link->IsEnabled())
    link->Start();
}

void CMainFrame::OnFinishEntry() {
  BugOutLog(4, "QEL", __LINE__, "CMainFrame::OnFinishEntry() %s %s %s at %s",
            m_bar.GetFieldText(COrderBar::kSideWord).c_str(), m_bar.GetFieldText(COrderBar::kQuantity).c_str(),
            m_bar.GetFieldText(COrderBar::kSymbol).c_str(), m_bar.GetFieldText(COrderBar::kPrice).c_str());
  m_bar.EnableField(COrderBar::kSymbol, false);
  m_bar.EnableField(COrderBar::kSymbol, true);
  // The entry was typed into the controls by messages, so the bar's member is brought into line
  // with the field before it is used.
  m_bar.m_strSymbol = m_bar.GetFieldText(COrderBar::kSymbol);
  std::string extra = m_bar.GetFieldText(COrderBar::kExtraInfo);
  m_bar.SetExtraCustomerText(extra);
  m_bar.OnSelChangeRoute();
  m_bar.EnableField(COrderBar::kSideWord, false);
  const int leave_quantity = ReadSetting(kLeaveQuantityEnabledRow);
  WriteSetting(kLeaveQuantityEnabledRow, leave_quantity);
  const int leave_price = ReadSetting(kLeavePriceEnabledRow);
  WriteSetting(kLeavePriceEnabledRow, leave_price);
  // A nonzero setting keeps quantity or price open for editing; the side and symbol fields are
  // locked in either case.
  if (!leave_quantity)
    m_bar.EnableField(COrderBar::kQuantity, false);
  if (!leave_price)
    m_bar.EnableField(COrderBar::kPrice, false);
  m_bar.EnableField(COrderBar::kSymbol, false);
  // Called directly, so the symbol gets the work done on leaving the field without waiting for a
  // focus message.
  m_bar.OnKillFocusSymbol();
  m_bar.FocusField(COrderBar::kRoute);
  // The other program's entry goes out as a typed Enter would send it: the
  // same checks and the same confirmation.
  SendWithTif("DAY ");
}

void CMainFrame::OnChartLinkMessage() {
  ChartLink *link = m_subsystems.chart_link;
  if (!m_doc || !link || !link->Exists())
    return;
  std::string message;
  // One message empties the whole queue, so a later one may find nothing to do.
  while (link->Queue().Pop(message)) {
    dov::BinaryMessageReader reader(message);
    uint8_t kind = 0xFF;
    std::string symbol;
    uint8_t key = 0;
    // An entry must be a zero byte, a string and one key byte, in that order. A short entry or
    // another kind is skipped, and the loop goes on with the next.
    if (!reader.ReadByte(kind) || kind != 0 || !reader.ReadString(symbol) || !reader.ReadByte(key))
      continue;
    m_doc.quoteLine->SendHotKeyOrder(std::string(1, static_cast<char>(key)), symbol);
  }
}

void CMainFrame::OnRestoreRequest() {
  ShowWindow(plat::kSwShowNormal);
  if (HasSurface())
    Surface().BringToTop();
  // The last active pop-up: the newest visible dialog of the program.
  plat::WindowRegistry &windows = Services().windows();
  std::vector<plat::WindowId> all = windows.Enumerate();
  // The walk starts at the end of the list and stops at the first match, so at most one dialog is
  // raised.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (*it != GetSafeHwnd() && windows.ClassOf(*it) == "#32770") {
      windows.Show(*it, plat::kSwShow);
      break;
    }
  }
}

void CMainFrame::SendWithTif(const std::string &tif) {
  // SendOrder takes no argument for the time in force, so the member must be set before the call.
  m_bar.m_strTif = tif;
  m_bar.SendOrder();
}

void CMainFrame::UpdateOrderItem(DotOrder *order) {
  if (!order)
    return;
  m_blotter.RedrawRow(*order);
}

void CMainFrame::ShowOrderView(int filter) {
  // This flag also decides whether selection commands go to the blotter, so it must change
  // together with the visible pane.
  m_blotterActive = true;
  if (HasSurface()) {
    Surface().Show(kBlotterPane, true);
    Surface().Show(kNoticesPane, false);
  }
  // A filter of 0 or less keeps the current tab, and so does startup mode; the view is shown in
  // each case.
  if (filter > 0 && !(m_doc && m_doc.facts->IsStartupMode())) {
    m_blotter.SetTab(filter);
    m_blotter.DeselectAll();
  }
  m_chrome.ShowBlotter(true);
}

void CMainFrame::ShowNoticesView() {
  m_blotterActive = false;
  m_blotter.SetTab(0);
  if (HasSurface()) {
    Surface().Show(kNoticesPane, true);
    Surface().Show(kBlotterPane, false);
  }
  m_chrome.ShowBlotter(false);
}

void CMainFrame::AddComboString(const std::string &text) {
  if (!m_bar.HasAccount(text))
    m_bar.AddAccount(text);
}

void CMainFrame::DeleteComboString(const std::string &text) { m_bar.RemoveAccount(text); }

// The field and the member are set together, because later steps read one or the other and they
// must agree.
void CMainFrame::SetOrderBarSymbol(const std::string &symbol) {
  m_bar.SetFieldText(COrderBar::kSymbol, symbol);
  m_bar.m_strSymbol = symbol;
  m_bar.ForgetRememberedValues();
}

void CMainFrame::SetOrderBarAccount(const std::string &account) {
  m_bar.SetFieldText(COrderBar::kAccount, account);
  m_bar.m_strAccount = account;
}

void CMainFrame::AddNotice(const std::string &text) { m_notices.AddNotice(text); }

void CMainFrame::AddAllNotices() {
  const int count = m_noticeCollection ? m_noticeCollection->GetNoticeCount() : 0;
  for (int i = 0; i < count; ++i)
    m_notices.AddNotice(m_noticeCollection->GetNoticeAt(i));
}

// Cells show while the order router's light shows it connected with
// messages, and on a frame without panes.
bool CMainFrame::ShowNoticeTexts() const { return !HasSurface() || m_panes.RouterCode() == 2; }

void CMainFrame::SelectTab(int tab) {
  if (m_tabs)
    m_tabs->SelectTab(tab);
}

void CMainFrame::AddNotice(const RouterNotice &notice) {
  if (!m_doc)
    return;
  std::string account = notice.account;
  // A notice without an account of its own is judged by its order's account; notices for accounts
  // that are not this station's are dropped.
  if (account.empty() && notice.order)
    account = notice.order->account;
  if (!m_doc.facts->IsMyCustomer(account) && !m_doc.facts->IsMyAllocationAccount(account))
    return;
  if (!notice.header || notice.message.empty()) {
    AddAllNotices();
    return;
  }
  const dov::RouterMessageHeader &header = *notice.header;
  std::string branch;
  if (std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(notice.message))
    if (const std::string *br = element->GetAttribute("Br"))
      branch = *br;
  // With every queue in view, a notice from the NOTICE queue that names a branch is left out. Text
  // that does not parse leaves the branch empty and so passes.
  if (m_doc.facts->QueToView() == "ALL" && header.queue_name == "NOTICE" && !branch.empty())
    return;
  if (!m_noticeCollection)
    return;
  DotNoticeCollection &collection = *m_noticeCollection;
  // The queue name and number together identify a notice, so one delivered twice is shown once.
  if (collection.FindNotice(header.queue_name.c_str(), header.number))
    return;
  int before = collection.GetNoticeCount();
  DotNotice *filed =
      collection.FindOrAddNotice(header, notice.message, notice.noticeText.c_str(), notice.order, notice.admin);
  // FindOrAddNotice may return a notice already filed, so the count tells the two cases apart: 12
  // before and 13 after means a new one.
  bool added = filed && collection.GetNoticeCount() > before;
  // During startup a new notice is filed in the collection but not put in the list here.
  if (m_doc.facts->IsStartupMode()) {
    if (!added)
      m_notices.RedrawAll();
    return;
  }
  // Relies on new notices being filed at the end: with 13 in the collection, the new one has index
  // 12.
  if (added)
    m_notices.AddNotice(collection.GetNoticeAt(collection.GetNoticeCount() - 1));
  else
    m_notices.RedrawAll();
}

ViewFacts CMainFrame::GatherViewFacts() const {
  ViewFacts v;
  v.blotter_active = m_blotterActive;
  v.blotter_rows = m_blotter.RowCount();
  v.notice_rows = m_notices.RowCount();
  // The totals come from the blotter when it has its business logic, otherwise from the document.
  // With neither, the plain row count set above stands and the summaries keep their initial
  // values.
  if (m_blotter.GetBusinessLogic()) {
    COrderListView &blotter = m_blotter;
    v.blotter_rows = static_cast<int>(blotter.GetCountedOrders());
    v.open_summary = blotter.GetOpenTotalsText();
    v.traded_summary = blotter.GetExecutedTotalsText();
  } else if (std::optional<BlotterTotals> totals = m_doc ? m_doc.facts->CurrentShareTotals() : std::nullopt) {
    v.blotter_rows = static_cast<int>(totals->orders);
    v.open_summary = totals->open;
    v.traded_summary = totals->traded;
  }
  v.blotter_filtered = m_blotter.HasColumnFilter();
  v.notices_filtered = m_notices.HasFilters();
  return v;
}

void CMainFrame::UpdateStatusPanes() {
  if (!m_doc)
    return;
  StatusFacts facts = m_doc.facts->GetStatusFacts();
  if (ExcelRtdManager *rtd = m_subsystems.rtd; rtd && rtd->Exists())
    facts.rtd_connections = rtd->ConnectionCount();
  ViewFacts views = GatherViewFacts();
  for (int id : StatusPaneUpdateOrder()) {
    // The code is read before and after the update so that the blotter changes its background only
    // when the link state did, not on every tick.
    int before = m_panes.RouterCode();
    m_panes.Update(id, facts, views);
    if (id == kPaneRouter && m_panes.RouterCode() != before)
      m_blotter.SetLinkStateBackground(m_panes.RouterCode());
  }
}

void CMainFrame::UpdateStatusPane(int id) {
  if (!m_doc)
    return;
  StatusFacts facts = m_doc.facts->GetStatusFacts();
  if (ExcelRtdManager *rtd = m_subsystems.rtd; rtd && rtd->Exists())
    facts.rtd_connections = rtd->ConnectionCount();
  m_panes.Update(id, facts, GatherViewFacts());
}

void CMainFrame::SetStatusMessage(const std::string &text) {
  // Texts up to 255 characters pass whole; one of 300 keeps its first 255.
  std::string line = text.size() < 256 ? text : text.substr(0, 255);
  m_panes.SetMessage(line);
}

void CMainFrame::SaveToolBars() {
  // The screen's arrangement is brought into m_rebar first, or the save would miss bars the user
  // has moved.
  m_chrome.SyncRebar();
  qel::SaveToolBars(m_rebar);
}

void CMainFrame::LoadToolBars() {
  // The qel:: prefix reaches the free function, which the member of the same name hides.
  // Afterwards the chrome must be told, since only the model has changed.
  qel::LoadToolBars(m_rebar);
  m_chrome.RebarChanged();
}

void CMainFrame::LockToolBars(bool lock) {
  qel::LockToolBars(m_rebar, lock);
  m_chrome.RebarChanged();
}

void CMainFrame::ResetToolBars() {
  DefaultToolBarArrangement(m_rebar);
  m_chrome.RebarChanged();
}

void CMainFrame::OrderToolBars(const std::vector<int> &band_ids) {
  int position = 0;
  for (int id : band_ids) {
    // The index is looked up anew each time because every move can shift the others. An id not
    // found uses up no position: with 9 absent, 3, 9, 2 puts band 3 first and band 2 second.
    const int index = m_rebar.IdToIndex(id);
    if (index < 0)
      continue;
    m_rebar.MoveBand(index, position++);
  }
  m_chrome.RebarChanged();
  m_chrome.RepaintAll();
}

void CMainFrame::ShowStatusBar(bool show) {
  if (!HasSurface())
    return;
  for (int id : StatusPaneBarOrder())
    Surface().Show(id, show);
}

void CMainFrame::RemoveSkin() {
  if (m_skin)
    m_skin->LoadSkin("", "");
  ApplyBackgroundColor();
}

void CMainFrame::ShowToolBars(bool on_top) {
  if (m_tabs)
    m_tabs->SetOnTop(on_top);
  m_chrome.PlaceTabs(on_top);
  // In the order Basket, Display, List, Order Entry, Order Misc, P&L, PnC,
  // Quote Watch.
  for (int id : {3, 2, 4, 0, 1, 5, 6, 7}) {
    int index = m_rebar.IdToIndex(id);
    if (index < 0)
      continue;
    // The band is a copy, so the change takes effect through SetBand; position and the other
    // fields go back as they were.
    BandInfo band = m_rebar.GetBand(index);
    // Band ids 0 to 7 serve as indices here, so ToolBarSpecs() must stay in id order.
    band.hidden = !IsToolBarShown(ToolBarSpecs()[static_cast<size_t>(id)]);
    m_rebar.SetBand(index, band);
  }
  m_chrome.RebarChanged();
  // A bar on the frame's own controls needs no separate one.
  if (!m_barOnFrame) {
    m_chrome.ShowOrderBar(true);
    // Showing the row again keeps it as usable as the bar is.
    m_chrome.EnableOrderBar(m_bar.IsEnabled());
  }
}

void CMainFrame::BeginWaitCursor() {
  plat::CursorService *cursor = Services().cursor();
  if (!cursor)
    return;
  cursor->BeginWait();
  // Counted before posting, so the handler finds a wait to end. The posted message is handled once
  // the current work returns to the message loop, which is what ends the cursor.
  ++m_waitCursors;
  // Without the window to post to the cursor ends at once.
  if (!PostMessage(kMsgEndWaitCursor, 0, 0)) {
    --m_waitCursors;
    cursor->EndWait();
  }
}

void CMainFrame::LoadTheme() {
  FreeThemes();
  std::error_code ec;
  std::string folder = (std::filesystem::current_path(ec) / "Styles").string();
  // The error-code forms keep a missing or unreadable folder from throwing; either one leads to
  // the fallback folder.
  if (ec || !std::filesystem::is_directory(folder, ec))
    folder = m_fallbackStyles;
  if (!folder.empty())
    m_styles = LoadStyles(folder);
  ApplyTheme(ReadSetting(kSkinNameRow), ReadSetting(kSkinColorRow), ReadSetting(kSkinFontRow));
}

// On false the skin in use is left alone, whether the theme was not found or its sheet was
// refused.
bool CMainFrame::ApplyTheme(const std::string &name, const std::string &color, const std::string &size) {
  ChosenTheme chosen = FindTheme(m_styles, name, color, size);
  if (!chosen.theme)
    return false;
  std::string sheet = StyleSheetPath(*chosen.style, *chosen.theme);
  if (sheet.empty()) {
    BugOutLog(1, "QEL", __LINE__, "CMainFrame::ApplyTheme() theme name '%s' of '%s' refused",
              chosen.theme->ini_name.c_str(), chosen.style->path.c_str());
    return false;
  }
  if (m_skin)
    m_skin->LoadSkin(chosen.style->path, sheet);
  ApplyBackgroundColor();
  return true;
}

// Each place that loads or drops a skin calls this next, so the lists and tool windows follow the
// change.
void CMainFrame::ApplyBackgroundColor() {
  m_chrome.RepaintAll();
  if (!m_doc)
    return;
  // A colour past 32 bits or with a sign is refused (logged by the row),
  // not wrapped into some other colour; none keeps the one in use.
  BackgroundColor color;
  ReadSettingRow(kBackgroundColorRow, color);
  if (color.value >= 0) {
    m_blotter.SetBackgroundColor(static_cast<plat::ColorRef>(color.value));
    m_notices.SetBackground(static_cast<plat::ColorRef>(color.value));
    m_notices.RedrawAll();
  }
  if (m_subsystems.tool_windows)
    m_subsystems.tool_windows->ReapplyColours();
}

// Any answer other than Yes counts as a no.
bool CMainFrame::AskExit(const std::string &text) { return MessageBox(text, "QEL", kExitQuestion) == plat::kIdYes; }

// The alert box brings its own wording, so text reaches the plain box alone.
bool CMainFrame::AskWarning(bool alert_box, const std::string &section, const std::string &text) {
  std::unique_ptr<CStockAlertMessageBox> box;
  if (alert_box)
    box = std::make_unique<CStockAlertMessageBox>(Services());
  else
    box = std::make_unique<CConfirmExitMsgBox>(Services(), text);
  int answer = box->DoModal(GetSafeHwnd());
  // Stored whatever the answer was. A 0 makes WorkThatStops, which looks for 1, leave this work
  // out from then on, both as a question and as a name in the exit notice.
  WriteSettingIn(kConfirmExitRow, section, box->DontShowAgain() ? 0 : 1);
  return answer == plat::kIdYes;
}

// Collects what an exit would interrupt, without asking anything. Each entry carries its question
// as a function, so OnClose can ask one by one while OnCloseUnasked uses the names alone.
std::vector<CMainFrame::StoppingWork> CMainFrame::WorkThatStops() {
  std::vector<StoppingWork> work;
  if (!m_doc)
    return work;
  // The pointer itself is captured, not a copy of the text, so only string literals or other
  // lasting texts may be passed.
  auto ask_exit = [this](const char *text) { return [this, text] { return AskExit(text); }; };
  if (m_doc.exitWork->AnyOpenCustomTif())
    work.push_back({"CustomTIF", ask_exit("WARNING!\r\n\r\nYou have outstanding custom time-in-force orders that "
                                          "will NOT auto cancel if you exit QEL.\nAre you sure you want to exit?")});
  if (m_doc.exitWork->AnyOpenCustomChange())
    work.push_back({"CustomChange", ask_exit("WARNING!\r\n\r\nYou have outstanding custom change orders that will "
                                             "NOT be changed if you exit QEL.\nAre you sure you want to exit?")});
  if (m_doc.exitWork->AnyPingRouteOrders() && ReadSettingIn(kConfirmExitRow, "PingRouteConfig") == 1)
    work.push_back({"PingRoute", [this] {
                      return AskWarning(false, "PingRouteConfig",
                                        "WARNING!\r\nYou have outstanding Ping Route Orders that will not re-route "
                                        "if you exit QEL.  Are you sure you want to exit?");
                    }});
  if (m_doc.exitWork->AnyCrosses() && ReadSettingIn(kConfirmExitRow, "CrossConfig") == 1)
    work.push_back({"Cross", [this] {
                      return AskWarning(false, "CrossConfig",
                                        "WARNING!\r\nYou have outstanding Cross Orders that will not be sent if you "
                                        "exit QEL.  Are you sure you want to exit?");
                    }});
  if (m_subsystems.price_alerts && m_subsystems.price_alerts->ActiveCount() > 0 &&
      ReadSettingIn(kConfirmExitRow, "StockAlert") == 1)
    work.push_back(
        {"StockAlert", [this] { return AskWarning(true, "StockAlert", CStockAlertMessageBox::kAlertText); }});
  // The test is on the number of pairs, not on whether they are active, because the P&L details of
  // finished ones are lost too.
  if (m_subsystems.pairs && m_subsystems.pairs->PairCount() > 0)
    work.push_back({"Arbs", ask_exit("WARNING!\r\n\r\nYou executed Arbs today -- any active Arbs will NOT continue "
                                     "to execute & ALL Arb P&L Details will be lost if you exit QEL.\nAre you sure "
                                     "you want to exit?")});
  if (m_subsystems.strategies && m_subsystems.strategies->Exists() && m_subsystems.strategies->AnyRunning())
    work.push_back({"Strategies", ask_exit("WARNING!\r\n\r\nYou have strategies running that will not continue if "
                                           "you exit QEL.\nAre you sure you want to exit?")});
  if (ConditionalOrderExitCheck *manager = m_subsystems.conditional_orders;
      manager && manager->Exists() && manager->AnyLive())
    work.push_back({"ConditionalOrders", ask_exit("WARNING!\r\n\r\nYou have conditional orders that will not fire "
                                                  "if you exit QEL.\nAre you sure you want to exit?")});
  if (m_subsystems.streaming_quotes && m_subsystems.streaming_quotes->AnyActive())
    work.push_back({"StreamingQuotes", ask_exit("WARNING!\r\n\r\nYou have streaming quotes active that will be "
                                                "cancelled if you exit QEL.\nAre you sure you want to exit?")});
  return work;
}

void CMainFrame::OnClose() {
  plat::WindowRegistry &windows = Services().windows();
  if (plat::WindowId logoff = windows.FindByTitle("QEL Log Off"))
    windows.Close(logoff);
  std::string losses;
  // Each question is asked only when the ones before it were answered yes.
  for (const StoppingWork &work : WorkThatStops()) {
    // One refusal leaves the program running, with nothing saved, paused or sent yet.
    if (!work.ask())
      return;
    losses += std::string(work.name) + ", ";
  }
  if (!AskExit("Exit QEL?"))
    return;
  FinishExit(losses);
}

void CMainFrame::CloseWithoutQuestions(const std::string &why) {
  if (m_closing)
    return;
  // Stops the timer work and makes a second call do nothing.
  m_closing = true;
  BugOutLog(2, "QEL", __LINE__, "CMainFrame::CloseWithoutQuestions() %s: closing as File/Exit does", why.c_str());
  // A question on the screen would hold the close until somebody answered.
  CloseMsgBoxes();
  plat::WindowRegistry &windows = Services().windows();
  if (plat::WindowId logoff = windows.FindByTitle("QEL Log Off"))
    windows.Close(logoff);
  // Posted, so the close runs from the message loop and not inside the caller.
  PostMessage(kMsgCloseUnasked, 0, 0);
}

void CMainFrame::OnCloseUnasked() {
  std::string losses;
  for (const StoppingWork &work : WorkThatStops())
    losses += std::string(work.name) + ", ";
  FinishExit(losses);
}

void CMainFrame::FinishExit(std::string losses) {
  if (!losses.empty() && m_doc) {
    // Cuts the separator after the last name: "CustomTIF, Cross, " becomes "CustomTIF, Cross".
    // Callers must end each name with these two characters.
    losses.resize(losses.size() - 2);
    dov::NoticeMessage notice;
    notice.SetAttribute("Tr", m_doc.facts->Trader());
    notice.SetAttribute("StaID", m_doc.facts->StationId());
    notice.SetAttribute("Br", m_doc.facts->Branch());
    notice.SetAttribute("NoticeText", "Exit QEL - User verified to stop current " + losses);
    notice.SetAttribute("ErrLvl", "1");
    if (m_doc.router->HasRouterClient())
      m_doc.router->SendNotice(notice);
  }
  // Running strategies are paused on this path whether or not anybody was asked, and before the
  // window goes.
  if (m_doc && m_subsystems.strategies && m_subsystems.strategies->Exists())
    m_subsystems.strategies->PauseAllRunningStrategies();
  OnCloseProgram();
}

plat::LResult CMainFrame::OnCloseProgram() {
  // The arrangement is saved first, while the bars still stand and the chrome can report them.
  SaveToolBars();
  if (m_skin)
    m_skin->LoadSkin({}, {});
  ApplyBackgroundColor();
  if (m_doc) {
    m_doc.life->SetClosing();
    m_doc.life->UploadIniOnClose();
    if (ExcelRtdManager *rtd = m_subsystems.rtd; rtd && rtd->Exists())
      rtd->Disconnect();
  }
  // The placement is read while the window still stands.
  plat::WindowPlacement placement;
  if (HasSurface() && Surface().GetPlacement(placement))
    m_placement = placement;
  // Copied because the frame may not survive DestroyWindow; after that call no member is touched.
  std::function<void()> on_closed = m_onClosed;
  DestroyWindow();
  if (on_closed)
    on_closed();
  return 0;
}

void CMainFrame::OnDestroy() {
  // The member is cleared before the pop-up is destroyed, so it never points to a pop-up that has
  // freed itself.
  if (CTaskbarNotifier *notifier = std::exchange(m_wndTaskbarNotifier, nullptr))
    notifier->DestroyWindow();
  // The bar's controls go with the window.
  if (m_bar.IsAttached())
    m_bar.Attach(nullptr);
  // The quote line's control goes with the window; quotes may still come.
  if (m_tabs)
    m_tabs->QuoteLine().Detach();
  for (uintptr_t id : {kTimerRouter, kTimerFrame, kTimerCancels, kTimerSmall})
    KillTimer(id);
  plat::WindowPlacement placement;
  if (HasSurface() && Surface().GetPlacement(placement))
    m_placement = placement;
  // A placement read just now replaces the one OnCloseProgram kept; if the window can no longer
  // tell, the kept one serves. With neither, the saved position is left as it was.
  if (m_placement) {
    placement = *m_placement;
    // The normal rectangle is stored beside the maximised flag, so a maximised window still keeps
    // its restored size.
    dov::WriteIniInt("Input", "WndMaximize", placement.show_cmd == plat::kSwShowMaximized ? 1 : 0);
    dov::WriteIniInt("Input", "WndTop", placement.normal.top);
    dov::WriteIniInt("Input", "WndLeft", placement.normal.left);
    // Right and bottom edges, under the names the settings always had.
    dov::WriteIniInt("Input", "WndHeight", placement.normal.bottom);
    // With left 100 and right 900 this stores 900, not 800, so a reader must subtract to get the
    // width.
    dov::WriteIniInt("Input", "WndWidth", placement.normal.right);
  }
  dov::WriteIniInt("Reporter", "Hide", m_reporterHidden ? 1 : 0);
  dov::WriteIniInt("Reporter", "AlwaysOnTop", m_reporterOnTop ? 1 : 0);
  FreeThemes();
}

void CMainFrame::OnSize(int, int cx, int cy) {
  // The bar is 20 high, or as high as the window when that is less: a height of 12 gives 12.
  if (m_tabs)
    m_tabs->OnSize(cx, 20 > cy ? cy : 20);
}

} // namespace qel
