#pragma once
// The save of the positions file, for those who save it apart from its menu
// command (the script object's save).
#include <string>

namespace qel {

class PositionsFileSave {
public:
  virtual ~PositionsFileSave() = default;
  // name: the file, or empty for the settings' pattern. 0 when written;
  // -1 with the system's reason in error.
  virtual int SavePositions(const std::string &name, std::string &error) = 0;
};

} // namespace qel
