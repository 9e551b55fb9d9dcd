#include "app/ui/frame/BarApp.h"

#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/StartingPositions.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/SpreadQuoteWatchExport.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/windows/UiWindowKinds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <typeindex>

#include "app/automation/bridge/RtdSocketServe.h"
#include "app/blotter/document/BlotterAutoMoves.h"
#include "app/blotter/document/BlotterWindowSlots.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/MainBlotterStation.h"
#include "app/blotter/windows/ReporterStation.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/RouterIntake.h"
#include "app/document/UserSession.h"
#include "app/document/commands/LinkedCompanions.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/PointNClickOpeners.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/Foundation.h"
#include "app/foundation/ProgramUtil.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/windows/DialogPosition.h"
#include "app/foundation/windows/NewUserSettings.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLWindowsStation.h"
#include "app/positions/windows/MarginRequirementsDlg.h"
#include "app/positions/windows/MoneyBalancesDlg.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/windows/BasketOrderBar.h"
#include "app/tools/windows/QuickBasketOrder.h"
#include "app/trading/RSPManager.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/MainMenuTail.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ShownSymbols.h"
#include "app/ui/frame/MainWindowSettings.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/ProgramWiring.h"
#include "app/ui/windows/ColorDialogs.h"
#include "app/ui/windows/NewsLink.h"
#include "app/ui/windows/QELLogon.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Process.h"
#include "platform/net/InstanceChannel.h"

