#pragma once
// Private to platform/core: the INI document behind the profile functions and
// the registry hives. It keeps every line of the file as it was (comments,
// blank lines, unknown lines, CRLF or LF line ends, a UTF-8 byte order mark)
// so that a rewrite changes only the lines a write is about.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// Blanks are spaces and tabs, as the Windows profile functions trim them.
std::string_view TrimBlanks(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Removes one pair of enclosing double quotes.
std::string_view UnquoteValue(std::string_view value);

// What can be written without the line turning into something else: a value
// holds no line end; a key holds no '=' or line end and does not start (after
// blanks) like a section or a comment; a section name holds no ']' or line end.
bool IsWritableValue(std::string_view value);
bool IsWritableKey(std::string_view key);
bool IsWritableSection(std::string_view section);

class IniDocument {
public:
  using Entry = std::pair<std::string, std::string>; // key, value (trimmed, quotes kept)

  static IniDocument Parse(std::string_view text);
  std::string Serialize() const;

  // Names as written in the file, first spelling of each, in file order.
  std::vector<std::string> SectionNames() const;
  bool HasSection(std::string_view section) const;
  // The value of the first matching key of the first matching section.
  const std::string *Find(std::string_view section, std::string_view key) const;
  // The entries of the first matching section, first of each key, in file order.
  std::vector<Entry> Entries(std::string_view section) const;

  // The Set/Add/Replace calls expect names and values that pass the
  // IsWritable... checks. Each returns whether the document changed.
  bool AddSection(std::string_view section);
  // Replaces the key's line in place, or adds it after the section's last
  // entry (creating the section at the end when absent).
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key in the first matching section.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all its lines.
  bool RemoveSection(std::string_view section);
  // Replaces the body of the first matching section (created when absent).
  void ReplaceSection(std::string_view section, const std::vector<Entry> &entries);

private:
  struct Line {
    enum Kind { kOther, kSection, kEntry };
    Kind kind = kOther;
    std::string text;  // as in the file, without the line end
    std::string name;  // section or key name, trimmed
    std::string value; // entry value, trimmed
  };
  static Line ParseLine(std::string text);
  static Line EntryLine(std::string_view key, std::string_view value);

  size_t FindSection(std::string_view section) const; // header index or npos
  size_t SectionEnd(size_t header) const;             // next header or size
  size_t FindKey(size_t header, std::string_view key) const;
  size_t AppendSection(std::string_view section); // returns the header index

  std::vector<Line> m_lines;
  bool m_crlf = false;
  bool m_bom = false;
};

// Reads and parses the file. Returns 0, kErrorFileNotFound when it is absent,
// or the error that kept it from being read.
uint32_t LoadIniFile(const std::string &path, IniDocument &doc);

// Loads the file (an absent file is an empty document), lets change edit it,
// and when change returns true replaces the file atomically: a temporary file
// in the same folder renamed over it, keeping the old file's mode. A new file
// gets mode 0644, or 0600 with owner_only. Writers within the process take
// turns. Returns 0 or the error code.
uint32_t UpdateIniFile(const std::string &path, bool owner_only, const std::function<bool(IniDocument &)> &change);

} // namespace plat
