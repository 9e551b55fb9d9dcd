/*
 * Reads and writes named secrets as string values under one per-user registry key.
 * ReadActivPassword builds on ReadSessionSecret and turns to the settings file only when that
 * gives nothing. Reads report a failure as an empty string, whereas StoreSessionSecret returns
 * false.
 */
#include "libdov/session/SessionSecrets.h"

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Registry.h"

namespace dov {

const char *const kSessionSecretsKeyPath = "SOFTWARE\\Dov Securities\\Qel2000\\Secrets";

namespace {

constexpr const char *kSessionSecretsSource = "Shared\\DovCPlusPlus\\SECRETS";

} // namespace

std::string ReadSessionSecret(const std::string &name) {
  plat::RegKey key;
  if (plat::RegOpenKey(plat::Hive::CurrentUser, kSessionSecretsKeyPath, key) != 0)
    return {};
  std::string value;
  if (plat::RegQueryValueString(key, name, value) != 0)
    value.clear();
  plat::RegCloseKey(key);
  return value;
}

bool StoreSessionSecret(const std::string &name, const std::string &value) {
  plat::RegKey key;
  // Creates the key when it is not there yet, so the first store needs no setup.
  if (plat::RegCreateKey(plat::Hive::CurrentUser, kSessionSecretsKeyPath, key) != 0) {
    BugOutLog(1, kSessionSecretsSource, __LINE__, "StoreSessionSecret() could not open HKEY_CURRENT_USER\\%s for %s",
              kSessionSecretsKeyPath, name.c_str());
    return false;
  }
  const bool ok = plat::RegSetValueString(key, name, value) == 0;
  plat::RegCloseKey(key);
  return ok;
}

std::string ReadActivPassword() {
  std::string password = ReadSessionSecret(kActivPasswordName);
  // An empty stored value counts as none, so it does not hide a password in the settings file.
  if (!password.empty())
    return password;
  password = GetIniString("Router", kActivPasswordName, "");
  if (!password.empty()) {
    // Nothing is copied to the registry here, so the line comes again at each call that falls
    // back.
    BugOutLog(1, kSessionSecretsSource, __LINE__,
              "ReadActivPassword() the settings file holds [Router] %s; it belongs in the registry, "
              "HKEY_CURRENT_USER\\%s, value %s: remove it from the settings file",
              kActivPasswordName, kSessionSecretsKeyPath, kActivPasswordName);
  }
  return password;
}

} // namespace dov