namespace qel {

namespace {

const char kGateCode[] = "4K,7P#W6";
// The product's line after the dashes of the title.
const char kSlogan[] = "Trading at the speed of thought";

std::string Trim(const std::string &text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Upper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The route boxes of the open windows that take the router's new routes:
// the order bar's, the basket order bars' and the stock point-and-click
// windows' (while there are any).
class FrameRouteBoxes final : public RouteBoxes {
public:
  // orderBar: the order entry's area's route boxes while it is connected.
  FrameRouteBoxes(std::function<RouteBoxes *()> orderBar, std::function<CBasketOrderBarVector *()> basketBars,
                  std::function<CStockPointNClickVector *()> pointNClicks = {},
                  std::function<CStockOrderBarVector *()> stockBars = {},
                  std::function<COptionPointNClickLiteSet *()> ladders = {},
                  std::function<COptionPointNClickVector *()> chains = {})
      : m_orderBar(std::move(orderBar)), m_basketBars(std::move(basketBars)), m_pointNClicks(std::move(pointNClicks)),
        m_stockBars(std::move(stockBars)), m_ladders(std::move(ladders)), m_chains(std::move(chains)) {}
  void AddRoute(const std::string &route) override {
    if (RouteBoxes *bar = m_orderBar())
      bar->AddRoute(route);
    if (CBasketOrderBarVector *bars = m_basketBars())
      bars->AddRoute(route);
    if (CStockPointNClickVector *windows = m_pointNClicks ? m_pointNClicks() : nullptr)
      windows->AddRoute(route);
    if (CStockOrderBarVector *bars = m_stockBars ? m_stockBars() : nullptr)
      bars->AddRoute(route);
  }
  void AddOptionRoute(const std::string &route) override {
    if (COptionPointNClickLiteSet *ladders = m_ladders ? m_ladders() : nullptr)
      ladders->AddRoute(route);
    if (COptionPointNClickVector *chains = m_chains ? m_chains() : nullptr)
      chains->AddRoute(route);
  }
  void ReloadSprayRoutes() override {
    if (RouteBoxes *bar = m_orderBar())
      bar->ReloadSprayRoutes();
  }

private:
  std::function<RouteBoxes *()> m_orderBar;
  std::function<CBasketOrderBarVector *()> m_basketBars;
  std::function<CStockPointNClickVector *()> m_pointNClicks;
  std::function<CStockOrderBarVector *()> m_stockBars;
  std::function<COptionPointNClickLiteSet *()> m_ladders;
  std::function<COptionPointNClickVector *()> m_chains;
};

// A view of the program's ports as they are when asked (none before they
// are made or after they go).
template <typename View> std::function<View *()> FindOnAppPorts(const std::unique_ptr<FramePorts> &ports) {
  return [&ports]() -> View * { return ports ? ports->Find<View>() : nullptr; };
}

// The tool windows that take the background setting again when the frame
// applies it: the stock point-and-click windows' time-and-sales lists.
class FrameToolWindowColours final : public ToolWindowColours {
public:
  explicit FrameToolWindowColours(std::function<CStockPointNClickVector *()> pointNClicks)
      : m_pointNClicks(std::move(pointNClicks)) {}
  void ReapplyColours() override {
    if (CStockPointNClickVector *windows = m_pointNClicks())
      windows->SetTimeAndSalesBackground();
  }

private:
  std::function<CStockPointNClickVector *()> m_pointNClicks;
};

// What the logon dialog asks of the document.
class DocLogonHost : public LogonHost {
public:
  explicit DocLogonHost(CBarDoc &doc) : m_doc(doc) {}
  bool IsOptionsOnly() const override { return m_doc.Side().IsOptionsOnly(); }
  bool PointNClickEnabled() const override {
    const QuoteDisplaySettings &q = m_doc.QuoteDisplay();
    return q.IsEntitled(QuoteDisplaySettings::kEntPointNClick) && q.IsShown(QuoteDisplaySettings::kShowPointNClick);
  }
  bool OptionQuotesEnabled() const override {
    const QuoteDisplaySettings &q = m_doc.QuoteDisplay();
    return q.IsEntitled(QuoteDisplaySettings::kEntOptionQuotes) && q.IsShown(QuoteDisplaySettings::kShowOptionQuotes);
  }

private:
  CBarDoc &m_doc;
};

} // namespace

bool IsAcceptedInstanceRecord(uint32_t message, uint32_t wparam, uint32_t lparam) {
  if (message >= kMsgTypeInstruction && message <= kMsgTypeExtraInfo)
    return true;
  return message == kWmSysCommand && wparam == kScRestore && lparam == 0;
}

CBarApp::CBarApp(AppPlatform platform) : m_platform(std::move(platform)) {}

CBarApp::~CBarApp() { m_release.Run(); }

ReporterStation *CBarApp::Reporter() { return m_ports ? m_ports->Find<ReporterStation>() : nullptr; }

bool CBarApp::IsComSwitch(const std::string &arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-'))
    return false;
  std::string word = Lower(arg.substr(1));
  return word == "embedding" || word == "automation" || word == "regserver" || word == "unregserver" ||
         word == "unregister" || word == "register";
}

int CBarApp::ChooseSplashBitmap() {
  int bitmap = ReadSetting(kSplashIdRow);
  if (bitmap == 0)
    bitmap = 152;
  WriteSetting(kSplashIdRow, bitmap);
  if (ReadSetting(kShowCustomerPopupRow) == kGateCode) {
    const std::string label = ReadSetting(kPrivateLabelRow);
    if (label == "PEQ")
      bitmap = 21022;
    else if (label == "DUV")
      bitmap = 20320;
    else if (label == "TELVORA")
      bitmap = 20414;
    else if (label == "GENERICLBL")
      bitmap = 20521;
    else if (label == "MORDALEX")
      bitmap = 21249;
  }
  return bitmap;
}

std::string CBarApp::ToUtf8Title(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) == 0x97)
      out += "\xE2\x80\x94";
    else
      out += c;
  }
  return out;
}

std::string CBarApp::MainTitle() {
  return ToUtf8Title(std::string("QEL \x97\x97>") + kSlogan + " v" + GetFileVersionText() + " (x64)");
}

