#include "app/foundation/QvrBranch.h"

bool CompareQvrBranch(const std::string& branch) { return branch == kQvrBranch; }
