/*
 * Builds the names on each call from the running program's path and the current directory; nothing
 * is cached here, so a path asked for after a change of directory points into the new folder.
 */
#include "libdov/log/ProgramFiles.h"

#include "platform/core/File.h"
#include "platform/core/Process.h"

namespace dov {

namespace {

constexpr size_t kMaxNameLength = 255;

std::string InWorkingFolder(const std::string &suffix) {
  std::string path = plat::GetCurrentDirectory();
  path += '/';
  path += GetExeBaseName();
  path += suffix;
  // The limit covers folder, name and suffix together, and the cut takes the end first.
  if (path.size() > kMaxNameLength)
    path.resize(kMaxNameLength);
  return path;
}

} // namespace

std::string GetExeBaseName() {
  std::string name = plat::PathFileName(plat::GetModuleFileName());
  // Only the last dot counts: station.v2.exe gives station.v2, and a name without a dot stays
  // whole.
  if (auto dot = name.rfind('.'); dot != std::string::npos)
    name.resize(dot);
  if (name.size() > kMaxNameLength)
    name.resize(kMaxNameLength);
  return name;
}

std::string GetIniPath() { return InWorkingFolder(".INI"); }
std::string GetIniFileName() { return GetExeBaseName() + ".INI"; }
std::string GetLayoutIniPath() { return InWorkingFolder("_LAYOUT.INI"); }
std::string GetBugFilePath() { return InWorkingFolder(".BUG"); }
std::string GetPriorBugFileName(int n) { return GetExeBaseName() + ".BU" + std::to_string(n); }
std::string GetPriorBugFilePath(int n) { return InWorkingFolder(".BU" + std::to_string(n)); }
std::string GetDiagnosticsFilePath() { return InWorkingFolder(".Diagnostics"); }

} // namespace dov
