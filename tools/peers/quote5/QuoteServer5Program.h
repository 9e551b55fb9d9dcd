#pragma once
// The generation-5 mode of test-quote-server.
#include <string>
#include <vector>

namespace qel::tools {

class PeerContext;

// Serves with the options after the program name (without "--generation
// 5") until the peer's loop quits; the exit status.
int ServeQuoteServer5(const std::vector<std::string> &args, PeerContext &peer);
// Its part of the program's --help.
extern const char kQuoteServer5Usage[];

} // namespace qel::tools
