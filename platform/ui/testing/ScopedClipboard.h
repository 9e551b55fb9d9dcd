#pragma once
// Tests: installs a clipboard (a MemoryClipboard, usually) for the life of a
// scope.
#include "platform/ui/kernel/Clipboard.h"

namespace plat {

class ScopedClipboardService {
public:
  explicit ScopedClipboardService(ClipboardService &service) : previous_(SetClipboardService(&service)) {}
  ~ScopedClipboardService() { SetClipboardService(previous_); }
  ScopedClipboardService(const ScopedClipboardService &) = delete;
  ScopedClipboardService &operator=(const ScopedClipboardService &) = delete;

private:
  ClipboardService *previous_;
};

} // namespace plat
