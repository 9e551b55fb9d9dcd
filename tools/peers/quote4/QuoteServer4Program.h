#pragma once
// The generation-4 mode of test-quote-server.
#include <string>
#include <vector>

namespace qel::tools {

class PeerContext;

// Serves with the options after the program name (without "--generation
// 4") until the peer's loop quits; the exit status.
int ServeQuoteServer4(const std::vector<std::string> &args, PeerContext &peer);
// Its part of the program's --help.
extern const char kQuoteServer4Usage[];

} // namespace qel::tools
