#pragma once
// Tests: a dialog runner that runs dialogs on FakeSurfaces from a script,
// recording sound, shell and printer services, a keyboard whose lock keys
// the test sets, and all of them with the scripted prompt and an in-memory
// clipboard wired into one WindowServices.
#include <deque>
#include <functional>
#include <memory>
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

class RecordingPrinter : public PrintService {
public:
  bool Print(const PrintJob &job, WindowId) override {
    jobs.push_back(job);
    return result;
  }
  bool result = true;
  std::vector<PrintJob> jobs;
};

class FakeKeyboard : public KeyboardState {
public:
  bool IsToggled(int virtual_key) const override { return virtual_key == kVkCapital && caps_lock; }
  bool IsDown(int virtual_key) const override { return virtual_key == kVkControl && ctrl; }
  bool caps_lock = false;
  bool ctrl = false; // Ctrl held
};

// A locale a test sets field by field.
class FakeLocale : public LocaleService {
public:
  LocaleFormats Formats() const override { return formats; }
  LocaleFormats formats;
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
  FakeKeyboard keyboard;
  FakeLocale locale;
  ScriptedDialogRunner dialogs;
};

} // namespace plat
