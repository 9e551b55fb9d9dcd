// test-quote-server: a local stock quote server to run the station against.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "libdov/log/BugOut.h"
#include "tools/QuoteServer.h"
#include "tools/QuoteServer4.h"
#include "tools/QuoteServer5.h"
#include "tools/RealTimeLoop.h"

namespace {

// A signal handler receives nothing but the signal number, so it reaches the loop through this
// pointer. It is null until main has built a loop, and main clears it again after a run.
qel::tools::RealTimeLoop *g_loop = nullptr;

void OnSignal(int) {
  if (g_loop)
    g_loop->Quit(0);
}

// The caller picks the stream: standard output for requested help, standard error after a bad
// command line. The texts for generations 4 and 5 follow the common one.
void Usage(FILE *out) {
  fprintf(out, "usage: test-quote-server [--generation 3|4|5] --users FILE [options]\n"
               "A local stock quote server on 127.0.0.1 speaking the generation-3\n"
               "publish/subscribe protocol with the encrypted logon.\n\n"
               "  --users FILE         who may log on: \"user password\" per line, '#' lines\n"
               "                       skipped; the file must be readable by its owner only\n"
               "                       (chmod 600). Required.\n"
               "  --port N             listen on port N (default 0: a free one, printed)\n"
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
  fputs(qel::tools::kQuoteServer4Usage, out);
  fputs(qel::tools::kQuoteServer5Usage, out);
}

} // namespace

int main(int argc, char **argv) {
  // "--generation N" picks the protocol the server speaks (3 unless given).
  std::string generation = "3";
  // The command line without the --generation pair. The program name stays at index 0, so the
  // later parsing can still start at 1.
  std::vector<char *> rest;
  bool help = false;
  for (int i = 0; i < argc; ++i) {
    // For "--generation 4 --port 6000" the generation becomes 4 and the name, --port and 6000 are
    // kept. Given twice, the last one wins. Without a value after it the option is kept too, and
    // the generation 3 parser then reports it as missing its value.
    if (i > 0 && i + 1 < argc && std::string(argv[i]) == "--generation")
      generation = argv[++i];
    else
      rest.push_back(argv[i]);
    // Remembered here because a help request must skip the branches for generations 4 and 5 and
    // reach the common parser, which prints the text for all three.
    help = help || std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h";
  }
  if (generation != "3" && generation != "4" && generation != "5") {
    Usage(stderr);
    return 2;
  }
  if (generation == "4" && !help) {
    dov::SetBugOutRedirectStdErr(false);
    qel::tools::RealTimeLoop loop;
    g_loop = &loop;
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    // The program name is dropped; the server gets only its own options. The call also receives
    // the loop, which the signal handler can already reach by then.
    const int code = qel::tools::RunQuoteServer4(std::vector<std::string>(rest.begin() + 1, rest.end()), loop);
    // Cleared while the loop still exists, so a late signal finds null and not a destroyed object.
    g_loop = nullptr;
    return code;
  }
  // Same steps as for generation 4, with the other server's entry point.
  if (generation == "5" && !help) {
    dov::SetBugOutRedirectStdErr(false);
    qel::tools::RealTimeLoop loop;
    g_loop = &loop;
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    const int code = qel::tools::RunQuoteServer5(std::vector<std::string>(rest.begin() + 1, rest.end()), loop);
    g_loop = nullptr;
    return code;
  }
  // From here on the generation 3 server is set up from the filtered list. The vector owns the
  // array that argv now points to, so it must not be changed while the options are read.
  argc = static_cast<int>(rest.size());
  argv = rest.data();
  qel::tools::QuoteServerOptions options;
  std::string users, updates, entitlements, ticks;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    // Apart from help each option takes a value, so a last argument standing alone is an error
    // whether its name is known or not; one message covers both cases.
    if (i + 1 >= argc) {
      fprintf(stderr, "test-quote-server: unknown option or missing value: %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--users")
      users = value;
    else if (arg == "--port")
      port = atoi(value.c_str());
    else if (arg == "--updates")
      updates = value;
    else if (arg == "--cost")
      options.cost = atoi(value.c_str());
    else if (arg == "--limit")
      options.limit = atoi(value.c_str());
    else if (arg == "--name")
      options.server_name = value;
    else if (arg == "--entitlements")
      entitlements = value;
    else if (arg == "--ticks")
      ticks = value;
    else {
      fprintf(stderr, "test-quote-server: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }
  // The port is checked here as an int, so the later cast to 16 bits loses nothing; 0 is allowed
  // and asks for a free port. The characters refused in the server name are the ones with a
  // special meaning in XML and HTML text.
  if (users.empty() || port < 0 || port > 65535 || options.cost < 1 || options.cost > 9000 || options.limit < 0 ||
      options.server_name.find_first_of("\"<>&") != std::string::npos) {
    Usage(stderr);
    return 2;
  }

  dov::SetBugOutRedirectStdErr(false);
  qel::tools::RealTimeLoop loop;
  g_loop = &loop;
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  qel::tools::QuoteServer server(options);
  std::string error;
  const int count = server.LoadUsersFile(users, error);
  // A negative count marks failure, with the reason in the error text; any other count is printed
  // later in the start message.
  if (count < 0) {
    fprintf(stderr, "test-quote-server: %s\n", error.c_str());
    return 1;
  }
  // The optional files are loaded before the server starts to listen, so a bad file ends the
  // program before a station can connect.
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
    fprintf(stderr, "test-quote-server: cannot listen on 127.0.0.1:%d (error %d)\n", port, rc);
    return 1;
  }
  // Prints the port the server reports, not the one asked for, because with 0 the number is known
  // only after the start.
  printf("test-quote-server: %d users, listening on 127.0.0.1:%u\n", count, server.GetPort());
  // Output to a pipe or file is buffered; without the flush a script waiting for the port number
  // could wait until the program ends.
  fflush(stdout);

  // Holds the unfinished end of the typed text between callbacks. The callback captures it by
  // reference, so it has to outlive the run of the loop.
  std::string input;
  loop.WatchSocket(STDIN_FILENO, plat::kSocketReadable, [&](int fd, uint32_t) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // Zero is end of input and a negative result an error. Watching stops in both cases, since a
    // closed input stays readable and would call back without end; the server itself keeps
    // running.
    if (n <= 0) {
      loop.UnwatchSocket(fd);
      return;
    }
    input.append(buffer, static_cast<size_t>(n));
    // One read may bring several lines or part of one. "A=1\nB=" publishes A=1 and leaves "B=" to
    // be completed by the next read.
    for (size_t end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
      const std::string line = input.substr(0, end);
      // Removed before the line is looked at, so skipping a comment or an empty line cannot find
      // the same line again.
      input.erase(0, end + 1);
      if (line.empty() || line[0] == '#')
        continue;
      if (!server.Publish(line))
        fprintf(stderr, "test-quote-server: not \"SYMBOL=record\": %s\n", line.c_str());
    }
  });
  const int code = loop.Run();
  // Listed before the server is stopped, as a record of what each session was subscribed to when
  // the loop ended.
  for (const std::string &s : server.SessionSubscriptions())
    printf("test-quote-server: %s\n", s.c_str());
  server.Stop();
  g_loop = nullptr;
  return code;
}
