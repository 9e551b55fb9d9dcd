/*
 * Compares a branch code with kQvrBranch by content, letter case included.
 */
#include "app/foundation/QvrBranch.h"

namespace qel {

bool CompareQvrBranch(const std::string &branch) { return branch == kQvrBranch; }

} // namespace qel
