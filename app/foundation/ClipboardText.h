#pragma once
// Plain-text copy and paste for the windows (rows copied out; baskets, lists
// and orders pasted in).
#include <cstddef>
#include <string>

namespace qel {

// Replaces the clipboard's content with the text (up to a '\0' in it). False
// for an empty text or when the clipboard cannot be opened.
bool PutClipboardText(const std::string &text);

// The clipboard's text as a caller's buffer of buffer_size bytes would hold
// it: at most buffer_size - 1 characters. False when the clipboard cannot be
// opened, holds no text, or the buffer has no room even for the end mark.
bool GetClipboardText(std::string &text, size_t buffer_size);

} // namespace qel
