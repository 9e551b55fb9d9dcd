#pragma once
// The test-quote-server program: "--generation 3|4|5" picks the quote
// server it runs (3, the stock quote server, unless given).
#include <string>
#include <vector>

namespace qel::tools {

class PeerContext;

int ServeTestQuoteServer(const std::vector<std::string> &args, PeerContext &peer);

} // namespace qel::tools
