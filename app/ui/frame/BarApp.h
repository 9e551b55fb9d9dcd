#pragma once
// The application object: the station's start-up (one copy per user, the
// splash, the document and the main frame, first-run settings, the logon,
// the document's initialisation) and its last step of shut-down.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/ConditionalOrderExit.h"
#include "app/ui/frame/FrameChrome.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/PairsExit.h"
#include "app/ui/frame/PriceAlertsExit.h"
#include "app/ui/frame/ProgramWiring.h"
#include "app/ui/frame/RtdExit.h"
#include "app/ui/frame/StrategyExit.h"
#include "app/ui/frame/StreamingQuotesExit.h"
#include "app/ui/frame/Themes.h"
#include "app/ui/frame/WindowNotifier.h"
#include "app/ui/windows/SplashWnd.h"
#include "app/ui/windows/ToolBars.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class MainBlotter;
class MainWindowSettings;
class ReporterStation;

class CBarDoc;
class RouteBoxes;
class FrameAreaHost;
class WindowAreas;

// One copy of the station per user: other copies and other programs reach
// the running one through a channel carrying (message, wparam, lparam).
class SingleInstance {
public:
  using Handler = std::function<void(uint32_t message, uint32_t wparam, uint32_t lparam)>;
  virtual ~SingleInstance() = default;
  // Asks a running copy to restore its window; true when one answered.
  virtual bool ActivatePreviousInstance() = 0;
  // Serves the channel; false when another copy holds it.
  virtual bool Listen(Handler handler) = 0;
  // Copy-data records (the news link): taken only while gate() is true, each
  // handed over with its data kind and text. A channel without them ignores
  // this.
  virtual void SetCopyDataHandler(std::function<bool()> /*gate*/,
                                  std::function<void(uint32_t kind, const std::string &text)> /*handler*/) {}
  virtual void Close() = 0;
};

// The local-socket channel of the platform, when the build has it; null
// otherwise (every start is then the only copy).
std::unique_ptr<SingleInstance> MakePlatformSingleInstance();

// Whether a record from the channel is one the frame takes: the typed-entry
// messages and the restore request.
bool IsAcceptedInstanceRecord(uint32_t message, uint32_t wparam, uint32_t lparam);

// What the program (or a test) gives the application.
struct AppPlatform {
  plat::WindowServices *services = nullptr; // required
  plat::MessageLoop *loop = nullptr;        // required
  SplashHost *splash = nullptr;             // null: no splash
  SingleInstance *instance = nullptr;       // null: always the only copy
  // No display: nobody can answer a box, so what would be asked is logged
  // and said on standard error, and a start that cannot go on fails.
  bool headless = false;
  // Makes the frame's window and attaches it; false when it cannot.
  std::function<bool(CMainFrame &)> create_frame_window;
  // Runs the loop until the condition turns false (or the loop quits).
  std::function<void(const std::function<bool()> &)> pump_while;
  FrameChrome *chrome = nullptr;
  SkinEngine *skin = nullptr;
  Rebar *rebar = nullptr; // null: the application keeps its own
  std::string fallback_styles_folder;
  // Replays a file of captured router messages instead of logging on; null:
  // the replay is not in this build, and the normal logon runs.
  std::function<void(CBarDoc &, const std::string &)> init_from_debug_file;
  // The reopening step of a layout restore (posted back by the document).
  std::function<void(CBarDoc &)> restore_windows;
  // The environment's password of an unattended start ("QEL_LOGON_PASSWORD").
  std::function<std::string()> logon_password_from_environment;
  // Commands served by the program's windows (server connection detail,
  // diagnostics); the frame greys the rest.
  std::function<void(CMainFrame &, CBarDoc &)> register_commands;
  // The order-entry bar; null: the empty, disabled bar of this release.
  COrderBar *order_bar = nullptr;
  // Whether the station serves spreadsheets and scripts on its local socket
  // once the document is up, and where (empty: the user's default,
  // "$XDG_RUNTIME_DIR/qel/rtd.sock").
  bool serve_rtd_socket = true;
  std::string rtd_socket_path;
  // Shows a news symbol in the stock point-and-click window named `window`
  // (the news window's link), else opens one carrying the link id; false
  // when the program has no such window to show it in.
  std::function<bool(const std::string &window, const std::string &symbol, const std::string &linkId)> show_news_symbol;
};

class CBarApp {
public:
  explicit CBarApp(AppPlatform platform);
  ~CBarApp();
  CBarApp(const CBarApp &) = delete;
  CBarApp &operator=(const CBarApp &) = delete;

  // The start-up; false ends the process with ExitCode().
  bool InitInstance(const std::vector<std::string> &args);
  // After the loop: the frame, then the document, go; returns the exit code.
  int ExitInstance();
  int ExitCode() const { return m_exitCode; }

