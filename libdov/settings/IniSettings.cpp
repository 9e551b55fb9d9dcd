#include "libdov/settings/IniSettings.h"

#include <algorithm>

#include "libdov/log/BugOut.h"
#include "platform/core/Profile.h"

namespace dov {

namespace {

constexpr uint32_t kFirstReadRoom = 512;   // 511 characters
constexpr uint32_t kSecondReadRoom = 3072; // 3071 characters

} // namespace

int GetIniInt(const std::string &section, const std::string &key, int default_value) {
  return plat::GetPrivateProfileInt(section.c_str(), key.c_str(), default_value, GetIniPath());
}

std::string GetIniString(const std::string &section, const std::string &key, const std::string &default_value) {
  const std::string path = GetIniPath();
  std::string value;
  uint32_t n =
      plat::GetPrivateProfileString(section.c_str(), key.c_str(), default_value.c_str(), value, kFirstReadRoom, path);
  if (n == kFirstReadRoom - 1) {
    // The value may have been cut: read it again with the larger room.
    plat::GetPrivateProfileString(section.c_str(), key.c_str(), default_value.c_str(), value, kSecondReadRoom, path);
  }
  return value;
}

std::string GetIniStringWhole(const std::string &section, const std::string &key, const std::string &default_value) {
  const std::string path = GetIniPath();
  std::string value;
  // A read that fills its room may have been cut: read again with twice the
  // room until one comes back with room to spare.
  for (uint32_t room = kSecondReadRoom;; room *= 2) {
    const uint32_t n =
        plat::GetPrivateProfileString(section.c_str(), key.c_str(), default_value.c_str(), value, room, path);
    if (n < room - 1 || room > (uint32_t{1} << 30))
      return value;
  }
}

bool WriteIniInt(const std::string &section, const std::string &key, int value) {
  return WriteIniString(section, key, std::to_string(value));
}

bool WriteIniString(const std::string &section, const std::string &key, const std::string &value) {
  std::string clean_key = key;
  clean_key.erase(std::remove_if(clean_key.begin(), clean_key.end(), [](char c) { return c == '\r' || c == '\n'; }),
                  clean_key.end());
  if (plat::WritePrivateProfileString(section.c_str(), clean_key.c_str(), value.c_str(), GetIniPath())) {
    return true;
  }
  // The value itself is not logged: settings may hold secrets.
  BugOutLog(1, "QelUtil", __LINE__, "WriteIniString() could not write [%s] %s (%zu characters)", section.c_str(),
            clean_key.c_str(), value.size());
  return false;
}

} // namespace dov