bool CBarApp::InitInstance(const std::vector<std::string> &args) {
  dov::SetBugOutTraceLevel(2);
  plat::WindowServices &services = *m_platform.services;

  // One copy per user: a second start always brings the running copy back.
  const int allow_multi = ReadSetting(kAllowMultiRow);
  bool other_copy = m_platform.instance && m_platform.instance->ActivatePreviousInstance();
  if (other_copy && allow_multi == 0) {
    if (m_platform.headless) {
      // The box would wait for a click that never comes.
      BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() QEL is already running; ending");
      std::fputs("qel: QEL is already running.\n", stderr);
      m_exitCode = 1;
      return false;
    }
    services.prompt().MessageBox(0, "QEL is already running.", "QEL", plat::kMbOk);
    m_exitCode = 0;
    return false;
  }
  SetTaskbarGroupIcon(services.shell());
  WriteSetting(kAllowMultiRow, allow_multi);

  for (const std::string &arg : args) {
    if (IsComSwitch(arg)) {
      // The station serves no COM clients on this platform.
      BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance() switch %s has no meaning here; ending", arg.c_str());
      m_exitCode = 0;
      return false;
    }
    if (Lower(arg.substr(0, 12)) == "-optionsonly")
      m_optionsOnly = true;
  }

  dov::CreateBugFileIfMissing();
  const int debug_level = ReadSetting(kTraceLevelRow);
  BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance(): DebugLevel %d", debug_level);
  if (debug_level != 0)
    dov::SetBugOutTraceLevel(debug_level);
  WriteSetting(kTraceLevelRow, debug_level);

  // Only a copy of its own serves the channel; with "AllowMulti" a second
  // copy runs without one.
  if (m_platform.instance && !other_copy) {
    // The news link rides on the same socket, while the document is up and
    // the news program is the provider chosen.
    m_platform.instance->SetCopyDataHandler([this] { return m_doc && IsNewsLinkActive(); },
                                            [this](uint32_t kind, const std::string &text) { OnCopyData(kind, text); });
    if (m_platform.instance->Listen(
            [this](uint32_t message, uint32_t wparam, uint32_t lparam) { OnInstanceRecord(message, wparam, lparam); }))
      m_release.AddWayIn([channel = m_platform.instance] { channel->Close(); });
  }

  m_splashBitmap = ChooseSplashBitmap();
  const int delay = ReadSetting(kSplashDelayRow);
  if (m_platform.splash) {
    m_splash =
        std::make_unique<CSplashWnd>(*m_platform.splash, m_splashBitmap, delay, &m_splashShowing, m_platform.loop);
    m_splash->LoadBitmapResource();
  }

  BugOutLog(4, "QEL", __LINE__, "CBarApp::InitInstance() creating the new document");
  m_doc = std::make_unique<CBarDoc>();
  // A document never handed the frame's ports goes last; one handed them
  // goes before them (CreateFrame).
  m_release.Add([this] { m_doc.reset(); });
  m_doc->Side().UseCreditLimitProcessor();
  if (!CreateFrame()) {
    m_exitCode = 1;
    return false;
  }
  BugOutLog(4, "QEL", __LINE__, "CBarApp::InitInstance() new document created");
  if (EndedAfterTheTradingDay())
    return false;

  if (m_platform.pump_while)
    m_platform.pump_while([this] { return m_splashShowing; });
  m_splash.reset();

  std::string trader = ReadSetting(kTraderRow).substr(0, 31);
  if (!ReadSetting(kDebugPasswordRow).empty())
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() \"Password\" of section \"Debug\" is ignored");
  std::string password;
  if (m_platform.logon_password_from_environment)
    password = m_platform.logon_password_from_environment().substr(0, 31);
  int hide = dov::GetIniInt("Reporter", "Hide", 0);
  int on_top = dov::GetIniInt("Reporter", "AlwaysOnTop", 0);
  m_frame->SetReporterFlags(hide > 0, on_top > 0);
  dov::WriteIniInt("Reporter", "Hide", hide > 0 ? 1 : 0);
  dov::WriteIniInt("Reporter", "AlwaysOnTop", on_top > 0 ? 1 : 0);
  // The report window, beside the main window, with the flags just read.
  if (ReporterStation *reporter = Reporter())
    reporter->Create();

  const int new_user_shown = ReadSetting(kNewUserSettingsShownRow);

  std::string station = Upper(Trim(ReadSetting(kStartStationIdRow)));
  std::string stored;
  dov::GetStationId(stored);
  std::string server_station = dov::GetServerStationId();
  if (!server_station.empty() && station != server_station)
    WriteSetting(kStartStationIdRow, server_station);

  if (new_user_shown != 1) {
    CNewUserSettings settings(services);
    if (settings.DoModal(m_frame->GetSafeHwnd()) != plat::kIdOk) {
      m_exitCode = 0;
      return false;
    }
    WriteSetting(kNewUserSettingsShownRow, 1);
    WriteSetting(kQelVersionRow, GetFileVersionText());
  }

  DocLogonHost logon_host(*m_doc);
  while (Trim(trader).empty() || Trim(password).empty()) {
    CQELLogon logon(services, &logon_host, m_ports.get());
    logon.SetTrader(trader);
    if (logon.DoModal(m_frame->GetSafeHwnd()) != plat::kIdOk) {
      m_exitCode = 0;
      return false;
    }
    trader = logon.trader();
    password = logon.password();
  }
  // The trader may have taken the logon past the day's end.
  if (EndedAfterTheTradingDay())
    return false;
  BugOutLog(4, "QEL", __LINE__, "Signed on with: Trader=%s Password=%s", trader.c_str(), "****");
  m_doc->Session().SetTraderName(Upper(Trim(trader)).substr(0, 9));
  m_doc->Router().SetPassword(Trim(password).substr(0, 37));
  password.assign(password.size(), '\0');

  if (ReadSetting(kStartUseActivRow) != 0)
    BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance() the outside quote gateway is not in this build");

  ReadSetting(kCreateQelShortcutRow);
  RestoreMainWindowPlacement();

  if (m_frame->HasSurface())
    m_frame->Surface().SetTitle(MainTitle());
  BugOutLog(2, "QEL", __LINE__, "-");
  BugOutLog(2, "QEL", __LINE__, "CBarApp::InitInstance() Version %s, File %s", GetFileVersionText().c_str(),
            plat::GetModuleFileName().c_str());
  m_doc->Side().SetOptionsOnly(m_optionsOnly);

  const std::string debug_file = ReadSetting(kDebugFileRow);
  if (debug_file.empty()) {
    m_doc->Init();
  } else if (m_platform.init_from_debug_file) {
    m_platform.init_from_debug_file(*m_doc, debug_file);
  } else {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() no replay of %s in this build; logging on",
              debug_file.c_str());
    m_doc->Init();
  }
  // Spreadsheets and scripts reach the station once it is up; without the
  // socket (logged) it runs on.
  if (m_platform.serve_rtd_socket)
    if (auto *socket = FindWindowAreaRoles(*m_doc).Find<RtdSocketServe>())
      socket->Listen(m_platform.rtd_socket_path);
  m_frame->StartTimers();
  // A port a built window or service needs and nobody filled is a fault of
  // this build's wiring: said once, at start.
  for (const std::string &fault : WiringFaults(Wiring()))
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() wiring: %s", fault.c_str());
  return true;
}

