/*
 * Names, addresses and checks the files exchanged with the support server. For a transfer, the
 * server's settings are read, a remote name with backslash folders is built from file kind, branch
 * and trader, and that name is turned into a URL or a flat local file name. For settings files,
 * one line classifier serves three jobs: dropping secret lines, refusing a malformed restored
 * file, and merging the station's own secrets into a restored one. KeepLocalSecrets does not
 * validate its input, so ValidateRestoredIni has to be asked separately. The functions keep no
 * state between calls.
 */
#include "app/foundation/support/SupportFiles.h"
#include "app/foundation/SettingsTable.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace qel {
namespace {

constexpr const char *kUploadSection = "Upload";

// The support server, read at each transfer.
constexpr TextSettingRow kUploadHostRow = TextRow(kUploadSection, "Host");
constexpr TextSettingRow kUploadUserRow = TextRow(kUploadSection, "User");
constexpr TextSettingRow kUploadPasswordRow = TextRow(kUploadSection, "Password");

// substr cuts the count to what is there, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The cast to unsigned char above is needed because tolower is undefined for negative values,
  // which bytes from 0x80 up have where char is signed.
  return out;
}

// Only spaces and tabs are cut, so line ends must be taken off first, as ClassifyLine does. The
// result points into the argument and lives no longer than it.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Expands the strftime pattern for the local time; empty when the expansion
// does not fit the 127 characters the names allow.
std::string FormatStamp(const char *pattern, const plat::SystemTime &t) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March is stored as 2. The day of the year
  // and the daylight flag stay 0; the patterns used here do not print them.
  tm.tm_year = t.wYear - 1900;
  tm.tm_mon = t.wMonth - 1;
  tm.tm_mday = t.wDay;
  tm.tm_hour = t.wHour;
  tm.tm_min = t.wMinute;
  tm.tm_sec = t.wSecond;
  tm.tm_wday = t.wDayOfWeek;
  char text[128];
  // The station's own name patterns; strftime's conversions only read the
  // time record.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const size_t n = std::strftime(text, sizeof(text), pattern, &tm);
#pragma GCC diagnostic pop
  // When the result does not fit, strftime returns 0 and leaves the buffer undefined, so the
  // length must come from n and not from a terminator.
  return std::string(text, n);
}

// Encodes one path part, not a whole path: a slash becomes %2F and so cannot open a new folder
// level, and "a b" becomes a%20b.
std::string EncodePart(std::string_view part) {
  std::string out;
  for (unsigned char c : part) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the closing null.
      char buf[4];
      std::snprintf(buf, sizeof(buf), "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// One line of a settings file, classified.
struct IniLine {
  enum Kind { kBlank, kComment, kSection, kEntry, kOther } kind = kOther;
  std::string_view name; // section or key, trimmed
};

// Tests run in a fixed order: a line starting with a semicolon is a comment even if it holds an
// equals sign, and one starting with a bracket is a section or nothing. "[A] x", "[ ]" and "=5"
// all come out as kOther. The name points into the line passed in.
IniLine ClassifyLine(std::string_view line) {
  if (!line.empty() && line.back() == '\n')
    line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  const std::string_view t = Trim(line);
  if (t.empty())
    return {IniLine::kBlank, {}};
  if (t.front() == ';' || t.front() == '#')
    return {IniLine::kComment, {}};
  if (t.front() == '[') {
    const size_t close = t.find(']');
    if (close == std::string_view::npos)
      return {IniLine::kOther, {}};
    // For "[Up]" the bracket closes at 3, so two characters are taken from position 1.
    const std::string_view name = Trim(t.substr(1, close - 1));
    if (name.empty() || !Trim(t.substr(close + 1)).empty())
      return {IniLine::kOther, {}};
    return {IniLine::kSection, name};
  }
  // The first equals sign ends the key, so a value may contain more of them: "a=b=c" has the key
  // a.
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos || Trim(t.substr(0, eq)).empty())
    return {IniLine::kOther, {}};
  return {IniLine::kEntry, Trim(t.substr(0, eq))};
}

// Splits the text into lines, each with its line end.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // The line feed stays with its line, so joining the pieces gives the text back byte for byte,
    // and no piece is empty; KeepLocalSecrets relies on that when it reads line.back().
    const size_t stop = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, stop - start));
    start = stop;
  }
  return lines;
}

} // namespace

