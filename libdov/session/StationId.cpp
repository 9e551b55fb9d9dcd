#include "libdov/session/StationId.h"

#include <strings.h>

#include "libdov/log/BugOut.h"
#include "platform/core/Process.h"
#include "platform/core/Registry.h"

namespace dov {

const char *const kStationKeyPath = "SOFTWARE\\Dov Securities\\Qel2000\\MachineGUID";

namespace {

constexpr const char *kStationIdSource = "Shared\\DovCPlusPlus\\BUGOUT";
constexpr size_t kMaxServerIdLength = 31;
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

// The magnitude of a signed half without overflow for the most negative value.
uint64_t Magnitude(int64_t v) { return v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v); }

std::string Base64Digits(uint64_t v) {
  if (v == 0)
    return "0";
  std::string out;
  while (v > 0) {
    out.insert(out.begin(), kDigits[v % 64]);
    v /= 64;
  }
  return out;
}

plat::Hive PreferredHive() {
  if (plat::IsRemoteSession()) {
    BugOutLog(2, kStationIdSource, __LINE__, "Remote session user: %s", "TRUE");
    return plat::Hive::CurrentUser;
  }
  return plat::Hive::LocalMachine;
}

// The identity key where GetStationId and StoreStationId find it: the
// preferred hive, else the user hive.
bool OpenIdentityKey(plat::Hive preferred, plat::RegKey &key) {
  return plat::RegOpenKey(preferred, kStationKeyPath, key) == 0 ||
         plat::RegOpenKey(plat::Hive::CurrentUser, kStationKeyPath, key) == 0;
}

} // namespace

std::string MakeStationGuidText(const uint8_t bytes[16]) {
  int64_t first = 0;
  int64_t second = 0;
  for (int i = 7; i >= 0; --i)
    first = static_cast<int64_t>((static_cast<uint64_t>(first) << 8) | bytes[i]);
  for (int i = 15; i >= 8; --i)
    second = static_cast<int64_t>((static_cast<uint64_t>(second) << 8) | bytes[i]);
  return Base64Digits(Magnitude(second)) + Base64Digits(Magnitude(first));
}

bool GetStationId(std::string &out, size_t size) {
  out.clear();
  plat::RegKey key;
  bool existed = false;
  if (plat::RegCreateKey(PreferredHive(), kStationKeyPath, key, &existed) != 0 &&
      plat::RegCreateKey(plat::Hive::CurrentUser, kStationKeyPath, key, &existed) != 0) {
    return false;
  }
  const size_t room = size > 0 ? size - 1 : 0;
  if (existed) {
    std::vector<std::pair<std::string, std::string>> values;
    plat::RegListValues(key, values);
    for (const auto &[name, value] : values) {
      if (strcasecmp(name.c_str(), "GUID") == 0)
        out = value.substr(0, room);
    }
    if (!out.empty()) {
      plat::RegCloseKey(key);
      return true;
    }
  }
  uint8_t bytes[16];
  if (!plat::GetRandomBytes(bytes, sizeof(bytes))) {
    BugOutLog(1, kStationIdSource, __LINE__, "GetStationId() no random bytes for a new station GUID");
    plat::RegCloseKey(key);
    return false;
  }
  out = MakeStationGuidText(bytes).substr(0, room);
  plat::RegSetValueString(key, "GUID", out);
  plat::RegCloseKey(key);
  return true;
}

bool StoreStationId(const std::string &id) {
  plat::RegKey key;
  if (!OpenIdentityKey(PreferredHive(), key))
    return false;
  const bool ok = plat::RegSetValueString(key, "StationID", id) == 0;
  plat::RegCloseKey(key);
  return ok;
}

std::string GetServerStationId() {
  // Read quietly: notices and uploads ask for it often, and the remote
  // session was logged when the identity was first read.
  const plat::Hive preferred = plat::IsRemoteSession() ? plat::Hive::CurrentUser : plat::Hive::LocalMachine;
  plat::RegKey key;
  if (!OpenIdentityKey(preferred, key))
    return {};
  std::string id;
  if (plat::RegQueryValueString(key, "StationID", id) != 0)
    id.clear();
  plat::RegCloseKey(key);
  return id.substr(0, kMaxServerIdLength);
}

} // namespace dov
