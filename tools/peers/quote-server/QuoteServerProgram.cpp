// test-quote-server: the local quote servers behind one command line; the
// generation-3 stock quote server is its own mode.
#include "tools/peers/quote-server/QuoteServerProgram.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/net/Sockets.h"
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote4/QuoteServer4Program.h"
#include "tools/peers/quote5/QuoteServer5Program.h"

namespace qel::tools {
namespace {

void Usage(FILE *out) {
  fprintf(out, "usage: test-quote-server [--generation 3|4|5] --users FILE [options]\n"
               "A local stock quote server on loopback speaking the generation-3\n"
               "publish/subscribe protocol with the encrypted logon.\n\n"
               "  --users FILE         who may log on: \"user password\" per line, '#' lines\n"
               "                       skipped; the file must be readable by its owner only\n"
               "                       (chmod 600). Required.\n"
               "  --port N             listen on port N (default 0: a free one, printed)\n"
               "  --address A.B.C.D    listen on this loopback address (default 127.0.0.1);\n"
               "                       a backup machine is a second server on another\n"
               "                       loopback address with the same port, e.g.\n"
               "                       --address 127.0.0.2 --port 6000\n"
               "  --kill-after N       die as a killed process does (every socket closed\n"
               "                       without goodbye, exit status 3) when given an\n"
               "                       update after N were published (default 0: never)\n"
               "  --updates FILE       replayed at start: \"SYMBOL=record\" lines, and\n"
               "                       \"pause MS\" lines that wait MS milliseconds\n"
               "  --cost N             cost offered for every data bit (default 50)\n"
               "  --limit N            most subscriptions per session (default none)\n"
               "  --name NAME          server name announced to each session after logon\n"
               "  --entitlements FILE  trader quote entitlements, \"BRANCH\\USER|LETTERS;\"\n"
               "  --ticks FILE         tick-size tables text sent after logon\n"
               "  --help               this text\n\n"
               "Lines typed on standard input (\"SYMBOL=record\") are published at once.\n\n"
               "Example:\n"
               "  chmod 600 users.txt\n"
               "  test-quote-server --users users.txt --updates updates.txt --port 6000\n\n");
  fputs(kQuoteServer4Usage, out);
  fputs(kQuoteServer5Usage, out);
}

// The generation-3 mode, the program's own.
int ServeQuoteServer3(const std::vector<std::string> &args, PeerContext &peer) {
  QuoteServerOptions options;
  std::string users, updates, entitlements, ticks;
  int port = 0;
  int killAfter = 0;
  const OptionsRead read = ReadValueOptions(args,
                                            {{"--users", TextOption(users)},
                                             {"--kill-after", IntOption(killAfter, 0, std::numeric_limits<int>::max())},
                                             {"--port", IntOption(port, 0, 65535)},
                                             {"--address", LoopbackAddressOption(options.address)},
                                             {"--updates", TextOption(updates)},
                                             {"--cost", IntOption(options.cost, 1, 9000)},
                                             {"--limit", IntOption(options.limit, 0, std::numeric_limits<int>::max())},
                                             {"--name", TextOption(options.server_name)},
                                             {"--entitlements", TextOption(entitlements)},
                                             {"--ticks", TextOption(ticks)}},
                                            "test-quote-server");
  if (read == OptionsRead::kHelp) {
    Usage(stdout);
    return 0;
  }
  if (read == OptionsRead::kBad) {
    Usage(stderr);
    return 2;
  }
  if (users.empty() || options.server_name.find_first_of("\"<>&") != std::string::npos) {
    Usage(stderr);
    return 2;
  }

  options.kill_after = static_cast<uint32_t>(killAfter); // 0 or more, read in range
  QuoteServer server(options);
  server.SetOnKilled([&peer, killAfter] {
    printf("test-quote-server: killed after %d updates\n", killAfter);
    fflush(stdout);
    peer.Quit(3);
  });
  std::string error;
  const int count = server.LoadUsersFile(users, error);
  if (count < 0) {
    fprintf(stderr, "test-quote-server: %s\n", error.c_str());
    return 1;
  }
  if (!updates.empty() && server.LoadUpdatesFile(updates) < 0) {
    fprintf(stderr, "test-quote-server: cannot read %s\n", updates.c_str());
    return 1;
  }
  if (!entitlements.empty() && !server.LoadEntitlementsFile(entitlements)) {
    fprintf(stderr, "test-quote-server: cannot read %s\n", entitlements.c_str());
    return 1;
  }
  if (!ticks.empty() && !server.LoadTickTablesFile(ticks)) {
    fprintf(stderr, "test-quote-server: cannot read %s\n", ticks.c_str());
    return 1;
  }
  const int rc = server.Start(static_cast<uint16_t>(port));
  if (rc != 0) {
    fprintf(stderr, "test-quote-server: cannot listen on %s:%d (error %d)\n",
            plat::AddressToText(options.address).c_str(), port, rc);
    return 1;
  }
  printf("test-quote-server: %d users, listening on %s:%u\n", count, plat::AddressToText(options.address).c_str(),
         server.GetPort());
  fflush(stdout);

  peer.ReadInput([&](const std::string &line) {
    if (line.empty() || line[0] == '#')
      return;
    if (!server.Publish(line))
      fprintf(stderr, "test-quote-server: %s: %s\n",
              server.IsKilled() ? "killed, not published" : "not \"SYMBOL=record\"", line.c_str());
  });
  const int code = peer.Run();
  for (const std::string &s : server.SessionSubscriptions())
    printf("test-quote-server: %s\n", s.c_str());
  server.Stop();
  return code;
}

} // namespace

int ServeTestQuoteServer(const std::vector<std::string> &args, PeerContext &peer) {
  // "--generation N" picks the protocol the server speaks (3 unless given).
  std::string generation = "3";
  std::vector<std::string> rest;
  bool help = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i + 1 < args.size() && args[i] == "--generation")
      generation = args[++i];
    else
      rest.push_back(args[i]);
    help = help || args[i] == "--help" || args[i] == "-h";
  }
  if (generation != "3" && generation != "4" && generation != "5") {
    Usage(stderr);
    return 2;
  }
  if (generation == "4" && !help)
    return ServeQuoteServer4(rest, peer);
  if (generation == "5" && !help)
    return ServeQuoteServer5(rest, peer);
  return ServeQuoteServer3(rest, peer);
}

} // namespace qel::tools
