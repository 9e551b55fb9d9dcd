// test-router: a local order router to run the station against by hand.
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/router/TestRouterProgram.h"

int main(int argc, char **argv) { return qel::tools::PeerMain(argc, argv, qel::tools::ServeTestRouter); }