// The station closes by itself at 23:59 New York time of its start day. One
// started after that would log on, reopen its windows and close on its first
// tick without a word: it ends before the logon goes out, and tells the
// trader when to start again.
bool CBarApp::EndedAfterTheTradingDay() {
  if (!m_frame->TradingDayIsOver())
    return false;
  BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() started after 23:59 New York time; ending");
  const char *text = "QEL closes at 23:59 New York time.  Please start it again after midnight.";
  if (m_platform.headless) {
    // Nobody would click the box; a run that did not start is no success.
    std::fprintf(stderr, "qel: %s\n", text);
    m_exitCode = 1;
    return true;
  }
  m_platform.services->prompt().MessageBox(0, text, "QEL", plat::kMbOk | plat::kMbIconInformation);
  m_exitCode = 0;
  return true;
}

bool CBarApp::CreateFrame() {
  m_frameDoc = std::make_unique<BarDocFrame>(*m_doc, FindFrameDocumentRoles(*m_doc));
  if (m_platform.restore_windows)
    m_frameDoc->SetRestoreWindowsHook([this] { m_platform.restore_windows(*m_doc); });
  if (!CreateMainWindow())
    return false;
  SetFrameCommands();
  OfferFramePorts();
  MakeMainWindowSettings();
  if (!ConnectWindowAreas())
    return false;
  MakeRouteBoxes();
  FollowTheDocument();
  return true;
}

bool CBarApp::CreateMainWindow() {
  plat::WindowServices &services = *m_platform.services;
  m_orderBar = std::make_unique<COrderBar>();
  m_rebar = std::make_unique<MemoryRebar>();
  // The blotter's view and its station, built on the roles the window areas
  // find, before the main window that shows the view; the blotter's area
  // wires them at connect.
  m_mainBlotter = BuildMainBlotter(services, FindWindowAreaRoles(*m_doc));
  m_notices = std::make_unique<CNoticesListView>(services, nullptr);
  CMainFrame::Parts parts;
  parts.document = MainFrameDocument::Of(m_frameDoc.get());
  parts.order_bar = m_platform.order_bar ? m_platform.order_bar : m_orderBar.get();
  parts.rebar = m_platform.rebar ? m_platform.rebar : m_rebar.get();
  parts.chrome = m_platform.chrome;
  parts.skin = m_platform.skin;
  parts.blotter = &m_mainBlotter->View();
  parts.notices = m_notices.get();
  parts.notice_collection = &m_doc->Desk().Notices();
  parts.fallback_styles_folder = m_platform.fallback_styles_folder;
  parts.subsystems = MakeSubsystemExits();
  m_frame = std::make_unique<CMainFrame>(services, parts);
  m_release.Add([this] {
    m_frame->SetDocument({});
    m_frame.reset();
  });
  if (!m_platform.create_frame_window || !m_platform.create_frame_window(*m_frame) || !m_frame->OnCreate()) {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() the main frame could not be created");
    return false;
  }
  m_frame->SetOnClosed([this] {
    if (m_platform.loop)
      m_platform.loop->Quit(0);
  });
  return true;
}

