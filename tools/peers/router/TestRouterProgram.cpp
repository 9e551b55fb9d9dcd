// test-router: a local order router to run the station against by hand.
#include "tools/peers/router/TestRouterProgram.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tools/peers/common/PeerMain.h"
#include "tools/peers/router/TestRouter.h"

namespace qel::tools {
namespace {

// The caller picks the stream and the exit code: stdout and 0 when help was asked for, stderr and
// 2 after a bad option. The text is itself the fprintf format, so a literal percent sign added
// here must be doubled.
void Usage(FILE *out) {
  fprintf(out, "usage: test-router [options]\n"
               "A local order router on 127.0.0.1 speaking the FlipFlop session (plain\n"
               "up to version 6, enciphered from version 7).\n\n"
               "  --port N          listen on port N (default 2091; 0 picks a free one).\n"
               "                    Set the station's Router/OrderRtrPortNumber to N\n"
               "                    itself: the station subtracts 2090 on its own.\n"
               "  --day-file FILE   today's messages, one per line, delivered 1, 2, 3 ...\n"
               "                    in the New York day; \\n in a line is a line feed,\n"
               "                    \\\\ a backslash; empty lines and '#' lines are skipped.\n"
               "                    A message is the router's header line and the body:\n"
               "                    QUEUE SENDER NUMBER TYPE MMDDYY HHMMSS\\nBODY\n"
               "  --queue-day QUEUE=FILE\n"
               "                    the day of the stations signed on under QUEUE (a desk\n"
               "                    book's queue), in the form of --day-file: they get\n"
               "                    FILE's messages, numbered 1, 2, 3 ... of their own,\n"
               "                    and none of the router's day (may be given more than\n"
               "                    once, for other queues)\n"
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
               "  --answer BRANCH   book the orders the station sends under BRANCH: each\n"
               "                    new order gets the next order number, its copy and an\n"
               "                    acknowledgement; a cancel or replace request is done\n"
               "                    at once for what is left of the order\n"
               "  --first-order N   the first order number --answer gives (default 1)\n"
               "  --copy-under-destination\n"
               "                    with --answer: send the copy of a booked order under\n"
               "                    the queue of its destination (\"MASTER\", \"INET\" ...)\n"
               "                    rather than the station's; its acknowledgement and the\n"
               "                    rest stay on the station's queue\n"
               "  --fill-message N  with --answer: fill whole, at its limit, the order the\n"
               "                    station's message number N carries (its Nth message)\n"
               "  --fill            with --answer: fill every new order that has a limit\n"
               "                    whole at its limit once acknowledged (an order at\n"
               "                    the market stays open)\n"
               "  --kill-after N    after the day's message N went out, cut the next frame\n"
               "                    in the middle and drop the connection\n"
               "  --ping N          PING each station every N seconds, as a live router\n"
               "                    does (default 0: never)\n"
               "  --books FILE      keep today's messages and booked orders in FILE and\n"
               "                    go on from them after a restart, numbers and all, as\n"
               "                    a real router does (a file of another day is\n"
               "                    replaced)\n"
               "  --echo DEST       a message a station sends to DEST is delivered to every\n"
               "                    connected station (the sender too), as the desk book\n"
               "                    router does with \"<BookUpdate>\"; the header line\n"
               "                    names DEST as queue and the sending station's queue\n"
               "                    as sender (may be given more than once)\n"
               "  --enciphered      SIGNON user and password come enciphered, as the\n"
               "                    station's document sends them; checked deciphered\n"
               "  --help            this text\n\n"
               "Set QEL_TEST_ROUTER_PASSWORD to accept only that SIGNON password.\n"
               "Lines typed on standard input (same form as day-file lines) are\n"
               "published to the connected stations at once.\n\n"
               "Example:\n"
               "  test-router --port 2091 --day-file today.txt --record sent.txt\n");
}

// Moves the caller's loop index onto the value, so that the loop's own ++i then steps past it: for
// "--port 2100" at i = 0, i becomes 1 here and the next option is read at 2. The value is taken as
// it stands, even when it starts with "--".
bool TakeValue(size_t &i, const std::vector<std::string> &args, std::string &value) {
  if (i + 1 >= args.size()) {
    fprintf(stderr, "test-router: %s needs a value\n", args[i].c_str());
    return false;
  }
  value = args[++i];
  return true;
}

} // namespace

// Works in a fixed order: parse everything, fill the books, listen, then run the peer's loop.
// Returns 2 for a bad command line, 1 when a file cannot be read or the port cannot be opened, 0
// for --help, and otherwise the code of peer.Run().
int ServeTestRouter(const std::vector<std::string> &args, PeerContext &peer) {
  TestRouterOptions options;
  std::string day_file;
  std::vector<std::pair<std::string, std::string>> queue_days;
  int port = 2091;
  // An option given twice keeps its last value, except --echo and --queue-day, which gather theirs
  // in a list.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    // The options without a value are settled first, each with a continue; falling through to
    // TakeValue would swallow the next argument.
    if (arg == "--enciphered") {
      options.enciphered_logon = true;
      continue;
    }
    if (arg == "--fill") {
      options.fill_all = true;
      continue;
    }
    if (arg == "--copy-under-destination") {
      options.copy_under_destination = true;
      continue;
    }
    if (arg == "--as-today") {
      options.as_today = true;
      continue;
    }
    // An option that takes a value must be named both here and in the chain below. Missing here,
    // it is refused as unknown; missing below, its value is read and dropped without a word. The
    // test comes before TakeValue so that a misspelt last option is reported as unknown rather
    // than as lacking a value.
    if (arg != "--port" && arg != "--day-file" && arg != "--record" && arg != "--version" && arg != "--window" &&
        arg != "--name" && arg != "--user" && arg != "--drop" && arg != "--answer" && arg != "--first-order" &&
        arg != "--fill-message" && arg != "--kill-after" && arg != "--ping" && arg != "--books" && arg != "--echo" &&
        arg != "--queue-day") {
      fprintf(stderr, "test-router: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    // TakeValue has already printed the reason.
    if (!TakeValue(i, args, value))
      return 2;
    // Stays empty while the value is acceptable; any text in it is the complaint printed at the
    // end of this pass.
    std::string refused;
    // The range keeps the cast to uint16_t at Start lossless; 0 is let through because it asks for
    // a free port.
    if (arg == "--port")
      refused = IntOption(port, 0, 65535)(arg, value);
    if (arg == "--day-file")
      day_file = value;
    if (arg == "--record")
      options.record_file = value;
    if (arg == "--version")
      refused = IntOption(options.version, 1, std::numeric_limits<int>::max())(arg, value);
    if (arg == "--window")
      refused = LongOption(options.window, 1, std::numeric_limits<long>::max())(arg, value);
    if (arg == "--name")
      options.name = value;
    if (arg == "--user")
      options.user = value;
    if (arg == "--drop")
      refused = IntOption(options.drop, 0, std::numeric_limits<int32_t>::max())(arg, value);
    if (arg == "--answer")
      options.answer_branch = value;
    if (arg == "--first-order")
      refused = IntOption(options.first_order, 1, std::numeric_limits<int32_t>::max())(arg, value);
    if (arg == "--fill-message")
      refused = IntOption(options.fill_message, 0, std::numeric_limits<int32_t>::max())(arg, value);
    if (arg == "--kill-after")
      refused = IntOption(options.kill_after, 0, std::numeric_limits<int32_t>::max())(arg, value);
    if (arg == "--books")
      options.books_file = value;
    if (arg == "--echo" && value.empty())
      refused = "--echo needs a destination";
    else if (arg == "--echo")
      options.echo.push_back(value);
    if (arg == "--queue-day") {
      // The first "=" splits the value, so a file name may contain one but a queue name may not:
      // "DESK=a=b.txt" gives queue DESK and file a=b.txt. An empty queue or an empty file name is
      // refused.
      const size_t eq = value.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == value.size())
        refused = "--queue-day needs QUEUE=FILE (it is \"" + value + "\")";
      else
        queue_days.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    }
    if (arg == "--ping")
      refused = IntOption(options.ping_seconds, 0, 86'400)(arg, value);
    // Checked once per option, so the first bad value ends the run before later options are looked
    // at and before a router exists.
    if (!refused.empty()) {
      fprintf(stderr, "test-router: %s\n", refused.c_str());
      Usage(stderr);
      return 2;
    }
  }
  // getenv gives null when the variable is not there, and the password then keeps its default.
  if (const char *password = getenv("QEL_TEST_ROUTER_PASSWORD"))
    options.password = password;

  // The router takes its options by value: a change to the local options after this line would not
  // reach it.
  TestRouter router(options);
  if (!day_file.empty()) {
    // Zero messages is a valid day, as with a file of comments only; only a negative count is a
    // failure.
    const int count = router.LoadDayFile(day_file);
    if (count < 0) {
      fprintf(stderr, "test-router: cannot read %s\n", day_file.c_str());
      return 1;
    }
    printf("test-router: %d messages for %s\n", count, TestRouter::NewYorkDay().c_str());
  }
  for (const auto &[queue, file] : queue_days) {
    const int count = router.LoadQueueDayFile(queue, file);
    if (count < 0) {
      fprintf(stderr, "test-router: cannot read %s\n", file.c_str());
      return 1;
    }
    printf("test-router: %d messages for queue %s\n", count, queue.c_str());
  }
  // Must come after the day file: the kept book replaces today's and already holds that file's
  // messages. The other way round, the day file would be added to the end of the kept book.
  if (!options.books_file.empty()) {
    const int kept = router.LoadBooksFile();
    if (kept < 0) {
      fprintf(stderr, "test-router: cannot read the books of %s (see the trace)\n", options.books_file.c_str());
      return 1;
    }
    // A result of 0 (no file yet, or one of another day) is no error: the router goes on with what
    // it has loaded so far.
    if (kept > 0)
      printf("test-router: going on from message %zu of %s\n", router.TodaysBook().size(), options.books_file.c_str());
  }
  // Listening starts only once the books are filled, so the first station to sign on finds the
  // whole day.
  const int rc = router.Start(static_cast<uint16_t>(port));
  if (rc != 0) {
    fprintf(stderr, "test-router: cannot listen on 127.0.0.1:%d (error %d)\n", port, rc);
    return 1;
  }
  // Asks the router for the port, since with --port 0 the number is known only after Start.
  printf("test-router: listening on 127.0.0.1:%u (station setting OrderRtrPortNumber=%u)\n", router.GetPort(),
         router.GetPort());
  // Output to a pipe is buffered in full, so without the flush a program waiting to read the port
  // from this line could wait for as long as the router runs.
  fflush(stdout);

  // The callback holds router and options by reference; both are locals that outlast peer.Run()
  // below, where this function waits.
  peer.ReadInput([&](const std::string &line) {
    if (line.empty() || line[0] == '#')
      return;
    // Unescaping comes first because RewriteAsToday finds the header line and the first body line
    // by real line feeds, not by the two typed characters "\n".
    std::string message = UnescapeDayLine(line);
    // The day is asked for again with each line, so a router left running past midnight in New
    // York dates later lines with the new day.
    if (options.as_today)
      message = RewriteAsToday(message, TestRouter::NewYorkDay());
    // Publish runs as the argument, so the message is in the book before its number is printed.
    printf("test-router: published #%d\n", router.Publish(message));
    fflush(stdout);
  });
  // The code is held so that the router can be stopped before the function returns it.
  const int code = peer.Run();
  router.Stop();
  return code;
}

} // namespace qel::tools
