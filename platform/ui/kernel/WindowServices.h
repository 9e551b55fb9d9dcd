#pragma once
// What a window asks of its surroundings, as one object handed to every
// window model: message boxes, the clipboard, modal and modeless runs,
// finding other windows, sounds, the shell, printing and the keyboard's lock
// states. The program fills it with the Qt host's services; tests with the
// fakes of platform/ui/testing. A missing service falls back to one that
// shows nothing and answers as a user pressing Enter would.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Process.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Clipboard.h"
#include "platform/ui/kernel/Geometry.h"
#include "platform/ui/kernel/Prompt.h"

namespace plat {

class CDialogModel;
class CWndModel;

class DialogRunner {
public:
  virtual ~DialogRunner() = default;
  // Shows the dialog modally over the parent and returns its result.
  virtual int RunModal(CDialogModel &dialog, WindowId parent) = 0;
  // Creates the dialog's window, hidden; the caller shows it. A dialog whose
  // model deletes itself is owned by its window from here on. False when the
  // window could not be made (a self-deleting model is then deleted).
  virtual bool CreateModeless(CDialogModel &dialog, WindowId parent) = 0;
};

// Every open window that can be found: the kernel's dialogs and frames and
// the host's message boxes.
struct RegisteredWindow {
  WindowId id = 0;
  std::string class_name; // "#32770" for dialogs and boxes
  std::string kind;       // the window's kind name, e.g. "ServerConnectionDetail"
  std::function<std::string()> title;
  std::function<bool()> visible;
  std::function<void()> close;   // as the close box would
  std::function<void(int)> show; // show command
  std::function<void()> flash;   // draws the user's eye once
  std::function<void()> raise;   // brings it above the others
  // The kernel window's model; null for the host's message boxes.
  const CWndModel *model = nullptr;
};

class WindowRegistry {
public:
  void Add(RegisteredWindow window);
  void Remove(WindowId id);

