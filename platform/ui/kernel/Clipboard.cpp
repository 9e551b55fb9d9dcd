/*
 * Holds the process-wide clipboard pointer, where null stands for the built-in in-memory
 * clipboard.
 */
#include "platform/ui/kernel/Clipboard.h"

#include <atomic>

namespace plat {

namespace {

MemoryClipboard g_memory_clipboard;
std::atomic<ClipboardService *> g_clipboard{nullptr};

} // namespace

bool MemoryClipboard::SetText(const std::string &text) {
  if (!m_available)
    return false;
  m_text = text;
  return true;
}

bool MemoryClipboard::GetText(std::string &text) {
  // An empty string that was set still counts as text; on failure the caller's string is
  // untouched.
  if (!m_available || !m_text)
    return false;
  text = *m_text;
  return true;
}

ClipboardService &GetClipboardService() {
  ClipboardService *service = g_clipboard.load(std::memory_order_acquire);
  return service ? *service : g_memory_clipboard;
}

// Handing the returned pointer back later restores the earlier clipboard, null included.
ClipboardService *SetClipboardService(ClipboardService *service) {
  return g_clipboard.exchange(service, std::memory_order_acq_rel);
}

} // namespace plat
