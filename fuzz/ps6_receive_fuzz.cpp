// Every message of the credit link comes from the server: the session's
// receive step must take any bytes of any type without reading past them,
// and a message it calls malformed must leave the records as they were.
//
// Input: messages, each a 2-byte little-endian length and that many bytes
// (type byte first); what is left over is the last message.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

#include "fuzz/FuzzTarget.h"

namespace ps6_receive_fuzz {
namespace {

class Owner : public dov::ps6ApplicationMaster {
public:
  dov::CTarv6Data *GetTopicData(const std::string &name) override {
    auto &slot = accounts[name];
    if (!slot)
      slot = std::make_unique<dov::CTarv6Account>(name, counter);
    return slot.get();
  }
  void OnTopicUpdate(dov::CTarv6Data *) override {}
  void OnSessionStateChange(dov::ps6Session *) override {}
  void OnTimer() override {}
  void OnNumberValueA(std::string, double) override {}
  void OnNumberValueB(std::string, double) override {}
  void OnTextValueA(std::string, std::string) override {}
  void OnNumberValueC(std::string, double) override {}
  void OnNumberValueD(std::string, double) override {}
  void OnNumberValueE(std::string, double) override {}
  void OnTextValueB(std::string, std::string) override {}
  void OnNumberValueF(std::string, double) override {}
  void OnSetChange(char op, std::string) override {
    if (op != 'A' && op != 'R')
      __builtin_trap();
  }
  void OnMapChange(char op, std::string, std::string) override {
    if (op != 'A' && op != 'R')
      __builtin_trap();
  }

  dov::Tarv6UpdateCounter counter;
  std::map<std::string, std::unique_ptr<dov::CTarv6Account>> accounts;
};

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  Owner owner;
  dov::ps6Manager manager(dov::CreditLogonConstants{}, 202612152u);
  manager.PutApplicationMaster(&owner);
  dov::ps6Publisher *publisher = manager.CreatePublisher();
  publisher->SetCredentials("TRADER1", "pw", 0);
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  size_t at = 0;
  while (at < input.size()) {
    std::string_view message;
    if (input.size() - at >= 2) {
      const size_t length =
          static_cast<uint8_t>(input[at]) | (static_cast<size_t>(static_cast<uint8_t>(input[at + 1])) << 8);
      at += 2;
      message = input.substr(at, length);
      at += message.size();
    } else {
      message = input.substr(at);
      at = input.size();
    }
    // The owner's records before a topic-data message, to compare when it
    // is called malformed.
    std::map<std::string, dov::Tarv6AccountValues> before;
    for (const auto &[name, account] : owner.accounts)
      before[name] = account->GetValues();
    if (!publisher->HandleMessage(message) && !message.empty() && message[0] == 0)
      for (const auto &[name, account] : owner.accounts)
        if (before.count(name) && !(before[name] == account->GetValues()))
          __builtin_trap();
  }
  return 0;
}

} // namespace ps6_receive_fuzz

QEL_FUZZ_ENTRY(ps6_receive_fuzz)
