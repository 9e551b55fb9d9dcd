/*
 * Turns a message box's kind bits into its buttons and default answer, and sends each box to the
 * service in force. The ShowMessageBox overloads ask GetPromptService, which yields the installed
 * service or the built-in one, and the built-in one answers through DefaultAnswer and so
 * ButtonsOfKind.
 */
#include "platform/ui/kernel/Prompt.h"

#include <atomic>

namespace plat {

namespace {

// Until the program installs its renderer, no box can be shown: answering the
// default button is what a user pressing Enter would do.
class DefaultPromptService : public PromptService {
public:
  int MessageBox(WindowId, const std::string &, const std::string &, uint32_t kind) override {
    return DefaultAnswer(kind);
  }
};

DefaultPromptService g_default_prompt;
// Null means the default is in force, so SetPromptService can hand back the old value and a caller
// can restore it later by passing it in again.
std::atomic<PromptService *> g_prompt{nullptr};

} // namespace

std::vector<int> ButtonsOfKind(uint32_t kind) {
  // kMbOk is 0 and has no case of its own: it takes the default branch together with the unused
  // values 7 to 0xF. The list is thus never empty, which DefaultAnswer's front() relies on.
  switch (kind & kMbTypeMask) {
  case kMbOkCancel:
    return {kIdOk, kIdCancel};
  case kMbAbortRetryIgnore:
    return {kIdAbort, kIdRetry, kIdIgnore};
  case kMbYesNoCancel:
    return {kIdYes, kIdNo, kIdCancel};
  case kMbYesNo:
    return {kIdYes, kIdNo};
  case kMbRetryCancel:
    return {kIdRetry, kIdCancel};
  case kMbCancelTryContinue:
    return {kIdCancel, kIdTryAgain, kIdContinue};
  default:
    return {kIdOk};
  }
}

int DefaultAnswer(uint32_t kind) {
  const std::vector<int> buttons = ButtonsOfKind(kind);
  // The default-button bits shifted down are a zero-based index. kMbYesNo | kMbDefButton2 is
  // 0x104, giving index 1 and kIdNo; with kMbDefButton3 the index is 2, past the two buttons, so
  // kIdYes answers.
  const size_t index = (kind & kMbDefMask) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

PromptService &GetPromptService() {
  PromptService *service = g_prompt.load(std::memory_order_acquire);
  // The pointer is loaded once, so the test and the use see the same service even if another
  // thread swaps it in between.
  return service ? *service : g_default_prompt;
}

PromptService *SetPromptService(PromptService *service) {
  return g_prompt.exchange(service, std::memory_order_acq_rel);
}

int ShowMessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind) {
  return GetPromptService().MessageBox(owner, text, caption, kind);
}

int ShowMessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind,
                   const ButtonCaptions &captions) {
  return GetPromptService().MessageBoxWithCaptions(owner, text, caption, kind, captions);
}

std::string StandardButtonText(int button) {
  switch (button) {
  case kIdOk:
    return "OK";
  case kIdCancel:
    return "Cancel";
  case kIdAbort:
    return "Abort";
  case kIdRetry:
    return "Retry";
  case kIdIgnore:
    return "Ignore";
  case kIdYes:
    return "Yes";
  case kIdNo:
    return "No";
  case kIdTryAgain:
    return "Try Again";
  case kIdContinue:
    return "Continue";
  default:
    return {};
  }
}

} // namespace plat