  // The first open window (oldest first) matching exactly; 0 for none.
  WindowId FindByTitle(const std::string &title, bool visible_only = false) const;
  WindowId FindByClass(const std::string &class_name) const;
  WindowId FindByKind(const std::string &kind) const;
  std::vector<WindowId> Enumerate() const;
  std::string TitleOf(WindowId id) const;
  std::string ClassOf(WindowId id) const;
  // Closes the window as its close box would; false for an unknown window.
  bool Close(WindowId id);
  bool Show(WindowId id, int show_cmd);
  // Whether the window is still open, and open and visible.
  bool Exists(WindowId id) const { return Get(id) != nullptr; }
  bool IsVisible(WindowId id) const;
  // Flashes the window once, and brings it to the top; false for an
  // unknown window.
  bool Flash(WindowId id);
  bool BringToTop(WindowId id);
  // The model of a kernel window, to place another window by it; null for
  // an unknown window or a host's box.
  const CWndModel *ModelOf(WindowId id) const;

private:
  const RegisteredWindow *Get(WindowId id) const;
  std::vector<RegisteredWindow> m_windows;
};

// Beep types of MessageBeep are platform/core/Process.h's; this one is the
// plain speaker beep.
enum : uint32_t { kBeepSimple = 0xFFFFFFFFu };

class SoundService {
public:
  virtual ~SoundService() = default;
  // Plays a wave file without waiting; false when it cannot.
  virtual bool PlayWave(const std::string &path) = 0;
  virtual void MessageBeep(uint32_t type) = 0;
};

class ShellService {
public:
  virtual ~ShellService() = default;
  // Opens a document, address or mailto link with its program; returns a
  // value above 32 on success, the shell's error code otherwise.
  virtual int Open(const std::string &target, WindowId owner) = 0;
  // The program's own icon (a resource id) and the desktop file name by
  // which taskbars group its windows.
  virtual void SetProgramIcon(int /*resource*/, const std::string & /*desktop_name*/) {}
};

struct PrintJob {
  std::string document_name;
  std::vector<std::string> lines;
  std::string output_file; // empty: the chosen printer
};

// ---- The page form: a job that lays out its own pages measures and draws
// on the printer the user picked, in the printer's device units, page by
// page, through the platform's document and page calls.

// A face as the windows name it and a size in points.
struct PrintFont {
  std::string face;
  int points = 10;
  bool operator==(const PrintFont &) const = default;
};

enum class PrintAlign { kLeft, kCenter, kRight };

// What page maths need of a printer: the size a text takes in a font.
class TextMeasure {
public:
  virtual ~TextMeasure() = default;
  // On one line when wrap_width is 0, else word-wrapped to that width.
  virtual Size MeasureText(const PrintFont &font, const std::string &text, int wrap_width) const = 0;
};

class PrintDevice : public TextMeasure {
public:
  // The printable area, origin at its top left, and the dots per inch.
  virtual Rect PageRect() const = 0;
  virtual Size DotsPerInch() const = 0;
  // output_file empty: the printer itself.
  virtual bool StartDoc(const std::string &document_name, const std::string &output_file) = 0;
  virtual bool StartPage() = 0;
  // Text inside the rectangle, word-wrapped when asked, on a transparent
  // background.
  virtual void DrawText(const PrintFont &font, const Rect &rect, const std::string &text, PrintAlign align,
                        bool wrap) = 0;
  // A rectangle's outline, and a line, in the device's pen.
  virtual void DrawBox(const Rect &rect) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDoc() = 0;
  // Drops the document; what was spooled is not printed.
  virtual void AbortDoc() = 0;
  // Asked between pages: lets waiting messages through; false when the
  // program is quitting and the job must stop.
  virtual bool KeepPrinting() { return true; }
};

// The print dialog's pages: the document's first and last page, the range
// the user chose and whether the user ticked print to file.
struct PrintRange {
  int min_page = 1;
  int max_page = 0xFFFF;
  int from_page = 1;
  int to_page = 0xFFFF;
  bool print_to_file = false;
  bool operator==(const PrintRange &) const = default;
};

// The save dialog of print to file. Filters are (description, pattern)
// pairs in the order shown.
struct OutputFileRequest {
  std::string title;
  std::string default_name;
  std::string default_extension;
  std::vector<std::pair<std::string, std::string>> filters;
  bool operator==(const OutputFileRequest &) const = default;
};

class PrintService {
public:
  virtual ~PrintService() = default;
  // Prints the job; false when the user cancelled or the printer failed.
  virtual bool Print(const PrintJob &job, WindowId owner) = 0;
  // Shows the print dialog over the owner with the range, which comes back
  // with the user's choices. The chosen printer's device, or null: cancelled
  // says whether the user cancelled or no printer could be opened.
  virtual std::unique_ptr<PrintDevice> ChoosePrinter(PrintRange & /*range*/, WindowId /*owner*/, bool &cancelled) {
    cancelled = false;
    return nullptr;
  }
  // Asks where print to file writes; false when the user cancelled.
  virtual bool ChooseOutputFile(const OutputFileRequest & /*request*/, WindowId /*owner*/, std::string & /*path*/) {
    return false;
  }
};

// The Open dialog for one existing file in an existing folder (the
// read-only box hidden). The filter is in the "Description|pattern|...||"
// form the windows write; the dialog opens in the folder when one is given.
struct OpenFileRequest {
  std::string title;
  std::string default_extension;
  std::string filter;
  std::string initial_folder;
  bool operator==(const OpenFileRequest &) const = default;
};

// The platform's file and folder choosers. Each answers the full path the
// user picked, or nothing when the user cancelled.
class FileDialogService {
public:
  virtual ~FileDialogService() = default;
  virtual std::optional<std::string> AskOpenFile(const OpenFileRequest &request, WindowId owner) = 0;
  // The folder browser with the title; an empty path when the choice has no
  // place in the file system.
  virtual std::optional<std::string> ChooseFolder(const std::string &title, WindowId owner) = 0;
};

// The (description, patterns) pairs of a "Description|pattern|...||" filter,
// in order; a description without its pattern is left out.
std::vector<std::pair<std::string, std::string>> SplitFileFilter(const std::string &filter);

// A face, a size in points and the style, as the font dialog shows and
// returns them. Bold is the bold weight exactly (700): a lighter or heavier
// weight the user picks comes back as not bold.
struct FontChoice {
  std::string face;
  int points = 10;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontChoice &) const = default;
};

