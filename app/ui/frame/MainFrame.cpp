#include "app/ui/frame/MainFrame.h"

#include <cstdarg>
#include <filesystem>

#include "app/orders/DotNoticeCollection.h"
#include "app/trading/windows/ConfirmExitMsgBox.h"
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

using plat::ControlKind;
using plat::Ctl;

constexpr plat::FileTime kHalfSecond = 5'000'000;
constexpr plat::FileTime kTwoSeconds = 20'000'000;
constexpr uint32_t kQuestion = plat::kMbYesNo | plat::kMbDefButton2 | plat::kMbIconQuestion | plat::kMbSystemModal;

std::string TrimBoth(const std::string &text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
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
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 2;
    t.caption = "QEL";
    t.cx = 640;
    t.cy = 400;
    t.style = plat::kDsResizable;
    t.controls.push_back(Ctl(CTabsAndQuoteLineBar::kTab, ControlKind::kDropList, "", 0, 0, 200, 14));
    t.controls.push_back(Ctl(CTabsAndQuoteLineBar::kQuoteLine, ControlKind::kStatic, "", 200, 0, 440, 14));
    t.controls.push_back(Ctl(kBlotterPane, ControlKind::kListView, "", 0, 14, 640, 370));
    t.controls.push_back(Ctl(kNoticesPane, ControlKind::kListView, "", 0, 14, 640, 370, plat::kCsHidden));
    int x = 0;
    for (int id : StatusPaneBarOrder()) {
      t.controls.push_back(Ctl(id, ControlKind::kStatic, "", x, 388, 45, 12));
      x += 45;
    }
    return t;
  }();
  return tmpl;
}

