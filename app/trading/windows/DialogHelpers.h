#pragma once
// Small helpers the order dialogs of this folder share.
#include <string>

namespace qel {

// The text of an edit box without its leading and trailing blanks (spaces,
// tabs and line ends).
inline std::string TrimDialogText(const std::string &text) {
  const char *blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace qel