// What the close command asks of the document's subsystems; each lets go of
// the document's part at the end.
FrameSubsystems CBarApp::MakeSubsystemExits() {
  FrameSubsystems subsystems;
  m_conditionalExit = std::make_unique<ConditionalOrderExit>(m_doc->ConditionalOrders());
  subsystems.conditional_orders = m_conditionalExit.get();
  m_strategyExit = std::make_unique<StrategyExit>(m_doc.get());
  subsystems.strategies = m_strategyExit.get();
  m_streamingQuotesExit = std::make_unique<StreamingQuotesExit>(m_doc.get());
  subsystems.streaming_quotes = m_streamingQuotesExit.get();
  m_pairsExit = std::make_unique<PairsExit>(m_doc.get());
  subsystems.pairs = m_pairsExit.get();
  const ViewSet roles = FindWindowAreaRoles(*m_doc);
  m_priceAlertsExit = std::make_unique<PriceAlertsExit>(roles.Find<PriceAlertCount>());
  subsystems.price_alerts = m_priceAlertsExit.get();
  m_rtdExit = std::make_unique<RtdExit>(roles.Find<RtdConnections>());
  subsystems.rtd = m_rtdExit.get();
  m_toolWindowColours = std::make_unique<FrameToolWindowColours>(
      [this]() -> CStockPointNClickVector * { return m_ports ? m_ports->Find<CStockPointNClickVector>() : nullptr; });
  subsystems.tool_windows = m_toolWindowColours.get();
  m_release.Add([this] {
    // The manager goes with the document; nothing asks it afterwards.
    m_conditionalExit->SetManager(nullptr);
    m_strategyExit->SetDocument(nullptr);
    m_streamingQuotesExit->SetDocument(nullptr);
    m_pairsExit->SetDocument(nullptr);
    m_priceAlertsExit->SetAlerts(nullptr);
    m_rtdExit->SetConnections(nullptr);
  });
  return subsystems;
}

void CBarApp::SetFrameCommands() {
  // The windows the main window's commands open by kind, the way the
  // document asks for a window: through the window port, which gives each
  // what it needs (the session layer's diagnostics and server connection
  // detail over the document's links, the window manager, the tips, the
  // about box).
  static constexpr std::pair<int, const PlainWindowKind *> kOpeners[] = {
      {kCmdDiagnostics, &kDiagnosticsKind},
      {kCmdServerConnectionDetail, &kServerConnectionDetailKind},
      {kCmdWindowManager, &kWindowManagerKind},
      {kCmdTipOfTheDay, &kTipOfTheDayKind},
      {kCmdAbout, &kAboutBoxKind}};
  for (const auto &[id, kind] : kOpeners)
    m_frame->SetCommandHandler(id, [this, kind = kind] { m_ports->Open(*kind); });
  // The blotter's fill commands: a new stock point-and-click window with the
  // selected order embedded, prefilled (21052) or not (21057).
  for (const auto &[command, prefill] : {std::pair{21052, true}, std::pair{21057, false}})
    m_frame->SetCommandHandler(
        command,
        [this, prefill = prefill] {
          if (m_mainBlotter)
            m_mainBlotter->View().OpenSelectedOrderInPointNClick(prefill);
        },
        [this, command = command] { return m_mainBlotter && m_mainBlotter->View().IsCommandEnabled(command); });
  m_frame->SetCommandHandler(kCmdWindowLayoutSave, [this] { m_doc->OnWindowLayoutSave(); });
  // The commands the document's modules answer (the positions file, the
  // executions export...), each with its module's enabler; the order
  // commands below keep theirs where both answer one id.
  for (int id : m_doc->Modules().CommandIds())
    m_frame->SetCommandHandler(
        id, [this, id] { m_doc->Modules().OnCommand(id); },
        [this, id] { return m_doc->Modules().IsCommandEnabled(id); });
  for (DocumentCommandEntry &entry : m_doc->Side().OrderCommandEntries())
    m_frame->SetCommandHandler(entry.id, std::move(entry.handler), std::move(entry.enabled));
  if (m_platform.register_commands)
    m_platform.register_commands(*m_frame, *m_doc);
}

