#include "libdov/session/QelIdUserInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>

#include "libdov/log/BugOut.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "platform/core/Profile.h"
#include "platform/core/Registry.h"

namespace dov {

namespace {

const char *const kQelIdUserInfoSource = "Shared\\DovCPlusPlus\\QelID_UserInfo";
const char *const kNiDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

std::string CutToLength(std::string text, size_t longest) {
  if (text.size() > longest)
    text.resize(longest);
  return text;
}

std::string ProfileString(const char *section, const char *key, uint32_t room, const std::string &file) {
  std::string value;
  plat::GetPrivateProfileString(section, key, "", value, room, file);
  return value;
}

std::string DefaultSettingsFile() { return dov::GetExeBaseName() + ".INI"; }

// First non-loopback adapter's hardware address; false when there is none.
bool FirstAdapterAddress(std::vector<uint8_t> &bytes) {
  ifaddrs *list = nullptr;
  if (getifaddrs(&list) != 0)
    return false;
  bool found = false;
  for (ifaddrs *it = list; it != nullptr && !found; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET)
      continue;
    if (it->ifa_flags & IFF_LOOPBACK)
      continue;
    const auto *ll = reinterpret_cast<const sockaddr_ll *>(it->ifa_addr);
    const size_t count = std::min<size_t>(ll->sll_halen, 8);
    bytes.assign(ll->sll_addr, ll->sll_addr + count);
    found = true;
  }
  freeifaddrs(list);
  return found;
}

std::string GatherNetworkId() {
  std::vector<uint8_t> bytes;
  if (FirstAdapterAddress(bytes)) {
    if (bytes.empty())
      return {};
    return QelID::FormatNetworkId(bytes.data(), bytes.size());
  }
  // No adapter to name the machine by: the tail of a fresh GUID stands in.
  uint8_t guid[16] = {};
  if (!plat::GetRandomBytes(guid, sizeof guid))
    return {};
  size_t count = 0;
  while (count < 6 && guid[10 + count] != 0)
    ++count;
  return QelID::FormatNetworkId(guid + 10, count);
}

std::string GatherAddresses() {
  ifaddrs *list = nullptr;
  if (getifaddrs(&list) != 0)
    return {};
  std::string text;
  int entries = 0;
  for (ifaddrs *it = list; it != nullptr && entries < 10; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET)
      continue;
    ++entries;
    if ((it->ifa_flags & IFF_LOOPBACK) || !(it->ifa_flags & IFF_UP))
      continue;
    char dotted[INET_ADDRSTRLEN] = {};
    const auto *in = reinterpret_cast<const sockaddr_in *>(it->ifa_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, dotted, sizeof dotted) == nullptr)
      continue;
    const std::string next = text.empty() ? std::string(dotted) : text + ";" + dotted;
    if (next.size() > 62)
      break;
    text = next;
  }
  freeifaddrs(list);
  return text;
}

std::string GatherOsVersion() {
  utsname names{};
  if (uname(&names) != 0)
    return {};
  int major = 0, minor = 0, build = 0;
  if (sscanf(names.release, "%d.%d.%d", &major, &minor, &build) < 2)
    return {};
  char text[32];
  if (build != 0) {
    snprintf(text, sizeof text, "%d.%d(%d)", major, minor, build);
  } else {
    snprintf(text, sizeof text, "%d.%d", major, minor);
  }
  return text;
}

