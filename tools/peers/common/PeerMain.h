#pragma once
// The program around every local peer: the real-time loop on the main
// thread, SIGINT and SIGTERM quitting it, standard input read line by line,
// the trace log kept off standard error (the peers print their own lines
// there). A peer's main is one call:
//   int main(int argc, char **argv) { return qel::tools::PeerMain(argc, argv, ServeTestRouter); }
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class MessageLoop;
}

namespace qel::tools {

class RealTimeLoop;

// What a peer program has of its process while it serves.
class PeerContext {
public:
  explicit PeerContext(RealTimeLoop &loop);
  ~PeerContext();
  PeerContext(const PeerContext &) = delete;
  PeerContext &operator=(const PeerContext &) = delete;

  plat::MessageLoop &Loop();
  // Standard input, one line at a time without its line feed, to onLine on
  // the loop's thread; at its end the last unfinished line, then onEnd (when
  // given; else the peer goes on serving).
  void ReadInput(std::function<void(const std::string &line)> onLine, std::function<void()> onEnd = {});
  // Runs the loop until Quit or a signal; the exit status.
  int Run();
  void Quit(int code);

private:
  class Input;
  RealTimeLoop &m_loop;
  std::unique_ptr<Input> m_input;
};

// What a peer does with its options (the arguments after the program name)
// and the process: reads them, serves until the loop quits, and gives the
// exit status (0; 1 when it cannot serve; 2 for bad options).
using PeerServe = int (*)(const std::vector<std::string> &args, PeerContext &peer);

int PeerMain(int argc, char **argv, PeerServe serve);

// How ReadValueOptions went.
enum class OptionsRead { kOk, kHelp, kBad };

// What an option does with its value: an empty text when it took it, else
// the one line that says why not, naming the option.
using OptionSetter = std::function<std::string(const std::string &option, const std::string &value)>;
OptionSetter TextOption(std::string &to);
// A whole number within the option's own range, through the range-checked
// readers: a value that is no number, has anything after it or lies outside
// [min, max] is refused and leaves the variable as it was (never clamped).
OptionSetter IntOption(int &to, int min, int max);
OptionSetter LongOption(long &to, long min, long max);
// A loopback address "127.A.B.C" (host order): the local peers listen on
// loopback only, and a backup machine is a second address with the same port.
OptionSetter LoopbackAddressOption(uint32_t &to);

// Options that each take a value ("--name value"), read in order, each
// value handed to its option's setter. "--help" or "-h" where an option
// stands is kHelp; an option with no value after it, or an unknown one, is
// kBad with "<program>: unknown option or missing value: X" or "<program>:
// unknown option X<unknownSuffix>" on standard error; a value its option
// refuses is kBad with "<program>: " and the option's reason.
OptionsRead ReadValueOptions(const std::vector<std::string> &args, const std::map<std::string, OptionSetter> &options,
                             const char *program, const char *unknownSuffix = "");

} // namespace qel::tools
