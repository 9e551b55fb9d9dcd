/*
 * Runs the generation-4 quote server as a command-line program: it reads the options, loads the
 * files, starts listening, feeds standard input to the server and reports what the sessions did
 * once the run ends. The steps depend on their order, because users, updates and the killed
 * callback must be in place before Start begins the replay. The result is 2 for bad options, 1 for
 * a file or port that fails, and otherwise the code the run ended with.
 */
#include "tools/peers/quote4/QuoteServer4Program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/net/Sockets.h"
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/quote4/QuoteServer4.h"

namespace qel::tools {

// The tags, line forms and option names here repeat what ParseQuoteServer4Line and the option
// table below accept, so change them together.
const char kQuoteServer4Usage[] =
    "Generation 4 (--generation 4): option, future and currency quotes.\n"
    "  --users FILE, --port N, --address A.B.C.D, --kill-after N, --cost N,\n"
    "                       --entitlements FILE and --updates FILE as above;\n"
    "                       each update line is a topic and its items:\n"
    "                       \"TOPIC|104=1.25|106=1.2|113=500|123='1\" (record tags\n"
    "                       102-199), \"|200=A,B\" ... \"|204=...\" (name lists),\n"
    "                       \"|series=NAME;3=1.3;4=1.2\" (a series, tags 2-16);\n"
    "                       other lines: \"pause MS\", \"range INDEX FIRST LAST\",\n"
    "                       \"override SYMBOL...\", \"range-update\"\n"
    "  --peer-user ID       the distribution account (a user of the users file):\n"
    "                       it gets the access list and the entitlements\n"
    "  --entitlement-check N  narrow subscriptions to the entitlement letters:\n"
    "                       0 nobody (default), 1 branch DURUZ4, 2 other branches,\n"
    "                       3 every client\n"
    "  ClientSubscriptionLimits.txt in the working folder (\"user|limit\" lines)\n"
    "  limits each user's subscriptions. Standard input takes the same lines.\n\n"
    "Example:\n"
    "  test-quote-server --generation 4 --users users.txt --updates options.txt --port 2460\n";

int ServeQuoteServer4(const std::vector<std::string> &args, PeerContext &peer) {
  QuoteServer4Options options;
  std::string users, updates, entitlements;
  int port = 0;
  int killAfter = 0;
  // The readers write straight into these variables and into options, so the server can be built
  // only after this call.
  const OptionsRead read = ReadValueOptions(args,
                                            {{"--users", TextOption(users)},
                                             {"--port", IntOption(port, 0, 65535)},
                                             {"--kill-after", IntOption(killAfter, 0, 1000000000)},
                                             {"--address", LoopbackAddressOption(options.address)},
                                             {"--updates", TextOption(updates)},
                                             {"--cost", IntOption(options.cost, 1, 9000)},
                                             {"--entitlements", TextOption(entitlements)},
                                             {"--peer-user", TextOption(options.peer_user)},
                                             {"--entitlement-check", IntOption(options.entitlement_check, 0, 3)}},
                                            "test-quote-server", " for generation 4");
  if (read == OptionsRead::kBad)
    return 2;
  if (users.empty() || options.peer_user.size() > dov::ps4Manager::kMaxCredential) {
    fprintf(stderr, "test-quote-server: --users is required; see --help\n");
    return 2;
  }

  options.kill_after = static_cast<uint32_t>(killAfter); // 0 or more, read in range
  // The server takes its own copy, so later changes to options do not reach it; options.address is
  // still read below for the messages.
  QuoteServer4 server(options);
  // Set before Start, so a replay that reaches the kill point finds it. At that moment exactly
  // killAfter updates have been published, so the option's value is the right number to print. The
  // flush is needed because output to a pipe is buffered.
  server.SetOnKilled([&peer, killAfter] {
    printf("test-quote-server: killed after %d updates\n", killAfter);
    fflush(stdout);
    peer.Quit(3);
  });
  std::string error;
  // Loaded before the port opens, so no station can try to log on while the access list is still
  // empty.
  const int count = server.LoadUsersFile(users, error);
  if (count < 0) {
    fprintf(stderr, "test-quote-server: %s\n", error.c_str());
    return 1;
  }
  if (!updates.empty() && server.LoadUpdatesFile(updates, error) < 0) {
    fprintf(stderr, "test-quote-server: %s\n", error.c_str());
    return 1;
  }
  if (!entitlements.empty() && !server.LoadEntitlementsFile(entitlements)) {
    fprintf(stderr, "test-quote-server: cannot read %s\n", entitlements.c_str());
    return 1;
  }
  // The option reader limits the port to 0-65535, so the cast loses nothing.
  const int rc = server.Start(static_cast<uint16_t>(port));
  if (rc != 0) {
    fprintf(stderr, "test-quote-server: cannot listen on %s:%d (error %d)\n",
            plat::AddressToText(options.address).c_str(), port, rc);
    return 1;
  }
  // Prints the port actually in use, since --port 0 lets the system pick one. The flush lets a
  // script that waits for this line through a pipe see it at once.
  printf("test-quote-server: generation 4, %d users, listening on %s:%u\n", count,
         plat::AddressToText(options.address).c_str(), server.GetPort());
  fflush(stdout);

  // A refused line is reported and the server keeps running, whereas one bad line in the updates
  // file prevents the start.
  peer.ReadInput([&](std::string line) {
    // Input with Windows line ends would otherwise carry the '\r' into the last value of the line.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // Without this check, an empty line would be refused for its missing topic name, and a comment
    // would be taken for a topic.
    if (line.empty() || line[0] == '#')
      return;
    std::string why;
    if (!server.Publish(line, why))
      fprintf(stderr, "test-quote-server: %s: %s\n", why.c_str(), line.c_str());
  });
  const int code = peer.Run();
  // Reported before Stop, while live sessions can still be noted. After a kill, the list comes
  // from what Kill noted before it shut the manager down.
  for (const std::string &s : server.SessionSubscriptions())
    printf("test-quote-server: %s\n", s.c_str());
  for (const std::string &s : server.Logons())
    printf("test-quote-server: logon %s\n", s.c_str());
  server.Stop();
  return code;
}

} // namespace qel::tools