CMainFrame::CMainFrame(plat::WindowServices &services, Parts parts)
    : CWndModel(services), doc_(parts.document), bar_(*parts.order_bar), rebar_(*parts.rebar),
      chrome_(parts.chrome ? *parts.chrome : null_chrome_), skin_(parts.skin), subsystems_(parts.subsystems),
      blotter_(*parts.blotter), notices_(*parts.notices), fallback_styles_(std::move(parts.fallback_styles_folder)),
      sounds_(services.sound()) {
  // The trading date: 23:59:00 New York time of the day the frame is made.
  dov::GetNewYorkSystemTime(start_day_);
  start_day_.wHour = 23;
  start_day_.wMinute = 59;
  start_day_.wSecond = 0;
  start_day_.wMilliseconds = 0;
  plat::SystemTimeToFileTime(start_day_, deadline_);

  OnMessage(kMsgSecurityChange, [this](plat::WParam w, plat::LParam) {
    OnSecurityChange(static_cast<int>(static_cast<intptr_t>(w)));
    return 0;
  });
  OnMessage(kMsgServersChanged, [this](plat::WParam, plat::LParam) {
    if (doc_)
      doc_->SetServersChanged();
    return 0;
  });
  OnMessage(kMsgFirstMessage, [this](plat::WParam, plat::LParam) {
    OnFirstRouterMessage();
    return 0;
  });
  OnMessage(kMsgRestoreWindows, [this](plat::WParam, plat::LParam) {
    if (doc_)
      doc_->RestoreWindows();
    return 0;
  });
  OnMessage(kMsgAckMessage, [this](plat::WParam, plat::LParam) {
    if (doc_)
      doc_->AckRouterMessage();
    return 0;
  });
  OnMessage(kMsgCloseProgramFrame, [this](plat::WParam, plat::LParam) { return OnCloseProgram(); });
  OnMessage(kMsgChartLink, [this](plat::WParam, plat::LParam) {
    OnChartLinkMessage();
    return 0;
  });
  // A click on the taskbar pop-up brings nothing forward (no pop-up yet).
  OnMessage(kMsgNotifierClick, [](plat::WParam, plat::LParam) { return 0; });
  OnMessage(kMsgClearOrderBar, [this](plat::WParam, plat::LParam) {
    bar_.ClearOrderEntry();
    return 0;
  });
  OnMessage(kMsgTypeInstruction, [this](plat::WParam w, plat::LParam l) {
    bar_.TypeChar(COrderBar::kSideWord, static_cast<char>(w), static_cast<unsigned>(l));
    return 0;
  });
  OnMessage(kMsgSetQuantity, [this](plat::WParam, plat::LParam l) {
    // The quantity travels as a signed 32-bit number; the bar's own checks
    // judge it at send time.
    bar_.SetFieldText(COrderBar::kQuantity, std::to_string(static_cast<int32_t>(static_cast<uint32_t>(l))));
    return 0;
  });
  OnMessage(kMsgTypeSymbol, [this](plat::WParam w, plat::LParam l) {
    bar_.TypeChar(COrderBar::kSymbol, static_cast<char>(w), static_cast<unsigned>(l));
    return 0;
  });
  OnMessage(kMsgAppendPrice, [this](plat::WParam w, plat::LParam) {
    bar_.SetFieldText(COrderBar::kPrice, bar_.GetFieldText(COrderBar::kPrice) + static_cast<char>(w));
    return 0;
  });
  OnMessage(kMsgFinishEntry, [this](plat::WParam, plat::LParam) {
    OnFinishEntry();
    return 0;
  });
  OnMessage(kMsgTypeExtraInfo, [this](plat::WParam w, plat::LParam l) {
    bar_.TypeChar(COrderBar::kExtraInfo, static_cast<char>(w), static_cast<unsigned>(l));
    return 0;
  });
  OnMessage(kWmSysCommand, [this](plat::WParam w, plat::LParam) {
    if ((w & 0xFFF0) == kScRestore)
      OnRestoreRequest();
    return 0;
  });
  OnCommand(kCmdSendOrder, [this] { SendWithTif("DAY "); });
  OnCommand(kCmdQuickGtc, [this] { SendWithTif(TrimRight(bar_.m_strQuickTif) + " "); });
  OnCommand(kCmdQuickOpg, [this] { SendWithTif("OPG "); });
  OnCommand(kCmdQuickNh, [this] { SendWithTif("NH DAY "); });
  OnCommand(kCmdClearOrderInput, [this] { bar_.ClearOrderEntry(); });
  OnCommand(kCmdFocusInstruction, [this] { bar_.FocusField(COrderBar::kSideWord); });
  OnCommand(kCmdFilterBySymbol, [this] {
    bar_.m_strSymbol = TrimBoth(bar_.GetFieldText(COrderBar::kSymbol));
    bar_.m_strBranch = TrimBoth(bar_.GetFieldText(COrderBar::kCustomerBranch));
    blotter_.SetColumnFilters(bar_.m_strSymbol, bar_.m_strBranch);
  });
  OnCommand(kCmdExit, [this] { OnClose(); });
  OnCommand(
      CTabsAndQuoteLineBar::kTab,
      [this] {
        if (tabs_)
          tabs_->OnSelChange();
      },
      plat::kCbnSelChange);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler, std::function<bool()> enabled) {
  commands_[id] = std::move(handler);
  enablers_[id] = std::move(enabled);
}

bool CMainFrame::IsCommandEnabled(int id) const {
  switch (id) {
  case kCmdSendOrder:
  case kCmdQuickGtc:
  case kCmdQuickOpg:
  case kCmdQuickNh:
  case kCmdClearOrderInput:
  case kCmdFocusInstruction:
    return bar_.IsEnabled();
  case kCmdFilterBySymbol:
  case kCmdExit:
    return true;
  default:
    if (const auto enabler = enablers_.find(id); enabler != enablers_.end() && enabler->second)
      return enabler->second();
    return commands_.count(id) != 0;
  }
}

bool CMainFrame::OnUnhandledCommand(int id, int) {
  auto found = commands_.find(id);
  if (found == commands_.end())
    return false;
  found->second();
  return true;
}

bool CMainFrame::PreTranslateMessage(const plat::KeyMessage &) { return false; }

