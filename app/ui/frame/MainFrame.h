#pragma once
// The station's one main window and its clock and switchboard: it forwards
// the document's timer ticks, turns the private messages of the document,
// the sessions, worker threads and other programs into actions, sends the
// order-entry bar's order with a chosen time in force, asks before it closes
// and closes by itself at 23:59 New York time and when the date changes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/appliers/NoticeFiler.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/frame/FrameChrome.h"
#include "app/ui/frame/FrameServices.h"
#include "app/ui/frame/Themes.h"
#include "app/ui/windows/ExecutionSounds.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/OrderBarKeys.h"
#include "app/ui/windows/StatusPanes.h"
#include "app/ui/windows/TabsAndQuoteLineBar.h"
#include "app/ui/windows/TaskbarNotifier.h"
#include "app/ui/windows/ToolBars.h"
#include "app/ui/windows/UiWindowKinds.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WndModel.h"

namespace dov {
struct RouterMessageHeader;
struct ZovevOrder;
} // namespace dov

namespace qel {

class DotNoticeCollection;

// Private messages the frame handles.
enum : uint32_t {
  kMsgSocketNotify = 1410,
  kMsgServiceLookup = 1411,
  kMsgHostLookup = 1412,
  kMsgSecurityChange = 0x802A,
  kMsgServersChanged = 0x802E,
  kMsgFirstMessage = 0x802F,
  kMsgRestoreWindows = 0x8035,
  kMsgAckMessage = 0x8036,
  kMsgCloseProgramFrame = 0x803C,
  // The close that CloseWithoutQuestions posts, once any box is gone.
  kMsgCloseUnasked = 0x8040,
  kMsgChartLink = 0x803D,
  // Ends one wait cursor begun before it was posted.
  kMsgEndWaitCursor = 0x8041,
  kMsgNotifierClick = 0x047B,
  kMsgClearOrderBar = 0x81F4,
  kMsgTypeInstruction = 0x81F5,
  kMsgSetQuantity = 0x81F6,
  kMsgTypeSymbol = 0x81F7,
  kMsgAppendPrice = 0x81F8,
  kMsgFinishEntry = 0x81F9,
  kMsgTypeExtraInfo = 0x81FA,
  // The window-manager restore request another copy sends.
  kWmSysCommand = 0x0112,
  kScRestore = 0xF120,
};

// Commands of the frame.
enum : int {
  kCmdSendOrder = 1,
  kCmdQuickGtc = 20027,
  kCmdQuickOpg = 20078,
  kCmdQuickNh = 20251,
  kCmdClearOrderInput = 20022,
  kCmdFocusInstruction = 20316,
  kCmdFilterBySymbol = 20327,
  kCmdServerConnectionDetail = 20055,
  kCmdDiagnostics = 21048,
  kCmdWindowLayoutSave = 20465,
  kCmdBookQueue = 21133,
  kCmdExit = 57665,
  kCmdWindowManager = 20415,
  kCmdTipOfTheDay = 21256,
  kCmdAbout = 57664,
  // The settings pages, each its own window until the settings sheet holds
  // them.
  kCmdRoutesSettings = kRoutesSettingsCommand,
  kCmdRouterQuotesSettings = kRouterQuotesSettingsCommand,
  kCmdManualOrderSettings = kManualOrderSettingsCommand,
  kCmdNotificationsSettings = kNotificationsSettingsCommand,
  kCmdMiscSettings = kMiscSettingsCommand,
  kCmdSymbolsSettings = kSymbolsSettingsCommand,
  kCmdCustomerSettings = kCustomerSettingsCommand,
  kCmdHotKeyButtonsSettings = kHotKeyButtonsSettingsCommand,
  kCmdDisplaySettings = kDisplaySettingsCommand,
  kCmdInputSettings = kInputSettingsCommand,
  kCmdStockPncSettings = kStockPncSettingsCommand,
  kCmdOptionPncSettings = kOptionPncSettingsCommand,
};

class CMainFrame : public plat::CWndModel,
                   public FrameViews,
                   public NoticesPaneHost,
                   public OrderBarView,
                   public BlotterMainWindow {
public:
  // Control ids of the frame's surface besides the panes and the tab bar.
  enum : int { kBlotterPane = 59648, kNoticesPane = 59649 };
  enum : uintptr_t {
    kTimerRouter = 109,
    kTimerFrame = 111,
    kTimerCancels = 112,
    kTimerSmall = 121,
    kTimerParent = 122,
    kTimerUnacked = 124,
    kTimerLogon = 126,
    kTimerCredit = 127,
  };

  struct Parts {
    MainFrameDocument document;     // all null until the document is made
    COrderBar *order_bar = nullptr; // required
    Rebar *rebar = nullptr;         // required
    FrameChrome *chrome = nullptr;  // null: nothing drawn
    SkinEngine *skin = nullptr;     // null: no skins
    FrameSubsystems subsystems;
    COrderListView *blotter = nullptr;   // required
    CNoticesListView *notices = nullptr; // required
    // The day's notices the pane shows (null: lines only).
    DotNoticeCollection *notice_collection = nullptr;
    // Where the styles are looked for when the working folder has none.
    std::string fallback_styles_folder;
  };

  CMainFrame(plat::WindowServices &services, Parts parts);
  ~CMainFrame() override;
  static const plat::DialogTemplate &Template();
  std::string ClassName() const override { return "ZRVBAR32"; }
  std::string Kind() const override { return "MainFrame"; }

  // Creation after the surface is attached; false when a step failed.
  bool OnCreate();
  void SetDocument(MainFrameDocument document) { m_doc = document; }
  // Called when the frame's close routine has run: the program ends its
  // loop (the document goes after the window).
  void SetOnClosed(std::function<void()> on_closed) { m_onClosed = std::move(on_closed); }
  // The command a subsystem serves; a command without one stays greyed.
  void SetCommandHandler(int id, std::function<void()> handler);
  // With its enabling: the command is greyed while enabled() is false.
  void SetCommandHandler(int id, std::function<void()> handler, std::function<bool()> enabled);
  bool IsCommandEnabled(int id) const;
  // The items after the own ones of a top-level menu ("&P/L" lists the
  // recent customer P/L windows).
  void SetMenuTail(const std::string &title, const std::vector<std::pair<int, std::string>> &items) {
    m_chrome.SetMenuTail(title, items);
  }
  // Runs the handler a subsystem set for the command (not the blotter's
  // own); false when none is set.
  bool RunCommandHandler(int id) override;

  // ---- Services other code calls.
  void StartTimers();
  // The order's row is painted again when it is on the page.
  void UpdateOrderItem(DotOrder *order);
  COrderListView &Blotter() override { return m_blotter; }
  void ShowOrderView(int filter) override;
  void ShowNoticesView() override;
  void AddComboString(const std::string &text);
  void DeleteComboString(const std::string &text);
  void SetOrderBarSymbol(const std::string &symbol);
  COrderBar &OrderBar() { return m_bar; }
  // OrderBarView: the bar's route box, its clear posted to this window, and
  // this window as the order entry's questions' parent.
  void AddRoute(const std::string &route) override { m_bar.AddRoute(route); }
  void RemoveRoutesBeginningWith(const std::string &prefix) override { m_bar.RemoveRoutesBeginningWith(prefix); }
  void PostClear() override { PostMessage(kMsgClearOrderBar, 1, 0); }
  plat::WindowId ParentWindow() const override { return GetSafeHwnd(); }
  void SetOrderBarAccount(const std::string &account);
  // A line the document files.
  void AddNotice(const std::string &text);
  // Files a router notice for the trader whose account it concerns, once per
  // message key; without a header or a message, every notice kept.
  void AddNotice(const RouterNotice &notice);
  // The end of start-up mode: every notice kept reaches the pane. Each
  // passed the account test when it was filed, so none is asked again.
  void RefileNotices() {
    if (m_doc)
      AddAllNotices();
  }
  void UpdateStatusPanes();
  void UpdateStatusPane(int id);
  void SetStatusMessage(const std::string &text);
  bool PlayMasterSound(const ExecutedOrder &order) { return m_sounds.PlayMasterSound(order); }
  void LoadOrderSounds() { m_sounds.Load(); }
  void SaveToolBars();
  void LoadToolBars();
  void ShowToolBars(bool on_top);
  void LockToolBars(bool lock);
  // The default arrangement at once: every band shown, in band order.
  void ResetToolBars();
  // The bands of the ids, in order, to positions 0, 1, 2 ...
  void OrderToolBars(const std::vector<int> &band_ids);
  void ShowStatusBar(bool show);
  // The plain look, with the background colour applied again.
  void RemoveSkin();
  void LoadTheme();
  // The wait cursor until the loop has handled what is already queued: a
  // long step's end needs no call of its own.
  void BeginWaitCursor();
  int WaitCursorsShown() const { return m_waitCursors; }
  bool ApplyTheme(const std::string &name, const std::string &color, const std::string &size);
  void ApplyBackgroundColor();
  void FreeThemes() { m_styles.clear(); }
  void RefreshQuoteLine();
  // The quote line lets go of the document's security and shows none: the
  // document frees its securities as it goes, before the main window.
  void ReleaseQuoteLine();
  // The execution reporter's alerts while the main window is minimised: the
  // window flashes once, and the taskbar pop-up shows the text in the colour.
  bool IsMainWindowMinimized() const override;
  void FlashMainWindow() override;
  void ShowReportNotifier(const std::string &text, plat::ColorRef color) override;
  plat::WindowId MainWindowId() const override { return GetSafeHwnd(); }
  // The order sounds' wave file (its Windows path under its Linux spelling)
  // or beep of an execution.
  ReporterSound ReportSound(bool buy, bool foreign) override;
  // The taskbar pop-up, made hidden with the frame; null before and after.
  CTaskbarNotifier *TaskbarNotifier() const { return m_wndTaskbarNotifier; }
  // The messages pane.
  CNoticesListView &NoticesView() override { return m_notices; }
  bool IsNoticesPaneActive() const override { return !m_blotterActive; }
  bool ShowNoticeTexts() const override;
  void SelectTab(int tab) override;

  // ---- Handlers (also reachable as messages).
  plat::LResult OnCloseProgram();
  // The close that File/Exit runs, for a request nobody can be asked about
  // (the system ending the program): boxes on the screen are closed, the
  // work that stops is named to the router as the trader's yes would name
  // it, the strategies pause, then the program's own close. Logged with why.
  void CloseWithoutQuestions(const std::string &why);
  void OnTimeChange();
  void OnSecurityChange(int index);
  void OnFirstRouterMessage();
  void OnFinishEntry();
  void OnChartLinkMessage();
  // The restore request of a second copy: the window and its last pop-up.
  void OnRestoreRequest();

  // ---- State.
  bool ClosingHasBegun() const { return m_closing; }
  plat::FileTime Deadline() const { return m_deadline; }
  // Past 23:59 New York time of the start day: the first tick would close.
  bool TradingDayIsOver() const { return NewYorkNow() > m_deadline; }
  const plat::SystemTime &StartDay() const { return m_startDay; }
  CStatusPanes &Panes() { return m_panes; }
  ExecutionSounds &Sounds() { return m_sounds; }
  CTabsAndQuoteLineBar *Tabs() { return m_tabs.get(); }
  const std::vector<StyleInfo> &Styles() const { return m_styles; }
  bool BlotterActive() const { return m_blotterActive; }
  bool QuoteRefreshPending() const { return m_quotePending; }
  bool ReporterHidden() const override { return m_reporterHidden; }
  bool ReporterOnTop() const override { return m_reporterOnTop; }
  void SetReporterFlags(bool hidden, bool on_top) override {
    m_reporterHidden = hidden;
    m_reporterOnTop = on_top;
  }

protected:
  void OnTimer(uintptr_t id) override;
  void OnClose() override;
  void OnDestroy() override;
  void OnSize(int type, int cx, int cy) override;
  bool OnUnhandledCommand(int id, int code) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  void SendWithTif(const std::string &tif);
  void CloseMsgBoxes();
  // Work that only this program does and that stops with it, each with the
  // question that lets the trader keep it, in the order they are asked.
  struct StoppingWork {
    const char *name;
    std::function<bool()> ask;
  };
  std::vector<StoppingWork> WorkThatStops();
  void OnCloseUnasked();
  // The exit notice for the agreed losses ("A, B, "), the strategies
  // paused, the close.
  void FinishExit(std::string losses);
  plat::FileTime NewYorkNow() const;
  bool AskExit(const std::string &text);
  // The two warning dialogs; the check box goes back to the setting.
  bool AskWarning(bool alert_box, const std::string &section, const std::string &text);
  void CheckClockJump();
  ViewFacts GatherViewFacts() const;
  void AddAllNotices();

  MainFrameDocument m_doc;
  COrderBar &m_bar;
  // The bar's side and quantity keys, bound to this window: a row of the
  // bar's own controls hands its keys here.
  OrderBarSideKeys m_barSideKeys{m_bar};
  OrderBarQuantityKeys m_barQuantityKeys{m_bar};
  Rebar &m_rebar;
  NullFrameChrome m_nullChrome;
  FrameChrome &m_chrome;
  // The bar stands on the frame's own controls (no separate row to show).
  bool m_barOnFrame = false;
  SkinEngine *m_skin;
  FrameSubsystems m_subsystems;
  COrderListView &m_blotter;
  CNoticesListView &m_notices;
  DotNoticeCollection *m_noticeCollection = nullptr;
  std::string m_fallbackStyles;
  std::function<void()> m_onClosed;
  std::map<int, std::function<void()>> m_commands;
  std::map<int, std::function<bool()>> m_enablers;

  bool m_closing = false;
  plat::SystemTime m_startDay{};
  plat::FileTime m_deadline = 0;
  bool m_reporterHidden = false;
  bool m_reporterOnTop = false;
  CStatusPanes m_panes;
  ExecutionSounds m_sounds;
  std::unique_ptr<CTabsAndQuoteLineBar> m_tabs;
  std::vector<StyleInfo> m_styles;
  bool m_blotterActive = true;
  bool m_quotePending = false;
  int m_waitCursors = 0;
  plat::FileTime m_lastQuoteRefresh = 0;
  // The clock pair of the previous tick: a wall-clock jump against the
  // monotonic clock is a date change the system does not announce.
  plat::FileTime m_lastWall = 0;
  std::optional<plat::WindowPlacement> m_placement;
  uint64_t m_lastTick = 0;
  // Owned by its window once made (it deletes itself when the window goes).
  CTaskbarNotifier *m_wndTaskbarNotifier = nullptr;
};

} // namespace qel