void CBarApp::OfferFramePorts() {
  plat::WindowServices &services = *m_platform.services;
  m_probe = std::make_unique<PlatformNetworkProbe>();
  m_notifier = std::make_unique<WindowNotifier>(services);
  m_notifier->SetOwner(m_frame->GetSafeHwnd());
  m_ports = std::make_unique<FramePorts>(services, *m_frame);
  m_release.Add([this] { m_ports.reset(); });
  // The windows find what the document's modules offer them behind the
  // frame's own views, until the document goes.
  m_ports->FindViewsIn(FindWindowAreaRoles(*m_doc));
  m_release.Add([this] { m_ports->FindViewsIn(ViewSet{}); });
  // The blotter's window area wires the blotter and the report window to
  // the main window.
  m_ports->Offer<MainBlotter>(m_mainBlotter.get());
  m_ports->Offer<BlotterMainWindow>(m_frame.get());
  // Timer 112 cancels the orders whose cancel time has come, as the user's
  // cancel does but without asking.
  DocumentTimerClients timerClients;
  timerClients.cancelOrder = [this](DotOrder &order) {
    // Sent or not, as the send path answered (a refused or failed cancel is
    // logged by the timer).
    return m_doc->Commands().CancelOrderOutcome(&order, false) == CancelOutcome::kSent;
  };
  m_doc->Side().SetTimerClients(std::move(timerClients));
  // The blotter actions' windows: the order details and chains.
  if (auto *blotterHost = FindWindowAreaRoles(*m_doc).Find<BlotterWindowSlots>())
    blotterHost->SetOrderDetailsSlot([this](COrderDetails *order) { m_ports->ShowOrderDetails(order); });
  m_ports->Offer<NetworkProbe>(m_probe.get());
  m_doc->Side().SetPorts(DocumentPorts{m_notifier.get(), m_ports.get(), m_ports.get()});
  // The document tears down through its ports: it goes before them, and
  // before the main window, whose quote line lets go of its security first.
  m_release.Add([this] {
    m_frame->ReleaseQuoteLine();
    m_doc.reset();
  });
  // The order bar sends through the order entry's area, which reaches the
  // bar's route box, its clear and the main window through the bar's view.
  m_ports->Offer<OrderBarView>(m_frame.get());
  m_ports->Offer<OrderBarSwitch>(&m_frame->OrderBar());
}

// The settings pages change the main window, its order bar and its blotter
// through the main window's own views.
void CBarApp::MakeMainWindowSettings() {
  m_mainWindowSettings = std::make_unique<MainWindowSettings>(
      *m_platform.services, [this] { return m_frame.get(); },
      [this]() -> OrderColorsView * { return m_ports ? m_ports->Find<OrderColorsView>() : nullptr; },
      [this] {
        if (auto *entry = m_ports ? m_ports->Find<OrderEntryAccounts>() : nullptr)
          entry->SettingsChanged();
      });
  m_ports->Offer<DisplayPageFrame>(m_mainWindowSettings.get());
  m_ports->Offer<DisplayPageTools>(m_mainWindowSettings.get());
  m_ports->Offer<SettingsMainWindow>(m_mainWindowSettings.get());
  m_release.Add([this] {
    m_ports->Offer<DisplayPageFrame>(nullptr);
    m_ports->Offer<DisplayPageTools>(nullptr);
    m_ports->Offer<SettingsMainWindow>(nullptr);
    m_mainWindowSettings.reset();
  });
}

