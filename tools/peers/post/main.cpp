// qel-post: plays another program of the same user that types into the
// running station's order-entry bar, through the station's local socket.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "libdov/text/NumberReaders.h"
#include "platform/net/InstanceChannel.h"

namespace {

constexpr uint32_t kTypeSide = 0x81F5;
constexpr uint32_t kSetQuantity = 0x81F6;
constexpr uint32_t kTypeSymbol = 0x81F7;
constexpr uint32_t kAppendPrice = 0x81F8;
constexpr uint32_t kFinishEntry = 0x81F9;
constexpr uint32_t kTypeExtra = 0x81FA;
// The key data of a typed character: one key press.
constexpr uint32_t kKeyData = 1;

void Usage(FILE *out) {
  fprintf(out, "usage: qel-post [options]\n"
               "Sends the running QEL station what another program would post to its\n"
               "main window, in the order the options are given.\n\n"
               "  --restore          bring the station's window back (restore request)\n"
               "  --side WORD        type WORD into the order-entry bar's side field\n"
               "  --symbol TEXT      type TEXT into the symbol field\n"
               "  --quantity N       set the quantity field to N (a signed 32-bit number)\n"
               "  --price TEXT       append TEXT to the price field\n"
               "  --extra TEXT       type TEXT into the extra customer information field\n"
               "  --finish           complete the typed entry\n"
               "  --name NAME        the station's socket name (default ZRVBAR32)\n"
               "  --help             this text\n\n"
               "Texts are printable ASCII. Exit status: 0 sent, 1 no station answered,\n"
               "2 bad arguments.\n\n"
               "Example:\n"
               "  qel-post --side BUY --symbol IBM --quantity 300 --price 25.5 --finish\n");
}

bool Printable(const std::string &text) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c > 0x7E)
      return false;
  }
  return true;
}

} // namespace

int main(int argc, char **argv) {
  std::string name = "ZRVBAR32";
  std::vector<plat::InstanceRecord> records;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    }
    if (arg == "--restore") {
      records.push_back({plat::kInstanceSysCommand, plat::kInstanceRestore, 0});
      continue;
    }
    if (arg == "--finish") {
      records.push_back({kFinishEntry, 0, 0});
      continue;
    }
    if (arg != "--side" && arg != "--symbol" && arg != "--quantity" && arg != "--price" && arg != "--extra" &&
        arg != "--name") {
      fprintf(stderr, "qel-post: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    if (i + 1 >= argc) {
      fprintf(stderr, "qel-post: %s needs a value\n", arg.c_str());
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--name") {
      name = value;
      continue;
    }
    if (arg == "--quantity") {
      // Any 32-bit quantity, negative ones too: the station's own checks are
      // what this plays against.
      const dov::NumberOr<int32_t> n = dov::ReadInt32(value, arg);
      if (!n) {
        fprintf(stderr, "qel-post: %s\n", n.error().Describe().c_str());
        return 2;
      }
      records.push_back({kSetQuantity, 0, static_cast<uint32_t>(*n)});
      continue;
    }
    if (!Printable(value)) {
      fprintf(stderr, "qel-post: %s takes printable ASCII characters only\n", arg.c_str());
      return 2;
    }
    const uint32_t message = arg == "--side"     ? kTypeSide
                             : arg == "--symbol" ? kTypeSymbol
                             : arg == "--price"  ? kAppendPrice
                                                 : kTypeExtra;
    for (const unsigned char c : value)
      records.push_back({message, c, message == kAppendPrice ? 0 : kKeyData});
  }
  if (records.empty()) {
    Usage(stderr);
    return 2;
  }
  if (!plat::InstanceChannel::Send(name, records)) {
    fprintf(stderr, "qel-post: no running station answers on %s\n", plat::InstanceChannel::SocketPath(name).c_str());
    return 1;
  }
  return 0;
}
