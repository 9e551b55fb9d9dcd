/*
 * Gives a peer program its frame. PeerMain builds the loop, routes SIGINT and SIGTERM into it, and
 * hands the arguments and a PeerContext to the serve function, whose result it returns. Through
 * the context the peer reads standard input by lines and runs or quits the loop. ReadValueOptions
 * walks the arguments as pairs of name and value and passes each value to its OptionSetter, which
 * stores it or returns a refusal. The setters hold references, so the variables must outlive them.
 */
#include "tools/peers/common/PeerMain.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "tools/peers/common/RealTimeLoop.h"

namespace qel::tools {

// Standard input split into lines on the loop.
class PeerContext::Input {
public:
  Input(RealTimeLoop &loop, std::function<void(const std::string &)> onLine, std::function<void()> onEnd)
      : m_loop(loop), m_onLine(std::move(onLine)), m_onEnd(std::move(onEnd)) {
    m_loop.WatchSocket(STDIN_FILENO, plat::kSocketReadable, [this](int fd, uint32_t) { OnReadable(fd); });
  }
  // The watch's callback holds this object's address, so it must be removed before the object
  // goes, unless the end of input has already done so.
  ~Input() {
    if (m_watching)
      m_loop.UnwatchSocket(STDIN_FILENO);
  }
  Input(const Input &) = delete;
  Input &operator=(const Input &) = delete;

private:
  void OnReadable(int fd) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      // At the end of input the descriptor stays readable, so a watch left in place would fire on
      // every pass of the loop.
      m_loop.UnwatchSocket(fd);
      m_watching = false;
      // A last line without a line feed still counts and is delivered before onEnd.
      if (!m_pending.empty())
        m_onLine(std::exchange(m_pending, {}));
      if (m_onEnd)
        m_onEnd();
      return;
    }
    m_pending.append(buffer, static_cast<size_t>(n));
    // One read may bring several lines or part of one: from "ab", a line feed and "cd", the line
    // ab is passed on and cd waits for more.
    for (size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
      const std::string line = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      m_onLine(line);
    }
  }

  RealTimeLoop &m_loop;
  std::function<void(const std::string &)> m_onLine;
  std::function<void()> m_onEnd;
  std::string m_pending;
  bool m_watching = true;
};

PeerContext::PeerContext(RealTimeLoop &loop) : m_loop(loop) {}

PeerContext::~PeerContext() = default;

plat::MessageLoop &PeerContext::Loop() { return m_loop; }

void PeerContext::ReadInput(std::function<void(const std::string &)> onLine, std::function<void()> onEnd) {
  // The old Input must go first. Its destructor unwatches standard input, and after the new one
  // was built that would remove the new watch.
  m_input.reset();
  m_input = std::make_unique<Input>(m_loop, std::move(onLine), std::move(onEnd));
}

int PeerContext::Run() { return m_loop.Run(); }

void PeerContext::Quit(int code) { m_loop.Quit(code); }

namespace {

// SIGINT and SIGTERM are taken from the process (before any peer starts a
// thread, which inherits that) and read from a descriptor the loop watches,
// so the loop quits on its own thread and no handler touches the program.
int QuitOnTermination(RealTimeLoop &loop) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0)
    return -1;
  const int fd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd < 0)
    return -1;
  loop.WatchSocket(fd, plat::kSocketReadable, [&loop](int ready, uint32_t) {
    signalfd_siginfo info{};
    // The descriptor does not block, so this reads until no signal is left and then returns to the
    // loop.
    while (read(ready, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
      loop.Quit(0);
  });
  return fd;
}

} // namespace

int PeerMain(int argc, char **argv, PeerServe serve) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  dov::SetBugOutRedirectStdErr(false);
  RealTimeLoop loop;
  const int signals = QuitOnTermination(loop);
  int code = 0;
  {
    // The inner block destroys the peer, and with it any watch on standard input, while the loop
    // still exists.
    PeerContext peer(loop);
    code = serve(args, peer);
  }
  // If the signals could not be set up the peer has run all the same, and there is nothing to
  // release.
  if (signals >= 0) {
    loop.UnwatchSocket(signals);
    close(signals);
  }
  return code;
}

OptionSetter TextOption(std::string &to) {
  return [&to](const std::string &, const std::string &value) {
    to = value;
    return std::string();
  };
}

namespace {

std::string Refusal(const dov::NumberError &error, int64_t min, int64_t max) {
  return error.Describe() + " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
}

} // namespace

OptionSetter IntOption(int &to, int min, int max) {
  return [&to, min, max](const std::string &option, const std::string &value) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(value, option, min, max);
    if (!read)
      return Refusal(read.error(), min, max);
    // Reached only when the check has passed, so a refused value leaves the variable as it was.
    to = *read;
    return std::string();
  };
}

OptionSetter LongOption(long &to, long min, long max) {
  return [&to, min, max](const std::string &option, const std::string &value) {
    const dov::NumberOr<int64_t> read = dov::ReadInt64InRange(value, option, min, max);
    if (!read)
      return Refusal(read.error(), min, max);
    to = static_cast<long>(*read); // within [min, max], so within long
    return std::string();
  };
}

OptionSetter LoopbackAddressOption(uint32_t &to) {
  return [&to](const std::string &option, const std::string &value) {
    uint32_t address = 0;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
      // The first three parts end at a dot, the fourth at the end of the text. A fifth part
      // therefore stays inside the fourth, as D.E, and is refused as a number.
      const size_t dot = part < 3 ? value.find('.', start) : value.size();
      if (dot == std::string::npos)
        return option + ": not an address A.B.C.D: " + value;
      const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(value.substr(start, dot - start), option, 0, 255);
      if (!read)
        return Refusal(read.error(), 0, 255);
      // Earlier parts move up a byte each time, so 127, 0, 0, 2 become 0x7F000002.
      address = (address << 8) | static_cast<uint32_t>(*read);
      start = dot + 1;
    }
    if ((address >> 24) != 127)
      return option + ": only loopback addresses (127.x.x.x) are served: " + value;
    to = address;
    return std::string();
  };
}

OptionsRead ReadValueOptions(const std::vector<std::string> &args, const std::map<std::string, OptionSetter> &options,
                             const char *program, const char *unknownSuffix) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--help" || arg == "-h")
      return OptionsRead::kHelp;
    // Each option takes a value, so a name in last place is refused before it is looked up.
    if (i + 1 >= args.size()) {
      fprintf(stderr, "%s: unknown option or missing value: %s\n", program, arg.c_str());
      return OptionsRead::kBad;
    }
    const auto option = options.find(arg);
    if (option == options.end()) {
      fprintf(stderr, "%s: unknown option %s%s\n", program, arg.c_str(), unknownSuffix);
      return OptionsRead::kBad;
    }
    // Advancing i here uses up the value, so "--users --help" stores --help as text and does not
    // ask for help. Options read before a refusal keep their new values.
    const std::string refused = option->second(arg, args[++i]);
    if (!refused.empty()) {
      fprintf(stderr, "%s: %s\n", program, refused.c_str());
      return OptionsRead::kBad;
    }
  }
  return OptionsRead::kOk;
}

} // namespace qel::tools
