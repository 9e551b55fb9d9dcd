#pragma once
// Tests: a dialog runner that runs dialogs on FakeSurfaces from a script,
// recording sound, shell and printer services, a keyboard whose lock keys
// the test sets, and all of them with the scripted prompt and an in-memory
// clipboard wired into one WindowServices.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/kernel/Clipboard.h"
#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace plat {

// Modal runs take the next queued script: it plays the user on the dialog's
// surface after OnInitDialog. A run whose script leaves the dialog open ends
// with Cancel, as if the user closed it. Modeless dialogs stay open on their
// surfaces until they destroy themselves or the runner dies.
class ScriptedDialogRunner : public DialogRunner {
public:
  using Script = std::function<void(FakeSurface &, CDialogModel &)>;
  struct Run {
    int template_id = 0;
    std::string title;
    int result = 0;
  };

  ~ScriptedDialogRunner() override;

  void QueueScript(Script script) { m_scripts.push_back(std::move(script)); }
  // The next modeless creation fails.
  void FailNextCreate() { m_failNextCreate = true; }

  int RunModal(CDialogModel &dialog, WindowId parent) override;
  bool CreateModeless(CDialogModel &dialog, WindowId parent) override;

  const std::vector<Run> &runs() const { return m_runs; }
  // The surface of the newest modeless window of the template that is still
  // open; null when none is.
  FakeSurface *OpenSurface(int template_id) const;
  size_t OpenCount() const;

private:
  struct Modeless {
    int template_id;
    std::unique_ptr<FakeSurface> surface;
  };
  std::deque<Script> m_scripts;
  std::vector<Run> m_runs;
  std::vector<Modeless> m_modeless;
  bool m_failNextCreate = false;
};

class RecordingSound : public SoundService {
public:
  bool PlayWave(const std::string &path) override {
    waves.push_back(path);
    return true;
  }
  void MessageBeep(uint32_t type) override { beeps.push_back(type); }
  std::vector<std::string> waves;
  std::vector<uint32_t> beeps;
};

// Every flash of a window, in order; the window's surface still flashes.
class RecordingAlert : public AlertService {
public:
  void FlashWindow(WindowId window, ControlSurface &surface) override {
    flashed.push_back(window);
    AlertService::FlashWindow(window, surface);
  }
  std::vector<WindowId> flashed;
};

// Pop-up menus: each shown menu is kept; the picks are the test's, in
// order (0, dismissed, when none is left).
class ScriptedPopupMenus : public PopupMenuService {
public:
  int TrackPopupMenu(const std::vector<PopupMenuItem> &menu, int x, int y, WindowId) override {
    shown.push_back(menu);
    points.emplace_back(x, y);
    if (picks.empty())
      return 0;
    const int pick = picks.front();
    picks.erase(picks.begin());
    return pick;
  }
  std::vector<std::vector<PopupMenuItem>> shown;
  std::vector<std::pair<int, int>> points;
  std::vector<int> picks;
};

// The colour dialog: the test's answers in order (cancelled when none is
// left); each colour it was opened on is kept.
class ScriptedColors : public ColorService {
public:
  bool ChooseColor(ColorRef &color, WindowId) override {
    opened.push_back(color);
    if (answers.empty())
      return false;
    color = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  std::vector<ColorRef> opened;
  std::vector<ColorRef> answers;
};

// The file and folder choosers: the test's answers in order (an answer
// without a value is a cancel, and so is an empty queue); each request is
// kept.
class ScriptedFileDialogs : public FileDialogService {
public:
  std::optional<std::string> AskOpenFile(const OpenFileRequest &request, WindowId owner) override {
    opened.push_back(request);
    owners.push_back(owner);
    return Next(files);
  }
  std::optional<std::string> ChooseFolder(const std::string &title, WindowId owner) override {
    folder_titles.push_back(title);
    owners.push_back(owner);
    return Next(folders);
  }
  std::deque<std::optional<std::string>> files;
  std::deque<std::optional<std::string>> folders;
  std::vector<OpenFileRequest> opened;
  std::vector<std::string> folder_titles;
  std::vector<WindowId> owners;

private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>> &answers) {
    if (answers.empty())
      return std::nullopt;
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
};

class RecordingShell : public ShellService {
public:
  int Open(const std::string &target, WindowId owner) override {
    opened.push_back(target);
    owners.push_back(owner);
    return result;
  }
  void SetProgramIcon(int resource, const std::string &desktop_name) override {
    program_icon = resource;
    desktop_file = desktop_name;
  }
  int result = 42; // above 32: success
  int program_icon = 0;
  std::string desktop_file;
  std::vector<std::string> opened;
  std::vector<WindowId> owners;
};

// What a page-form job drew on one page, in order.
struct PrintedItem {
  enum class Kind { kText, kBox, kLine } kind = Kind::kText;
  Rect rect; // a line: left,top to right,bottom
  std::string text;
  PrintFont font;
  PrintAlign align = PrintAlign::kLeft;
  bool wrap = false;
  bool operator==(const PrintedItem &) const = default;
};

struct PrintedDocument {
  std::string name;
  std::string output_file;
  std::vector<std::vector<PrintedItem>> pages;
  bool ended = false;   // EndDoc
  bool aborted = false; // AbortDoc
};

// A page-form printer with plain metrics: every character is `points` units
// wide and a line is twice the points high; wrapping breaks at the width.
class RecordingPrintDevice : public PrintDevice {
public:
  struct Script {
    Rect page{0, 0, 2000, 3000};
    Size dpi{600, 600};
    bool fail_start_doc = false;
    int fail_start_page = 0; // the page number whose start fails; 0 none
    int fail_end_page = 0;
    int stop_after_page = 0; // KeepPrinting answers false after it; 0 never
  };
  RecordingPrintDevice(Script script, std::vector<PrintedDocument> &documents)
      : m_script(script), m_documents(documents) {}

