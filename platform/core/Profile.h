#pragma once
// The private-profile (INI file) functions: sections in brackets and
// key=value lines, section and key names compared without case, no caching
// (every call goes to the file), defaults for what is absent, and the file
// created on the first write. A value cannot hold a line end and a key cannot
// hold '=' or a line end: such writes are refused (false), so nothing written
// through here can become a key of its own.
#include <cstdint>
#include <string>

namespace plat {

// The value of a key, at most room - 1 characters (cut when longer), the
// default when the key is absent. With a null key, every key name of the
// section, each followed by '\0'; with a null section, every section name.
// Returns the number of characters placed in out (for lists, not counting the
// final '\0'). Surrounding blanks and one pair of enclosing double quotes are
// removed from a value.
uint32_t GetPrivateProfileString(const char *section, const char *key, const char *default_value, std::string &out,
                                 uint32_t room, const std::string &path);

// The value read as a decimal integer (leading sign and digits; what follows
// is ignored); the default when the key is absent; 0 when it holds no number.
int GetPrivateProfileInt(const char *section, const char *key, int default_value, const std::string &path);

// Writes key=value. A null value deletes the key; a null key deletes the section.
bool WritePrivateProfileString(const char *section, const char *key, const char *value, const std::string &path);

// Every "key=value" line of a section, each followed by '\0', cut to room - 2
// characters. Returns the number of characters placed.
uint32_t GetPrivateProfileSection(const char *section, std::string &out, uint32_t room, const std::string &path);

// Replaces a section with the "key=value\0...\0" lines given.
bool WritePrivateProfileSection(const char *section, const std::string &lines, const std::string &path);

} // namespace plat
