/*
 * Turns a pushed settings message into sections and items held in memory. ParseUpdate cuts the
 * start of the message into lines, has IsAddressedHere compare the first one with the station's
 * branch and trader, then walks the rest with at most one section open. Item lines go to that
 * section's Load, which splits them into Key=value words. The trims strip quotes and brackets by
 * removing characters at both ends until one of the wanted kind is met. Sections add up over
 * calls, and the first of a name wins.
 */
#include "app/foundation/QelIniUpdater.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <functional>
#include <strings.h>
#include <vector>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kQelIniUpdaterSource = "QelIniUpdater";
// The limits act differently: an overlong message, item line, item word or name is cut short,
// while an overlong header word rejects the whole update.
constexpr size_t kMaxMessageRead = 255;
constexpr size_t kMaxHeaderWord = 31;
constexpr size_t kMaxItemLine = 127;
constexpr size_t kMaxItemWord = 63;
constexpr size_t kMaxName = 31;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The size test comes first because a string_view need not be zero-terminated, and strncasecmp
  // could otherwise read past the end of a shorter text.
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size())
    return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (strncasecmp(text.data() + i, part.data(), part.size()) == 0)
      return true;
  }
  return false;
}

std::string TrimEnds(std::string text, const std::function<bool(unsigned char)> &keep) {
  TrimText(text);
  size_t end = text.size();
  // std::isalpha and its kin are undefined for a negative char, so the bytes are passed on as
  // unsigned.
  while (end > 0 && !keep(static_cast<unsigned char>(text[end - 1])))
    --end;
  size_t begin = 0;
  // Bounded by end, so a text with nothing to keep gives an empty string.
  while (begin < end && !keep(static_cast<unsigned char>(text[begin])))
    ++begin;
  return text.substr(begin, end - begin);
}

// Cuts at any of the separators, dropping empty pieces.
std::vector<std::string> SplitNonEmpty(std::string_view text, const char *separators) {
  std::vector<std::string> pieces;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(separators, pos);
    if (end == std::string_view::npos)
      end = text.size();
    // A "\r\n" pair has an empty piece between its two characters; dropping it lets "\r\n" and a
    // bare "\n" both end a line.
    if (end > pos)
      pieces.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return pieces;
}

// The digits of a position; none read as 0. A position past 32 bits is
// refused (the item is not applied), never taken as the largest one.
dov::NumberOr<int32_t> ReadDecimal(const std::string &digits) {
  if (digits.empty())
    return dov::NumberOr<int32_t>(0, 0);
  return dov::ReadInt32(digits, "iniItem Position");
}

// The value of a "Key=value" word when the word carries that key.
bool TakeValue(const std::string &word, std::string_view key, std::string &value) {
  if (!StartsWithNoCase(word, key))
    return false;
  // Written on a match only, so a caller can try one key after another with the same variable.
  value = word.substr(key.size());
  return true;
}

} // namespace

std::string QelIniLetterTrim(std::string text) {
  return TrimEnds(std::move(text), [](unsigned char c) { return std::isalpha(c) != 0; });
}

