/*
 * Reads each publish/subscribe setting from the ini store at the moment of the call, so nothing is
 * cached here. Lists pass through one splitter, and switches are on for any non-zero number.
 */
#include "libdov/pubsub/common/PubSubSettings.h"

#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"

namespace dov {

namespace {

// The pieces of a ","-separated list, empty pieces left out.
std::vector<std::string> SplitIdList(const std::string &text) {
  std::vector<std::string> ids;
  size_t start = 0;
  // The <= admits start == size, reached with an empty text or after a trailing comma. The piece
  // is then empty and dropped, so "A,,B," gives A and B.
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

} // namespace

// Any number other than 2 reads the first name. A name over 16 characters is cut to its first 16,
// unlike the distribution id below, which becomes empty.
std::string GetReservedUserName(int which) {
  std::string name = GetIniString(kPubSubSection, which == 2 ? kReservedUserName2Key : kReservedUserName1Key, "");
  if (name.size() > 16)
    name.resize(16);
  return name;
}

std::vector<std::string> GetSessionRecordExemptIds() {
  return SplitIdList(GetIniString(kPubSubSection, kSessionRecordExemptIdsKey, kDefaultSessionRecordExemptIds));
}

bool AllowQsspVersion1Logon() { return GetIniInt(kPubSubSection, kAllowQsspVersion1LogonKey, 0) != 0; }

} // namespace dov

namespace dov {

std::string GetTarv4DistributionUserId() {
  std::string name = GetIniString(kPubSubSection, kTarv4DistributionUserIdKey, "");
  // A name the logon block cannot carry matches nobody.
  return name.size() > 16 ? std::string() : name;
}

std::vector<std::string> GetTarv4ReportExemptIds() {
  return SplitIdList(GetIniString(kPubSubSection, kTarv4ReportExemptIdsKey, kDefaultTarv4ReportExemptIds));
}

bool IsTarv4RelayDisabled() { return GetIniInt(kPubSubSection, kTarv4RelayDisabledKey, 0) != 0; }

bool IsTarv4FeedCheckOn() { return GetIniInt(kPubSubSection, kTarv4FeedCheckKey, 0) != 0; }

} // namespace dov