class FontService {
public:
  virtual ~FontService() = default;
  // The font dialog (screen fonts, with effects) over the owner, opened on
  // the font; true with the user's choice in it on OK.
  virtual bool ChooseFont(FontChoice &font, WindowId owner) = 0;
};

// The colour dialog ("Custom..." of a colour picker).
class ColorService {
public:
  virtual ~ColorService() = default;
  // Opened on the colour; true with the user's choice in it on OK.
  virtual bool ChooseColor(ColorRef &color, WindowId owner) = 0;
};

class ControlSurface;

// Every flash of a window goes through here (WindowRegistry::Flash, and so
// the main window's flash on a report).
class AlertService {
public:
  virtual ~AlertService() = default;
  // Draws the user's eye to the open window once (its caption or taskbar
  // entry flashes, as the desktop does it; nothing when it is in front).
  virtual void FlashWindow(WindowId window, ControlSurface &surface);
};

// A pop-up menu's entry: id 0 without a popup is a separator; an entry with
// a popup opens a submenu.
struct PopupMenuItem {
  int id = 0;
  std::string label;
  bool grayed = false;
  std::vector<PopupMenuItem> popup = {};
  // Shown with a check mark.
  bool checked = false;
  bool operator==(const PopupMenuItem &) const = default;
};

class PopupMenuService {
public:
  virtual ~PopupMenuService() = default;
  // Shows the menu at the screen point x, y and waits for the user: the id
  // picked, 0 when the menu was dismissed. A greyed entry cannot be picked.
  virtual int TrackPopupMenu(const std::vector<PopupMenuItem> &menu, int x, int y, WindowId owner) = 0;
  // The same, dropped below a control: the menu's top-left corner at the
  // lower-left corner of the control's screen rectangle.
  virtual int TrackPopupMenuBelow(const std::vector<PopupMenuItem> &menu, const Rect &control, WindowId owner) {
    return TrackPopupMenu(menu, control.left, control.bottom, owner);
  }
};

// Virtual-key codes the windows look at.
enum : int {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkCapital = 0x14,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVkAdd = 0x6B, // the numeric keypad's keys
  kVkSubtract = 0x6D,
  kVkDecimal = 0x6E,
  kVkF1 = 0x70,      // F2 to F24 follow
  kVkOemPlus = 0xBB, // the "=+" key
  kVkOemComma = 0xBC,
  kVkOemMinus = 0xBD,
  kVkOemPeriod = 0xBE,
};

class KeyboardState {
public:
  virtual ~KeyboardState() = default;
  // Whether a lock key (Caps Lock) is on.
  virtual bool IsToggled(int virtual_key) const = 0;
  // Whether a modifier key (kVkControl, kVkShift) is held now.
  virtual bool IsDown(int /*virtual_key*/) const { return false; }
};

// The system locale's number and date conventions. Controls read them here,
// never through the C library's locale (the program runs with LC_NUMERIC
// "C"), and normalise typed text to '.' themselves.
struct LocaleFormats {
  char decimal = '.';
  char thousands = ',';
  // Date patterns in the system's notation ("M/d/yyyy", "dddd, MMMM d, yyyy").
  std::string short_date = "M/d/yyyy";
  std::string long_date = "dddd, MMMM d, yyyy";
};

class LocaleService {
public:
  virtual ~LocaleService() = default;
  virtual LocaleFormats Formats() const = 0;
};

// The separators as a control uses them: the first character of each, and a
// thousands separator equal to the decimal point (or missing) taken as ','.
LocaleFormats NormalizeLocale(LocaleFormats formats);

// The desktop's screen and its work area (the screen less the taskbar), in
// screen pixels, and whether windows can be placed by coordinates at all
// (not on native Wayland, where the compositor places them).
struct DesktopArea {
  Rect screen{0, 0, 1024, 768};
  Rect work{0, 0, 1024, 768};
  bool can_place = true;
};

class DesktopService {
public:
  virtual ~DesktopService() = default;
  virtual DesktopArea Desktop() const = 0;
};

