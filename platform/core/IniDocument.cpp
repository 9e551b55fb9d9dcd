#include "platform/core/IniDocument.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "platform/core/File.h"
#include "platform/core/Types.h"

namespace plat {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool IsBlankLine(const std::string &text) { return TrimBlanks(text).empty(); }

struct NoCaseHash {
  size_t operator()(std::string_view text) const {
    size_t hash = 14695981039346656037u; // FNV-1a over the lower-cased bytes
    for (char c : text)
      hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211u;
    return hash;
  }
};

struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

} // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}

std::string_view UnquoteValue(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool IsWritableValue(std::string_view value) { return !HasLineEnd(value); }

bool IsWritableKey(std::string_view key) {
  if (HasLineEnd(key) || key.find('=') != std::string_view::npos)
    return false;
  std::string_view name = TrimBlanks(key);
  return !name.empty() && name.front() != '[' && name.front() != ';';
}

bool IsWritableSection(std::string_view section) {
  return !HasLineEnd(section) && section.find(']') == std::string_view::npos;
}

IniDocument::Line IniDocument::ParseLine(std::string text) {
  Line line;
  std::string_view body = TrimBlanks(text);
  if (!body.empty() && body.front() == '[') {
    // A header that lacks its ']' still opens a section.
    std::string_view name = body.substr(1);
    name = name.substr(0, name.find(']'));
    line.kind = Line::kSection;
    line.name = std::string(TrimBlanks(name));
  } else if (!body.empty() && body.front() != ';') {
    size_t eq = body.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view() : TrimBlanks(body.substr(0, eq));
    if (!key.empty()) {
      line.kind = Line::kEntry;
      line.name = std::string(key);
      line.value = std::string(TrimBlanks(body.substr(eq + 1)));
    }
  }
  line.text = std::move(text);
  return line;
}

IniDocument::Line IniDocument::EntryLine(std::string_view key, std::string_view value) {
  std::string text(key);
  text += '=';
  text += value;
  return ParseLine(std::move(text));
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  if (text.substr(0, kBom.size()) == kBom) {
    doc.m_bom = true;
    text.remove_prefix(kBom.size());
  }
  bool first_end = true;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    bool cr = !line.empty() && line.back() == '\r';
    if (end != std::string_view::npos && first_end) {
      doc.m_crlf = cr;
      first_end = false;
    }
    if (cr)
      line.remove_suffix(1);
    doc.m_lines.push_back(ParseLine(std::string(line)));
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  const char *eol = m_crlf ? "\r\n" : "\n";
  std::string out;
  if (m_bom)
    out += kBom;
  for (const Line &line : m_lines) {
    out += line.text;
    out += eol;
  }
  return out;
}

size_t IniDocument::FindSection(std::string_view section) const {
  section = TrimBlanks(section);
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Line::kSection && EqualsNoCase(m_lines[i].name, section))
      return i;
  }
  return npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < m_lines.size() && m_lines[i].kind != Line::kSection)
    ++i;
  return i;
}

size_t IniDocument::FindKey(size_t header, std::string_view key) const {
  key = TrimBlanks(key);
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (m_lines[i].kind == Line::kEntry && EqualsNoCase(m_lines[i].name, key))
      return i;
  }
  return npos;
}

size_t IniDocument::AppendSection(std::string_view section) {
  m_lines.push_back(ParseLine("[" + std::string(TrimBlanks(section)) + "]"));
  return m_lines.size() - 1;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Line::kSection && FindSection(m_lines[i].name) == i)
      names.push_back(m_lines[i].name);
  }
  return names;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section) != npos; }

const std::string *IniDocument::Find(std::string_view section, std::string_view key) const {
  size_t header = FindSection(section);
  if (header == npos)
    return nullptr;
  size_t at = FindKey(header, key);
  return at == npos ? nullptr : &m_lines[at].value;
}

std::vector<IniDocument::Entry> IniDocument::Entries(std::string_view section) const {
  std::vector<Entry> entries;
  size_t header = FindSection(section);
  if (header == npos)
    return entries;
  size_t end = SectionEnd(header);
  // Keys seen so far, without case: a long section (thousands of stored
  // templates) would otherwise search its own front once for every line.
  std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> seen;
  seen.reserve(end - header);
  for (size_t i = header + 1; i < end; ++i) {
    if (m_lines[i].kind == Line::kEntry && seen.insert(m_lines[i].name).second)
      entries.emplace_back(m_lines[i].name, m_lines[i].value);
  }
  return entries;
}

