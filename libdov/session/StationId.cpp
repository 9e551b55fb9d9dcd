#include "libdov/session/StationId.h"

#include <atomic>
#include <mutex>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "platform/core/Process.h"
#include "platform/core/Registry.h"

namespace dov {

const char* const kStationKeyPath = "SOFTWARE\\Dov Securities\\Qel2000\\MachineGUID";

namespace {

constexpr const char* kSource = "Shared\\DovCPlusPlus\\BUGOUT";
constexpr size_t kMaxServerIdLength = 31;
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

std::mutex g_mutex;
std::string g_server_station_id;
std::atomic<bool> g_upload_at_exit{false};

void SetServerStationId(const std::string& id) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_server_station_id = id.substr(0, kMaxServerIdLength);
}

// The magnitude of a signed half without overflow for the most negative value.
uint64_t Magnitude(int64_t v) { return v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v); }

std::string Base64Digits(uint64_t v) {
  if (v == 0) return "0";
  std::string out;
  while (v > 0) {
    out.insert(out.begin(), kDigits[v % 64]);
    v /= 64;
  }
  return out;
}

plat::Hive PreferredHive() {
  if (plat::IsRemoteSession()) {
    BugOutLog(2, kSource, __LINE__, "Remote session user: %s", "TRUE");
    return plat::Hive::CurrentUser;
  }
  return plat::Hive::LocalMachine;
}

}  // namespace

std::string MakeStationGuidText(const uint8_t bytes[16]) {
  int64_t first = 0;
  int64_t second = 0;
  for (int i = 7; i >= 0; --i) first = static_cast<int64_t>((static_cast<uint64_t>(first) << 8) | bytes[i]);
  for (int i = 15; i >= 8; --i) second = static_cast<int64_t>((static_cast<uint64_t>(second) << 8) | bytes[i]);
  return Base64Digits(Magnitude(second)) + Base64Digits(Magnitude(first));
}

bool GetStationId(std::string& out, size_t size) {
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
    for (const auto& [name, value] : values) {
      if (strcasecmp(name.c_str(), "GUID") == 0) out = value.substr(0, room);
      if (name == "StationID") SetServerStationId(value);
    }
    if (!out.empty()) {
      plat::RegCloseKey(key);
      return true;
    }
  }
  uint8_t bytes[16];
  if (!plat::GetRandomBytes(bytes, sizeof(bytes))) {
    BugOutLog(1, kSource, __LINE__, "GetStationId() no random bytes for a new station GUID");
    plat::RegCloseKey(key);
    return false;
  }
  out = MakeStationGuidText(bytes).substr(0, room);
  plat::RegSetValueString(key, "GUID", out);
  plat::RegCloseKey(key);
  return true;
}

bool StoreStationId(const std::string& id) {
  plat::RegKey key;
  if (plat::RegOpenKey(PreferredHive(), kStationKeyPath, key) != 0 &&
      plat::RegOpenKey(plat::Hive::CurrentUser, kStationKeyPath, key) != 0) {
    return false;
  }
  const bool ok = plat::RegSetValueString(key, "StationID", id) == 0;
  plat::RegCloseKey(key);
  SetServerStationId(id);
  return ok;
}

std::string GetServerStationId() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_server_station_id;
}

void SetUploadAtExit(bool upload) { g_upload_at_exit = upload; }
bool GetUploadAtExit() { return g_upload_at_exit; }

void ResetStationIdForTests() {
  SetServerStationId("");
  g_upload_at_exit = false;
}

}  // namespace dov
