#pragma once
// The main frame's notice pane as the areas' modules file their own lines in
// it (what the station could not do, for every trader to see). The document
// answers it over the frame the program handed it; without a frame a line
// goes nowhere.
#include <string>

namespace qel {

class NoticePane {
public:
  virtual ~NoticePane() = default;
  virtual void AddNotice(const std::string &text) = 0;
};

} // namespace qel