bool IniDocument::AddSection(std::string_view section) {
  if (HasSection(section))
    return false;
  AppendSection(section);
  return true;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  size_t header = FindSection(section);
  if (header == npos)
    header = AppendSection(section);
  Line line = EntryLine(TrimBlanks(key), value);
  size_t at = FindKey(header, key);
  if (at != npos) {
    if (m_lines[at].text == line.text)
      return false;
    m_lines[at] = std::move(line);
    return true;
  }
  // After the section's last entry, so that comments and blank lines in
  // front of the next section stay with it.
  size_t insert = header + 1;
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (m_lines[i].kind == Line::kEntry)
      insert = i + 1;
  }
  m_lines.insert(m_lines.begin() + static_cast<ptrdiff_t>(insert), std::move(line));
  return true;
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  size_t header = FindSection(section);
  if (header == npos)
    return false;
  bool changed = false;
  for (size_t at = FindKey(header, key); at != npos; at = FindKey(header, key)) {
    m_lines.erase(m_lines.begin() + static_cast<ptrdiff_t>(at));
    changed = true;
  }
  return changed;
}

bool IniDocument::RemoveSection(std::string_view section) {
  bool changed = false;
  for (size_t header = FindSection(section); header != npos; header = FindSection(section)) {
    m_lines.erase(m_lines.begin() + static_cast<ptrdiff_t>(header),
                  m_lines.begin() + static_cast<ptrdiff_t>(SectionEnd(header)));
    changed = true;
  }
  return changed;
}

void IniDocument::ReplaceSection(std::string_view section, const std::vector<Entry> &entries) {
  size_t header = FindSection(section);
  if (header == npos)
    header = AppendSection(section);
  size_t keep_from = SectionEnd(header);
  while (keep_from > header + 1 && IsBlankLine(m_lines[keep_from - 1].text))
    --keep_from;
  m_lines.erase(m_lines.begin() + static_cast<ptrdiff_t>(header + 1),
                m_lines.begin() + static_cast<ptrdiff_t>(keep_from));
  std::vector<Line> body;
  body.reserve(entries.size());
  for (const Entry &entry : entries)
    body.push_back(EntryLine(TrimBlanks(entry.first), entry.second));
  m_lines.insert(m_lines.begin() + static_cast<ptrdiff_t>(header + 1), body.begin(), body.end());
}

uint32_t LoadIniFile(const std::string &path, IniDocument &doc) {
  FileHandle file = CreateFile(path, kGenericRead, kShareRead | kShareWrite, kOpenExisting);
  if (!file.Valid())
    return GetLastError();
  std::string text;
  char buffer[16384];
  for (;;) {
    uint32_t got = 0;
    if (!ReadFile(file, buffer, sizeof(buffer), &got))
      return GetLastError();
    if (got == 0)
      break;
    text.append(buffer, got);
  }
  doc = IniDocument::Parse(text);
  return kErrorSuccess;
}

namespace {

std::mutex g_write_mutex;
std::atomic<unsigned> g_temp_counter{0};

// A link is followed so that the rename replaces the file it names, not the link.
std::string ResolveLink(const std::string &path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    return path;
  char *real = realpath(path.c_str(), nullptr);
  if (!real)
    return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

uint32_t ReplaceFile(const std::string &path, const std::string &content, bool owner_only, const struct stat *old) {
  std::string folder = PathFolder(path);
  std::string prefix = "." + PathFileName(path) + ".tmp" + std::to_string(getpid()) + "-";
  std::string temp;
  FileHandle file;
  for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
    temp = JoinPath(folder, prefix + std::to_string(g_temp_counter++));
    file = CreateFile(temp, kGenericWrite, kShareNone, kCreateNew, owner_only ? uint32_t{kFlagOwnerOnly} : uint32_t{0});
    if (!file.Valid() && GetLastError() != kErrorFileExists)
      return GetLastError();
  }
  if (!file.Valid())
    return GetLastError();

  uint32_t written = 0;
  bool ok = WriteFile(file, content.data(), static_cast<uint32_t>(content.size()), &written);
  uint32_t error = ok ? kErrorSuccess : GetLastError();
  if (ok && old) {
    if (fchmod(file.Fd(), old->st_mode & 07777) != 0) {
      ok = false;
      error = ErrorFromErrno(errno);
    }
    // Only root can hand the file back to its owner; for anyone else the
    // owner is already right.
    if (ok && (old->st_uid != geteuid() || old->st_gid != getegid()) &&
        fchown(file.Fd(), old->st_uid, old->st_gid) != 0) {
      // Keeping the content matters more than keeping the owner.
    }
  }
  file.Close();
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = ErrorFromErrno(errno);
  }
  if (!ok)
    unlink(temp.c_str());
  return error;
}

} // namespace

uint32_t UpdateIniFile(const std::string &path, bool owner_only, const std::function<bool(IniDocument &)> &change) {
  std::lock_guard<std::mutex> lock(g_write_mutex);
  std::string target = ResolveLink(path);
  IniDocument doc;
  uint32_t error = LoadIniFile(target, doc);
  bool existed = error == kErrorSuccess;
  // A file that exists but cannot be read must not be replaced by what little
  // this write knows.
  if (!existed && error != kErrorFileNotFound)
    return error;
  if (!change(doc))
    return kErrorSuccess;

  struct stat old {};
  bool have_old = existed && stat(target.c_str(), &old) == 0;
  return ReplaceFile(target, doc.Serialize(), owner_only, have_old ? &old : nullptr);
}

} // namespace plat
