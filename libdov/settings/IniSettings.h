#pragma once
// The settings store: one INI profile named after the program in the working
// folder, read and written on every call (no cache), and the names of the
// program's other files, all derived from the program file's base name.
#include <string>

namespace dov {

int GetIniInt(const std::string& section, const std::string& key, int default_value);
std::string GetIniString(const std::string& section, const std::string& key, const std::string& default_value);
bool WriteIniInt(const std::string& section, const std::string& key, int value);
// Carriage returns and line feeds are removed from the key; a value holding a
// line end is refused (false) so that it cannot become a key of its own.
bool WriteIniString(const std::string& section, const std::string& key, const std::string& value);

// The program file's name without folder and extension.
std::string GetExeBaseName();
std::string GetIniPath();            // <working folder>/<base>.INI
std::string GetIniFileName();        // <base>.INI
std::string GetLayoutIniPath();      // <working folder>/<base>_LAYOUT.INI
std::string GetBugFilePath();        // <working folder>/<base>.BUG
std::string GetPriorBugFileName(int n);  // <base>.BU<n>
std::string GetPriorBugFilePath(int n);  // <working folder>/<base>.BU<n>
std::string GetDiagnosticsFilePath();    // <working folder>/<base>.Diagnostics

}  // namespace dov
