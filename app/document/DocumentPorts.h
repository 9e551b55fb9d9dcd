#pragma once
// What the document reaches outside itself for: telling the user, the main
// frame and the open windows. The document never includes a window; the
// program hands it these ports, tests hand it the fakes of
// app/document/testing/FakeDocumentPorts.h. Posting is the platform loop's
// post and time the platform clock, so neither is a port.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace qel {

// The private messages the document sends the main frame.
enum : uint32_t {
  kMsgNewExecutionReport = 0x802D,   // to the frame's report window when it has one
  kMsgRouterServerSwitched = 0x802E, // the session switched servers
  kMsgFirstRouterMessage = 0x802F,   // enable menus and bars
  kMsgRestoreWindowLayout = 0x8035,
  kMsgAckRouterMessage = 0x8036, // acknowledge the current order-router message
  kMsgCloseProgram = 0x803C,
};

// Boxes and one-line questions. Modeless boxes are kept by title, so the
// many "unless a window titled ... is open" rules can ask.
class UserNotifier {
public:
  virtual ~UserNotifier() = default;
  // A modal box; returns the button chosen (platform/ui/kernel/Prompt.h values).
  virtual int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) = 0;
  // A box that stays open while the station works on; a second one with the
  // same title while the first is open is not shown. Returns whether shown.
  virtual bool ShowModelessBox(const std::string &text, const std::string &title, uint32_t kind) = 0;
  // Whether a box or window with exactly this title is open.
  virtual bool IsTitleOpen(const std::string &title) const = 0;
  // Asks for one line of text; false when the user cancels.
  virtual bool AskLine(const std::string &caption, const std::string &prompt, std::string &answer) = 0;
  // A sound by its settings name (an empty name: the default beep).
  virtual void PlaySound(const std::string &name) = 0;
  // Asks for one line offering a list of choices (the text may be typed
  // too); false when the user cancels. Without a list box, a plain question.
  virtual bool AskChoice(const std::string &caption, const std::string &prompt,
                         const std::vector<std::string> & /*choices*/, std::string &answer) {
    return AskLine(caption, prompt, answer);
  }
};

// The main frame as the document sees it.
class MainFrameSink {
public:
  virtual ~MainFrameSink() = default;
  // Posts one of the messages above to the main frame; false without a frame.
  virtual bool PostToFrame(uint32_t message, plat::WParam wparam = 0, plat::LParam lparam = 0) = 0;
  // A line in the frame's notice pane.
  virtual void AddNotice(const std::string &text) = 0;
  virtual plat::WindowId FrameWindow() const = 0;
  // The order bar's default account changed.
  virtual void SetDefaultAccount(const std::string & /*account*/) {}
  // The account control shows only when the trader may pick an account.
  virtual void ShowAccountControl(bool /*show*/) {}
  // The main window follows the document's current security; its quote line
  // shows the symbol only when the user is entitled to its quotes.
  virtual void SetCurrentSecurity(const std::string & /*symbol*/, bool /*showQuote*/) {}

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
};

// What the feedback window shows: the router's title and message, and a
// link with its tool tip and button text.
struct FeedbackWindowText {
  std::string title;
  std::string message;
  std::string url;
  std::string toolTip;
  std::string buttonText;
};

// Tool windows the document opens, finds and closes. Until windows exist the
// program's registry finds nothing and opens nothing.
class DocumentWindows {
public:
  virtual ~DocumentWindows() = default;
  virtual bool FindByTitle(const std::string &title) const = 0;
  virtual bool DestroyByTitle(const std::string &title) = 0;
  // Opens a window of a kind (the layout section name, e.g. "OrderBar"),
  // with an optional argument (a symbol, an account); false when it cannot.
  virtual bool OpenByKind(const std::string &kind, const std::string &argument) = 0;
  // Closes every open window of a kind; returns how many closed.
  virtual int CloseByKind(const std::string &kind) = 0;
  // Whether a window with exactly this title is open and visible.
  virtual bool IsTitleVisible(const std::string &title) const { return FindByTitle(title); }
  // Writes the placement of the window with this title into the settings
  // section; false when no such window is open.
  virtual bool SavePlacement(const std::string & /*title*/, const std::string & /*section*/) { return false; }
  // The account boxes of the open trading windows take the account where
  // they do not hold it yet.
  virtual void AddAccountToTradingWindows(const std::string & /*account*/) {}
  // The trading windows read their settings again (the trader's rights
  // changed).
  virtual void ReloadTradingWindowSettings() {}
  // The customer lists changed: the blotter and the main window redraw, the
  // customer P/L windows are marked for refresh.
  virtual void OnCustomerListsChanged() {}
  // The strategy list of the open hot-key dialog is filled again.
  virtual void FillHotKeyStrategyList() {}
  // A route every open stock point-and-click window offers from now on.
  virtual void AddRouteToStockWindows(const std::string & /*route*/) {}
  // Opens the feedback window (modeless); false when there is none to open.
  virtual bool ShowFeedback(const FeedbackWindowText & /*feedback*/) { return false; }
  // Asks the primary-exchange dialog (modal) for the symbol's listing
  // exchange: the letter chosen on OK, 0 when cancelled, -1 when there is
  // no dialog to ask with.
  virtual int AskPrimaryExchange(const std::string & /*symbol*/) { return -1; }
};

// The ports together, as the document receives them (not owned; each may be
// null until the program sets it, and the document then does without).
struct DocumentPorts {
  UserNotifier *notifier = nullptr;
  MainFrameSink *frame = nullptr;
  DocumentWindows *windows = nullptr;
};

} // namespace qel
