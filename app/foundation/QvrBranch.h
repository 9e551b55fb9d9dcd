#pragma once
// The QVR branch: its orders carry where and when their instruction came from.
#include <string>

namespace qel {

inline constexpr const char *kQvrBranch = "QVR";

// True when the text is exactly the QVR branch code.
bool CompareQvrBranch(const std::string &branch);

} // namespace qel
