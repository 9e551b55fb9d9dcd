// test-router: a local order router to run the station against by hand.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libdov/log/BugOut.h"
#include "tools/RealTimeLoop.h"
#include "tools/TestRouter.h"

namespace {

// Lets the signal handler find the loop, as it is passed only the signal number. Null until main
// sets it and again after the run.
qel::tools::RealTimeLoop *g_loop = nullptr;

void OnSignal(int) {
  if (g_loop)
    g_loop->Quit(0);
}

// Requested help goes to standard output, the text after an unknown option to standard error.
void Usage(FILE *out) {
  fprintf(out, "usage: test-router [options]\n"
               "A local order router on 127.0.0.1 speaking the FlipFlop session (plain\n"
               "up to version 6, enciphered from version 7).\n\n"
               "  --port N          listen on port N (default 2091; 0 picks a free one).\n"
               "                    The station's Router/OrderRtrPortNumber is N - 2090.\n"
               "  --day-file FILE   today's messages, one per line, delivered 1, 2, 3 ...\n"
               "                    in the New York day; \\n in a line is a line feed,\n"
               "                    \\\\ a backslash; empty lines and '#' lines are skipped.\n"
               "                    A message is the router's header line and the body:\n"
               "                    QUEUE SENDER NUMBER TYPE MMDDYY HHMMSS\\nBODY\n"
               "  --as-today        move the day file's messages to today: the dates of\n"
               "                    the header lines and of tags 52 and 60 become\n"
               "                    today's New York date\n"
               "  --record FILE     append every message the station sends to FILE\n"
               "  --version N       highest session version (default 7)\n"
               "  --window N        messages in flight per station (default 5)\n"
               "  --name NAME       the router's SIGNON id (default QELRTR)\n"
               "  --drop N          skip message N once, so that the station asks for\n"
               "                    it again with a SYNC\n"
               "  --user NAME       accept only this SIGNON user\n"
               "  --enciphered      SIGNON user and password come enciphered, as the\n"
               "                    station's document sends them; checked deciphered\n"
               "  --help            this text\n\n"
               "Set QEL_TEST_ROUTER_PASSWORD to accept only that SIGNON password.\n"
               "Lines typed on standard input (same form as day-file lines) are\n"
               "published to the connected stations at once.\n\n"
               "Example:\n"
               "  test-router --port 2091 --day-file today.txt --record sent.txt\n");
}

// Moves the caller's index onto the value: with --port at 1 and 2091 at 2 it leaves 2, and the
// loop's own step goes on to 3. When nothing follows it prints the reason, and the index and value
// stay as they were.
bool TakeValue(int &i, int argc, char **argv, std::string &value) {
  if (i + 1 >= argc) {
    fprintf(stderr, "test-router: %s needs a value\n", argv[i]);
    return false;
  }
  value = argv[++i];
  return true;
}

} // namespace

int main(int argc, char **argv) {
  qel::tools::TestRouterOptions options;
  std::string day_file;
  // Used when no --port is given; by the usage text it matches a station port setting of 2091 -
  // 2090 = 1.
  int port = 2091;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    // The two switches without a value are finished here; if they went on to the value step they
    // would swallow the next option.
    if (arg == "--enciphered") {
      options.enciphered_logon = true;
      continue;
    }
    if (arg == "--as-today") {
      options.as_today = true;
      continue;
    }
    // Unknown names are turned away before a value is taken, so "needs a value" is said of known
    // options only. A new option with a value has to be added to this list as well as to the
    // assignments below.
    if (arg != "--port" && arg != "--day-file" && arg != "--record" && arg != "--version" && arg != "--window" &&
        arg != "--name" && arg != "--user" && arg != "--drop") {
      fprintf(stderr, "test-router: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    if (!TakeValue(i, argc, argv, value))
      return 2;
    if (arg == "--port")
      port = atoi(value.c_str());
    if (arg == "--day-file")
      day_file = value;
    if (arg == "--record")
      options.record_file = value;
    if (arg == "--version")
      options.version = atoi(value.c_str());
    if (arg == "--window")
      options.window = atol(value.c_str());
    if (arg == "--name")
      options.name = value;
    if (arg == "--user")
      options.user = value;
    if (arg == "--drop")
      options.drop = atoi(value.c_str());
  }
  // The password comes from the environment, so it does not show in the command line. With the
  // variable unset the option keeps its default.
  if (const char *password = getenv("QEL_TEST_ROUTER_PASSWORD"))
    options.password = password;
  // Checked before the port is cast to 16 bits. Port 0 asks for a free one and passes, as does a
  // drop number of 0, while version and window must be at least 1.
  if (port < 0 || port > 65535 || options.version < 1 || options.window < 1 || options.drop < 0) {
    fprintf(stderr, "test-router: bad --port, --version, --window or --drop\n");
    return 2;
  }

  dov::SetBugOutRedirectStdErr(false);
  qel::tools::RealTimeLoop loop;
  g_loop = &loop;
  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  qel::tools::TestRouter router(options);
  // Loaded before the router listens, so the day's messages are in place when the first station
  // connects. A negative count means the file could not be read; a file with no messages is
  // accepted.
  if (!day_file.empty()) {
    const int count = router.LoadDayFile(day_file);
    if (count < 0) {
      fprintf(stderr, "test-router: cannot read %s\n", day_file.c_str());
      return 1;
    }
    printf("test-router: %d messages for %s\n", count, qel::tools::TestRouter::NewYorkDay().c_str());
  }
  const int rc = router.Start(static_cast<uint16_t>(port));
  if (rc != 0) {
    fprintf(stderr, "test-router: cannot listen on 127.0.0.1:%d (error %d)\n", port, rc);
    return 1;
  }
  // Port and station setting are asked of the router after the start, because with port 0 the real
  // number is not known earlier.
  printf("test-router: listening on 127.0.0.1:%u (station port setting %d)\n", router.GetPort(),
         router.GetPortOffset());
  // Needed when output goes to a pipe or file, where the line would otherwise stay in the buffer
  // while the loop runs.
  fflush(stdout);

  // Keeps a line that has not ended yet until the next read completes it; captured by reference,
  // so it must live as long as the loop runs.
  std::string input;
  loop.WatchSocket(STDIN_FILENO, plat::kSocketReadable, [&](int fd, uint32_t) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // End of input or a read error stops only the typing. If the descriptor stayed watched, a
    // closed input would report readable again and again.
    if (n <= 0) {
      loop.UnwatchSocket(fd);
      return;
    }
    input.append(buffer, static_cast<size_t>(n));
    // Takes out each complete line. After "X\nY" the line X is handled and Y waits for its line
    // feed.
    for (size_t end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
      const std::string line = input.substr(0, end);
      // Erased first, so that the skip below moves on to the next line instead of meeting this one
      // again.
      input.erase(0, end + 1);
      if (line.empty() || line[0] == '#')
        continue;
      // The escapes are resolved first, so the date rewriting works on a message with real line
      // feeds between header and body.
      std::string message = qel::tools::UnescapeDayLine(line);
      if (options.as_today)
        message = qel::tools::RewriteAsToday(message, qel::tools::TestRouter::NewYorkDay());
      // Shows the number that publishing returned, so the person typing can match the line with
      // what a station receives.
      printf("test-router: published #%d\n", router.Publish(message));
      fflush(stdout);
    }
  });
  const int code = loop.Run();
  // Runs after the loop has ended by a signal or otherwise; the pointer is cleared next, while the
  // loop still exists.
  router.Stop();
  g_loop = nullptr;
  return code;
}
