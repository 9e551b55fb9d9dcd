#pragma once
// The Tools menu's support commands: the settings file, the trace logs and
// the diagnostics report put on the support server, the settings file
// fetched back, and the e-mails to the support mailbox. The transfers run as
// tasks of app/foundation/support, one at a time, while the station works
// on: their commands are greyed while one runs, and each ends in a box when
// the task hands its end back. The settings upload also runs as the program
// closes, unattended: it waits for the task, shows nothing and pumps no
// messages.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/DocumentModule.h"

namespace plat {
class WindowServices;
}

namespace qel {

class SendRole;
class StationFactsRole;
class SupportTaskRunner;
struct SupportTaskArgs;

// What the commands ask of the desktop: the frame's port answers it when it
// can (over its WindowServices); tests hand their own.
class SupportDesktop {
public:
  virtual ~SupportDesktop() = default;
  // Opens a link with the shell's "open" verb; above 32 when opened, else
  // the shell's error code.
  virtual int OpenLink(const std::string &link) = 0;
  virtual bool PutClipboardText(const std::string &text) = 0;
  // After a restore: the main window on top or not ("Rir" "AlwaysOnTop") and
  // the order lists' grid lines ("OrderListView" "ShowGridlines").
  virtual void ApplyDisplaySettings(bool alwaysOnTop, bool showGridlines) = 0;
};

// How long each command waits for its task.
struct SupportLimits {
  std::chrono::milliseconds iniFromMenu{10000};
  std::chrono::milliseconds others{5000};
  std::chrono::milliseconds closing{1000};
};

class SupportCommands final : public DocumentModule {
public:
  static constexpr int kCmdUploadIniFile = 21168;
  static constexpr int kCmdUploadCurrentBugFile = 21167;
  static constexpr int kCmdUploadPriorBugFiles = 21242;
  static constexpr int kCmdUploadDiagnosticsFile = 21243;
  static constexpr int kCmdRestoreIniFile = 21214;
  static constexpr int kCmdSendEmail = 20224;
  static constexpr int kCmdSendEmailWithIniFile = 20225;

  // isClosing: the document's closing flag.
  SupportCommands(std::function<bool()> isClosing, SupportLimits limits = {});
  ~SupportCommands() override;
  SupportCommands(const SupportCommands &) = delete;
  SupportCommands &operator=(const SupportCommands &) = delete;

  const char *Name() const override { return "Support"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // Cancels a running transfer and joins its thread; its end is not shown.
  void TearDown() override;

  void OnUploadIniFile();
  void OnUploadCurrentBugFile();
  void OnUploadPriorBugFiles();
  void OnUploadDiagnosticsFile();
  void OnRestoreIniFile();
  void OnSendEmail();
  void OnSendEmailWithIniFile();

  // Whether a transfer runs (its commands are greyed).
  bool IsBusy() const;
  // The desktop to use in place of the frame's (null: the frame's).
  void SetDesktop(SupportDesktop *desktop) { m_desktop = desktop; }

private:
  SupportTaskRunner &Runner();
  SupportTaskArgs TaskArgs() const;
  SupportDesktop &Desktop();
  void Box(const std::string &text, const std::string &title, uint32_t kind);
  void StartLogUpload(int which);
  void OpenMail(const std::string &query);

  std::function<bool()> m_isClosing;
  SupportLimits m_limits;
  StationFactsRole *m_station = nullptr;
  SendRole *m_send = nullptr;
  SupportDesktop *m_desktop = nullptr;
  std::unique_ptr<SupportDesktop> m_fallbackDesktop;
  std::unique_ptr<plat::WindowServices> m_fallbackServices;
  std::unique_ptr<SupportTaskRunner> m_runner;
};

} // namespace qel