// The scheme is recognised in any letter case but kept as typed; a bare host gets https. An empty
// or blank host gives an empty result.
std::string SupportBaseUrl(const std::string &host) {
  std::string_view h = Trim(host);
  if (h.empty())
    return {};
  std::string base = StartsWith(Lower(h), "https://") || StartsWith(Lower(h), "http://") ? std::string(h)
                                                                                         : "https://" + std::string(h);
  // SupportUrl puts a slash before each part, so one left here would be doubled.
  while (!base.empty() && base.back() == '/')
    base.pop_back();
  return base;
}

SupportServer ReadSupportServer() {
  SupportServer server;
  server.host = ReadSetting(kUploadHostRow);
  server.baseUrl = SupportBaseUrl(server.host);
  server.user = ReadSetting(kUploadUserRow);
  server.password = ReadSetting(kUploadPasswordRow);
  return server;
}

// The values set before the switch are those of a bug report; other kinds replace what differs.
// Prior bug 2 of A, T and x starts "BUG\A_T_x.BU2" and ends with the stamp; n matters for that
// kind only. Settings files are stamped by day alone, so two from one day get the same name.
std::string SupportRemoteName(SupportFile file, const std::string &branch, const std::string &trader,
                              const std::string &baseName, int n, const plat::SystemTime &localTime) {
  const char *folder = "BUG\\";
  std::string suffix;
  const char *stamp = ".%Y%m%d-%H%M%S";
  switch (file) {
  case SupportFile::kIni:
    folder = "INI\\";
    suffix = ".INI";
    stamp = ".%Y%m%d";
    break;
  case SupportFile::kBug:
    suffix = ".BUG";
    break;
  case SupportFile::kPriorBug:
    suffix = ".BU" + std::to_string(n);
    break;
  case SupportFile::kDiagnostics:
    folder = "Diagnostics\\";
    suffix = ".Diagnostics";
    break;
  }
  return folder + branch + "_" + trader + "_" + baseName + suffix + FormatStamp(stamp, localTime);
}

std::string SupportLocalCopyName(const std::string &remoteName) {
  // Without a backslash find gives npos, and adding 1 wraps to 0, so the whole name is kept.
  std::string name = remoteName.substr(remoteName.find('\\') + 1);
  for (char &c : name)
    if (c == '/' || c == '\\')
      c = '_';
  return name;
}

// Parts are cut at backslashes before encoding, since encoding the whole name would turn the
// separators into %5C. "BUG\a b" adds /BUG/a%20b to the base.
std::string SupportUrl(const std::string &baseUrl, const std::string &remoteName) {
  std::string url = baseUrl;
  size_t start = 0;
  for (;;) {
    const size_t cut = remoteName.find('\\', start);
    url += '/';
    url += EncodePart(std::string_view(remoteName).substr(start, cut == std::string::npos ? cut : cut - start));
    if (cut == std::string::npos)
      break;
    start = cut + 1;
  }
  return url;
}

// An empty key asks whether the section as a whole is secret. Keys match on any part of the name,
// so UserPassword counts too, while the section name must match in full, ignoring case.
bool IsSecretSetting(std::string_view section, std::string_view key) {
  if (Lower(Trim(section)) == "security")
    return true;
  const std::string k = Lower(key);
  return k.find("password") != std::string::npos || k.find("keyword") != std::string::npos;
}

std::string StripSecretSettings(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::string_view section;
  for (std::string_view line : Lines(text)) {
    const IniLine l = ClassifyLine(line);
    // Set before the tests below, so that a header is judged by its own section and not by the one
    // it ends.
    if (l.kind == IniLine::kSection)
      section = l.name;
    // The header of the secrets' own section goes too: nothing of it leaves.
    if ((l.kind == IniLine::kEntry && IsSecretSetting(section, l.name)) ||
        (l.kind == IniLine::kSection && IsSecretSetting(section, {})))
      continue;
    // Takes the comments, blanks and unreadable lines of a secret section, which the entry test
    // above lets through.
    if (IsSecretSetting(section, {}) && l.kind != IniLine::kSection)
      continue;
    out += line;
  }
  return out;
}

