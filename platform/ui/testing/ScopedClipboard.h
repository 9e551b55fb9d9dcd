#pragma once
// Tests: installs a clipboard (a MemoryClipboard, usually) for the life of a
// scope.
#include "platform/ui/kernel/Clipboard.h"

namespace plat {

class ScopedClipboardService {
public:
  explicit ScopedClipboardService(ClipboardService &service) : m_previous(SetClipboardService(&service)) {}
  ~ScopedClipboardService() { SetClipboardService(m_previous); }
  ScopedClipboardService(const ScopedClipboardService &) = delete;
  ScopedClipboardService &operator=(const ScopedClipboardService &) = delete;

private:
  ClipboardService *m_previous;
};

} // namespace plat
