#pragma once
// The settings store: one INI profile named after the program in the working
// folder, read and written on every call (no cache). The names of the
// program's files (GetIniPath, GetBugFilePath...) come with it.
#include <string>

#include "libdov/log/ProgramFiles.h"

namespace dov {

int GetIniInt(const std::string &section, const std::string &key, int default_value);
// At most 3071 characters come back, the limit every existing caller was
// written against.
std::string GetIniString(const std::string &section, const std::string &key, const std::string &default_value);
// The same rules, but the value whole, however long: for records that grow
// with the trader's lists and would otherwise come back cut short.
std::string GetIniStringWhole(const std::string &section, const std::string &key, const std::string &default_value);
bool WriteIniInt(const std::string &section, const std::string &key, int value);
// Carriage returns and line feeds are removed from the key; a value holding a
// line end is refused (false) so that it cannot become a key of its own.
bool WriteIniString(const std::string &section, const std::string &key, const std::string &value);

} // namespace dov
