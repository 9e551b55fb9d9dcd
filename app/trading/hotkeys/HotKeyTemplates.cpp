/*
 * Turns a new-order request into the text the settings file keeps and back again. Writing takes
 * the request's raw image through EncodeProfileStruct; reading runs DecodeProfileStruct first and
 * hands the bytes to the request only when length, digits and checksum hold. Whole sections can be
 * read in one pass, and their values then go through the same DecodeHotKeyRecord as a single read.
 * The price fields of a template are changed through the image as well.
 */
#include "app/trading/hotkeys/HotKeyTemplates.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/foundation/NewOrderRequest.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/IniDocument.h"
#include "platform/core/Types.h"

namespace qel {

namespace {

// Log lines carry this name and not the name of the file they are written in.
constexpr const char *kHotKeyTemplatesSource = "HotKeyOrder.cpp";

// Returns -1 for a character that is no digit, so callers must test before combining two results;
// 'b' and 'B' both give 11.
int HotKeyHexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// The bytes are copied straight over the structure, so its size must equal the image's; the
// assertion stops the build when a field is added to one side only.
NewOrderRequestFields FieldsOf(const NewOrderRequest &request) {
  static_assert(sizeof(NewOrderRequestFields) == NewOrderRequest::kImageSize);
  const NewOrderRequest::Image image = request.ToImage();
  NewOrderRequestFields fields;
  std::memcpy(&fields, image.data(), sizeof fields);
  return fields;
}

} // namespace

// These are defined here because the header only declares NewOrderRequest, and destroying or
// moving the owning pointer needs the complete type.
HotKeyEntry::HotKeyEntry() = default;
HotKeyEntry::~HotKeyEntry() = default;
HotKeyEntry::HotKeyEntry(HotKeyEntry &&) noexcept = default;
HotKeyEntry &HotKeyEntry::operator=(HotKeyEntry &&) noexcept = default;

bool DecodeProfileStruct(const std::string &text, size_t size, std::vector<uint8_t> &out) {
  if (text.size() != 2 * size + 2)
    return false;
  // Decoding goes into a local buffer, so the caller's vector is untouched until the checksum has
  // matched.
  std::vector<uint8_t> bytes(size);
  unsigned sum = 0;
  // The loop runs one pass beyond the data, and that last pass reads the checksum pair. With size
  // 2, "01FF00" gives bytes 1 and 255, the sum 256 has low byte 0, and the closing "00" matches.
  for (size_t i = 0; i <= size; ++i) {
    const int high = HotKeyHexDigit(text[2 * i]);
    const int low = HotKeyHexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0)
      return false;
    const auto byte = static_cast<uint8_t>(high * 16 + low);
    if (i == size)
      return (sum & 0xFF) == byte ? (out = std::move(bytes), true) : false;
    bytes[i] = byte;
    sum += byte;
  }
  return false;
}

std::string EncodeProfileStruct(const uint8_t *data, size_t size) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * size + 2);
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) {
    text += kHex[data[i] >> 4];
    text += kHex[data[i] & 15];
    sum += data[i];
  }
  text += kHex[(sum >> 4) & 15];
  text += kHex[sum & 15];
  return text;
}

std::optional<NewOrderRequest> ReadHotKeyRecord(const std::string &key) {
  return DecodeHotKeyRecord(key, dov::GetIniStringWhole("HotKey", key, ""));
}

std::map<std::string, std::string> ReadHotKeySection(const char *section) {
  // The vector holds one map for each name asked for, so there is a front even when the section is
  // absent.
  return std::move(ReadHotKeySections({section}).front());
}

std::vector<std::map<std::string, std::string>> ReadHotKeySections(std::initializer_list<const char *> sections) {
  // One read of the file for all of them: with every key programmed the
  // templates alone are hundreds of kilobytes, parsed again on each read.
  plat::IniDocument doc;
  const uint32_t error = plat::LoadIniFile(dov::GetIniPath(), doc);
  // A file that does not exist yet is normal and is not logged. After either error the loop still
  // runs, so the caller gets one map per section name.
  if (error != plat::kErrorSuccess && error != plat::kErrorFileNotFound)
    BugOutLog(1, kHotKeyTemplatesSource, __LINE__, "Hot keys: the settings file could not be read (error %u)", error);
  std::vector<std::map<std::string, std::string>> read;
  read.reserve(sections.size());
  for (const char *section : sections) {
    std::map<std::string, std::string> &values = read.emplace_back();
    for (const auto &[key, value] : doc.Entries(section)) {
      std::string name = key;
      // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
      for (char &c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // emplace leaves an entry that is already there, which is what keeps the first spelling of a
      // key.
      values.emplace(std::move(name), std::string(plat::UnquoteValue(value)));
    }
  }
  return read;
}

std::optional<NewOrderRequest> DecodeHotKeyRecord(const std::string &key, const std::string &stored) {
  // An empty value means no template and is passed over without a log line.
  if (stored.empty())
    return std::nullopt;
  std::vector<uint8_t> bytes;
  NewOrderRequest request;
  // The order counts: FromImage sees only bytes that passed the checksum, and its own refusal is
  // reported in the same way.
  if (!DecodeProfileStruct(stored, NewOrderRequest::kImageSize, bytes) ||
      !request.FromImage(bytes.data(), bytes.size())) {
    BugOutLog(1, kHotKeyTemplatesSource, __LINE__, "Hot key %s: the stored order is unreadable (%zu characters)",
              key.c_str(), stored.size());
    return std::nullopt;
  }
  return request;
}

bool WriteHotKeyRecord(const std::string &key, const NewOrderRequest &request) {
  const NewOrderRequest::Image image = request.ToImage();
  return dov::WriteIniString("HotKey", key, EncodeProfileStruct(image.data(), image.size()));
}

HotKeyPriceFields GetHotKeyPriceFields(const NewOrderRequest &request) {
  const NewOrderRequestFields &f = request.Fields();
  return {.base = f.priceBase, .cents = f.centsOffset, .percent = f.percentOffset, .stop = f.stopFlag};
}

void SetHotKeyPriceFields(NewOrderRequest &request, const HotKeyPriceFields &fields) {
  // The request has no setters for these four: they exist only in templates,
  // so they are written into the image and the image read back.
  NewOrderRequestFields f = FieldsOf(request);
  f.priceBase = fields.base;
  f.centsOffset = fields.cents;
  f.percentOffset = fields.percent;
  f.stopFlag = fields.stop;
  NewOrderRequest::Image image;
  std::memcpy(image.data(), &f, sizeof f);
  // The text member is saved before the image is read back and set again afterwards, so it comes
  // out as it went in.
  const std::string text = request.GetTextMember();
  request.FromImage(image.data(), image.size());
  request.SetTextMember(text);
}

} // namespace qel
