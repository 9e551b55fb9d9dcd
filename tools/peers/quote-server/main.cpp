// test-quote-server: a local quote server (generation 3, 4 or 5) to run the
// station against.
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/quote-server/QuoteServerProgram.h"

int main(int argc, char **argv) { return qel::tools::PeerMain(argc, argv, qel::tools::ServeTestQuoteServer); }
