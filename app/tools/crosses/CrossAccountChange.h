#pragma once
// A cross as the document's change of a cross's customer moves it: the
// frame turns the cross a window chose into this.
#include <string>

namespace qel {

class AccountChangeCross;

class CrossAccountChangeSource {
public:
  virtual ~CrossAccountChangeSource() = default;
  // Null when no cross has the key; valid while the crosses module is.
  virtual AccountChangeCross *FindCrossForChange(const std::string &key) = 0;
};

} // namespace qel
