/*
 * Runs the generation-5 quote server as a command: the options are read and checked, the users,
 * updates, history, listed-symbol and text files are loaded into the server, and only then does it
 * start to listen. After that the peer's loop has control, and update lines from standard input go
 * to Publish one by one until something quits the loop. At the end the sessions' subscriptions and
 * queries are printed, the server is stopped and the loop's code becomes the exit status.
 */
#include "tools/peers/quote5/QuoteServer5Program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "platform/net/Sockets.h"
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace qel::tools {

namespace {

// The most characters --peer-user may have: 16 are taken, 17 end the program with status 2 before
// a server is made.
constexpr size_t kMaxProgramCredential = 16;

} // namespace

const char kQuoteServer5Usage[] = "\nGeneration 5 (--generation 5): time and sales, best quotes and history.\n"
                                  "  --users FILE, --port N, --address A.B.C.D, --kill-after N, --cost N and\n"
                                  "                       --limit N (every session) as above\n"
                                  "  --updates FILE       replayed at start: \"KIND SYMBOL KEY=VALUE...\" lines,\n"
                                  "                       KIND trade, tsummary, quote, bestA, bestB, best,\n"
                                  "                       summary, cancel or correction, e.g.\n"
                                  "                       \"trade IBM center=N price=150.25 volume=100 time=34200\";\n"
                                  "                       \"pause MS\", \"text MESSAGE\", \"short SYM...\",\n"
                                  "                       \"long SYM...\"\n"
                                  "  --history FILE       answers to historical queries: record lines as above,\n"
                                  "                       \"interval SYM key=K p1= p2= p3= p4= c1= c2=\",\n"
                                  "                       \"start SYM TOTAL\", \"incomplete SYM\" (ends with 137),\n"
                                  "                       \"number SYM N\" (its replies carry N, e.g. a date)\n"
                                  "  --short-roots FILE   listed symbols of at most 3 characters (type 9)\n"
                                  "  --long-roots FILE    listed symbols of longer roots (type 12)\n"
                                  "  --text FILE          a server text (type 14) sent to each session at logon\n"
                                  "  --peer-user ID       the distribution account (a user of the users file)\n"
                                  "  A bad line refuses its file and names the line. Standard input takes\n"
                                  "  update lines. At the end each session's subscriptions and queries are\n"
                                  "  listed.\n\n"
                                  "Example:\n"
                                  "  test-quote-server --generation 5 --users users.txt --updates prints.txt \\\n"
                                  "      --history history.txt --short-roots short.txt --limit 200 --port 2756\n";

// Exit status: 2 for options that cannot be used, 1 when a file is refused or the port cannot be
// had, otherwise what the loop was told to quit with, which is 3 after a kill.
int ServeQuoteServer5(const std::vector<std::string> &args, PeerContext &peer) {
  QuoteServer5Options options;
  std::string users, updates, history, shortRoots, longRoots, text;
  int port = 0;
  int killAfter = 0;
  long limit = 0;
  // Every entry binds an option to the variable it fills and, for numbers, to its range. The
  // options struct takes the address, cost and peer user directly; limit and killAfter go through
  // signed locals and are converted below.
  const OptionsRead read = ReadValueOptions(args,
                                            {{"--users", TextOption(users)},
                                             {"--port", IntOption(port, 0, 65535)},
                                             {"--kill-after", IntOption(killAfter, 0, 1000000000)},
                                             {"--address", LoopbackAddressOption(options.address)},
                                             {"--updates", TextOption(updates)},
                                             {"--history", TextOption(history)},
                                             {"--short-roots", TextOption(shortRoots)},
                                             {"--long-roots", TextOption(longRoots)},
                                             {"--text", TextOption(text)},
                                             {"--cost", IntOption(options.cost, 1, 9000)},
                                             {"--limit", LongOption(limit, 0, 1000000)},
                                             {"--peer-user", TextOption(options.peer_user)}},
                                            "test-quote-server", " for generation 5");
  if (read == OptionsRead::kBad)
    return 2;
  if (users.empty() || options.peer_user.size() > kMaxProgramCredential) {
    fprintf(stderr, "test-quote-server: --users is required; see --help\n");
    return 2;
  }
  // The range of 0 to 1000000 set above makes this conversion keep the value.
  options.limit = static_cast<uint32_t>(limit);

  options.kill_after = static_cast<uint32_t>(killAfter); // 0 or more, read in range
  QuoteServer5 server(options);
  // Runs inside the server's Kill. It asks the loop to quit, so the code after peer.Run still
  // lists the sessions and stops the server.
  server.SetOnKilled([&peer, killAfter] {
    printf("test-quote-server: killed after %d updates\n", killAfter);
    fflush(stdout);
    peer.Quit(3);
  });
  std::string error;
  const int count = server.LoadUsersFile(users, error);
  // The chain stops at the first loader that fails, so error holds that loader's reason. Files
  // whose option was not given are skipped. With everything loaded before Start, no session can
  // log on to a half-filled server.
  if (count < 0 || (!updates.empty() && server.LoadUpdatesFile(updates, error) < 0) ||
      (!history.empty() && server.LoadHistoryFile(history, error) < 0) ||
      (!shortRoots.empty() && server.LoadListedFile(dov::ps5wire::kShortRoots, shortRoots, error) < 0) ||
      (!longRoots.empty() && server.LoadListedFile(dov::ps5wire::kLongRoots, longRoots, error) < 0) ||
      (!text.empty() && !server.LoadServerTextFile(text, error))) {
    fprintf(stderr, "test-quote-server: %s\n", error.c_str());
    return 1;
  }
  const int rc = server.Start(static_cast<uint16_t>(port));
  if (rc != 0) {
    fprintf(stderr, "test-quote-server: cannot listen on %s:%d (error %d)\n",
            plat::AddressToText(options.address).c_str(), port, rc);
    return 1;
  }
  printf("test-quote-server: generation 5, %d users, listening on %s:%u\n", count,
         plat::AddressToText(options.address).c_str(), server.GetPort());
  // Flushed at once, because a program that reads this output through a pipe may wait for the line
  // to learn which port was picked for --port 0.
  fflush(stdout);

  peer.ReadInput([&](std::string line) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // Blank lines and lines with # in the first column are passed over. The test for a blank line
    // comes first, so line[0] is read from a line that has a character.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
      return;
    std::string why;
    if (!server.Publish(line, why))
      fprintf(stderr, "test-quote-server: %s: %s\n", why.c_str(), line.c_str());
  });
  const int code = peer.Run();
  for (const std::string &s : server.SessionSubscriptions())
    printf("test-quote-server: %s\n", s.c_str());
  server.Stop();
  return code;
}

} // namespace qel::tools