std::string QelIniLetterDigitTrim(std::string text) {
  return TrimEnds(std::move(text), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string QelIniDigitTrim(std::string text) {
  return TrimEnds(std::move(text), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsQelIniMessage(std::string_view message) { return StartsWithNoCase(message, "<QelIni"); }

QelIniItem::QelIniItem(std::string name, std::string value, int position, bool today_only)
    : m_name(std::move(name)), m_value(std::move(value)), m_position(position), m_todayOnly(today_only) {}

QelIniSection::QelIniSection(std::string name) : m_name(std::move(name)) {}

// Item names compare with letter case, although the keywords of the message do not. The section
// keeps ownership of the item.
const QelIniItem *QelIniSection::FindItem(const std::string &name) const {
  auto it = m_items.find(name);
  return it == m_items.end() ? nullptr : it->second.get();
}

// Words may come in any order, and a repeated key takes the later value. Nothing is stored until
// the whole line is read, so a refused line leaves the section unchanged.
int QelIniSection::Load(const std::string &line) {
  if (line.empty() || !ContainsNoCase(line, "<iniItem"))
    return -1;
  std::string name;
  std::string value;
  int position = -1;
  bool today_only = false;
  // The cut comes before the split, so the last word may lose its end. Quotes do not protect
  // blanks: Value="a b" gives the value a.
  for (std::string word : SplitNonEmpty(line.substr(0, kMaxItemLine), " ")) {
    if (word.size() > kMaxItemWord)
      word.resize(kMaxItemWord);
    TrimText(word);
    // Pieces of one or two characters, such as a lone "/>", cannot hold a key.
    if (word.size() <= 2 || EqualsNoCase(word, "<iniItem"))
      continue;
    std::string raw;
    if (TakeValue(word, "Name=", raw)) {
      // Trimmed before it is cut, so an opening quote does not use up one of the 31 characters.
      name = QelIniLetterDigitTrim(raw).substr(0, kMaxName);
    } else if (TakeValue(word, "Value=", raw)) {
      value = QelIniLetterDigitTrim(raw).substr(0, kMaxName);
    } else if (TakeValue(word, "Position=", raw)) {
      // Only digits survive the trim, so a minus sign is dropped.
      const dov::NumberOr<int32_t> read = ReadDecimal(QelIniDigitTrim(raw));
      if (!read) {
        BugOutLog(1, kQelIniUpdaterSource, __LINE__, "QelIniSection::Load('%s') %s", line.c_str(),
                  read.error().Describe().c_str());
        return -1;
      }
      // A Position= word without digits arrives here as 0, unlike the -1 of an item that has no
      // such word.
      position = *read;
    } else if (TakeValue(word, "TodayOnly=", raw)) {
      const std::string flag = QelIniDigitTrim(raw);
      // The first digit alone decides: "10" sets the flag, "01" does not.
      today_only = !flag.empty() && flag[0] == '1';
    }
  }
  if (name.empty() || value.empty()) {
    BugOutLog(1, kQelIniUpdaterSource, __LINE__, "QelIniSection::Load('%s') parse failed", line.c_str());
    return -1;
  }
  // The first item of a name stays.
  m_items.try_emplace(name, std::make_unique<QelIniItem>(name, value, position, today_only));
  // A name already held ends here too: the new item is dropped, yet the caller gets 0.
  return 0;
}

QelIniUpdater::QelIniUpdater(const LogonIdentity *doc) : m_pDoc(doc) {}

const QelIniSection *QelIniUpdater::FindSection(const std::string &name) const {
  auto it = m_sections.find(name);
  return it == m_sections.end() ? nullptr : it->second.get();
}

// The letter trim removes digits at the ends as well, so a trader name that
// ends in a digit can never match: the router addresses such traders by
// other means.
bool QelIniUpdater::IsAddressedHere(const std::string &first_line) const {
  // The words count by place: Branch= must be second and Trader= third. The first is only
  // measured, and later ones are ignored.
  const std::vector<std::string> words = SplitNonEmpty(first_line, " \t");
  if (words.size() < 3)
    return false;
  for (size_t i = 0; i < 3; ++i) {
    if (words[i].size() > kMaxHeaderWord)
      return false; // not an update of ours
  }
  std::string value;
  bool branch_given = false;
  std::string branch;
  if (TakeValue(words[1], "Branch=", value)) {
    branch_given = true;
    branch = QelIniLetterTrim(value);
  }
  if (!TakeValue(words[2], "Trader=", value))
    return false;
  const std::string trader = QelIniLetterTrim(value);
  // Without a document there is nothing to compare with, so every update is turned away.
  if (trader.empty() || !m_pDoc)
    return false;
  if (trader != m_pDoc->GetTraderName())
    return false;
  // An empty branch is refused even if the station's own branch is empty, so two blanks never
  // count as a match.
  return branch_given && !branch.empty() && branch == m_pDoc->GetBranch();
}

int QelIniUpdater::ParseUpdate(const std::string &message) {
  // Letter case counts here, unlike in IsQelIniMessage: a message headed "<qelini" with no
  // "QelIni" elsewhere is rejected.
  if (message.find("QelIni") == std::string::npos)
    return -1;
  // The cut goes by characters, not lines, so the last line read may be a fragment.
  const std::string_view text = std::string_view(message).substr(0, kMaxMessageRead);
  const std::vector<std::string> lines = SplitNonEmpty(text, "\r\n");
  if (lines.empty() || !IsAddressedHere(lines[0]))
    return -1;

  // Points at a section owned by m_sections or by unfiled. Sections live on the heap, so the
  // pointer stays good when their unique_ptr moves.
  QelIniSection *open = nullptr;
  // A section whose name is already held is read into here and dropped, so
  // that the first update of a section keeps its items.
  std::unique_ptr<QelIniSection> unfiled;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string &line = lines[i];
    if (EqualsNoCase(line, "<QelIni"))
      continue;
    if (EqualsNoCase(line, "</QelIni>"))
      break;
    if (StartsWithNoCase(line, "<iniSection")) {
      // Eleven is the length of "<iniSection". What remains is either Name="Router"> or a bare
      // Router>.
      std::string rest = line.substr(11);
      TrimText(rest);
      if (StartsWithNoCase(rest, "Name="))
        rest.erase(0, 5);
      // Digits at the ends go with the quotes: Router2 is filed as Router, and "42" leaves no
      // name, which ends the reading even inside an open section.
      const std::string name = QelIniLetterTrim(rest).substr(0, kMaxName);
      if (name.empty())
        break;
      if (open)
        continue; // sections do not nest: items go on to the open one
      auto section = std::make_unique<QelIniSection>(name);
      open = section.get();
      if (m_sections.count(name) == 0) {
        m_sections.emplace(name, std::move(section));
      } else {
        unfiled = std::move(section);
      }
      continue;
    }
    if (StartsWithNoCase(line, "<iniItem")) {
      if (!open) {
        BugOutLog(1, kQelIniUpdaterSource, __LINE__,
                  "QelIniUpdater::ParseUpdate() Discarding Update '%s'.  Item found without parent section.",
                  line.c_str());
        break;
      }
      // The result is not looked at: a refused item is skipped and the next line is read.
      open->Load(line);
      continue;
    }
    if (StartsWithNoCase(line, "</iniSection>")) {
      // An item line that follows without a new section start ends the reading.
      open = nullptr;
      unfiled.reset();
    }
  }
  return 0;
}

} // namespace qel
