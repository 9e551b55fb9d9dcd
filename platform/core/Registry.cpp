#include "platform/core/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/core/File.h"
#include "platform/core/IniDocument.h"
#include "platform/core/ProcessFactsOverride.h"
#include "platform/core/Types.h"

// A hive file is an INI document: one section per key path, one name=value
// line per value. Values are stored quoted and escaped so that any text,
// line ends and surrounding blanks included, comes back as it was written.

namespace plat {

namespace {

std::string EnvOr(const char *name, const std::string &fallback) {
  const char *value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

std::string HomeFolder() {
  std::string home = EnvOr("HOME", "");
  if (!home.empty())
    return home;
  passwd pw{};
  passwd *result = nullptr;
  char buf[4096];
  if (getpwuid_r(geteuid(), &pw, buf, sizeof(buf), &result) == 0 && result && result->pw_dir)
    return result->pw_dir;
  return {};
}

std::string DefaultHivePath(Hive hive) {
  if (hive == Hive::LocalMachine)
    return EnvOr("QEL_MACHINE_HIVE", "/var/lib/qel/machine.reg");
  std::string home = HomeFolder();
  return EnvOr("QEL_USER_HIVE", home.empty() ? std::string() : home + "/.config/qel/user.reg");
}

bool OwnerOnly(Hive hive) { return hive == Hive::CurrentUser; }

std::string EscapeValue(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\0':
      out += "\\0";
      break;
    default:
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string UnescapeValue(std::string_view stored) {
  std::string_view text = UnquoteValue(stored);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      switch (text[i + 1]) {
      case '\\':
        c = '\\';
        ++i;
        break;
      case 'r':
        c = '\r';
        ++i;
        break;
      case 'n':
        c = '\n';
        ++i;
        break;
      case '0':
        c = '\0';
        ++i;
        break;
      default:
        break; // not ours: kept as written
      }
    }
    out += c;
  }
  return out;
}

// A value name must survive the INI line as it is: no blanks around it.
bool IsValidValueName(const std::string &name) {
  return IsWritableKey(name) && TrimBlanks(name).size() == name.size() && name.find('\0') == std::string::npos;
}

bool IsValidKeyPath(const std::string &path) { return IsWritableSection(path) && path.find('\0') == std::string::npos; }

// A key exists when it has a section of its own or a subkey does (creating
// A\B\C creates A and A\B too).
bool KeyExists(const IniDocument &doc, const std::string &path) {
  if (doc.HasSection(path))
    return true;
  std::string_view prefix = TrimBlanks(path);
  for (const std::string &name : doc.SectionNames()) {
    if (name.size() > prefix.size() && name[prefix.size()] == '\\' &&
        EqualsNoCase(std::string_view(name).substr(0, prefix.size()), prefix)) {
      return true;
    }
  }
  return false;
}

bool MakeFolders(const std::string &folder) {
  if (folder.empty() || FileExists(folder))
    return true;
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    if (!CreateDirectory(folder.substr(0, slash)))
      return false;
  }
  return CreateDirectory(folder);
}

// The atomic rewrite needs the folder, and an existing file must be writable
// too, or the hive is as read-only as a machine hive to an ordinary user.
bool HiveWritable(const std::string &path) {
  std::string folder = PathFolder(path);
  if (faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return false;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// Loads the hive of an open key; kErrorFileNotFound when the key is gone.
uint32_t LoadKey(const RegKey &key, IniDocument &doc) {
  if (!key.open)
    return kErrorInvalidHandle;
  uint32_t error = LoadIniFile(GetHivePath(key.hive), doc);
  if (error == kErrorPathNotFound)
    return kErrorFileNotFound;
  return error;
}

} // namespace

std::string GetHivePath(Hive hive) {
  const ProcessFactsOverride facts = GetProcessFactsOverride();
  const std::string &path = hive == Hive::LocalMachine ? facts.machine_hive : facts.user_hive;
  return path.empty() ? DefaultHivePath(hive) : path;
}

uint32_t RegCreateKey(Hive hive, const std::string &path, RegKey &key, bool *existed) {
  key = RegKey{hive, path, false};
  if (existed)
    *existed = false;
  if (!IsValidKeyPath(path))
    return kErrorInvalidParameter;
  std::string file = GetHivePath(hive);
  if (file.empty() || !MakeFolders(PathFolder(file)) || !HiveWritable(file))
    return kErrorAccessDenied;
  bool was_there = false;
  uint32_t error = UpdateIniFile(file, OwnerOnly(hive), [&](IniDocument &doc) {
    was_there = KeyExists(doc, path);
    return !was_there && doc.AddSection(path);
  });
  if (error != kErrorSuccess)
    return kErrorAccessDenied;
  if (existed)
    *existed = was_there;
  key.open = true;
  return kErrorSuccess;
}

uint32_t RegOpenKey(Hive hive, const std::string &path, RegKey &key) {
  key = RegKey{hive, path, false};
  if (!IsValidKeyPath(path))
    return kErrorFileNotFound;
  IniDocument doc;
  uint32_t error = LoadIniFile(GetHivePath(hive), doc);
  if (error == kErrorPathNotFound)
    return kErrorFileNotFound;
  if (error != kErrorSuccess)
    return error;
  if (!KeyExists(doc, path))
    return kErrorFileNotFound;
  key.open = true;
  return kErrorSuccess;
}

void RegCloseKey(RegKey &key) { key.open = false; }

uint32_t RegSetValueString(const RegKey &key, const std::string &name, const std::string &value) {
  if (!key.open)
    return kErrorInvalidHandle;
  if (!IsValidValueName(name))
    return kErrorInvalidParameter;
  std::string stored = EscapeValue(value);
  return UpdateIniFile(GetHivePath(key.hive), OwnerOnly(key.hive),
                       [&](IniDocument &doc) { return doc.Set(key.path, name, stored); });
}

uint32_t RegQueryValueString(const RegKey &key, const std::string &name, std::string &value) {
  IniDocument doc;
  if (uint32_t error = LoadKey(key, doc))
    return error;
  const std::string *stored = doc.Find(key.path, name);
  if (!stored)
    return kErrorFileNotFound;
  value = UnescapeValue(*stored);
  return kErrorSuccess;
}

uint32_t RegListValues(const RegKey &key, std::vector<std::pair<std::string, std::string>> &values) {
  values.clear();
  IniDocument doc;
  if (uint32_t error = LoadKey(key, doc))
    return error;
  if (!KeyExists(doc, key.path))
    return kErrorFileNotFound;
  for (auto &[name, stored] : doc.Entries(key.path))
    values.emplace_back(std::move(name), UnescapeValue(stored));
  return kErrorSuccess;
}

bool IsRemoteSession() {
  const int answer = GetProcessFactsOverride().remote_session;
  if (answer >= 0)
    return answer != 0;
  return std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr;
}

} // namespace plat