void GatherRegistered(std::string &owner, std::string &organisation) {
  plat::RegKey key;
  if (plat::RegOpenKey(plat::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", key) != 0 &&
      plat::RegOpenKey(plat::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", key) != 0) {
    return;
  }
  std::string value;
  if (plat::RegQueryValueString(key, "RegisteredOwner", value) == 0)
    owner = CutToLength(value, 127);
  value.clear();
  if (plat::RegQueryValueString(key, "RegisteredOrganization", value) == 0)
    organisation = CutToLength(value, 127);
  plat::RegCloseKey(key);
}

std::string UpperFileName(const std::string &path) {
  std::string name = plat::PathFileName(path);
  for (char &c : name)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return CutToLength(name, 63);
}

} // namespace

namespace QelID {

std::string FormatNetworkId(const uint8_t *bytes, size_t count) {
  uint64_t number = 0;
  count = std::min<size_t>(count, 8);
  for (size_t i = count; i-- > 0;)
    number = (number << 8) | bytes[i];
  if (number == 0)
    return "0";
  std::string digits;
  while (number != 0) {
    digits.insert(digits.begin(), kNiDigits[number & 63]);
    number >>= 6;
  }
  return digits;
}

UserInfo1::UserInfo1(const char *settings_file_path) {
  settings_file = (settings_file_path && *settings_file_path) ? settings_file_path : DefaultSettingsFile();
}

void UserInfo1::Gather(const char *branch_override) {
  std::string guid;
  dov::GetStationId(guid, 32);
  machine_guid = guid;
  station_id = CutToLength(dov::GetServerStationId(), 31);
  program_file = UpperFileName(plat::GetModuleFileName());
  const plat::VersionInfo &version = plat::GetVersionInfo();
  product_name = CutToLength(version.product_name, 127);
  product_version = CutToLength(dov::CompactVersionText(version.product_version), 31);
  network_id = CutToLength(GatherNetworkId(), 63);
  addresses = GatherAddresses();
  computer_name = CutToLength(plat::GetComputerName(), 18);
  windows_user = CutToLength(plat::GetUserName(), 255);
  os_version = GatherOsVersion();
  registered_owner.clear();
  registered_org.clear();
  GatherRegistered(registered_owner, registered_org);
  if (branch_override && *branch_override) {
    branch = CutToLength(branch_override, 8);
  } else {
    branch = ProfileString("Rir", "Branch", 8, settings_file);
  }
  queue_to_view = ProfileString("Rir", "QueToView", 7, settings_file);
  quote_letters = GetQuoteEntitlementLetters(settings_file);
}

size_t UserInfo1::BuildIdText(const char *app_name, const char *user, std::string &out, size_t size,
                              const char *branch_override) {
  Gather(branch_override);
  return FormatText(app_name, user, out, size);
}

size_t UserInfo1::FormatText(const char *app_name, const char *user, std::string &out, size_t size) const {
  out = "qelID={";
  auto add = [&](const char *key, const std::string &value, size_t shortest) {
    if (value.size() < shortest)
      return;
    const std::string item = std::string(key) + "=" + value + "|";
    if (size < 3 || out.size() + item.size() >= size - 3)
      return;
    out += item;
  };
  add("MG", machine_guid, 2);
  add("SID", station_id, 2);
  add("NI", network_id, 2);
  add("IP", addresses, 2);
  add("An", app_name ? app_name : "", 2);
  add("OS", os_version, 2);
  add("Pl", "x64", 0);
  add("Au", user ? user : "", 2);
  add("Cn", computer_name, 2);
  add("Cu", windows_user, 2);
  add("Br", branch, 2);
  add("Q2v", queue_to_view, 2);
  add("QF", quote_letters, 1);
  add("Vfn", program_file, 2);
  add("RU", registered_owner, 2);
  add("Vpn", product_name, 2);
  add("Vp", product_version, 2);
  add("RO", registered_org, 2);
  out += "}\r\n";
  return out.size();
}

size_t MakeLogonIdText(const char *app_name, const char *user, std::string &out, size_t size, const char *settings_file,
                       const char *branch) {
  UserInfo1 info(settings_file);
  return info.BuildIdText(app_name, user, out, size, branch);
}

} // namespace QelID

std::string GetQuoteEntitlementLetters(const std::string &settings_file) {
  if (plat::GetPrivateProfileInt("Rir", "QuoteAuthMsg", -1, settings_file) != 1)
    return {};
  struct Entitlement {
    char letter;
    const char *section;
    const char *key;
  };
  static const Entitlement kEntitlements[] = {
      {'S', "Rir", "ShowQuotes"},          {'V', "Rir", "ShowCanadaLevel1"},
      {'G', "Rir", "ShowForeignLevel1"},   {'O', "Rir", "ShowOptionQuotes"},
      {'P', "Rir", "ShowPointNClick"},     {'K', "PointNClick", "PinkBook"},
      {'F', "Rir", "ShowFXQuotes"},        {'C', "Rir", "ShowCommodityQuotes"},
      {'X', "Rir", "ShowSpxIndexQuotes"},  {'Q', "Rir", "ShowNasdaqIndexQuotes"},
      {'T', "PointNClick", "TorontoBook"}, {'M', "PointNClick", "MexicanBook"},
  };
  std::string letters;
  for (const Entitlement &e : kEntitlements) {
    const int value = plat::GetPrivateProfileInt(e.section, e.key, -1, settings_file);
    if (value == 1 || (e.letter == 'S' && value == 2))
      letters += e.letter;
  }
  return letters;
}

int On_QelID_Msg(const char *text) {
  std::unique_ptr<dov::XmlElement> reply = dov::XmlElement::Parse(text ? text : "");
  if (!reply)
    return -4;
  const std::string *guid = reply->GetAttribute("GUID");
  if (guid == nullptr)
    return -2;
  const std::string *sid = reply->GetAttribute("SID");
  if (sid == nullptr)
    return -3;

  std::string my_guid;
  dov::GetStationId(my_guid, 32);
  if (*guid != my_guid)
    return 0;

  const std::string my_sid = dov::GetServerStationId();
  if (!my_sid.empty() && my_sid == *sid)
    return 0;
  if (!my_sid.empty()) {
    BugOutLog(
        1, kQelIdUserInfoSource, __LINE__,
        "On_QelID_Msg(..) QelID_StationID mis-match mySID=\"%s\"  but msgSID=\"%s\"  for GUID=\"%s\" and msgText=%s",
        my_sid.c_str(), sid->c_str(), guid->c_str(), text);
  }
  if (dov::StoreStationId(*sid)) {
    dov::RefreshCrashReportHeader();
    BugOutLog(4, kQelIdUserInfoSource, __LINE__, "On_QelID_Msg(..) QelID_StationID set to \"%s\"    MsgText=%s",
              sid->c_str(), text);
    return 0;
  }
  BugOutLog(1, kQelIdUserInfoSource, __LINE__,
            "On_QelID_Msg(..) QelID_StationID call to Set_QelID_StationID() failed..  msgSID=\"%s\"  GUID=\"%s\" and "
            "msgText=%s",
            sid->c_str(), guid->c_str(), text);
  return -1;
}

int OnQelIdMessage(const char *text) {
  try {
    return On_QelID_Msg(text);
  } catch (const std::exception &e) {
    BugOutLog(1, kQelIdUserInfoSource, __LINE__, "OnQelIdMessage() exception %s", e.what());
  } catch (...) {
    BugOutLog(1, kQelIdUserInfoSource, __LINE__, "OnQelIdMessage() unknown exception");
  }
  return -10;
}

} // namespace dov
