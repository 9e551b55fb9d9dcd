#pragma once
// A hot-key template as the document holds it while the program runs, and
// its stored form: one raw new-order request image of 1120 bytes kept in the
// settings file as hexadecimal digits with a checksum.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class NewOrderRequest;

struct HotKeyEntry {
  HotKeyEntry();
  ~HotKeyEntry();
  HotKeyEntry(HotKeyEntry &&) noexcept;
  HotKeyEntry &operator=(HotKeyEntry &&) noexcept;
  std::unique_ptr<NewOrderRequest> request;
  std::string strategy;
  // 1 stock, 2 option, 0 neither.
  int32_t securityType = 0;
};

// The document's table of templates by key name, ordered byte-wise.
using HotKeyMap = std::map<std::string, HotKeyEntry>;

// The stored form of a structure as the settings keep it: two upper-case
// hexadecimal digits per byte, then two for the byte sum modulo 256. False
// (out untouched) unless the text has exactly that length, only hexadecimal
// digits and a matching sum.
bool DecodeProfileStruct(const std::string &text, size_t size, std::vector<uint8_t> &out);
std::string EncodeProfileStruct(const uint8_t *data, size_t size);

// The template stored under the key in section "HotKey"; none when the key
// is absent or its value fails the length, digit or checksum test (a line is
// logged for a value that is there but unreadable: nothing is half-loaded).
std::optional<NewOrderRequest> ReadHotKeyRecord(const std::string &key);
// The same test on a value already read (the start-up read takes the whole
// section at once).
std::optional<NewOrderRequest> DecodeHotKeyRecord(const std::string &key, const std::string &stored);
// Every key of a settings section with its value, as the single-key read
// gives it (blanks and one pair of enclosing quotes removed); names upper
// case, the first of a name kept, as the profile compares names without
// case.
std::map<std::string, std::string> ReadHotKeySection(const char *section);
// The same for several sections, from one read of the settings file.
std::vector<std::map<std::string, std::string>> ReadHotKeySections(std::initializer_list<const char *> sections);
// Writes the template's image under the key; false when the file refused it.
bool WriteHotKeyRecord(const std::string &key, const NewOrderRequest &request);

// The price fields a template carries beside the flag word: base letter
// ('B', 'A', 'L', 'I' or 0), offsets in cents and in percent, stop flag.
struct HotKeyPriceFields {
  char base = 0;
  int32_t cents = 0;
  double percent = 0;
  uint8_t stop = 0;
};
HotKeyPriceFields GetHotKeyPriceFields(const NewOrderRequest &request);
void SetHotKeyPriceFields(NewOrderRequest &request, const HotKeyPriceFields &fields);

} // namespace qel
