#pragma once
// Message boxes. The station asks a question or reports an error through the
// prompt service in force; the real program renders the box, tests script the
// answers. Kinds and answers keep the Windows message-box values, so code
// written from a dialog's description passes them unchanged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace plat {

// Box kinds: one button set, optionally an icon, a default button and a
// modality, or-ed together.
enum : uint32_t {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbAbortRetryIgnore = 0x2,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbRetryCancel = 0x5,
  kMbCancelTryContinue = 0x6,
  kMbTypeMask = 0xF,

  kMbIconError = 0x10, // also "hand" and "stop"
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30, // also "exclamation"
  kMbIconInformation = 0x40,
  kMbIconMask = 0xF0,

  kMbDefButton1 = 0x000,
  kMbDefButton2 = 0x100,
  kMbDefButton3 = 0x200,
  kMbDefButton4 = 0x300,
  kMbDefMask = 0xF00,

  kMbApplModal = 0x0000,
  kMbSystemModal = 0x1000,
  kMbTaskModal = 0x2000,
  kMbSetForeground = 0x10000,
  kMbTopmost = 0x40000,
};

// Answers: the button the user chose.
enum : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
  kIdTryAgain = 10,
  kIdContinue = 11,
};

// The buttons of a kind, left to right; an unknown button set shows OK.
std::vector<int> ButtonsOfKind(uint32_t kind);
// The button a box of that kind answers when the user just presses Enter:
// the one its default-button bits name, or the first when they name none.
int DefaultAnswer(uint32_t kind);

// Captions that replace a box's standard button texts, by button id.
using ButtonCaptions = std::map<int, std::string>;
// The standard text of a button ("OK", "Cancel", "Yes"...); empty for an
// unknown id.
std::string StandardButtonText(int button);

class PromptService {
public:
  virtual ~PromptService() = default;
  // Shows a modal box owned by the window (0: no owner) and returns the
  // button chosen.
  virtual int MessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind) = 0;
  // The same box with some of its buttons showing the caller's captions
  // (button id to caption); the answer is still the button's id. A service
  // that cannot rename buttons shows the standard ones.
  virtual int MessageBoxWithCaptions(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind,
                                     const ButtonCaptions & /*captions*/) {
    return MessageBox(owner, text, caption, kind);
  }
};

// The service in force; never null. Until one is installed every box answers
// its default button and nothing is shown.
PromptService &GetPromptService();
// Installs a service (not owned); null restores the default. Returns the
// service it replaced (null for the default). Tests install theirs for a
// scope with platform/ui/testing/ScriptedPrompt.h.
PromptService *SetPromptService(PromptService *service);

// Convenience: the same as GetPromptService().MessageBox(...).
int ShowMessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind);
int ShowMessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind,
                   const ButtonCaptions &captions);

} // namespace plat
