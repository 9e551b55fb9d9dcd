#include "app/foundation/windows/ColorSettings.h"

#include <cctype>

#include <fmt/printf.h>

#include "app/foundation/MessageBoxes.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kDefaultMarkerText = "-16777216";

} // namespace

plat::ColorRef ReadColorSetting(const std::string &section, const std::string &key, plat::ColorRef fallback) {
  const std::string text = dov::GetIniString(section, key, "");
  if (text.empty() || text == kDefaultMarkerText)
    return fallback;
  // A colour past 32 bits or with a sign is refused, not wrapped into some
  // other colour.
  const dov::NumberOr<uint32_t> value = dov::ReadUInt32(text, key, dov::ReadMode::kPrefix);
  if (!value) {
    BugOutLog(1, "QEL", __LINE__, "ReadColorSetting() [%s] %s", section.c_str(), value.error().Describe().c_str());
    return fallback;
  }
  if (*value == 0xFF000000u)
    return fallback;
  return static_cast<plat::ColorRef>(*value);
}

bool WriteColorSetting(const std::string &section, const std::string &key, plat::ColorRef color, bool signedText) {
  const std::string text = signedText ? fmt::sprintf("%i", static_cast<int32_t>(color))
                                      : fmt::sprintf("%lu", static_cast<unsigned long>(color));
  return dov::WriteIniString(section, key, text);
}

bool IsWebPageAddress(const std::string &address) {
  std::string scheme;
  for (char c : address.substr(0, 8))
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  const bool http = scheme.rfind("http://", 0) == 0 && address.size() > 7;
  const bool https = scheme.rfind("https://", 0) == 0 && address.size() > 8;
  if (!http && !https)
    return false;
  // One line, no blanks or controls: the shell gets an address, nothing it
  // could read as more than one.
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
      return false;
  return true;
}

void OpenCustomerWebPage(plat::WindowServices &services, plat::WindowId owner) {
  const std::string page = dov::GetIniString("Rir", "CustomerWebPage", "");
  if (page.empty()) {
    BugOutLog(2, "QEL", __LINE__, "OpenCustomerWebPage() no customer web page is set");
    return;
  }
  if (!IsWebPageAddress(page)) {
    BugOutLog(1, "QEL", __LINE__, "OpenCustomerWebPage() refused, not an http or https address: %s", page.c_str());
    services.prompt().MessageBox(owner, "The customer web page is not an http or https address.", kProgramTitle,
                                 plat::kMbOk);
    return;
  }
  const int result = services.shell().Open(page, owner);
  if (result <= 32)
    services.prompt().MessageBox(owner, GetShellExecuteErrorText(result), kProgramTitle, plat::kMbOk);
}

} // namespace qel