bool CMainFrame::OnCreate() {
  plat::ControlSurface &s = Surface();
  // Status bar.
  if (!s.HasControl(kPaneMessage)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create status bar");
    return false;
  }
  panes_.Attach(&s);
  bool show_status = dov::GetIniInt("Rir", "ShowStatusBar", 1) >= 1;
  for (int id : StatusPaneBarOrder())
    s.Show(id, show_status);
  s.SetText(kPaneShown, "Orders Shown");
  s.SetText(kPaneCurrency, "Base Currency: ");

  // Order-entry bar.
  int tab_by_default = dov::GetIniInt("Rir", "TabByDefault", 1);
  dov::WriteIniInt("Rir", "TabByDefault", tab_by_default);
  bar_.SetTabByDefault(tab_by_default != 0);
  bar_.m_strQuickTif = dov::GetIniString("QuickTik", "OpenOrderDefault", "GTC");
  dov::WriteIniString("QuickTik", "OpenOrderDefault", bar_.m_strQuickTif);

  // Tool bars: all disabled until the first router message.
  for (const ToolBarSpec &spec : ToolBarSpecs())
    chrome_.EnableToolBar(spec.band_id, false);
  bar_.Enable(false);
  chrome_.EnableOrderBar(false);

  // Tab and quote-line bar.
  if (!s.HasControl(CTabsAndQuoteLineBar::kTab)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create view dialog bar");
    return false;
  }
  tabs_ = std::make_unique<CTabsAndQuoteLineBar>(s, this);
  tabs_->OnInitDialog();
  std::string face = dov::GetIniString("Input", "QuoteTypeFace", "Arial");
  int points10 = dov::GetIniInt("Input", "QuotePointSize", 100);
  s.SetFont(CTabsAndQuoteLineBar::kQuoteLine, plat::FontSpec{face, points10 * 96 / 720, false, false});
  ShowToolBars(dov::GetIniInt("Rir", "OpenDoneOnTop", 0) != 0);

  // Client area: the blotter first, the messages pane hidden.
  if (!s.HasControl(kBlotterPane)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create Order listview.");
    return false;
  }
  if (!s.HasControl(kNoticesPane)) {
    BugOutLog(1, "QEL", __LINE__, "Failed to create Notices listview.");
    return false;
  }
  s.AttachList(kBlotterPane, &blotter_);
  s.AttachList(kNoticesPane, &notices_);
  s.Show(kNoticesPane, false);

  LoadToolBars();
  LoadOrderSounds();
  LoadTheme();
  return true;
}

void CMainFrame::StartTimers() {
  SetTimer(kTimerRouter, 250);
  SetTimer(kTimerFrame, 2000);
  SetTimer(kTimerCancels, 1000);
  SetTimer(kTimerSmall, 500);
  SetTimer(kTimerParent, 5000);
  int unacked = dov::GetIniInt("UnackedOrdersTemp", "TimerInterval", 30011);
  dov::WriteIniInt("UnackedOrdersTemp", "TimerInterval", unacked);
  SetTimer(kTimerUnacked, static_cast<uint32_t>(unacked > 0 ? unacked : 30011));
  SetTimer(kTimerLogon, 2000);
  SetTimer(kTimerCredit, 2000);
  last_wall_ = plat::GetSystemTimeAsFileTime();
  last_tick_ = plat::GetTickCount64();
}

plat::FileTime CMainFrame::NewYorkNow() const { return dov::GetLocalNewYorkFileTime(); }

