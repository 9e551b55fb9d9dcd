#pragma once
// What the document reaches outside itself for: telling the user, the main
// frame and the open windows. The document never includes a window; the
// program hands it these ports, tests hand it the fakes of
// app/document/testing/FakeDocumentPorts.h. Posting is the platform loop's
// post and time the platform clock, so neither is a port.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/document/DocumentWindows.h"
#include "app/foundation/MainFramePost.h"
#include "app/foundation/UserNotifier.h"
#include "app/orders/appliers/NoticeFiler.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Geometry.h"

namespace qel {

class DotOrder;

// The private messages the document sends the main frame.
enum : uint32_t {
  kMsgNewExecutionReport = 0x802D,   // to the frame's report window when it has one
  kMsgRouterServerSwitched = 0x802E, // the session switched servers
  kMsgFirstRouterMessage = 0x802F,   // enable menus and bars
  kMsgRestoreWindowLayout = 0x8035,
  kMsgAckRouterMessage = 0x8036, // acknowledge the current order-router message
  kMsgCloseProgram = 0x803C,
  kMsgResetOrderBar = 0x81F4, // wParam 1: the main order bar back to its defaults
};

// The main frame as the document sees it; it files the router's notices and
// takes the messages above (PostToFrame, false without a frame).
class MainFrameSink : public NoticeFiler, public MainFramePost {
public:
  // A line in the frame's notice pane.
  virtual void AddNotice(const std::string &text) = 0;
  // The end of start-up mode: the notices filed while the day was replayed
  // reach the messages pane.
  virtual void RefileNotices() {}
  virtual plat::WindowId FrameWindow() const = 0;
  // The screen rectangle of the main window's order view (the document's
  // first view); nullopt while it has no window.
  virtual std::optional<plat::Rect> FirstViewRect() const = 0;
  // The order bar's default account changed.
  virtual void SetDefaultAccount(const std::string & /*account*/) {}
  // The account control shows only when the trader may pick an account.
  virtual void ShowAccountControl(bool /*show*/) {}
  // The router refused this version of the station: the box naming the
  // version it needs, modal; the program closes after it.
  virtual void ShowUpgradeRequired(const std::string &minimumVersion) = 0;
  // The main window follows the document's current security; its quote line
  // shows the symbol only when the user is entitled to its quotes.
  virtual void SetCurrentSecurity(const std::string &symbol, bool showQuote) = 0;
  // A hot key was saved or deleted: every open row of hot-key buttons (the
  // option ladders' rows, the stock windows' button dialogs) loads again.
  virtual void ReloadHotKeyButtons() = 0;

  // Initialisation's window steps, in the order the document takes them;
  // each does nothing without a window.
  // The main window applies the theme the user chose.
  virtual void LoadTheme() {}
  // The window toolkit warns when it is older than the station needs.
  virtual void CheckControlsVersion() {}
  // The wait cursor while the station starts (the event loop ends it).
  virtual void BeginWaitCursor() {}
  // The tip of the day, when the user keeps it at start-up.
  virtual void ShowStartupTip() {}
  // The order bar's symbol box.
  virtual void SetOrderBarSymbol(const std::string & /*symbol*/) {}
  // The order bar's short-sale check follows its symbol and account.
  virtual void UpdateShortSaleCheck() {}
  // The order bar's strategy list is filled again.
  virtual void FillStrategyList() {}
  // The small bitmap the windows share, in the system's colours.
  virtual void LoadSmallBitmap() {}
  // The colour schemes of the point-and-click and analytics windows.
  virtual void LoadColorSchemes() {}
  // The main window's P/L menu and integrated quote watch menu.
  virtual void FillPLMenu() {}
  virtual void FillIntegratedQuoteWatchMenu() {}
  // A route the order bar offers from now on (the ping routes).
  virtual void AddRoute(const std::string & /*route*/) {}
  // Loads an order of the day into the main order bar, to be worked on the
  // route of the route key; true when the bar took it (false without a bar).
  virtual bool LoadOrderBar(DotOrder * /*order*/, const std::string & /*routeKey*/) { return false; }
};

// The ports together, as the document receives them (not owned; each may be
// null until the program sets it, and the document then does without).
struct DocumentPorts {
  UserNotifier *notifier = nullptr;
  MainFrameSink *frame = nullptr;
  DocumentWindows *windows = nullptr;
};

} // namespace qel
