#include "app/trading/hotkeys/HotKeyTemplates.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/foundation/NewOrderRequest.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Profile.h"

namespace qel {

namespace {

constexpr const char *kHotKeyTemplatesSource = "HotKeyOrder.cpp";

int HotKeyHexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

NewOrderRequestFields FieldsOf(const NewOrderRequest &request) {
  static_assert(sizeof(NewOrderRequestFields) == NewOrderRequest::kImageSize);
  const NewOrderRequest::Image image = request.ToImage();
  NewOrderRequestFields fields;
  std::memcpy(&fields, image.data(), sizeof fields);
  return fields;
}

} // namespace

HotKeyEntry::HotKeyEntry() = default;
HotKeyEntry::~HotKeyEntry() = default;
HotKeyEntry::HotKeyEntry(HotKeyEntry &&) noexcept = default;
HotKeyEntry &HotKeyEntry::operator=(HotKeyEntry &&) noexcept = default;

bool DecodeProfileStruct(const std::string &text, size_t size, std::vector<uint8_t> &out) {
  if (text.size() != 2 * size + 2)
    return false;
  std::vector<uint8_t> bytes(size);
  unsigned sum = 0;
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
  // The section call cuts at its room; a room the section fills may have cut
  // a value, so it is asked again with more until the section fits.
  const std::string path = dov::GetIniPath();
  std::string run;
  for (uint32_t room = 64 * 1024;; room *= 2) {
    const uint32_t length = plat::GetPrivateProfileSection(section, run, room, path);
    if (length + 2 < room || room >= (1u << 30)) {
      run.resize(std::min<size_t>(run.size(), length));
      break;
    }
  }
  std::map<std::string, std::string> values;
  size_t start = 0;
  while (start < run.size()) {
    size_t end = run.find('\0', start);
    if (end == std::string::npos)
      end = run.size();
    const std::string line = run.substr(start, end - start);
    start = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
      continue;
    std::string name = line.substr(0, equals);
    for (char &c : name)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string value = line.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    values.emplace(std::move(name), std::move(value));
  }
  return values;
}

std::optional<NewOrderRequest> DecodeHotKeyRecord(const std::string &key, const std::string &stored) {
  if (stored.empty())
    return std::nullopt;
  std::vector<uint8_t> bytes;
  NewOrderRequest request;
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
  const std::string text = request.GetTextMember();
  request.FromImage(image.data(), image.size());
  request.SetTextMember(text);
}

} // namespace qel