void CMainFrame::CheckClockJump() {
  plat::FileTime wall = plat::GetSystemTimeAsFileTime();
  uint64_t tick = plat::GetTickCount64();
  if (last_tick_ != 0) {
    plat::FileTime expected = last_wall_ + static_cast<plat::FileTime>(tick - last_tick_) * 10'000;
    plat::FileTime jump = wall - expected;
    if (jump > kTwoSeconds || jump < -kTwoSeconds) {
      BugOutLog(2, "QEL", __LINE__, "CMainFrame::OnTimer() the system clock moved by %lld ms",
                static_cast<long long>(jump / 10'000));
      last_wall_ = wall;
      last_tick_ = tick;
      OnTimeChange();
      return;
    }
  }
  last_wall_ = wall;
  last_tick_ = tick;
}

void CMainFrame::OnTimer(uintptr_t id) {
  if (closing_)
    return;
  CheckClockJump();
  if (closing_)
    return;
  if (NewYorkNow() > deadline_) {
    closing_ = true;
    BugOutLog(2, "QEL", __LINE__, "CMainFrame::OnTimer() end of the trading day, closing");
    CloseMsgBoxes();
    PostMessage(kMsgCloseProgramFrame, 0, 0);
    return;
  }
  plat::FileTime utc = plat::GetSystemTimeAsFileTime();
  if (quote_pending_ && utc - last_quote_refresh_ > kHalfSecond) {
    last_quote_refresh_ = utc;
    quote_pending_ = false;
    RefreshQuoteLine();
  }
  if (!doc_)
    return;
  if (id == kTimerFrame) {
    UpdateStatusPanes();
    return;
  }
  doc_->OnTimer(id);
}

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
  if (closing_)
    return;
  plat::SystemTime now{};
  plat::FileTimeToSystemTime(NewYorkNow(), now);
  if (doc_)
    doc_->SetTimeChanged();
  if (now.wYear == start_day_.wYear && now.wMonth == start_day_.wMonth && now.wDay == start_day_.wDay)
    return;
  closing_ = true;
  MessageBox("The system clock date has been changed.  You will need to restart the application.", "QEL",
             plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  plat::WindowRegistry &windows = Services().windows();
  if (plat::WindowId logoff = windows.FindByTitle("QEL Log Off"))
    windows.Close(logoff);
  PostMessage(kMsgCloseProgramFrame, 0, 0);
}

void CMainFrame::OnSecurityChange(int index) {
  plat::FileTime utc = plat::GetSystemTimeAsFileTime();
  if (utc - last_quote_refresh_ > kHalfSecond && doc_ && doc_->IsCurrentSecurityIndex(index)) {
    last_quote_refresh_ = utc;
    RefreshQuoteLine();
    return;
  }
  quote_pending_ = true;
}

void CMainFrame::RefreshQuoteLine() {
  if (!doc_ || !tabs_)
    return;
  std::optional<QuoteLineFacts> security = doc_->CurrentSecurity();
  if (!security)
    return;
  if (security->kind == 'S' && security->stock_quotes_shown)
    tabs_->SetQuoteLine(security->symbol, true);
  else if (security->kind == 'O' && security->option_quotes_on)
    tabs_->SetQuoteLine(security->symbol, false);
  else if (security->kind == 'C' && security->option_fx_index_feed)
    tabs_->SetQuoteLine(security->symbol, false);
}

void CMainFrame::OnFirstRouterMessage() {
  bool options_only = doc_ && doc_->IsOptionsOnly();
  chrome_.EnableMenus(options_only);
  for (const ToolBarSpec &spec : ToolBarSpecs()) {
    bool basket_or_list = spec.band_id == 3 || spec.band_id == 4;
    chrome_.EnableToolBar(spec.band_id, !basket_or_list || !options_only);
  }
  if (!options_only) {
    bar_.Enable(true);
    chrome_.EnableOrderBar(bar_.IsEnabled());
  }
  if (dov::GetIniInt("Rir", "UseBookQueue", 0) != 0)
    chrome_.AppendToolsItem(kCmdBookQueue, "QELbook...");
  if (ChartLink *link = subsystems_.chart_link; link && link->Exists() && link->IsEnabled())
    link->Start();
}

void CMainFrame::OnFinishEntry() {
  bar_.EnableField(COrderBar::kSymbol, false);
  bar_.EnableField(COrderBar::kSymbol, true);
  bar_.m_strSymbol = bar_.GetFieldText(COrderBar::kSymbol);
  std::string extra = bar_.GetFieldText(COrderBar::kExtraInfo);
  bar_.SetExtraCustomerText(extra);
  bar_.OnSelChangeRoute();
  bar_.EnableField(COrderBar::kSideWord, false);
  int leave_quantity = dov::GetIniInt("OrderListView", "LeaveQuantityEnabledOnClickDown", 0);
  dov::WriteIniInt("OrderListView", "LeaveQuantityEnabledOnClickDown", leave_quantity);
  int leave_price = dov::GetIniInt("OrderListView", "LeavePriceEnabledOnClickDown", 0);
  dov::WriteIniInt("OrderListView", "LeavePriceEnabledOnClickDown", leave_price);
  if (!leave_quantity)
    bar_.EnableField(COrderBar::kQuantity, false);
  if (!leave_price)
    bar_.EnableField(COrderBar::kPrice, false);
  bar_.EnableField(COrderBar::kSymbol, false);
  bar_.OnKillFocusSymbol();
  bar_.FocusField(COrderBar::kRoute);
}

void CMainFrame::OnChartLinkMessage() {
  ChartLink *link = subsystems_.chart_link;
  if (!doc_ || !link || !link->Exists())
    return;
  std::string message;
  while (link->Queue().Pop(message)) {
    dov::BinaryMessageReader reader(message);
    uint8_t kind = 0xFF;
    std::string symbol;
    uint8_t key = 0;
    if (!reader.ReadByte(kind) || kind != 0 || !reader.ReadString(symbol) || !reader.ReadByte(key))
      continue;
    doc_->SendHotKeyOrder(std::string(1, static_cast<char>(key)), symbol);
  }
}

void CMainFrame::OnRestoreRequest() {
  ShowWindow(plat::kSwShowNormal);
  if (HasSurface())
    Surface().BringToTop();
  // The last active pop-up: the newest visible dialog of the program.
  plat::WindowRegistry &windows = Services().windows();
  std::vector<plat::WindowId> all = windows.Enumerate();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (*it != GetSafeHwnd() && windows.ClassOf(*it) == "#32770") {
      windows.Show(*it, plat::kSwShow);
      break;
    }
  }
}

void CMainFrame::SendWithTif(const std::string &tif) {
  bar_.m_strTif = tif;
  bar_.SendOrder();
}

void CMainFrame::UpdateOrderItem(const OrderRow *order) {
  if (!order)
    return;
  blotter_.Refresh();
}

void CMainFrame::ShowOrderView(int filter) {
  blotter_active_ = true;
  if (HasSurface()) {
    Surface().Show(kBlotterPane, true);
    Surface().Show(kNoticesPane, false);
  }
  if (filter > 0 && !(doc_ && doc_->IsStartupMode())) {
    blotter_.SetFilter(filter);
    blotter_.DeselectAll();
  }
  chrome_.ShowBlotter(true);
}

void CMainFrame::ShowNoticesView() {
  blotter_active_ = false;
  if (HasSurface()) {
    Surface().Show(kNoticesPane, true);
    Surface().Show(kBlotterPane, false);
  }
  chrome_.ShowBlotter(false);
}

void CMainFrame::AddComboString(const std::string &text) {
  if (!bar_.HasAccount(text))
    bar_.AddAccount(text);
}

void CMainFrame::DeleteComboString(const std::string &text) { bar_.RemoveAccount(text); }

void CMainFrame::SetOrderBarSymbol(const std::string &symbol) {
  bar_.SetFieldText(COrderBar::kSymbol, symbol);
  bar_.m_strSymbol = symbol;
  bar_.ForgetRememberedValues();
}

void CMainFrame::SetOrderBarAccount(const std::string &account) {
  bar_.SetFieldText(COrderBar::kAccount, account);
  bar_.m_strAccount = account;
}

void CMainFrame::AddNotice(const std::string &text) { notices_.AddLine(text); }

void CMainFrame::AddNotice(const NoticeArgs &args) {
  if (!doc_)
    return;
  std::string account = args.account;
  if (account.empty() && args.order)
    account = args.order->account;
  if (!doc_->IsMyCustomer(account) && !doc_->IsMyAllocationAccount(account))
    return;
  if (!args.header || args.message.empty()) {
    notices_.AddAllNotices();
    return;
  }
  std::string branch;
  if (std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(args.message))
    if (const std::string *br = element->GetAttribute("Br"))
      branch = *br;
  if (doc_->QueToView() == "ALL" && args.header->queue_name == "NOTICE" && !branch.empty())
    return;
  if (!notices_.Collection())
    return;
  DotNoticeCollection &collection = *notices_.Collection();
  if (collection.FindNotice(args.header->queue_name.c_str(), args.header->number))
    return;
  int before = collection.GetNoticeCount();
  DotNotice *notice =
      collection.FindOrAddNotice(*args.header, args.message, args.notice_text.c_str(), args.order, nullptr);
  bool added = notice && collection.GetNoticeCount() > before;
  if (doc_->IsStartupMode()) {
    if (!added)
      notices_.RedrawAll();
    return;
  }
  if (added)
    notices_.AddNotice(collection.GetNoticeCount() - 1);
  else
    notices_.RedrawAll();
}

ViewFacts CMainFrame::GatherViewFacts() const {
  ViewFacts v;
  v.blotter_active = blotter_active_;
  v.blotter_rows = blotter_.RowCount();
  v.notice_rows = notices_.RowCount();
  v.open_summary = blotter_.OpenSummary();
  v.traded_summary = blotter_.TradedSummary();
  v.blotter_filtered = blotter_.HasFilters();
  v.notices_filtered = notices_.HasFilters();
  return v;
}

void CMainFrame::UpdateStatusPanes() {
  if (!doc_)
    return;
  StatusFacts facts = doc_->GetStatusFacts();
  if (ExcelRtdManager *rtd = subsystems_.rtd; rtd && rtd->Exists())
    facts.rtd_connections = rtd->ConnectionCount();
  blotter_.Refresh();
  ViewFacts views = GatherViewFacts();
  for (int id : StatusPaneUpdateOrder()) {
    int before = panes_.RouterCode();
    panes_.Update(id, facts, views);
    if (id == kPaneRouter && panes_.RouterCode() != before)
      blotter_.SetRouterState(panes_.RouterCode());
  }
}

void CMainFrame::UpdateStatusPane(int id) {
  if (!doc_)
    return;
  StatusFacts facts = doc_->GetStatusFacts();
  if (ExcelRtdManager *rtd = subsystems_.rtd; rtd && rtd->Exists())
    facts.rtd_connections = rtd->ConnectionCount();
  panes_.Update(id, facts, GatherViewFacts());
}

void CMainFrame::SetStatusMessage(const std::string &text) {
  std::string line = text.size() < 256 ? text : text.substr(0, 255);
  panes_.SetMessage(line);
}

void CMainFrame::SaveToolBars() {
  chrome_.SyncRebar();
  qel::SaveToolBars(rebar_);
}

void CMainFrame::LoadToolBars() {
  qel::LoadToolBars(rebar_);
  chrome_.RebarChanged();
}

void CMainFrame::LockToolBars(bool lock) {
  qel::LockToolBars(rebar_, lock);
  chrome_.RebarChanged();
}

void CMainFrame::ShowToolBars(bool on_top) {
  if (tabs_)
    tabs_->SetOnTop(on_top);
  chrome_.PlaceTabs(on_top);
  // In the order Basket, Display, List, Order Entry, Order Misc, P&L, PnC,
  // Quote Watch.
  for (int id : {3, 2, 4, 0, 1, 5, 6, 7}) {
    int index = rebar_.IdToIndex(id);
    if (index < 0)
      continue;
    BandInfo band = rebar_.GetBand(index);
    band.hidden = !IsToolBarShown(ToolBarSpecs()[static_cast<size_t>(id)]);
    rebar_.SetBand(index, band);
  }
  chrome_.RebarChanged();
  chrome_.ShowOrderBar(true);
}

void CMainFrame::LoadTheme() {
  FreeThemes();
  std::error_code ec;
  std::string folder = (std::filesystem::current_path(ec) / "Styles").string();
  if (ec || !std::filesystem::is_directory(folder, ec))
    folder = fallback_styles_;
  if (!folder.empty())
    styles_ = LoadStyles(folder);
  ApplyTheme(dov::GetIniString("Skin", "Name", "Windows Vista Style"), dov::GetIniString("Skin", "Color", "Black2"),
             dov::GetIniString("Skin", "Font", "Normal Size"));
}

bool CMainFrame::ApplyTheme(const std::string &name, const std::string &color, const std::string &size) {
  ChosenTheme chosen = FindTheme(styles_, name, color, size);
  if (!chosen.theme)
    return false;
  std::string sheet = StyleSheetPath(*chosen.style, *chosen.theme);
  if (sheet.empty()) {
    BugOutLog(1, "QEL", __LINE__, "CMainFrame::ApplyTheme() theme name '%s' of '%s' refused",
              chosen.theme->ini_name.c_str(), chosen.style->path.c_str());
    return false;
  }
  if (skin_)
    skin_->LoadSkin(chosen.style->path, sheet);
  ApplyBackgroundColor();
  return true;
}

void CMainFrame::ApplyBackgroundColor() {
  chrome_.RepaintAll();
  if (!doc_)
    return;
  std::string text = dov::GetIniString("Input", "ColorBackground", "");
  if (!text.empty()) {
    // A colour past 32 bits or with a sign is refused, not wrapped into
    // some other colour.
    const dov::NumberOr<uint32_t> value = dov::ReadUInt32(text, "ColorBackground", dov::ReadMode::kPrefix);
    if (!value) {
      BugOutLog(1, "QEL", __LINE__, "CMainFrame::ApplyBackgroundColor() [Input] %s", value.error().Describe().c_str());
    } else {
      blotter_.SetBackground(static_cast<plat::ColorRef>(*value));
      notices_.SetBackground(static_cast<plat::ColorRef>(*value));
      blotter_.Refresh();
      notices_.RedrawAll();
    }
  }
  if (subsystems_.tool_windows)
    subsystems_.tool_windows->ReapplyColours();
}

bool CMainFrame::AskExit(const std::string &text) { return MessageBox(text, "QEL", kQuestion) == plat::kIdYes; }

bool CMainFrame::AskWarning(bool alert_box, const std::string &section, const std::string &text) {
  std::unique_ptr<CStockAlertMessageBox> box;
  if (alert_box)
    box = std::make_unique<CStockAlertMessageBox>(Services());
  else
    box = std::make_unique<CConfirmExitMsgBox>(Services(), text);
  int answer = box->DoModal(GetSafeHwnd());
  dov::WriteIniInt(section, "ConfirmExit", box->DontShowAgain() ? 0 : 1);
  return answer == plat::kIdYes;
}

void CMainFrame::OnClose() {
  plat::WindowRegistry &windows = Services().windows();
  if (plat::WindowId logoff = windows.FindByTitle("QEL Log Off"))
    windows.Close(logoff);
  std::string losses;
  if (doc_) {
    if (doc_->AnyOpenCustomTif()) {
      if (!AskExit("WARNING!\r\n\r\nYou have outstanding custom time-in-force orders that will NOT auto cancel if "
                   "you exit QEL.\nAre you sure you want to exit?"))
        return;
      losses += "CustomTIF, ";
    }
    if (doc_->AnyOpenCustomChange()) {
      if (!AskExit("WARNING!\r\n\r\nYou have outstanding custom change orders that will NOT be changed if you exit "
                   "QEL.\nAre you sure you want to exit?"))
        return;
      losses += "CustomChange, ";
    }
    if (doc_->AnyPingRouteOrders() && dov::GetIniInt("PingRouteConfig", "ConfirmExit", 1) == 1) {
      if (!AskWarning(false, "PingRouteConfig",
                      "WARNING!\r\nYou have outstanding Ping Route Orders that will not re-route if you exit QEL.  "
                      "Are you sure you want to exit?"))
        return;
      losses += "PingRoute, ";
    }
    if (doc_->AnyCrosses() && dov::GetIniInt("CrossConfig", "ConfirmExit", 1) == 1) {
      if (!AskWarning(false, "CrossConfig",
                      "WARNING!\r\nYou have outstanding Cross Orders that will not be sent if you exit QEL.  Are you "
                      "sure you want to exit?"))
        return;
      losses += "Cross, ";
    }
    if (subsystems_.price_alerts && subsystems_.price_alerts->ActiveCount() > 0 &&
        dov::GetIniInt("StockAlert", "ConfirmExit", 1) == 1) {
      if (!AskWarning(true, "StockAlert", CStockAlertMessageBox::kAlertText))
        return;
      losses += "StockAlert, ";
    }
    if (subsystems_.pairs && subsystems_.pairs->PairCount() > 0) {
      if (!AskExit("WARNING!\r\n\r\nYou executed Arbs today -- any active Arbs will NOT continue to execute & ALL "
                   "Arb P&L Details will be lost if you exit QEL.\nAre you sure you want to exit?"))
        return;
      losses += "Arbs, ";
    }
    if (subsystems_.strategies && subsystems_.strategies->Exists() && subsystems_.strategies->AnyRunning()) {
      if (!AskExit("WARNING!\r\n\r\nYou have strategies running that will not continue if you exit QEL.\nAre you "
                   "sure you want to exit?"))
        return;
      losses += "Strategies, ";
    }
    if (ConditionalOrderManager *manager = subsystems_.conditional_orders;
        manager && manager->Exists() && manager->AnyLive()) {
      if (!AskExit("WARNING!\r\n\r\nYou have conditional orders that will not fire if you exit QEL.\nAre you sure "
                   "you want to exit?"))
        return;
      losses += "ConditionalOrders, ";
    }
    if (subsystems_.streaming_quotes && subsystems_.streaming_quotes->AnyActive()) {
      if (!AskExit("WARNING!\r\n\r\nYou have streaming quotes active that will be cancelled if you exit QEL.\nAre "
                   "you sure you want to exit?"))
        return;
      losses += "StreamingQuotes, ";
    }
  }
  if (!AskExit("Exit QEL?"))
    return;
  if (!losses.empty() && doc_) {
    losses.resize(losses.size() - 2);
    dov::NoticeMessage notice;
    notice.SetAttribute("Tr", doc_->Trader());
    notice.SetAttribute("StaID", doc_->StationId());
    notice.SetAttribute("Br", doc_->Branch());
    notice.SetAttribute("NoticeText", "Exit QEL - User verified to stop current " + losses);
    notice.SetAttribute("ErrLvl", "1");
    if (doc_->HasRouterClient())
      doc_->SendRouterMessage("NOTICE", 'X', notice.Format());
  }
  if (doc_ && subsystems_.strategies && subsystems_.strategies->Exists())
    subsystems_.strategies->PauseAllRunningStrategies();
  OnCloseProgram();
}

plat::LResult CMainFrame::OnCloseProgram() {
  SaveToolBars();
  if (skin_)
    skin_->LoadSkin({}, {});
  ApplyBackgroundColor();
  if (doc_) {
    doc_->SetClosing();
    doc_->UploadIniOnClose();
    if (ExcelRtdManager *rtd = subsystems_.rtd; rtd && rtd->Exists())
      rtd->Disconnect();
  }
  // The placement is read while the window still stands.
  plat::WindowPlacement placement;
  if (HasSurface() && Surface().GetPlacement(placement))
    placement_ = placement;
  std::function<void()> on_closed = on_closed_;
  DestroyWindow();
  if (on_closed)
    on_closed();
  return 0;
}

void CMainFrame::OnDestroy() {
  for (uintptr_t id : {kTimerRouter, kTimerFrame, kTimerCancels, kTimerSmall})
    KillTimer(id);
  plat::WindowPlacement placement;
  if (HasSurface() && Surface().GetPlacement(placement))
    placement_ = placement;
  if (placement_) {
    placement = *placement_;
    dov::WriteIniInt("Input", "WndMaximize", placement.show_cmd == plat::kSwShowMaximized ? 1 : 0);
    dov::WriteIniInt("Input", "WndTop", placement.normal.top);
    dov::WriteIniInt("Input", "WndLeft", placement.normal.left);
    // Right and bottom edges, under the names the settings always had.
    dov::WriteIniInt("Input", "WndHeight", placement.normal.bottom);
    dov::WriteIniInt("Input", "WndWidth", placement.normal.right);
  }
  dov::WriteIniInt("Reporter", "Hide", reporter_hidden_ ? 1 : 0);
  dov::WriteIniInt("Reporter", "AlwaysOnTop", reporter_on_top_ ? 1 : 0);
  FreeThemes();
}

void CMainFrame::OnSize(int, int cx, int cy) {
  if (tabs_)
    tabs_->OnSize(cx, 20 > cy ? cy : 20);
}

} // namespace qel
