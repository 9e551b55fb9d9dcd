#pragma once
// The test-router program: its options, and the router serving on the
// peer's loop with standard input published line by line.
#include <string>
#include <vector>

namespace qel::tools {

class PeerContext;

int ServeTestRouter(const std::vector<std::string> &args, PeerContext &peer);

} // namespace qel::tools