// The wait cursor over the whole program while a long step runs; a begin
// and its end come in pairs and may nest.
class CursorService {
public:
  virtual ~CursorService() = default;
  virtual void BeginWait() = 0;
  virtual void EndWait() = 0;
};

class WindowServices {
public:
  WindowServices() = default;
  WindowServices(const WindowServices &) = delete;
  WindowServices &operator=(const WindowServices &) = delete;

  PromptService &prompt() const { return m_prompt ? *m_prompt : GetPromptService(); }
  ClipboardService &clipboard() const { return m_clipboard ? *m_clipboard : GetClipboardService(); }
  DialogRunner &dialogs() const;
  WindowRegistry &windows() const { return m_windows ? *m_windows : m_ownWindows; }
  SoundService &sound() const;
  ShellService &shell() const;
  PrintService &print() const;
  // The font dialog; none answers as a cancelled dialog.
  FontService &fonts() const;
  // The colour dialog; none answers as a cancelled dialog.
  ColorService &colors() const;
  // The file and folder choosers; none answers as a cancelled dialog.
  FileDialogService &files() const;
  // The flash of a window; none asks the window's surface.
  AlertService &alert() const;
  const KeyboardState &keyboard() const;
  // Pop-up menus; without a host's, no menu shows (every pick is 0).
  PopupMenuService &menus() const;
  // The system locale, normalised; "." and "," and US dates unless set.
  LocaleFormats locale() const;
  // The loop that carries posts and timers; the installed one unless set.
  MessageLoop *loop() const { return m_loop ? m_loop : GetLoop(); }
  // The primary screen; a 1024 by 768 screen without a taskbar unless set.
  DesktopArea desktop() const { return m_desktop ? m_desktop->Desktop() : DesktopArea{}; }
  // The wait cursor; none unless set.
  CursorService *cursor() const { return m_cursor; }

  void SetPrompt(PromptService *s) { m_prompt = s; }
  void SetClipboard(ClipboardService *s) { m_clipboard = s; }
  void SetDialogs(DialogRunner *s) { m_dialogs = s; }
  void SetWindows(WindowRegistry *s) { m_windows = s; }
  void SetSound(SoundService *s) { m_sound = s; }
  void SetShell(ShellService *s) { m_shell = s; }
  void SetPrint(PrintService *s) { m_print = s; }
  void SetFonts(FontService *s) { m_fonts = s; }
  void SetColors(ColorService *s) { m_colors = s; }
  void SetFiles(FileDialogService *s) { m_files = s; }
  void SetAlert(AlertService *s) { m_alert = s; }
  void SetMenus(PopupMenuService *s) { m_menus = s; }
  void SetKeyboard(KeyboardState *s) { m_keyboard = s; }
  void SetLocale(LocaleService *s) { m_locale = s; }
  void SetLoop(MessageLoop *l) { m_loop = l; }
  void SetDesktop(DesktopService *s) { m_desktop = s; }
  void SetCursor(CursorService *s) { m_cursor = s; }

  // Where a handler's exception is reported (the program logs it); the
  // window goes on either way.
  void SetErrorReporter(std::function<void(const std::string &)> reporter) { m_reporter = std::move(reporter); }
  void ReportError(const std::string &text) const {
    if (m_reporter)
      m_reporter(text);
  }

private:
  PromptService *m_prompt = nullptr;
  ClipboardService *m_clipboard = nullptr;
  DialogRunner *m_dialogs = nullptr;
  WindowRegistry *m_windows = nullptr;
  SoundService *m_sound = nullptr;
  ShellService *m_shell = nullptr;
  PrintService *m_print = nullptr;
  FontService *m_fonts = nullptr;
  ColorService *m_colors = nullptr;
  FileDialogService *m_files = nullptr;
  AlertService *m_alert = nullptr;
  PopupMenuService *m_menus = nullptr;
  KeyboardState *m_keyboard = nullptr;
  LocaleService *m_locale = nullptr;
  MessageLoop *m_loop = nullptr;
  DesktopService *m_desktop = nullptr;
  CursorService *m_cursor = nullptr;
  std::function<void(const std::string &)> m_reporter;
  mutable WindowRegistry m_ownWindows;
};

} // namespace plat
