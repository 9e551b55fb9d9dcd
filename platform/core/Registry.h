#pragma once
// A file-backed stand-in for the registry's machine and user hives. Each hive
// is a file; a key is a path of names separated by '\' (compared without
// case), holding string values. The machine hive is used where its file can be
// written; callers fall back to the user hive as the registry rules say.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat {

enum class Hive { LocalMachine, CurrentUser };

// Where a hive lives: the machine hive in /var/lib/qel/machine.reg (or
// $QEL_MACHINE_HIVE), the user hive in ~/.config/qel/user.reg (or
// $QEL_USER_HIVE). Tests move them with platform/core/testing.
std::string GetHivePath(Hive hive);

// An open key: its hive and path. Values are read from and written to the
// hive's file on every call.
struct RegKey {
  Hive hive = Hive::CurrentUser;
  std::string path;
  bool open = false;
};

// Creates or opens a key for reading and writing. Returns 0 or an error code
// (kErrorAccessDenied when the hive cannot be written). existed tells whether
// the key was there before.
uint32_t RegCreateKey(Hive hive, const std::string &path, RegKey &key, bool *existed = nullptr);
// Opens an existing key. kErrorFileNotFound when absent.
uint32_t RegOpenKey(Hive hive, const std::string &path, RegKey &key);
void RegCloseKey(RegKey &key);

uint32_t RegSetValueString(const RegKey &key, const std::string &name, const std::string &value);
uint32_t RegQueryValueString(const RegKey &key, const std::string &name, std::string &value);
// Every value of the key, in the order written.
uint32_t RegListValues(const RegKey &key, std::vector<std::pair<std::string, std::string>> &values);

// True when the program runs in a remote session (an SSH login here). Tests
// set the answer through platform/core/testing/ScopedProcessFacts.h.
bool IsRemoteSession();

} // namespace plat
