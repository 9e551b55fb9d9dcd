// test-credit-server: a local credit-limit server to run the station's
// credit link against.
#include "tools/peers/credit/CreditServerProgram.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "libdov/text/NumberReaders.h"
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/credit/CreditServer.h"

namespace qel::tools {
namespace {

// Runs the credit server from a command line: the options become a CreditServer with its users and
// data loaded, and lines of standard input then steer it until "quit" or the end of input.
// ServeTestCreditServer drives this, matching the one-word commands itself and passing other lines
// to RunServerCommand, which splits them into words. The server's loop has its own thread, so
// these calls only set flags or hand over work while it serves. Users and data have to be in place
// before Start, and the recorded events are printed after Stop.
void Usage(FILE *out) {
  fprintf(out, "usage: test-credit-server --users FILE [--data FILE] [--port N]\n"
               "A local credit-limit server on 127.0.0.1: it sends each connection a\n"
               "challenge, checks the logon with the station's own logon cipher, turns\n"
               "on the link cipher when the station asks, answers cost queries, sends\n"
               "the data downloads and serves account topics from its data file.\n\n"
               "  --users FILE   who may log on: \"user password\" per line, '#' lines\n"
               "                 skipped; the file must be readable by its owner only\n"
               "                 (chmod 600). Required.\n"
               "  --data FILE    costs, downloads and accounts to serve (form below)\n"
               "  --port N       listen on port N (default 0: a free one, printed)\n"
               "  --help         this text\n\n"
               "The cipher's constants are the station's settings of section \"Security\"\n"
               "(CreditLogonStart, CreditLogonFixedPrefix, CreditLogonKeyWordA) in the\n"
               "settings file of the working folder, else their defaults; the second key\n"
               "word is today's New York date.\n\n"
               "Commands on standard input:\n"
               "  challenge      send every connection a new challenge\n"
               "  drop           close every connection\n"
               "  silent         keep the connections but send nothing (no clock, no\n"
               "                 account changes) until \"speak\"; the station counts\n"
               "                 the server down once its clock is stale\n"
               "  speak          send again: the clock and the changes held back\n"
               "  tick           one clock update now, whatever the clock's period\n"
               "  clock SECONDS  the clock's period from now on (0 stops it)\n"
               "  publish NAME ITEM\n"
               "                 an account change (ITEM as after \"account NAME\" in\n"
               "                 the data file, e.g. \"integer 107 500\"); it also\n"
               "                 joins the account's image for later subscribers\n"
               "  stop NAME      the server stops the account (attribute bit 0x800)\n"
               "  release NAME   the server lifts the account's stop\n"
               "  quit           stop (so does the end of input)\n\n"
               "On exit it prints what happened: connections, logons, subscriptions,\n"
               "cost queries and download requests (never a password or key).\n\n"
               "Example:\n"
               "  chmod 600 users.txt\n"
               "  test-credit-server --users users.txt --data credit.txt --port 6100\n\n");
  fputs(CreditServerDataFileForm(), out);
  fputs("\nExample data file:\n"
        "  download 9 value A IBM 101.25\n"
        "  download 9 batch B IBM=1 MSFT=2\n"
        "  download 10 set add IBM MSFT\n"
        "  account ACC1 integer 106 1000000\n"
        "  account ACC1 position IBM integer 2 100\n"
        "  change 5 ACC1 integer 107 5000\n",
        out);
}

// The commands that take words: false when the line is none of them or
// does not read.
bool RunServerCommand(CreditServer &server, const std::string &line) {
  // Reading by words skips leading and repeated blanks. Words left over after a complete "clock",
  // "stop" or "release" are ignored, so "stop ACC1 now" stops ACC1.
  std::istringstream in(line);
  std::string command, name;
  in >> command;
  // "clock" is handled before a name is read because its argument is a number; the commands below
  // all need a name.
  if (command == "clock") {
    std::string text;
    in >> text;
    const dov::NumberOr<double> seconds = dov::ReadPrice(text, "clock seconds");
    // The test for a failed read comes first, since the value may be dereferenced only when there
    // is one. Both bounds are accepted: 0 stops the clock and 3600 is an hour.
    if (!seconds || *seconds < 0 || *seconds > 3600)
      return false;
    server.SetClockSeconds(*seconds);
    return true;
  }
  if (!(in >> name))
    return false;
  if (command == "stop" || command == "release") {
    server.StopAccount(name, command == "stop");
    return true;
  }
  if (command != "publish")
    return false;
  std::string item;
  // The item is the rest of the line, blanks included: "publish ACC1 position IBM integer 2 100"
  // gives the name ACC1 and the single item "position IBM integer 2 100". With nothing after the
  // name the item stays empty, and PublishAccount decides on it.
  std::getline(in >> std::ws, item);
  std::string error;
  if (!server.PublishAccount(name, {item}, error)) {
    fprintf(stderr, "test-credit-server: %s\n", error.c_str());
    return true; // said why already
  }
  return true;
}

} // namespace

// Returns 2 for a wrong command line, 1 when a file does not load or the port cannot be opened, 0
// after --help, and otherwise the code that peer.Run gives.
int ServeTestCreditServer(const std::vector<std::string> &args, PeerContext &peer) {
  std::string users;
  std::string data;
  int port = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--help") {
      Usage(stdout);
      return 0;
    }
    // An option given last, without its value, fails the bounds test and ends in the usage text.
    // The value is taken as it stands, so "--users --data" names a file "--data".
    if (arg == "--users" && i + 1 < args.size()) {
      users = args[++i];
    } else if (arg == "--data" && i + 1 < args.size()) {
      data = args[++i];
    } else if (arg == "--port" && i + 1 < args.size()) {
      const std::string refused = IntOption(port, 0, 65535)(arg, args[++i]);
      if (!refused.empty()) {
        fprintf(stderr, "test-credit-server: %s\n", refused.c_str());
        return 2;
      }
    } else {
      Usage(stderr);
      return 2;
    }
  }
  if (users.empty()) {
    Usage(stderr);
    return 2;
  }
  CreditServer server;
  std::string error;
  const int count = server.LoadUsersFile(users, error);
  // Only a negative count is a failure; a file that yields no users still starts the server, with
  // 0 users printed.
  if (count < 0) {
    fprintf(stderr, "test-credit-server: %s\n", error.c_str());
    return 1;
  }
  // The data must be loaded before Start, because from then on the loop's thread reads it.
  if (!data.empty() && !server.LoadDataFile(data, error)) {
    fprintf(stderr, "test-credit-server: %s\n", error.c_str());
    return 1;
  }
  const int rc = server.Start(static_cast<uint16_t>(port));
  if (rc != 0) {
    fprintf(stderr, "test-credit-server: cannot listen on port %d (error %d)\n", port, rc);
    return 1;
  }
  // Prints the port from GetPort, not the option, since port 0 lets the system choose.
  printf("test-credit-server listening on 127.0.0.1:%u (%d users)\n", server.GetPort(), count);
  // Output to a pipe is usually buffered, so without the flush a program waiting to read the port
  // could wait until exit.
  fflush(stdout);
  // The end of input stops the server as "quit" does.
  peer.ReadInput(
      [&](const std::string &line) {
        if (line == "challenge") {
          server.NewChallenge();
        } else if (line == "drop") {
          server.DropAll();
        } else if (line == "silent" || line == "speak") {
          server.SetSilent(line == "silent");
        } else if (line == "tick") {
          server.TickClock();
        } else if (line == "quit") {
          // Quit only ends peer.Run below; stopping the server and printing the events still
          // follow.
          peer.Quit(0);
        } else if (!line.empty() && !RunServerCommand(server, line)) {
          // Also reached by a one-word command with extra words: "tick now" misses the exact match
          // above, and RunServerCommand does not know "tick".
          fprintf(stderr, "test-credit-server: commands are challenge, drop, silent, speak, tick, clock SECONDS,\n"
                          "publish NAME ITEM, stop NAME, release NAME and quit\n");
        }
      },
      [&] { peer.Quit(0); });
  // The handlers above hold the server and peer by reference, so both must outlive this call.
  const int code = peer.Run();
  server.Stop();
  for (const std::string &event : server.Events())
    printf("%s\n", event.c_str());
  return code;
}

} // namespace qel::tools
