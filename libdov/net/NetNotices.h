#pragma once
// What the socket layer has to tell the user. It never shows a box itself
// (it links no user interface): the owner of a connection hands in the
// service that does, usually a message box through the program's prompts.
#include <string>

namespace dov {

class NetNotices {
public:
  virtual ~NetNotices() = default;
  // A warning with an OK button, shown until the user closes it.
  virtual void ShowWarning(const std::string &text, const std::string &caption) = 0;
};

} // namespace dov