bool CBarApp::ConnectWindowAreas() {
  // The window areas: each registers its kinds, builds its views from the
  // document's roles and offers them, in the order their declarations give.
  m_areaHost = std::make_unique<FrameAreaHost>(*m_ports, *m_frame, *m_platform.services, FindWindowAreaRoles(*m_doc));
  // What the areas read of the frame itself: the symbol boxes' kit and the
  // main window's menu tails.
  m_ports->Offer<ControlKitView>(m_frameDoc->ControlKit());
  m_ports->Offer<MainMenuTail>(m_areaHost.get());
  m_areas = std::make_unique<WindowAreas>();
  AddProgramWindowAreas(*m_areas);
  // Closed in reverse; the areas withdraw what they offered.
  m_release.Add([this] { m_areas->Close(); });
  if (!m_areas->Connect(*m_areaHost)) {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() the window areas are miswired: %s",
              m_areas->Fault().c_str());
    return false;
  }
  // The document's initialisation ran before the main window existed: the
  // start-up tip it asks for opens now, once its area registered its kind.
  m_ports->ShowStartupTip();
  // The order bar and the tickets that send the way it does read the order
  // entry's area's view of the station.
  OrderEntryView *orderEntry = m_ports->Find<OrderEntryView>();
  if (!orderEntry || !m_ports->Find<RouteBoxes>()) {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() the order entry's area offers no order bar view");
    return false;
  }
  // The order bar lets go of the order entry's area's station before it goes.
  m_frame->OrderBar().SetView(orderEntry);
  m_release.Add([this] { m_frame->OrderBar().SetView(nullptr); });
  // The quote feed subscribes the stock point-and-click windows' symbols
  // again through their area's station, and lets go of it before the area
  // frees it.
  if (auto *feedClients = m_ports->Find<QuoteFeedClients>()) {
    m_doc->SetQuoteFeedClients(feedClients);
    m_release.Add([this] { m_doc->SetQuoteFeedClients(nullptr); });
  }
  return true;
}

// The order bar's routes and the route boxes the document's order commands
// add the router's routes to; the commands' dialogs are the trading
// dialogs' area's, handed as it connected.
void CBarApp::MakeRouteBoxes() {
  COrderBar &bar = m_frame->OrderBar();
  bar.AddRoute("DEFAULT");
  bar.OnInitDialog();
  m_routeBoxes = std::make_unique<FrameRouteBoxes>(
      FindOnAppPorts<RouteBoxes>(m_ports), FindOnAppPorts<CBasketOrderBarVector>(m_ports),
      FindOnAppPorts<CStockPointNClickVector>(m_ports), FindOnAppPorts<CStockOrderBarVector>(m_ports),
      FindOnAppPorts<COptionPointNClickLiteSet>(m_ports), FindOnAppPorts<COptionPointNClickVector>(m_ports));
  m_doc->Side().SetOrderCommandPorts(
      OrderCommandPorts{.blotter = m_ports->Find<OrderBlotter>(), .routeBoxes = m_routeBoxes.get()});
}

// The document is reached through the main frame while its window lives;
// at the end the program and the main window let go of it first.
void CBarApp::FollowTheDocument() {
  CBarDoc *doc = m_doc.get();
  CMainFrame *frame = m_frame.get();
  SetActiveDocumentSource(
      [doc, frame]() -> FoundationHost * { return frame->GetSafeHwnd() ? &doc->Foundation() : nullptr; },
      [doc, frame]() -> CBarDoc * { return frame->GetSafeHwnd() ? doc : nullptr; });
  FollowRouterClockSkew(
      [doc, frame]() -> const RouterClockSkew * { return frame->GetSafeHwnd() ? &doc->Foundation() : nullptr; });
  m_release.Add([this] {
    SetActiveDocumentSource(nullptr);
    FollowRouterClockSkew(nullptr);
    // The document goes while the frame object still answers its ports (its
    // window is gone, so posts find nobody).
    m_frame->SetDocument({});
  });
}

void CBarApp::RestoreMainWindowPlacement() {
  if (!m_frame->HasSurface())
    return;
  plat::ControlSurface &s = m_frame->Surface();
  plat::WindowPlacement placement;
  s.GetPlacement(placement);
  // An edge that is no whole number leaves the window where it is.
  auto edge = [](const char *key, int &value) {
    std::string text = dov::GetIniString("Input", key, "");
    if (text.empty())
      return;
    const dov::NumberOr<int32_t> read = dov::ReadInt32(text, key);
    if (!read) {
      BugOutLog(1, "QEL", __LINE__, "CBarApp::RestoreMainWindowPlacement() [Input] %s",
                read.error().Describe().c_str());
      return;
    }
    value = *read;
  };
  edge("WndLeft", placement.normal.left);
  edge("WndTop", placement.normal.top);
  edge("WndWidth", placement.normal.right);
  edge("WndHeight", placement.normal.bottom);
  placement.show_cmd = dov::GetIniInt("Input", "WndMaximize", 0) == 1 ? plat::kSwShowMaximized : plat::kSwShowNormal;
  s.SetPlacement(placement);
  s.SetTopMost(ReadSetting(kAlwaysOnTopRow) > 0);
  s.ShowWindow(placement.show_cmd);
}

