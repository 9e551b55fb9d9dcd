#include "app/foundation/ClipboardText.h"

#include "platform/ui/kernel/Clipboard.h"

namespace qel {

namespace {

// Clipboard text is a C string: whatever follows a '\0' is not part of it.
std::string UpToNul(const std::string &text) { return text.substr(0, text.find('\0')); }

} // namespace

bool PutClipboardText(const std::string &text) {
  const std::string plain = UpToNul(text);
  if (plain.empty())
    return false;
  return plat::GetClipboardService().SetText(plain);
}

bool GetClipboardText(std::string &text, size_t buffer_size) {
  if (buffer_size == 0)
    return false;
  std::string content;
  if (!plat::GetClipboardService().GetText(content))
    return false;
  content = UpToNul(content);
  if (content.size() > buffer_size - 1)
    content.resize(buffer_size - 1);
  text = std::move(content);
  return true;
}

} // namespace qel
