#include "platform/ui/kernel/WindowServices.h"

#include <algorithm>

#include "platform/ui/kernel/WndModel.h"

namespace plat {

namespace {

// Without a host no window can be shown: a modal run answers Cancel, as a
// user closing it at once would, and a modeless window is never made.
class NoDialogs : public DialogRunner {
public:
  int RunModal(CDialogModel &, WindowId) override { return kIdCancel; }
  bool CreateModeless(CDialogModel &dialog, WindowId) override {
    // A self-deleting dialog would have been owned by its window. As none is made, it is deleted
    // here, and the caller must not touch it after false.
    if (dialog.AutoDelete())
      delete &dialog;
    return false;
  }
};

class NoSound : public SoundService {
public:
  bool PlayWave(const std::string &) override { return false; }
  void MessageBeep(uint32_t) override {}
};

class NoShell : public ShellService {
public:
  // Open reports success only with values above 32, so 2 reads as a failure.
  int Open(const std::string &, WindowId) override { return 2; } // file not found
};

class NoPrinter : public PrintService {
public:
  bool Print(const PrintJob &, WindowId) override { return false; }
};

class NoFonts : public FontService {
public:
  bool ChooseFont(FontChoice &, WindowId) override { return false; }
};

class NoColors : public ColorService {
public:
  // The caller's colour is left as it was, as after a cancelled dialog.
  bool ChooseColor(ColorRef &, WindowId) override { return false; }
};

class NoFiles : public FileDialogService {
public:
  std::optional<std::string> AskOpenFile(const OpenFileRequest &, WindowId) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const std::string &, WindowId) override { return std::nullopt; }
};

// The surface flashes its own window.
class SurfaceAlert : public AlertService {};

class NoMenus : public PopupMenuService {
public:
  int TrackPopupMenu(const std::vector<PopupMenuItem> &, int, int, WindowId) override { return 0; }
};

class NoLocks : public KeyboardState {
public:
  bool IsToggled(int) const override { return false; }
};

NoDialogs g_no_dialogs;
NoSound g_no_sound;
NoShell g_no_shell;
NoPrinter g_no_printer;
NoLocks g_no_locks;
NoFonts g_no_fonts;
NoColors g_no_colors;
NoFiles g_no_files;
SurfaceAlert g_no_alert;
NoMenus g_no_menus;

} // namespace

DialogRunner &WindowServices::dialogs() const { return m_dialogs ? *m_dialogs : g_no_dialogs; }
SoundService &WindowServices::sound() const { return m_sound ? *m_sound : g_no_sound; }
ShellService &WindowServices::shell() const { return m_shell ? *m_shell : g_no_shell; }
PrintService &WindowServices::print() const { return m_print ? *m_print : g_no_printer; }
FontService &WindowServices::fonts() const { return m_fonts ? *m_fonts : g_no_fonts; }
ColorService &WindowServices::colors() const { return m_colors ? *m_colors : g_no_colors; }
FileDialogService &WindowServices::files() const { return m_files ? *m_files : g_no_files; }
AlertService &WindowServices::alert() const { return m_alert ? *m_alert : g_no_alert; }
PopupMenuService &WindowServices::menus() const { return m_menus ? *m_menus : g_no_menus; }
const KeyboardState &WindowServices::keyboard() const { return m_keyboard ? *m_keyboard : g_no_locks; }

// The default ignores the id and works on the surface alone; a service that needs the id overrides
// this.
void AlertService::FlashWindow(WindowId, ControlSurface &surface) { surface.FlashWindow(); }

