#include "libdov/pubsub/common/PubSubSettings.h"

#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"

namespace dov {

uint32_t GetAccessScramblerStart() {
  const std::string text = GetIniString(kSecuritySection, kAccessScramblerStartKey, "");
  uint32_t value = 0;
  return !text.empty() && ParseKeyWord(text, value) ? value : kDefaultAccessScramblerStart;
}

std::string GetReservedUserName(int which) {
  std::string name = GetIniString(kPubSubSection, which == 2 ? kReservedUserName2Key : kReservedUserName1Key, "");
  if (name.size() > 16)
    name.resize(16);
  return name;
}

std::vector<std::string> GetSessionRecordExemptIds() {
  const std::string text = GetIniString(kPubSubSection, kSessionRecordExemptIdsKey, kDefaultSessionRecordExemptIds);
  std::vector<std::string> ids;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string id = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!id.empty())
      ids.push_back(id);
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return ids;
}

bool AllowQsspVersion1Logon() { return GetIniInt(kPubSubSection, kAllowQsspVersion1LogonKey, 0) != 0; }

} // namespace dov
