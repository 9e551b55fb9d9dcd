#pragma once
// The test-credit-server program: its options, and the credit server
// serving until "quit", the end of standard input or a signal.
#include <string>
#include <vector>

namespace qel::tools {

class PeerContext;

int ServeTestCreditServer(const std::vector<std::string> &args, PeerContext &peer);

} // namespace qel::tools