  Size MeasureText(const PrintFont &font, const std::string &text, int wrap_width) const override;
  Rect PageRect() const override { return m_script.page; }
  Size DotsPerInch() const override { return m_script.dpi; }
  bool StartDoc(const std::string &document_name, const std::string &output_file) override;
  bool StartPage() override;
  void DrawText(const PrintFont &font, const Rect &rect, const std::string &text, PrintAlign align, bool wrap) override;
  void DrawBox(const Rect &rect) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  bool EndPage() override;
  bool EndDoc() override;
  void AbortDoc() override;
  bool KeepPrinting() override;

private:
  PrintedDocument *Doc();
  Script m_script;
  std::vector<PrintedDocument> &m_documents;
  bool m_started = false;
  int m_pages = 0;
};

class RecordingPrinter : public PrintService {
public:
  bool Print(const PrintJob &job, WindowId) override {
    jobs.push_back(job);
    return result;
  }
  // The print dialog: records the range it was shown with, then answers
  // with the scripted choices.
  std::unique_ptr<PrintDevice> ChoosePrinter(PrintRange &range, WindowId owner, bool &cancelled) override;
  bool ChooseOutputFile(const OutputFileRequest &request, WindowId owner, std::string &path) override;

  bool result = true;
  std::vector<PrintJob> jobs;

  // The page form's script and record.
  enum class Answer { kPrint, kCancel, kNoPrinter };
  Answer dialog_answer = Answer::kPrint;
  int choose_from = 0; // 0 keeps the range the dialog was shown with
  int choose_to = 0;
  bool choose_to_file = false;
  std::string output_path = "out.pdf"; // empty: the save dialog is cancelled
  RecordingPrintDevice::Script device;
  std::vector<PrintRange> dialogs_shown;
  std::vector<OutputFileRequest> file_dialogs_shown;
  std::vector<PrintedDocument> documents;
};

class FakeKeyboard : public KeyboardState {
public:
  bool IsToggled(int virtual_key) const override { return virtual_key == kVkCapital && caps_lock; }
  bool IsDown(int virtual_key) const override {
    return (virtual_key == kVkControl && ctrl) || (virtual_key == kVkShift && shift);
  }
  bool caps_lock = false;
  bool ctrl = false;  // Ctrl held
  bool shift = false; // Shift held
};

// A locale a test sets field by field.
class FakeLocale : public LocaleService {
public:
  LocaleFormats Formats() const override { return formats; }
  LocaleFormats formats;
};

// The desktop the test plays: its screen and work area.
class FakeDesktop : public DesktopService {
public:
  DesktopArea Desktop() const override { return area; }
  DesktopArea area;
};

// The wait cursor as a count: how deep it is now and how often it came.
class RecordingCursor : public CursorService {
public:
  void BeginWait() override {
    ++depth;
    ++shown;
  }
  void EndWait() override { --depth; }
  int depth = 0;
  int shown = 0;
};

// Everything a window needs, faked. The loop is the installed one (the test's
// ManualLoop). Handler errors are kept in errors.
struct FakeWindowServices {
  FakeWindowServices();
  // Declared first, so it outlives the dialogs the runner closes at the end.
  WindowServices services;
  std::vector<std::string> errors;
  ScriptedPromptService prompt;
  MemoryClipboard clipboard;
  WindowRegistry windows;
  RecordingSound sound;
  RecordingShell shell;
  RecordingPrinter printer;
  ScriptedPopupMenus menus;
  ScriptedColors colors;
  ScriptedFileDialogs files;
  RecordingAlert alert;
  FakeKeyboard keyboard;
  FakeLocale locale;
  FakeDesktop desktop;
  RecordingCursor cursor;
  ScriptedDialogRunner dialogs;
};

} // namespace plat
