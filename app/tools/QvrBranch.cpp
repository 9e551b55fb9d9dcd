/*
 * Matches a branch against kQvrBranch exactly, so case and blanks count.
 */
#include "app/tools/QvrBranch.h"

bool CompareQvrBranch(const std::string& branch) { return branch == kQvrBranch; }
