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
#include "app/ui/frame/FrameChrome.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/Themes.h"
#include "app/ui/frame/WindowNotifier.h"
#include "app/ui/windows/SplashWnd.h"
#include "app/ui/windows/ToolBars.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;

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
  int ExitCode() const { return exit_code_; }

  CBarDoc *Document() { return doc_.get(); }
  CMainFrame *Frame() { return frame_.get(); }
  BarDocFrame *FrameDocumentOf() { return frame_doc_.get(); }
  bool OptionsOnly() const { return options_only_; }
  bool SplashShowing() const { return splash_showing_; }
  // The bitmap start-up chose for the splash.
  int SplashBitmap() const { return splash_bitmap_; }
  // The main window's title.
  static std::string MainTitle();
  // Windows-1252 0x97 dashes become U+2014 in UTF-8.
  static std::string ToUtf8Title(const std::string &text);

  // The COM switches of the original command line; recognised and ended.
  static bool IsComSwitch(const std::string &arg);
  // The splash picture of the settings.
  static int ChooseSplashBitmap();

private:
  bool CreateFrame();
  void RestoreMainWindowPlacement();
  void OnInstanceRecord(uint32_t message, uint32_t wparam, uint32_t lparam);

  AppPlatform platform_;
  std::unique_ptr<CBarDoc> doc_;
  std::unique_ptr<BarDocFrame> frame_doc_;
  std::unique_ptr<WindowNotifier> notifier_;
  std::unique_ptr<CEmptyOrderBar> order_bar_;
  std::unique_ptr<MemoryRebar> rebar_;
  std::unique_ptr<StandInOrderView> blotter_;
  std::unique_ptr<StandInNoticesView> notices_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<FramePorts> ports_;
  std::unique_ptr<CSplashWnd> splash_;
  std::unique_ptr<DocDiagnosticsHost> diagnostics_host_;
  std::unique_ptr<DocLinkViews> link_views_;
  std::unique_ptr<PlatformNetworkProbe> probe_;
  bool splash_showing_ = false;
  int splash_bitmap_ = 0;
  bool options_only_ = false;
  bool listening_ = false;
  int exit_code_ = 0;
};

} // namespace qel
