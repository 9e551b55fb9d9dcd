#pragma once
// The main window's current security as a window changes it (a quote
// watch's row chosen): the symbol's security is found or added and the main
// window follows it. The customers' module keeps it.
#include <string>

namespace qel {

class CurrentSecuritySwitch {
public:
  virtual ~CurrentSecuritySwitch() = default;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
};

} // namespace qel