std::vector<std::pair<std::string, std::string>> SplitFileFilter(const std::string &filter) {
  std::vector<std::string> pieces;
  size_t at = 0;
  // The bound is <= so that a filter ending in a single bar is handled: at then equals the size,
  // substr gives an empty piece and the loop ends. An empty filter ends the same way and yields no
  // pairs.
  while (at <= filter.size()) {
    const size_t bar = filter.find('|', at);
    const std::string piece = filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    // The filter ends at its first empty piece ("||").
    if (piece.empty())
      break;
    pieces.push_back(piece);
    if (bar == std::string::npos)
      break;
    at = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  // "Text|*.txt|All|*.*||" gives four pieces and two pairs. With "Text|*.txt|All" the third piece
  // has no partner, i + 1 reaches the size and it is dropped.
  for (size_t i = 0; i + 1 < pieces.size(); i += 2)
    pairs.emplace_back(pieces[i], pieces[i + 1]);
  return pairs;
}

// The order matters, as both later steps compare with the settled decimal point. Decimal ',' with
// no thousands separator first gets ',' and then, since the two clash, '.'. Decimal '.' with
// thousands '.' becomes ',' at the second step and stays so.
LocaleFormats NormalizeLocale(LocaleFormats formats) {
  if (formats.decimal == '\0')
    formats.decimal = '.';
  if (formats.thousands == '\0' || formats.thousands == formats.decimal)
    formats.thousands = ',';
  if (formats.thousands == formats.decimal) // a ',' decimal point
    formats.thousands = '.';
  return formats;
}

LocaleFormats WindowServices::locale() const {
  // The service is asked on every call, so a changed system locale shows as soon as the service
  // reports it.
  return NormalizeLocale(m_locale ? m_locale->Formats() : LocaleFormats{});
}

void WindowRegistry::Add(RegisteredWindow window) {
  // Keeps ids unique. Adding a known id again replaces its entry and moves it to the end, so
  // searches then treat it as the newest.
  Remove(window.id);
  m_windows.push_back(std::move(window));
}

void WindowRegistry::Remove(WindowId id) {
  m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(), [id](const auto &w) { return w.id == id; }),
                  m_windows.end());
}

// The pointer goes into the vector, so it holds only until the next Add or Remove.
const RegisteredWindow *WindowRegistry::Get(WindowId id) const {
  for (const RegisteredWindow &w : m_windows)
    if (w.id == id)
      return &w;
  return nullptr;
}

const CWndModel *WindowRegistry::ModelOf(WindowId id) const {
  const RegisteredWindow *w = Get(id);
  return w ? w->model : nullptr;
}

WindowId WindowRegistry::FindByTitle(const std::string &title, bool visible_only) const {
  for (const RegisteredWindow &w : m_windows) {
    // Titles are asked for at search time, so a renamed window is found by its current title. An
    // entry without a title callback never matches, not even an empty title.
    if (!w.title || w.title() != title)
      continue;
    // An entry that cannot tell whether it is visible counts as hidden.
    if (visible_only && !(w.visible && w.visible()))
      continue;
    return w.id;
  }
  return 0;
}

WindowId WindowRegistry::FindByClass(const std::string &class_name) const {
  for (const RegisteredWindow &w : m_windows)
    if (w.class_name == class_name)
      return w.id;
  return 0;
}

WindowId WindowRegistry::FindByKind(const std::string &kind) const {
  // An entry's kind may be left empty, so an empty search matches nothing instead of the first
  // such entry.
  for (const RegisteredWindow &w : m_windows)
    if (!kind.empty() && w.kind == kind)
      return w.id;
  return 0;
}

// The ids are a snapshot, so a caller may close windows while walking the list; an id whose window
// has gone is then simply unknown to the other methods.
std::vector<WindowId> WindowRegistry::Enumerate() const {
  std::vector<WindowId> ids;
  for (const RegisteredWindow &w : m_windows)
    ids.push_back(w.id);
  return ids;
}

std::string WindowRegistry::TitleOf(WindowId id) const {
  const RegisteredWindow *w = Get(id);
  return w && w->title ? w->title() : std::string();
}

std::string WindowRegistry::ClassOf(WindowId id) const {
  const RegisteredWindow *w = Get(id);
  return w ? w->class_name : std::string();
}

bool WindowRegistry::Close(WindowId id) {
  const RegisteredWindow *w = Get(id);
  if (!w || !w->close)
    return false;
  // The close may remove the entry (and others): call a copy.
  const std::function<void()> close = w->close;
  close();
  // True means the callback ran, not that the window has gone; Exists tells that.
  return true;
}

bool WindowRegistry::IsVisible(WindowId id) const {
  const RegisteredWindow *w = Get(id);
  return w && w->visible && w->visible();
}

bool WindowRegistry::Flash(WindowId id) {
  const RegisteredWindow *w = Get(id);
  if (!w || !w->flash)
    return false;
  // Copied for the same reason as in Close: if the callback changes the registry, w and the
  // function stored in it may no longer be valid. BringToTop and Show do the same.
  const std::function<void()> flash = w->flash;
  flash();
  return true;
}

bool WindowRegistry::BringToTop(WindowId id) {
  const RegisteredWindow *w = Get(id);
  if (!w || !w->raise)
    return false;
  const std::function<void()> raise = w->raise;
  raise();
  return true;
}

bool WindowRegistry::Show(WindowId id, int show_cmd) {
  const RegisteredWindow *w = Get(id);
  if (!w || !w->show)
    return false;
  const std::function<void(int)> show = w->show;
  // The command goes to the window unchanged; its callback decides what each value does.
  show(show_cmd);
  return true;
}

} // namespace plat