void CBarApp::OnCopyData(uint32_t kind, const std::string &text) {
  // Only the news kind passes the channel; an empty or malformed text, or a
  // symbol that breaks the rule, is dropped without a word.
  if (!m_doc || !IsNewsLinkActive() || kind != plat::kInstanceNewsDataKind || text.empty())
    return;
  const std::optional<NewsLinkRequest> request = ParseNewsLinkText(text);
  if (!request)
    return;
  const std::string window = request->linkId.empty() ? std::string() : NewsWindowName(request->linkId);
  if (!m_platform.show_news_symbol || !m_platform.show_news_symbol(window, request->symbol, request->linkId))
    BugOutLog(2, "QEL", __LINE__, "CMainFrame::OnCopyData() no stock point-and-click window to show %s in",
              request->symbol.c_str());
}

void CBarApp::OnInstanceRecord(uint32_t message, uint32_t wparam, uint32_t lparam) {
  if (!m_frame || !IsAcceptedInstanceRecord(message, wparam, lparam)) {
    BugOutLog(3, "QEL", __LINE__, "CBarApp::OnInstanceRecord() refused 0x%X", message);
    return;
  }
  BugOutLog(4, "QEL", __LINE__, "CBarApp::OnInstanceRecord() 0x%X %u", message, wparam);
  plat::LParam l = message == kMsgSetQuantity ? static_cast<plat::LParam>(static_cast<int32_t>(lparam))
                                              : static_cast<plat::LParam>(lparam);
  m_frame->PostMessage(message, wparam, l);
}

std::string CBarApp::ShownStockQuoteWatchTitle() const {
  // The quote watches' area keeps the open watches.
  if (const CStockQuoteWatchVector *open = m_ports ? m_ports->Find<CStockQuoteWatchVector>() : nullptr)
    for (const CStockQuoteWatch *watch : open->Watches())
      if (watch->IsVisible())
        return watch->Name();
  return {};
}

bool CBarApp::ShownStockQuoteWatchHasQuotes() const {
  if (const CStockQuoteWatchVector *open = m_ports ? m_ports->Find<CStockQuoteWatchVector>() : nullptr)
    for (CStockQuoteWatch *watch : open->Watches()) {
      if (!watch->IsVisible())
        continue;
      for (int row = 0; row < watch->List().GetItemCount(); ++row) {
        const std::string last = watch->List().GetItemText(row, CStockQuoteWatch::kColLast);
        if (!last.empty() && last != "0")
          return true;
      }
      return false;
    }
  return true;
}

bool CBarApp::TimeAndSalesWindowsHaveRows() const {
  // The quote watches' area keeps the open list.
  if (const auto *open = m_ports ? static_cast<const CTimeAndSalesDlgVector *>(
                                       m_ports->FindView(std::type_index(typeid(CTimeAndSalesDlgVector))))
                                 : nullptr)
    for (const CTimeAndSalesDlg *window : open->Windows())
      if (!window->Symbol().empty() && window->Engine().GetListRowCount() == 0)
        return false;
  return true;
}

std::string CBarApp::OptionChainTitle() const {
  if (const COptionPointNClickVector *chains = m_ports ? m_ports->Find<COptionPointNClickVector>() : nullptr)
    for (const COptionPointNClick *window : chains->Windows())
      if (window->HasSurface())
        return window->Surface().GetTitle();
  return {};
}

std::string CBarApp::StockPointNClickTitle() const {
  if (const auto *stockWindows = m_ports ? m_ports->Find<CStockPointNClickVector>() : nullptr)
    for (const CStockPointNClick *window : stockWindows->Windows())
      if (window->HasSurface())
        return window->Surface().GetTitle();
  return {};
}

bool CBarApp::StockPointNClickWindowsHaveBook() const {
  if (const auto *stockWindows = m_ports ? m_ports->Find<CStockPointNClickVector>() : nullptr)
    for (const CStockPointNClick *window : stockWindows->Windows())
      if (!window->SubscribedSymbol().empty() && window->Book().bids.empty() && window->Book().asks.empty())
        return false;
  return true;
}

int CBarApp::ExitInstance() {
  BugOutLog(4, "QEL", __LINE__, "CBarApp::ExitInstance() called..");
  // What start-up built goes in reverse, the document before the ports and
  // the frame object (its window is gone, so posts find nobody).
  m_release.Run();
  return m_exitCode;
}

} // namespace qel
