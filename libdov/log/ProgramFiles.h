#pragma once
// The names of the program's files, all derived from the program file's base
// name and kept in the working folder. They live with the trace log, the
// first of them to be opened; the settings store reads its INI by them.
#include <string>

namespace dov {

// The program file's name without folder and extension.
std::string GetExeBaseName();
std::string GetIniPath();               // <working folder>/<base>.INI
std::string GetIniFileName();           // <base>.INI
std::string GetLayoutIniPath();         // <working folder>/<base>_LAYOUT.INI
std::string GetBugFilePath();           // <working folder>/<base>.BUG
std::string GetPriorBugFileName(int n); // <base>.BU<n>
std::string GetPriorBugFilePath(int n); // <working folder>/<base>.BU<n>
std::string GetDiagnosticsFilePath();   // <working folder>/<base>.Diagnostics

} // namespace dov