  CBarDoc *Document() { return m_doc.get(); }
  CMainFrame *Frame() { return m_frame.get(); }
  // The caption of the first shown stock quote watch; empty when none is.
  std::string ShownStockQuoteWatchTitle() const;
  // Whether that watch shows a last price in any row (none shown: true, so
  // nobody waits for it).
  bool ShownStockQuoteWatchHasQuotes() const;
  // Whether every open time-and-sales window with a symbol lists a row: its
  // history came (none open: true, so nobody waits for it).
  bool TimeAndSalesWindowsHaveRows() const;
  // The captions of the first open option chain and stock point-and-click
  // windows; empty when none is open.
  std::string OptionChainTitle() const;
  std::string StockPointNClickTitle() const;
  // Whether every open stock point-and-click window with a symbol shows a
  // row of its book (none open: true).
  bool StockPointNClickWindowsHaveBook() const;
  // The report window's station (null before the areas connect).
  ReporterStation *Reporter();
  BarDocFrame *FrameDocumentOf() { return m_frameDoc.get(); }
  bool OptionsOnly() const { return m_optionsOnly; }
  bool SplashShowing() const { return m_splashShowing; }
  // The bitmap start-up chose for the splash.
  int SplashBitmap() const { return m_splashBitmap; }
  // The main window's title.
  static std::string MainTitle();
  // Windows-1252 0x97 dashes become U+2014 in UTF-8.
  static std::string ToUtf8Title(const std::string &text);

  // The COM switches of the original command line; recognised and ended.
  static bool IsComSwitch(const std::string &arg);
  // The splash picture of the settings.
  static int ChooseSplashBitmap();

  // Every port start-up fills, with its filler and state (ProgramWiring.h).
  std::vector<ProgramPort> Wiring() const;
  // The window areas as connected (null before start-up).
  const WindowAreas *Areas() const { return m_areas.get(); }
  WindowAreas *Areas() { return m_areas.get(); }

private:
  bool CreateFrame();
  // Ends a start that comes after the end of the trading day, saying why.
  bool EndedAfterTheTradingDay();
  void RestoreMainWindowPlacement();
  // The pieces of CreateFrame, in the order it runs them; each registers
  // the release of what it builds or hands out.
  bool CreateMainWindow();
  FrameSubsystems MakeSubsystemExits();
  void SetFrameCommands();
  void OfferFramePorts();
  void MakeMainWindowSettings();
  bool ConnectWindowAreas();
  void MakeRouteBoxes();
  void FollowTheDocument();
  void OnInstanceRecord(uint32_t message, uint32_t wparam, uint32_t lparam);
  // WM_COPYDATA of the news link.
  void OnCopyData(uint32_t kind, const std::string &text);

  AppPlatform m_platform;
  std::unique_ptr<CBarDoc> m_doc;
  std::unique_ptr<BarDocFrame> m_frameDoc;
  std::unique_ptr<WindowNotifier> m_notifier;
  std::unique_ptr<COrderBar> m_orderBar;
  // The route boxes the document's order commands add the router's routes to.
  std::unique_ptr<RouteBoxes> m_routeBoxes;
  std::unique_ptr<MemoryRebar> m_rebar;
  // The main window's blotter, built before the main window that shows it.
  std::unique_ptr<MainBlotter> m_mainBlotter;
  std::unique_ptr<CNoticesListView> m_notices;
  std::unique_ptr<CMainFrame> m_frame;
  // The close command's view of the document's conditional orders.
  std::unique_ptr<ConditionalOrderExit> m_conditionalExit;
  std::unique_ptr<StrategyExit> m_strategyExit;
  std::unique_ptr<StreamingQuotesExit> m_streamingQuotesExit;
  std::unique_ptr<PairsExit> m_pairsExit;
  std::unique_ptr<PriceAlertsExit> m_priceAlertsExit;
  std::unique_ptr<RtdExit> m_rtdExit;
  std::unique_ptr<FramePorts> m_ports;
  // The list editor's and the list price change's station.
  // The option exercise dialog's station and the window port's slot.
  // The window areas (ProgramWindowAreas.h), connected over the frame's
  // ports and closed in reverse.
  std::unique_ptr<FrameAreaHost> m_areaHost;
  std::unique_ptr<WindowAreas> m_areas;
  std::unique_ptr<ToolWindowColours> m_toolWindowColours;
  // The customer P/L windows' order and link desks; they go after the
  // windows, which hold them.
  // The pair detail windows' and the pair import's station.
  // The List Analysis window's station and the open window.
  // The main window's views the settings pages change it through.
  std::unique_ptr<MainWindowSettings> m_mainWindowSettings;
  std::unique_ptr<CSplashWnd> m_splash;
  std::unique_ptr<PlatformNetworkProbe> m_probe;
  // The releases of what start-up built, run once in reverse by
  // ExitInstance or, when it did not run, the destructor.
  ReleaseSteps m_release;
  bool m_splashShowing = false;
  int m_splashBitmap = 0;
  bool m_optionsOnly = false;
  int m_exitCode = 0;
};

} // namespace qel