std::string IniFault::Describe() const { return line > 0 ? "line " + std::to_string(line) + ": " + reason : reason; }

std::optional<IniFault> ValidateRestoredIni(std::string_view text) {
  if (text.empty())
    return IniFault{0, "the file is empty"};
  if (text.size() > kMaxRestoredIniBytes)
    return IniFault{0, "the file is larger than " + std::to_string(kMaxRestoredIniBytes) + " bytes"};
  // A byte order mark is kept by the settings store, so it is allowed here.
  if (StartsWith(text, "\xEF\xBB\xBF"))
    text.remove_prefix(3);
  int number = 0;
  bool anySection = false;
  for (std::string_view line : Lines(text)) {
    ++number;
    // Read as unsigned char so that bytes from 0x80 up, as in accented letters, are not negative
    // and taken for control characters.
    for (unsigned char c : line)
      if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
        return IniFault{number, "a control character"};
    const IniLine l = ClassifyLine(line);
    if (l.kind == IniLine::kOther)
      return IniFault{number, "neither a section, an entry nor a comment"};
    anySection = anySection || l.kind == IniLine::kSection;
  }
  if (!anySection)
    return IniFault{0, "no section"};
  return std::nullopt;
}

// Secrets in the restored text are dropped and the local ones go in at the end of the section of
// the same name, just before the next header. If restored holds [Upload] with Host=h and
// Password=a, and local has Password=b there, the result is Host=h, then Password=b.
std::string KeepLocalSecrets(std::string_view restored, std::string_view local) {
  // The local secret lines by section (the section's spelling of its first
  // header), in file order.
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::string, std::string>> secrets; // lower name -> (name, lines)
  std::string_view section;
  for (std::string_view line : Lines(local)) {
    const IniLine l = ClassifyLine(line);
    if (l.kind == IniLine::kSection) {
      section = l.name;
      continue;
    }
    if (l.kind != IniLine::kEntry || !IsSecretSetting(section, l.name))
      continue;
    const std::string key = Lower(section);
    // Headers differing only in case share one record; try_emplace leaves the first spelling in
    // place, and order gets the key just once.
    auto [it, added] = secrets.try_emplace(key, std::string(section), std::string());
    if (added)
      order.push_back(key);
    it->second.second += line;
    // A last line without a line feed is completed, so whatever follows the block starts on a new
    // line.
    if (line.back() != '\n')
      it->second.second += "\r\n";
  }

  const std::string stripped = StripSecretSettings(restored);
  // A text with no line feed at all also counts as CRLF.
  const bool crlf = stripped.find("\r\n") != std::string::npos || stripped.find('\n') == std::string::npos;
  const char *eol = crlf ? "\r\n" : "\n";
  std::string out;
  // Empty until the first header, which matches secrets that stand above any header in the local
  // file; the first flush writes them, so the closing loop cannot produce a "[]" header.
  std::string current;
  // Ends the text's last line before more lines follow (a last line cut
  // after its CR gets only the LF).
  auto endLine = [&] {
    if (out.empty() || out.back() == '\n')
      return;
    out += out.back() == '\r' ? "\n" : eol;
  };
  auto flush = [&] {
    auto it = secrets.find(current);
    if (it == secrets.end())
      return;
    endLine();
    out += it->second.second;
    // Erasing keeps a section that appears twice in the restored text from getting the secrets
    // twice, and leaves in the map only what still needs a header.
    secrets.erase(it);
  };
  for (std::string_view line : Lines(stripped)) {
    const IniLine l = ClassifyLine(line);
    if (l.kind == IniLine::kSection) {
      // Must come before current changes and before the new header is written, or the lines would
      // land in the wrong section.
      flush();
      current = Lower(l.name);
    }
    out += line;
  }
  // The last section has no header after it to trigger the flush.
  flush();
  // Sections the stripped text has no header for are added at the end in local order; a security
  // section comes this way, as stripping removed its header.
  for (const std::string &key : order) {
    auto it = secrets.find(key);
    if (it == secrets.end())
      continue;
    endLine();
    out += "[" + it->second.first + "]" + eol + it->second.second;
  }
  return out;
}

} // namespace qel
