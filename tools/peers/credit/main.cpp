// test-credit-server: a local credit-limit server to run the station's
// credit link against.
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/credit/CreditServerProgram.h"

int main(int argc, char **argv) { return qel::tools::PeerMain(argc, argv, qel::tools::ServeTestCreditServer); }
