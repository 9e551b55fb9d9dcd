#pragma once
// The system clipboard's plain text. The station only ever exchanges plain
// text with other programs (rows copied out, baskets and orders pasted in).
// Until the program installs the real clipboard, an in-memory one serves.
#include <optional>
#include <string>

namespace plat {

class ClipboardService {
public:
  virtual ~ClipboardService() = default;
  // Replaces the clipboard's content with the text. False when the clipboard
  // cannot be opened (another program holds it) or the text cannot be stored.
  virtual bool SetText(const std::string &text) = 0;
  // The clipboard's plain text. False when the clipboard cannot be opened or
  // holds no text.
  virtual bool GetText(std::string &text) = 0;
};

// A clipboard inside the process. Tests use it to play another program that
// holds the clipboard open, or one that left something other than text on it.
class MemoryClipboard : public ClipboardService {
public:
  bool SetText(const std::string &text) override;
  bool GetText(std::string &text) override;

  // While unavailable, every call fails as if another program held it open.
  void SetAvailable(bool available) { m_available = available; }
  // Leaves content that is not text (an image, say).
  void ClearText() { m_text.reset(); }

private:
  bool m_available = true;
  std::optional<std::string> m_text;
};

// The clipboard in force; never null.
ClipboardService &GetClipboardService();
// Installs a clipboard (not owned); null restores the in-memory one. Returns
// the clipboard it replaced (null for the in-memory one). Tests install
// theirs for a scope with platform/ui/testing/ScopedClipboard.h.
ClipboardService *SetClipboardService(ClipboardService *service);

} // namespace plat
