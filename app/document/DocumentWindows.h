#pragma once
// The document's port to the windows: it opens, finds and closes windows and
// tells the open ones what changed through this interface, which the frame
// implements (tests hand it the fake of app/document/testing). The document
// never includes a window, and no window includes the document; a window
// the document asks for by kind is made through the row its window area
// registered (app/ui/context/WindowKinds.h), with the views the frame offers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/WindowOpener.h"
#include "app/orders/appliers/ApplierPorts.h"
#include "app/tools/strategy/StrategyApplyChoice.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/context/MainWindowLists.h"
#include "app/ui/context/WindowRequest.h"

namespace dov {
struct ZovevReport;
} // namespace dov

namespace qel {

class StrategyTemplate;

// The modal dialogs the document's menu commands run through the port, by
// their window kind. A station that has no window for one has no row for
// its kind, and the command stays greyed.
enum class DocumentDialog : int {
  kStrategyManager,       // CStrategyManager (template 248)
  kStrategyTemplateApply, // CStrategyTemplateApply (template 239)
  kAllocationManager,     // CAllocationManager over the allocation store
  kAllocationImport,      // CAllocationImportDialog over the blotter's logic
  kImportOrder,           // CImportOrder
  kImportCross,           // CImportCrossDlg
  kHotKeyOrder,           // CHotKeyOrder (template 272), modeless
};
// The window kind of each dialog.
inline const char *DialogKind(DocumentDialog dialog) {
  switch (dialog) {
  case DocumentDialog::kStrategyManager:
    return kStrategyManagerKind.text;
  case DocumentDialog::kStrategyTemplateApply:
    return kStrategyTemplateApplyKind.text;
  case DocumentDialog::kAllocationManager:
    return kAllocationManagerKind.text;
  case DocumentDialog::kAllocationImport:
    return kAllocationImportKind.text;
  case DocumentDialog::kImportOrder:
    return kImportOrderKind.text;
  case DocumentDialog::kImportCross:
    return kImportCrossKind.text;
  case DocumentDialog::kHotKeyOrder:
    return kHotKeyOrderKind.text;
  }
  return "";
}
// The dialog as a kind opened with nothing (all but the strategy template
// apply, which takes its drivers: kStrategyTemplateApplyKind).
inline PlainWindowKind PlainDialogKind(DocumentDialog dialog) { return PlainWindowKind(DialogKind(dialog)); }

// How the window sweep treats each visible top-level window.
enum class WindowSweepMode : int { kMinimize = 1, kRestore = 2, kClose = 3 };

// The windows the document opens (by kind, WindowOpener), finds (by title),
// closes and tells of changes. A kind the program has no window for opens
// nothing. The areas' modules reach its opening by kind and its views
// through the WindowOpener role alone.
class DocumentWindows : public WindowOpener {
public:
  ~DocumentWindows() override = default;
  virtual bool FindByTitle(const std::string &title) const = 0;
  virtual bool DestroyByTitle(const std::string &title) = 0;
  // Whether a window of the kind can be opened (its dialog's command is
  // enabled).
  virtual bool HasKind(const std::string & /*kind*/) const { return false; }
  // Tells the open windows of a kind what changed.
  virtual void NotifyKind(const std::string & /*kind*/, WindowNote /*note*/) {}
  // Tells the open windows of every kind what changed, with the note's
  // argument (an account, a route).
  virtual void NotifyAll(WindowNote /*note*/, const std::string & /*argument*/) {}
  // Whether an open window of the kind shows the symbol (its quotes must
  // stay subscribed); false for a kind that shows none.
  virtual bool IsSymbolShownByKind(const std::string & /*kind*/, const std::string & /*symbol*/) const { return false; }
  // Closes every open window of a kind; returns how many closed.
  virtual int CloseByKind(const std::string &kind) = 0;
  // Whether a window with exactly this title is open and visible.
  virtual bool IsTitleVisible(const std::string &title) const { return FindByTitle(title); }
  // Writes the placement of the window with this title into the settings
  // section; false when no such window is open.
  virtual bool SavePlacement(const std::string & /*title*/, const std::string & /*section*/) { return false; }
  // Shows the open window with exactly this title and brings it to the top;
  // false when none is open.
  virtual bool BringToTopByTitle(const std::string & /*title*/) { return false; }

  // --- The layout, clipboard and file commands.
  // Minimizes, restores (and brings to the top) or closes every visible
  // top-level window; hidden windows are skipped, and the main window is
  // never closed. Answers how many windows it counted.
  virtual int SweepWindows(WindowSweepMode /*mode*/) { return 0; }
  // The views the window side offers the document, by type (Find<View>()):
  // the main window's lists (NoticesListPort, ReporterListPort), the
  // execution reports (ExecutionReportsPort), the order dialogs' windows the
  // commands run (CancelBasketWindow, CancelLiztWindow...); null while there
  // is none.
  void *FindView(std::type_index /*view*/) override { return nullptr; }
  // Plain text on the clipboard; false when it could not be put there.
  virtual bool SetClipboardText(const std::string & /*text*/) { return false; }
  // Opens a local file with the desktop's text editor (the path is one
  // argument, never a command line); above 31 when it opened.
  virtual int OpenFileInEditor(const std::string & /*path*/) { return 2; }
  // Opens a web address with the shell's "open" verb, owned by the main
  // window; above 32 when it opened, else the shell's error code.
  virtual int OpenWebPage(const std::string & /*address*/) { return 2; }
};

// The window side's view of the type; null without a window port or such a
// view.
template <class View> View *FindWindowView(DocumentWindows *windows) {
  return windows ? windows->Find<View>() : nullptr;
}

} // namespace qel
